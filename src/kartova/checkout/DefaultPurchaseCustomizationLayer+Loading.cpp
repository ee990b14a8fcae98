#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"

#include "kartova/checkout/views/DefaultInfoView.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/core/DeviceProfile.hpp"

namespace kartova {

namespace {

void purchaseScreenTakesTouches(PurchaseMainViewController& screen, bool enabled) {
    screen.view().setUserInteractionEnabled(enabled);
    if (auto* navigation = screen.navigationController()) navigation->view().setUserInteractionEnabled(enabled);
}

}  // namespace

std::shared_ptr<ui::View> DefaultPurchaseCustomizationLayer::getLoadingView() {
    if (!loadingView) {
        const auto screen = ui::Screen::main().bounds();
        loadingView = ui::View::make<ui::View>(ui::Rect{0, 0, screen.size.width, screen.size.height});
    }
    return loadingView;
}

void DefaultPurchaseCustomizationLayer::showLoadingView() {
    const auto screen = controllVC.lock();
    if (!screen) return;
    const auto dimming = getLoadingView();
    if (!dimming->superview()) screen->view().addSubview(dimming);
    dimming->setAlpha(0);
    dimming->setBackgroundColor(ui::Color::black());
    purchaseScreenTakesTouches(*screen, false);
    ui::View::animate(0.1, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState,
                      [dimming] { dimming->setAlpha(0.4); });
}

void DefaultPurchaseCustomizationLayer::hideLoadingView() {
    if (!loadingView) return;
    const auto dimming = loadingView;
    std::weak_ptr<PurchaseMainViewController> weak = controllVC;
    ui::View::animate(
        0.25, 0, ui::animationAllowUserInteraction | ui::animationBeginFromCurrentState, [dimming] { dimming->setAlpha(0); },
        [dimming, weak](bool) {
            dimming->removeFromSuperview();
            if (const auto screen = weak.lock()) purchaseScreenTakesTouches(*screen, true);
        });
}

std::shared_ptr<PopUpContainerView> DefaultPurchaseCustomizationLayer::initInfoViewContainer(
    ui::ViewController* fromViewController, std::shared_ptr<ui::View> content) {
    if (!containerInfoView) {
        containerInfoView = ui::View::make<PopUpContainerView>(nullptr, fromViewController, std::move(content));
    }
    return containerInfoView;
}

void DefaultPurchaseCustomizationLayer::showHideInfoViewContainer(bool show) {
    if (!containerInfoView) {
        if (const auto screen = controllVC.lock()) screen->initInfoView();
    }
    if (!containerInfoView) return;
    // The notice is read and confirmed, not dragged away.
    containerInfoView->setPanEnabled(false);
    if (show) {
        // A popup closed before has left the screen: it comes back over the purchase screen.
        if (const auto screen = controllVC.lock(); screen && !containerInfoView->superview()) {
            auto* navigation = screen->navigationController();
            auto& host = navigation ? navigation->view() : screen->view();
            containerInfoView->setFrame(host.bounds());
            host.addSubview(containerInfoView);
        }
        containerInfoView->animateIn();
    } else {
        containerInfoView->animateOut();
    }
}

}  // namespace kartova
