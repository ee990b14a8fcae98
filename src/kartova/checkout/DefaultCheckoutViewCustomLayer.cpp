#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"

namespace kartova {

void DefaultCheckoutViewCustomLayer::reset() {
    isGiftCardSectionShowed = false;
    isLoyaltyCardSectionShowed = false;
    // The next checkout page builds its own header.
    header.reset();
    if (const auto purchase = currentPurchase.lock()) purchase->clearRealm();
    currentPurchase.reset();
}

}  // namespace kartova
