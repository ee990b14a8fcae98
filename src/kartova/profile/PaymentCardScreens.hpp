#pragma once

#include "ui/core/UiForward.hpp"

#include <memory>
#include <vector>

namespace kartova {

class UserCreditCard;

/// The payment-card form's nib, which the cards page opens.
void registerPaymentCardScreens(ui::ScreenRegistry& registry);
/// The gallery's: the nib, and the payment-card views, the cards page and the form, and the
/// favourite stores page, on pages of their own.
void registerPaymentCardSampleScreens(ui::ScreenRegistry& registry);

/// Three saved cards of the signed-in shopper (a Visa, a MasterCard and an Isracard), the second
/// the active one, with the backend's ids 9101 to 9103. `count` limits how many; safe to call
/// again.
std::vector<UserCreditCard> installPaymentCardSamples(int count = 3);

}  // namespace kartova
