#include "kartova/checkout/popups/PurchaseAddressesPopupView.hpp"

#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

PurchaseAddressesPopupView::Host PurchaseAddressesPopupView::hostFor(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    Host host;
    host.checkout = checkoutOf(screen);
    host.selectedAddress = [weak](const UserAddress& address) {
        if (const auto page = weak.lock(); page && page->selections) page->selections->selectedAddress(address);
    };
    host.addressDidLoad = [weak] {
        if (const auto page = weak.lock(); page && page->selections) page->selections->addressDidLoad();
    };
    host.showLoading = [weak](bool shown) {
        const auto page = weak.lock();
        // The purchase screen dims while the address's store is loaded.
        if (!page || !page->purchaseLayer) return;
        if (shown) {
            page->purchaseLayer->showLoadingView();
        } else {
            page->purchaseLayer->hideLoadingView();
        }
    };
    host.setBottomPanelState = bottomPanelOf(screen);
    host.showMessage = [weak](const std::string& text) {
        const auto page = weak.lock();
        if (!page) return;
        auto alert = ui::AlertController::make(std::nullopt, text, ui::AlertController::Style::alert);
        alert->addAction(ui::AlertAction::make(std::string("OK"), ui::AlertAction::Style::cancel));
        page->present(alert, true);
    };
    return host;
}

void PurchaseAddressesPopupView::registerNib(ui::ScreenRegistry& registry) {
    registerPagePopup(registry, nibName, [](const ui::Rect& frame, const auto& screen) {
        return ui::View::make<PurchaseAddressesPopupView>(frame, hostFor(screen), screen.get());
    });
}

PurchaseAddressesPopupView::PurchaseAddressesPopupView(const ui::Rect& frame, Host popupHost, ui::ViewController* parent)
    : ui::View(frame), addressesVC(std::make_shared<AddressViewController>()), host(std::move(popupHost)) {
    setBackgroundColor(ui::Color::white());
    setClipsToBounds(true);
    addressesVC->isSelectMode = true;
    addressesVC->showWithStoreOnly = true;
    addressesVC->view().setFrame(frame);
    hostPage(*this, addressesVC, parent);
}

void PurchaseAddressesPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    addressesVC->view().setFrame(bounds());
}

void PurchaseAddressesPopupView::setDelegate() {
    addressesVC->delegate = std::dynamic_pointer_cast<PurchaseAddressesPopupView>(shared_from_this());
}

void PurchaseAddressesPopupView::deleteDelegate() { addressesVC->delegate.reset(); }

void PurchaseAddressesPopupView::popupWillOpen() {
    setDelegate();
    addressesVC->loadAddressCards(true, false);
}

void PurchaseAddressesPopupView::popupDidHide(bool wasCurrent) {
    if (wasCurrent) deleteDelegate();
}

void PurchaseAddressesPopupView::selectAddress(long /*index*/, const UserAddress& address) {
    if (host.selectedAddress) host.selectedAddress(address);
    if (const auto events = KovaEventManager::current()) events->selectShippingAddressSuccess();
}

void PurchaseAddressesPopupView::willStartLoadingAddress() {
    const auto checkout = host.checkout ? host.checkout() : nullptr;
    previous_ = checkout && checkout->shippingDetails ? checkout->shippingDetails->activeAddress : std::nullopt;
    picking_ = true;
    if (host.showLoading) host.showLoading(true);
    if (host.setBottomPanelState) host.setBottomPanelState(DefaultPurchaseBottomPanelStates::loadingDatabase);
}

void PurchaseAddressesPopupView::didEndLoadingAddress(const UserAddress* address,
                                                      const std::optional<KovaError>& failure) {
    if (host.showLoading) host.showLoading(false);
    if (host.setBottomPanelState) host.setBottomPanelState(DefaultPurchaseBottomPanelStates::normal);
    const bool wasPicking = picking_;
    picking_ = false;
    if (!failure) {
        // The page tells of the pick just before the end; should the checkout not have it, it
        // takes the address the server made active here.
        const auto checkout = host.checkout ? host.checkout() : nullptr;
        const auto& current = checkout && checkout->shippingDetails ? checkout->shippingDetails->activeAddress
                                                                     : std::optional<UserAddress>{};
        if (address && (!current || current->addressId() != address->addressId())) {
            if (host.selectedAddress) host.selectedAddress(*address);
        }
        if (host.addressDidLoad) host.addressDidLoad();
        return;
    }
    // The server kept the old address active, so the checkout keeps it too (the pick may have
    // reached the checkout already when the server took longer than the page's delay).
    if (wasPicking) {
        if (const auto checkout = host.checkout ? host.checkout() : nullptr; checkout && checkout->shippingDetails) {
            checkout->shippingDetails->activeAddress = previous_;
        }
    }
    std::string text = ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::addressActivationFailed);
    if (host.showMessage) host.showMessage(text);
}

}  // namespace kartova
