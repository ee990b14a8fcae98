#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

namespace kartova {

void DefaultCheckoutViewCustomLayer::reset() {
    isGiftCardSectionShowed = false;
    isLoyaltyCardSectionShowed = false;
    if (const auto purchase = currentPurchase.lock()) purchase->clearRealm();
    currentPurchase.reset();
}

}  // namespace kartova
