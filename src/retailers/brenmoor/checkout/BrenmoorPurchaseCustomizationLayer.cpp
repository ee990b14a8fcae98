#include "retailers/brenmoor/checkout/BrenmoorPurchaseCustomizationLayer.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/PurchaseCreditCardPopupView.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/NavigationController.hpp"

namespace kartova {

BrenmoorPurchaseCustomisationLayer::BrenmoorPurchaseCustomisationLayer() {
    checkoutLayer = std::make_shared<BrenmoorCheckoutViewCustomLayer>();
}

// --- Checkout table --------------------------------------------------------------------------

void BrenmoorCheckoutViewCustomLayer::selected(const UserCreditCard& creditCard) {
    const auto checkout = currentPurchase.lock();
    if (!checkout) return;
    // The card already chosen: the popup stays open, nothing changes.
    if (checkout->creditCard && checkout->creditCard->id() == creditCard.id()) return;
    editCreditCardAction(creditCard);
}

void BrenmoorCheckoutViewCustomLayer::editCreditCardAction(const UserCreditCard& creditCard) {
    auto entry = std::make_shared<BrenmoorCreditCardInfoViewController>();
    entry->creditCardId = creditCard.id();
    entry->shouldFocusOnCVVField = true;
    entry->isEditMode = true;
    const auto screen = controll.lock();
    // The card list of the popup hears the outcome: it makes the card the checkout's.
    if (screen) {
        if (const auto popup = std::dynamic_pointer_cast<PurchaseCreditCardPopupView>(
                screen->popupView(DefaultCheckoutPopupState::creditCard))) {
            entry->delegate = popup->creditCardVC;
        }
    }
    entry->setModalPresentationStyle(ui::ModalPresentationStyle::overCurrentContext);
    if (!screen) return;
    auto* navigation = screen->navigationController();
    if (!navigation) return;
    ui::Transaction::begin();
    navigation->pushViewController(entry, true);
    ui::Transaction::commit();
}

// --- Summary page ----------------------------------------------------------------------------

void BrenmoorSummuryViewCustomLayer::initNavBar() {
    if (auto* screen = controll()) screen->initFloatingNavigationBar();
}

void BrenmoorSummuryViewCustomLayer::initHeader() { DefaultSummuryViewCustomLayer::initHeader(); }

void BrenmoorSummuryViewCustomLayer::setup(ui::TableView& tableView) { DefaultSummuryViewCustomLayer::setup(tableView); }

void BrenmoorSummuryViewCustomLayer::setTableViewPosition() { DefaultSummuryViewCustomLayer::setTableViewPosition(); }

ui::Float BrenmoorSummuryViewCustomLayer::heightForRow(const ui::IndexPath& indexPath, ui::TableView& tableView) {
    return DefaultSummuryViewCustomLayer::heightForRow(indexPath, tableView);
}

std::shared_ptr<ui::TableViewCell> BrenmoorSummuryViewCustomLayer::cellForRow(const ui::IndexPath& indexPath,
                                                                               ui::TableView& tableView) {
    return DefaultSummuryViewCustomLayer::cellForRow(indexPath, tableView);
}

void BrenmoorSummuryViewCustomLayer::setupBottomBar() {
    if (auto* screen = controll()) screen->setupBottomPanel();
}

void BrenmoorSummuryViewCustomLayer::scrollViewDidScroll(ui::ScrollView& /*scrollView*/) {
    if (auto* screen = controll()) screen->showHideNavigationBar();
}

void BrenmoorSummuryViewCustomLayer::acceptButtonAction() {
    if (const auto purchase = DefaultPurchaseCustomizationLayer::current()) purchase->placeOrder();
}

}  // namespace kartova
