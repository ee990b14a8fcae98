// The gift card row and the card reader popup on the checkout page: typed and read numbers
// reach the checkout and its price call, refused ones stay with the shopper, and the camera
// runs only while the reader is up.
#include "CheckoutTest.hpp"

#include "capture/CodePicture.hpp"
#include "capture/CaptureDevice.hpp"
#include "capture/CaptureSession.hpp"
#include "kartova/checkout/popups/CheckoutCardScreens.hpp"
#include "kartova/checkout/popups/DefaultPurchaseLoyaltyCardCell.hpp"
#include "kartova/checkout/popups/PurchaseGiftCardsReaderPopupView.hpp"
#include "kartova/checkout/views/CheckoutGiftCards.hpp"
#include "kartova/checkout/views/DefaultPurchaseGiftCardCell.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/search/ScannerOverlays.hpp"
#include "media/Authorization.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace kartova {
namespace {

// A printed card code as the camera sees it: black bars on white.
std::shared_ptr<const ui::Image> giftCardPicture(ZXing::BarcodeFormat format, const std::string& text) {
    return capture::printedCodePicture(format, text, 420, 160);
}

std::string invalidGiftCardText() {
    return ResourceManager::shared().LocalizedStringBy(PurchaseLocalized::giftCardNumberInvalid);
}

TEST(CheckoutGiftCardNumbers, TakenOncePlausibleAndTrimmed) {
    DefaultCheckoutDataModel checkout;
    struct Case {
        const char* typed;
        bool taken;
    };
    for (const auto& [typed, taken] : {Case{"GC1234", true}, Case{"  778899001122  ", true}, Case{"GC1234", true},
                                       Case{"12", false}, Case{"12-34-56", false}, Case{"", false},
                                       Case{"123456789012345678901234567890123", false}}) {
        EXPECT_EQ(!applyGiftCardNumber(&checkout, typed).has_value(), taken) << typed;
    }
    EXPECT_EQ(checkout.giftCardsNumbers, (std::vector<std::string>{"GC1234", "778899001122"}));
    // Loyalty numbers are the card's 13 digits.
    EXPECT_TRUE(applyMembershipCardNumber(&checkout, "123456789012").has_value());
    EXPECT_FALSE(checkout.membershipCard.has_value());
    EXPECT_FALSE(applyMembershipCardNumber(&checkout, "1234567890123").has_value());
    EXPECT_EQ(checkout.membershipCard, "1234567890123");
}

class CheckoutGiftCardTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        registerCheckoutCardScreens(ui::ScreenRegistry::shared());
        media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
        camera = capture::CaptureDevice::defaultDevice(media::MediaType::video);
        item("a", 10.0);
        line("a", 1);
    }

    std::shared_ptr<PurchaseCheckoutViewController> openScreen() {
        auto screen = showCheckoutPage();
        settle();
        return screen;
    }

    std::shared_ptr<PurchaseGiftCardsReaderPopupView> openReader(PurchaseCheckoutViewController& screen) {
        screen.showPopup(DefaultCheckoutPopupState::cardReader);
        settle();
        return std::dynamic_pointer_cast<PurchaseGiftCardsReaderPopupView>(
            screen.popupView(DefaultCheckoutPopupState::cardReader));
    }

    void holdUp(ZXing::BarcodeFormat format, const std::string& text) {
        camera->show(giftCardPicture(format, text));
        drain();
    }

    std::shared_ptr<capture::CaptureDevice> camera;
};

TEST_F(CheckoutGiftCardTest, AReadGiftCardIsKeptPricedInAndTheCameraStopsWithThePopup) {
    auto screen = openScreen();
    // Read from the open gift card row: the row closes with the number taken.
    screen->customLayer->showHideGiftCardView(false, nullptr);
    settle(2);
    ASSERT_TRUE(screen->customLayer->isGiftCardSectionShowed);
    const auto reader = openReader(*screen);
    ASSERT_NE(reader, nullptr);
    const auto& scanner = *reader->barCodeView;
    EXPECT_TRUE(scanner.session->isRunning());
    EXPECT_TRUE(scanner.needScan);
    EXPECT_FALSE(scanner.previewLayer->isHidden());

    const auto pricedBefore = backend->requests("/api/carts/price").size();
    holdUp(ZXing::BarcodeFormat::Code128, "GC20261219");
    settle();
    EXPECT_EQ(model->giftCardsNumbers, std::vector<std::string>{"GC20261219"});
    EXPECT_FALSE(screen->isPopUpOpened());
    EXPECT_FALSE(screen->customLayer->isGiftCardSectionShowed);
    // Sunk: disarmed, picture and laser hidden, and no camera left running.
    EXPECT_FALSE(scanner.needScan);
    EXPECT_TRUE(scanner.previewLayer->isHidden());
    EXPECT_TRUE(scanner.blinkingView->isHidden());
    EXPECT_FALSE(scanner.session->isRunning());

    ASSERT_TRUE(runUntil([&] { return backend->requests("/api/carts/price").size() > pricedBefore && !model->isCalculating(); }, 10));
    const auto bodies = bodiesOf("/api/carts/price");
    EXPECT_EQ(bodies.back().value("giftCardsNumbers", Json()), Json::array({"GC20261219"}));
    EXPECT_EQ(model->orderBody().value("giftCardsNumbers", Json()), Json::array({"GC20261219"}));

    // Each opening arms the reader again.
    openReader(*screen);
    EXPECT_TRUE(scanner.session->isRunning());
    EXPECT_TRUE(scanner.needScan);
}

