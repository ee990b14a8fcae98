#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"

namespace kartova {

void DefaultCheckoutViewCustomLayer::doHeaderSizeChanges(std::function<void()> completion) {
    const auto screen = controll.lock();
    if (!screen || !header) {
        if (completion) completion();
        return;
    }
    header->setupHeaderSize(true);
    screen->changeMainHeaderHeight(header, true, std::move(completion));
}

void DefaultCheckoutViewCustomLayer::removeGiftCard(long index) {
    const auto purchase = currentPurchase.lock();
    if (!purchase || index < 0 || static_cast<std::size_t>(index) >= purchase->giftCards.size()) return;
    // The cards keep their key names for life (not assignable): the list is built again.
    std::vector<DefaultCheckoutGiftCard> kept;
    kept.reserve(purchase->giftCards.size() - 1);
    for (std::size_t i = 0; i < purchase->giftCards.size(); ++i) {
        if (static_cast<long>(i) != index) kept.push_back(purchase->giftCards[i]);
    }
    purchase->giftCards.clear();
    for (auto& card : kept) purchase->giftCards.push_back(std::move(card));
    if (header && header->summuryView) header->summuryView->setData();
    doHeaderSizeChanges(nullptr);
}

}  // namespace kartova
