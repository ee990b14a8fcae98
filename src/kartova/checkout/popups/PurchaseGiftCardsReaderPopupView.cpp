#include "kartova/checkout/popups/PurchaseGiftCardsReaderPopupView.hpp"

#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/views/CheckoutGiftCards.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/keys/ThemeManagerKeys.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/search/ScannerOverlays.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

PurchaseGiftCardsReaderPopupView::Host PurchaseGiftCardsReaderPopupView::hostFor(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    Host host;
    host.detectedCode = [weak](CheckoutCardReaderTarget target, const std::string& code) -> std::optional<std::string> {
        const auto page = weak.lock();
        if (!page) return std::nullopt;
        const auto refusal = target == CheckoutCardReaderTarget::giftCard
                                 ? applyGiftCardNumber(page->currentPurchase().get(), code)
                                 : applyMembershipCardNumber(page->currentPurchase().get(), code);
        if (refusal) return refusal;
        // The number is the entry row's: the row closes as if it had been typed there.
        if (target == CheckoutCardReaderTarget::giftCard) {
            page->customLayer->setGiftCard(trimmedCardNumber(code));
        } else {
            page->customLayer->setMembershipCard(trimmedCardNumber(code));
        }
        page->hidePopupAnimation(0, false);
        page->reloadPriceData();
        return std::nullopt;
    };
    return host;
}

void PurchaseGiftCardsReaderPopupView::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib(nibName, [](std::any& owner) -> std::shared_ptr<ui::View> {
        const auto screen = checkoutPageOwning(owner);
        const ui::Float width = screen ? screen->view().bounds().size.width : 0;
        return ui::View::make<PurchaseGiftCardsReaderPopupView>(ui::Rect{0, 0, width, 240}, hostFor(screen));
    });
}

PurchaseGiftCardsReaderPopupView::PurchaseGiftCardsReaderPopupView(const ui::Rect& frame, Host popupHost)
    : ui::View(frame), host(std::move(popupHost)) {
    initCamera();
}

void PurchaseGiftCardsReaderPopupView::initCamera() {
    barCodeView = BarcodeReaderView::create({0, 0, bounds().size.width, bounds().size.height});
    addSubview(barCodeView);
    ThemeBindings::setT_backgroundColor(*this, std::string(ThemeManagerKeys::BarCode::backgroundColor));
    // A new popup starts disarmed, its camera off.
    stopCamera();
}

void PurchaseGiftCardsReaderPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    barCodeView->setFrame(bounds());
    barCodeView->updatePreviewFrame();
}

void PurchaseGiftCardsReaderPopupView::startCamera() {
    // Connected when the popup is raised, so a popup made before it was shown still holds it.
    barCodeView->delegate = std::dynamic_pointer_cast<PurchaseGiftCardsReaderPopupView>(weak_from_this().lock());
    barCodeView->updatePreviewFrame();
    std::weak_ptr<bool> alive = alive_;
    dispatch::MainQueue::shared().async([this, alive] {
        if (alive.lock()) barCodeView->startScanning();
    });
}

void PurchaseGiftCardsReaderPopupView::stopCamera() {
    std::weak_ptr<bool> alive = alive_;
    dispatch::MainQueue::shared().async([this, alive] {
        if (!alive.lock()) return;
        barCodeView->needScan = false;
        if (barCodeView->blinkingView) barCodeView->blinkingView->setHidden(true);
        if (barCodeView->previewLayer) barCodeView->previewLayer->setHidden(true);
        // A hidden popup keeps no camera running.
        barCodeView->stopScanning();
    });
    barCodeView->updatePreviewFrame();
    if (barCodeView->messagePanel) barCodeView->hidePanel();
}

void PurchaseGiftCardsReaderPopupView::didDetectCode(const std::string& code) {
    if (!host.detectedCode) return;
    if (const auto refusal = host.detectedCode(target, code)) {
        // The shopper reads why and can hold up another card.
        barCodeView->setPanelMessage(*refusal);
        barCodeView->startScanning();
    }
}

void PurchaseGiftCardsReaderPopupView::popupWillOpen() {
    stopCamera();
    startCamera();
}

void PurchaseGiftCardsReaderPopupView::popupDidHide(bool /*wasCurrent*/) { stopCamera(); }

}  // namespace kartova