TEST_F(CheckoutGiftCardTest, ARefusedCodeKeepsTheReaderUpWithTheReason) {
    auto screen = openScreen();
    const auto reader = openReader(*screen);
    ASSERT_NE(reader, nullptr);
    reader->target = CheckoutCardReaderTarget::membershipCard;
    // Not the 13 digits of a loyalty card.
    holdUp(ZXing::BarcodeFormat::Code128, "GC20261219");
    settle();
    EXPECT_FALSE(model->membershipCard.has_value());
    EXPECT_TRUE(screen->isPopUpOpened());
    EXPECT_TRUE(reader->barCodeView->messagePanelVisible);
    EXPECT_EQ(reader->barCodeView->panelText(), "Enter the 13-digit card number") << "the language's text, not the literal";
    EXPECT_TRUE(reader->barCodeView->needScan);
    holdUp(ZXing::BarcodeFormat::EAN13, "4006381333931");
    settle();
    EXPECT_EQ(model->membershipCard, "4006381333931");
    EXPECT_FALSE(screen->isPopUpOpened());
}

// --- The gift card row ---------------------------------------------------------------------

class GiftCardRowTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        auto page = std::make_shared<ui::ViewController>();
        show(page);
        row = ui::View::make<DefaultPurchaseGiftCardCell>();
        row->setFrame({0, 100, 375, 84});
        page->view().addSubview(row);
        row->host.setGiftCard = [this](const std::string& number) -> std::optional<std::string> {
            sent.push_back(number);
            return applyGiftCardNumber(&checkout, number);
        };
        row->host.openCardReader = [this] { ++readerOpenings; };
        row->host.hidePopup = [this] { ++popupHidings; };
        settle();
    }

    void typeNumber(const std::string& text) {
        touch().tap(*row->numberField);
        if (!text.empty()) keyboard().type(text);
    }

    std::shared_ptr<DefaultPurchaseGiftCardCell> row;
    DefaultCheckoutDataModel checkout;
    std::vector<std::string> sent;
    int readerOpenings = 0;
    int popupHidings = 0;
};

TEST_F(GiftCardRowTest, SendAndReturnHandTheNumberOnOrNothingWhenEmpty) {
    EXPECT_EQ(row->numberField->placeholder(), "Enter the gift card number") << "the language's text, not the literal";
    // Starting to type sinks an open popup.
    typeNumber("");
    EXPECT_EQ(popupHidings, 1);
    // Send with nothing typed: nothing sent, the keyboard stays.
    touch().tap(*row->sendButton);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(row->numberField->isFirstResponder());
    // Return with nothing typed: nothing sent, the keyboard goes.
    keyboard().pressReturn();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(row->numberField->isFirstResponder());

    typeNumber("GC4455");
    touch().tap(*row->sendButton);
    EXPECT_EQ(sent, std::vector<std::string>{"GC4455"});
    EXPECT_EQ(checkout.giftCardsNumbers, std::vector<std::string>{"GC4455"});
    EXPECT_FALSE(row->numberField->isFirstResponder());
    EXPECT_EQ(row->numberField->text(), "GC4455");
    EXPECT_TRUE(row->errorLabel->isHidden());
}

TEST_F(GiftCardRowTest, ARefusedNumberIsShownWhereItWasTyped) {
    typeNumber("1-2");
    keyboard().pressReturn();
    EXPECT_EQ(sent, std::vector<std::string>{"1-2"});
    EXPECT_TRUE(checkout.giftCardsNumbers.empty());
    EXPECT_FALSE(row->errorLabel->isHidden());
    EXPECT_EQ(row->errorLabel->text(), invalidGiftCardText());
}

TEST_F(GiftCardRowTest, ScanWhileTypingClosesTheKeyboardAndOpensTheReader) {
    typeNumber("GC");
    touch().tap(*row->scanButton);
    EXPECT_FALSE(row->numberField->isFirstResponder());
    EXPECT_EQ(readerOpenings, 1);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace kartova
