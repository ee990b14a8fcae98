#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"

#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"

namespace kartova {

std::shared_ptr<PurchaseCheckoutViewController> checkoutPageOwning(std::any& owner) {
    auto* page = std::any_cast<PurchaseCheckoutViewController*>(&owner);
    if (!page || !*page) return nullptr;
    return std::dynamic_pointer_cast<PurchaseCheckoutViewController>((*page)->shared_from_this());
}

}  // namespace kartova
