#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"

#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/views/View.hpp"

#include <utility>

namespace kartova {

std::shared_ptr<PurchaseCheckoutViewController> checkoutPageOwning(std::any& owner) {
    auto* page = std::any_cast<PurchaseCheckoutViewController*>(&owner);
    if (!page || !*page) return nullptr;
    return std::dynamic_pointer_cast<PurchaseCheckoutViewController>((*page)->shared_from_this());
}

std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkoutOf(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    return [weak]() -> std::shared_ptr<DefaultCheckoutDataModel> {
        const auto page = weak.lock();
        return page ? page->currentPurchase() : nullptr;
    };
}

std::function<void(DefaultPurchaseBottomPanelStates)> bottomPanelOf(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    return [weak](DefaultPurchaseBottomPanelStates state) {
        if (const auto page = weak.lock(); page && page->bottomPanel) page->bottomPanel->setState(state);
    };
}

void registerPagePopup(ui::ScreenRegistry& registry, const char* nibName, PagePopupMaker make) {
    registry.registerNib(nibName, [make = std::move(make)](std::any& owner) -> std::shared_ptr<ui::View> {
        const auto screen = checkoutPageOwning(owner);
        const ui::Float width = screen ? screen->view().bounds().size.width : 0;
        return make(ui::Rect{0, 0, width, 240}, screen);
    });
}

void hostPage(ui::View& popup, const std::shared_ptr<ui::ViewController>& page, ui::ViewController* parent) {
    if (parent) {
        parent->addChild(page);
        page->didMoveToParent(parent);
    }
    popup.addSubview(page->view().shared_from_this());
}

}  // namespace kartova
