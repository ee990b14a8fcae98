#include "kartova/checkout/popups/PurchaseCreditCardPopupView.hpp"

#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

PurchaseCreditCardPopupView::Host PurchaseCreditCardPopupView::hostFor(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    Host host;
    host.checkout = checkoutOf(screen);
    host.selectedCreditCard = [weak](const UserCreditCard& card) {
        // The checkout's layer decides what a pick means (a retailer may first have the card checked).
        if (const auto page = weak.lock(); page && page->customLayer) page->customLayer->selected(card);
    };
    host.hidePopup = [weak](double delay) {
        // Once sunk, the data rows are drawn again: the card row names the card now taken.
        if (const auto page = weak.lock()) {
            page->hidePopupAnimation(delay, false, [weak] {
                if (const auto shown = weak.lock()) shown->updateTableViewSection(DefaultCheckoutViewCustomLayer::shippingSection);
            });
        }
    };
    return host;
}

void PurchaseCreditCardPopupView::registerNib(ui::ScreenRegistry& registry) {
    registerPagePopup(registry, nibName, [](const ui::Rect& frame, const auto& screen) {
        return ui::View::make<PurchaseCreditCardPopupView>(frame, hostFor(screen), screen.get());
    });
}

PurchaseCreditCardPopupView::PurchaseCreditCardPopupView(const ui::Rect& frame, Host popupHost, ui::ViewController* parent)
    : ui::View(frame), host(std::move(popupHost)) {
    setBackgroundColor(ui::Color::white());
    setClipsToBounds(true);
    setupCreditCardVC(frame);
    hostPage(*this, creditCardVC, parent);
}

void PurchaseCreditCardPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (creditCardVC) creditCardVC->view().setFrame(bounds());
}

bool PurchaseCreditCardPopupView::shouldShowCheckMarkForActiveCreditCard() const {
    const auto checkout = host.checkout ? host.checkout() : nullptr;
    const auto active = ActivationUtility::findActive<UserCreditCard>();
    const auto& chosen = checkout ? checkout->creditCard : std::optional<UserCreditCard>{};
    if (!active && !chosen) return true;
    return active && chosen && active->id() == chosen->id();
}

void PurchaseCreditCardPopupView::setupCreditCardVC(const ui::Rect& frame) {
    creditCardVC = std::make_shared<CreditCardViewController>();
    creditCardVC->isSelectMode = true;
    creditCardVC->shouldShowCheckMarkForActiveCard = shouldShowCheckMarkForActiveCreditCard();
    creditCardVC->view().setFrame(frame);
}

void PurchaseCreditCardPopupView::configureCreditCardVCDelegate() {
    creditCardVC->delegate = std::dynamic_pointer_cast<PurchaseCreditCardPopupView>(shared_from_this());
}

void PurchaseCreditCardPopupView::resetCreditCardVCDelegate() { creditCardVC->delegate.reset(); }

void PurchaseCreditCardPopupView::popupWillOpen() {
    configureCreditCardVCDelegate();
    creditCardVC->shouldShowCheckMarkForActiveCard = shouldShowCheckMarkForActiveCreditCard();
    creditCardVC->loadCreditCardCards(true, false);
}

void PurchaseCreditCardPopupView::selected(const UserCreditCard& card) {
    // The checkout takes the card and sinks the popup 0.7 s later.
    if (host.selectedCreditCard) host.selectedCreditCard(card);
    creditCardVC->shouldShowCheckMarkForActiveCard = shouldShowCheckMarkForActiveCreditCard();
    creditCardVC->loadCreditCardCards(true, false);
}

void PurchaseCreditCardPopupView::creditCardDidSet(const UserCreditCard& card) {
    if (const auto checkout = host.checkout ? host.checkout() : nullptr) checkout->creditCard = card;
    creditCardVC->shouldShowCheckMarkForActiveCard = shouldShowCheckMarkForActiveCreditCard();
    creditCardVC->loadCreditCardCards(true, false);
    if (host.hidePopup) host.hidePopup(0.7);
}

}  // namespace kartova
