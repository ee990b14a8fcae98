#pragma once

#include "kartova/checkout/popups/CheckoutPopupLifecycle.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <string>

namespace kartova {

class PurchaseCheckoutViewController;

/// Which number the card reader reads for the checkout.
enum class CheckoutCardReaderTarget { giftCard, membershipCard };

/// The camera popup of the checkout page that reads the barcode of a gift card or a loyalty
/// card with the shelf's barcode reader. The reader is armed when the popup opens and reads at
/// most one code per opening; when the popup sinks the reader is disarmed and the camera stops.
class PurchaseGiftCardsReaderPopupView : public ui::View, public BarcodeDelegate, public CheckoutPopupLifecycle {
public:
    static constexpr const char* nibName = "PurchaseGiftCardsReaderPopupView";

    struct Host {
        /// A code was read for `target`; answers whether the checkout took it (the popup closes)
        /// or why not (the reader shows the reason and reads again).
        std::function<std::optional<std::string>(CheckoutCardReaderTarget target, const std::string& code)> detectedCode;
    };
    static Host hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen);
    static void registerNib(ui::ScreenRegistry& registry);

    explicit PurchaseGiftCardsReaderPopupView(const ui::Rect& frame = {}, Host host = {});
    const char* typeName() const override { return "PurchaseGiftCardsReaderPopupView"; }
    void layoutSubviews() override;

    std::shared_ptr<BarcodeReaderView> barCodeView;
    Host host;
    CheckoutCardReaderTarget target = CheckoutCardReaderTarget::giftCard;

    void startCamera();
    void stopCamera();
    void didDetectCode(const std::string& code) override;

    void popupWillOpen() override;
    void popupDidHide(bool wasCurrent) override;

private:
    void initCamera();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
