#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"

#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/DeliveryMethodsPopupView.hpp"
#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/DefaultPurchaseTableViewHeader.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/text/TextField.hpp"

#include <algorithm>

namespace kartova {

namespace {

/// The number field of a card-entry row: the one text field the row holds.
ui::TextField* cardNumberField(ui::View& row) {
    std::vector<ui::View*> pending{&row};
    while (!pending.empty()) {
        auto* view = pending.back();
        pending.pop_back();
        if (auto* field = dynamic_cast<ui::TextField*>(view)) return field;
        for (const auto& child : view->subviews()) pending.push_back(child.get());
    }
    return nullptr;
}

}  // namespace

// ---- Prices ---------------------------------------------------------------------------------

void DefaultCheckoutViewCustomLayer::selected(const UserCreditCard& creditCard) {
    const auto screen = controll.lock();
    if (screen && screen->selections) screen->selections->selectedCreditCard(creditCard);
}

void DefaultCheckoutViewCustomLayer::reloadPriceData() {
    const auto checkout = currentPurchase.lock();
    if (!checkout) return;
    const auto screen = controll.lock();
    if (screen) screen->bottomPanelHandler();
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    checkout->fetchSliderObjects([weak] {
        const auto self = weak.lock();
        const auto page = self ? self->controll.lock() : nullptr;
        if (!page || !page->tableView || !self->currentPurchase.lock()) return;
        page->tableView->performBatchUpdates([&] {
            page->tableView->reloadSections({shippingSection}, ui::RowAnimation::automatic);
            page->tableView->reloadSections({sliderSection}, ui::RowAnimation::automatic);
        });
        page->tableView->layoutIfNeeded();
    });
    // Only the latest calculation refreshes the header: a reply to an older one is not waited for.
    if (priceCalculationDisposable) priceCalculationDisposable->dispose();
    // The header's amounts wait behind their loaders until the result is in.
    if (header && header->summuryView) header->summuryView->showActivityIndicators();
    priceCalculationDisposable = checkout->performPriceCalculation()
                                     .observeOn(rx::QueueScheduler::main())
                                     .startWithValues([weak](bool) {
                                         const auto self = weak.lock();
                                         if (!self) return;
                                         self->animationState = ui::RowAnimation::automatic;
                                         if (self->header && self->header->summuryView) {
                                             self->header->summuryView->hideActivityIndicators();
                                             self->header->summuryView->setData();
                                         }
                                         if (const auto page = self->controll.lock()) {
                                             page->updateHeader();
                                             page->bottomPanelHandler();
                                         }
                                     });
}

// ---- Card-entry rows ------------------------------------------------------------------------

void DefaultCheckoutViewCustomLayer::showHideGiftCardView(bool forceHide, std::function<void()> completion) {
    showHideCardView(giftCardSection, forceHide, std::move(completion));
}

void DefaultCheckoutViewCustomLayer::showHideLoyaltyCardView(bool forceHide, std::function<void()> completion) {
    showHideCardView(membershipSection, forceHide, std::move(completion));
}

void DefaultCheckoutViewCustomLayer::showHideCardView(long section, bool forceHide, std::function<void()> completion) {
    const long twin = section == giftCardSection ? membershipSection : giftCardSection;
    bool& open = section == giftCardSection ? isGiftCardSectionShowed : isLoyaltyCardSectionShowed;
    bool& twinOpen = section == giftCardSection ? isLoyaltyCardSectionShowed : isGiftCardSectionShowed;
    if (forceHide && !open) {
        cardBecomeFirstResponder(section);
        return;
    }
    if (showDelay) showDelay(true);
    open = !open;
    const auto screen = controll.lock();
    if (!screen) return;
    auto self = shared_from_this();
    if (forceHide) {
        screen->updateTableViewSection(section, [self, completion = std::move(completion)] {
            Utilities::delay(cardRowPause, [completion] {
                if (completion) completion();
            });
        });
        return;
    }
    // Reloads the row and, once open, brings it into view.
    auto reloadRow = [self, section, completion = std::move(completion)]() mutable {
        const auto page = self->controll.lock();
        if (!page) return;
        page->updateTableViewSection(section, [self, section, completion = std::move(completion)]() mutable {
            const bool nowOpen = section == giftCardSection ? self->isGiftCardSectionShowed : self->isLoyaltyCardSectionShowed;
            if (nowOpen) {
                self->scrollToCardRow(section, std::move(completion));
            } else if (completion) {
                completion();
            }
        });
    };
    if (twinOpen) {
        // One card row at a time: the other one closes first.
        if (showDelay) showDelay(true);
        twinOpen = false;
        screen->updateTableViewSection(twin, [reloadRow = std::move(reloadRow)]() mutable {
            Utilities::delay(cardRowPause, std::move(reloadRow));
        });
        return;
    }
    reloadRow();
}

void DefaultCheckoutViewCustomLayer::scrollToCardRow(long section, std::function<void()> completion) {
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    showDelay = Utilities::delay(0.01, [weak, section, completion = std::move(completion)] {
        const auto self = weak.lock();
        const auto page = self ? self->controll.lock() : nullptr;
        if (!page || !page->tableView || page->tableView->numberOfRows(section) == 0) {
            if (completion) completion();
            return;
        }
        // The row's field takes the focus only once the table has stopped moving: a scroll
        // ends editing.
        auto table = page->tableView;
        const auto header = page->heightForHeaderInSection(*table, section).value_or(0);
        const auto inset = table->contentInset();
        const ui::Float highest = -inset.top;
        const ui::Float lowest = std::max(highest, table->contentSize().height + inset.bottom - table->bounds().size.height);
        const ui::Float target = std::clamp(table->rectForHeaderInSection(section).origin.y - header, highest, lowest);
        ui::View::animate(
            0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
            [table, target] { table->setContentOffset({table->contentOffset().x, target}); },
            [completion](bool) {
                if (completion) completion();
            });
    });
}

void DefaultCheckoutViewCustomLayer::giftCardBecomeFirstResponder() { cardBecomeFirstResponder(giftCardSection); }

void DefaultCheckoutViewCustomLayer::loyaltyCardBecomeFirstResponder() { cardBecomeFirstResponder(membershipSection); }

void DefaultCheckoutViewCustomLayer::cardBecomeFirstResponder(long section) {
    const auto screen = controll.lock();
    if (!screen || !screen->tableView) return;
    auto* row = screen->tableView->cellForRow(ui::IndexPath::forRow(0, section));
    auto* field = row ? cardNumberField(*row) : nullptr;
    if (!field) return;
    const bool open = section == giftCardSection ? isGiftCardSectionShowed : isLoyaltyCardSectionShowed;
    if (open) {
        field->becomeFirstResponder();
    } else {
        field->resignFirstResponder();
    }
}

void DefaultCheckoutViewCustomLayer::closeCardRow(long section) {
    bool& open = section == giftCardSection ? isGiftCardSectionShowed : isLoyaltyCardSectionShowed;
    if (!open) return;
    if (showDelay) showDelay(true);
    open = false;
    if (const auto screen = controll.lock()) screen->updateTableViewSection(section);
}

void DefaultCheckoutViewCustomLayer::setGiftCard(const std::string& cardNumber) {
    // The number is kept for the order; a number sent twice counts once.
    if (const auto checkout = currentPurchase.lock(); checkout && !cardNumber.empty()) {
        auto& numbers = checkout->giftCardsNumbers;
        if (std::find(numbers.begin(), numbers.end(), cardNumber) == numbers.end()) numbers.push_back(cardNumber);
    }
    // The header takes the card, then the row closes.
    std::weak_ptr<DefaultCheckoutViewCustomLayer> weak = weak_from_this();
    doHeaderSizeChanges([weak] {
        if (const auto self = weak.lock()) self->closeCardRow(giftCardSection);
    });
}

void DefaultCheckoutViewCustomLayer::setMembershipCard(const std::string& cardNumber) {
    if (const auto checkout = currentPurchase.lock(); checkout && !cardNumber.empty()) checkout->membershipCard = cardNumber;
    closeCardRow(membershipSection);
}

// ---- Delivery methods and the payment card ----------------------------------------------------

std::vector<DeliveryMethod> DefaultCheckoutViewCustomLayer::coreMethods() const { return checkoutDeliveryMethodCatalogue(); }

std::vector<DeliveryMethod> DefaultCheckoutViewCustomLayer::deliveryMethods() const { return checkoutDeliveryMethods(); }

long DefaultCheckoutViewCustomLayer::numberOfDeliveryMethods() const { return static_cast<long>(deliveryMethods().size()); }

DeliveryMethod DefaultCheckoutViewCustomLayer::deliveryMethod(long index) const {
    const auto methods = deliveryMethods();
    return index >= 0 && static_cast<std::size_t>(index) < methods.size() ? methods[static_cast<std::size_t>(index)]
                                                                          : DeliveryMethod{};
}

std::optional<long> DefaultCheckoutViewCustomLayer::selectedDeliveryMethodIndex() const {
    return kartova::selectedDeliveryMethodIndex(currentPurchase.lock().get());
}

bool DefaultCheckoutViewCustomLayer::shouldShowCheckMarkForActiveCreditCard() const {
    const auto active = ActivationUtility::findActive<UserCreditCard>();
    const auto checkout = currentPurchase.lock();
    const auto& chosen = checkout ? checkout->creditCard : std::optional<UserCreditCard>();
    if (!active && !chosen) return true;
    if (!active || !chosen) return false;
    // The checkout holds its own copy of the card: the same stored card counts as the same.
    return active->isSameObject(*chosen) || active->id() == chosen->id();
}

}  // namespace kartova
