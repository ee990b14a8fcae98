#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/views/BrenmoorPurchaseHeaderSummaryView.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "ui/core/IndexPath.hpp"
#include "ui/text/TextField.hpp"
#include "ui/views/TableView.hpp"

namespace kartova {
namespace {

constexpr long giftCardEntrySection = 0;
constexpr long loyaltyCardEntrySection = 1;

// The first text field in the entry row of `section`, when the row is on screen.
ui::TextField* entryRowField(PurchaseCheckoutViewController* screen, long section) {
    if (!screen || !screen->tableView) return nullptr;
    auto* cell = screen->tableView->cellForRow(ui::IndexPath::forRow(0, section));
    if (!cell) return nullptr;
    std::vector<ui::View*> pending{cell};
    while (!pending.empty()) {
        auto* view = pending.back();
        pending.pop_back();
        if (auto* field = dynamic_cast<ui::TextField*>(view)) return field;
        for (const auto& child : view->subviews()) pending.push_back(child.get());
    }
    return nullptr;
}

void focusEntryRow(PurchaseCheckoutViewController* screen, long section, bool open) {
    auto* field = entryRowField(screen, section);
    if (!field) return;
    if (open) {
        field->becomeFirstResponder();
    } else {
        field->resignFirstResponder();
    }
}

}  // namespace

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

void DefaultCheckoutViewCustomLayer::showHideGiftCardView(bool forceHide, std::function<void()> completion) {
    const auto screen = controll.lock();
    if (forceHide && !isGiftCardSectionShowed) {
        giftCardBecomeFirstResponder();
        if (completion) completion();
        return;
    }
    if (!isGiftCardSectionShowed && isLoyaltyCardSectionShowed) {
        isLoyaltyCardSectionShowed = false;
        if (screen) screen->updateTableViewSection(loyaltyCardEntrySection);
    }
    isGiftCardSectionShowed = !isGiftCardSectionShowed;
    if (!screen) {
        if (completion) completion();
        return;
    }
    screen->updateTableViewSection(giftCardEntrySection, std::move(completion));
}

void DefaultCheckoutViewCustomLayer::showHideLoyaltyCardView(bool forceHide, std::function<void()> completion) {
    const auto screen = controll.lock();
    if (forceHide && !isLoyaltyCardSectionShowed) {
        loyaltyCardBecomeFirstResponder();
        if (completion) completion();
        return;
    }
    if (!isLoyaltyCardSectionShowed && isGiftCardSectionShowed) {
        isGiftCardSectionShowed = false;
        if (screen) screen->updateTableViewSection(giftCardEntrySection);
    }
    isLoyaltyCardSectionShowed = !isLoyaltyCardSectionShowed;
    if (!screen) {
        if (completion) completion();
        return;
    }
    screen->updateTableViewSection(loyaltyCardEntrySection, std::move(completion));
}

void DefaultCheckoutViewCustomLayer::giftCardBecomeFirstResponder() {
    focusEntryRow(controll.lock().get(), giftCardEntrySection, isGiftCardSectionShowed);
}

void DefaultCheckoutViewCustomLayer::loyaltyCardBecomeFirstResponder() {
    focusEntryRow(controll.lock().get(), loyaltyCardEntrySection, isLoyaltyCardSectionShowed);
}

}  // namespace kartova
