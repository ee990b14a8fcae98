#include "kartova/checkout/popups/PurchaseStoresPopupView.hpp"

#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

PurchaseStoresPopupView::Host PurchaseStoresPopupView::hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    Host host;
    host.selectedStore = [weak](const FavoriteStore& store) {
        if (const auto page = weak.lock(); page && page->selections) page->selections->selectedStore(store);
    };
    return host;
}

void PurchaseStoresPopupView::registerNib(ui::ScreenRegistry& registry) {
    registerPagePopup(registry, nibName, [](const ui::Rect& frame, const auto& screen) {
        return ui::View::make<PurchaseStoresPopupView>(frame, hostFor(screen), screen.get());
    });
}

PurchaseStoresPopupView::PurchaseStoresPopupView(const ui::Rect& frame, Host popupHost, ui::ViewController* parent)
    : ui::View(frame), host(std::move(popupHost)) {
    setBackgroundColor(ui::Color::white());
    setClipsToBounds(true);
    addStoresView(parent);
}

void PurchaseStoresPopupView::addStoresView(ui::ViewController* parent) {
    storesVC = std::make_shared<AdditionalAddressViewController>();
    storesVC->isSelectMode = true;
    storesVC->view().setFrame(frame());
    hostPage(*this, storesVC, parent);
}

void PurchaseStoresPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (storesVC) storesVC->view().setFrame(bounds());
}

void PurchaseStoresPopupView::popupWillOpen() {
    // The page cannot hold the popup while it is being made, so it is attached on each opening.
    storesVC->delegate = std::dynamic_pointer_cast<PurchaseStoresPopupView>(shared_from_this());
    storesVC->loadAdditionalAddressCards(true, false);
}

void PurchaseStoresPopupView::selectShop(int /*index*/, const FavoriteStore& store) {
    if (host.selectedStore) host.selectedStore(store);
    if (const auto events = KovaEventManager::current()) events->selectFavoriteStoreSuccess();
}

}  // namespace kartova
