#pragma once

#include <any>
#include <memory>

namespace kartova {

class PurchaseCheckoutViewController;

/// The checkout page a bottom popup's nib is loaded for (the screen registry passes the page as
/// the nib's owner); none when the nib is loaded without one, as the renderer does.
std::shared_ptr<PurchaseCheckoutViewController> checkoutPageOwning(std::any& owner);

}  // namespace kartova
