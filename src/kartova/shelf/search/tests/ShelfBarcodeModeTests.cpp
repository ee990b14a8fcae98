#include "kartova/shelf/search/tests/ShelfSearchInputTest.hpp"

#include "capture/CodePicture.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"

#include "capture/CaptureDevice.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "media/Authorization.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/RecordReads.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/images/Image.hpp"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

namespace kartova {
namespace {

// A printed code as the camera sees it: black bars on white paper.
std::shared_ptr<const ui::Image> shelfBarcodePicture(ZXing::BarcodeFormat format, const std::string& text, int width,
                                                     int height) {
    return capture::printedCodePicture(format, text, width, height);
}

class ShelfBarcodeModeTest : public test::ShelfSearchInputTest {
protected:
    static constexpr const char* kEan = "4006381333931";

    void SetUp() override {
        ShelfSearchInputTest::SetUp();
        media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
        // One product carries a printable EAN-13.
        scanned = catalog.products.at(40).id;
        const auto database = db::Database::open();
        ASSERT_NE(database, nullptr);
        database->write([&] {
            database->create("ProductVariant", Json{{"productVariantId", scanned}, {"productVariantBarcode", kEan}},
                             db::UpdatePolicy::modified);
        });
        shelf = showFirstShelf();
        camera = capture::CaptureDevice::defaultDevice(media::MediaType::video);
        ASSERT_NE(camera, nullptr);
    }

    void openPanel() {
        shelf->openCamera();
        settle();
        ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::barcodeViewState);
    }

    void showOnly(ZXing::BarcodeFormat format, const std::string& text) {
        camera->show(shelfBarcodePicture(format, text, format == ZXing::BarcodeFormat::QRCode ? 300 : 420,
                                         format == ZXing::BarcodeFormat::QRCode ? 300 : 160));
        drain();
    }

    // The code shown, and the catalogue's answer for it (searched off the main thread) taken in.
    void show(ZXing::BarcodeFormat format, const std::string& text) {
        showOnly(format, text);
        ASSERT_TRUE(runUntil([] { return dispatch::waitUntilBackgroundIdle(0); }));
        drain();
    }

    std::string errorText() const {
        return ResourceManager::shared().LocalizedStringBy(keys::text::BarCodeView::didDetectErrorMessagePt1);
    }

    std::string scanned;
    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<capture::CaptureDevice> camera;
};

// The barcode panel on a shelf whose camera access is not granted yet: the panel's black cover
// asks for it, and a refused access is answered with the way to the settings.
class ShelfCameraAccessTest : public test::ShelfSearchInputTest {
protected:
    void openPanelWith(media::AuthorizationStatus status, bool answer = true) {
        media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, status);
        media::CaptureDevice::setAccessAnswer(media::MediaType::video, answer);
        shelf = showFirstShelf();
        reader = shelf->barCodeView;
        ASSERT_NE(reader, nullptr);
        prompts = media::CaptureDevice::promptCount(media::MediaType::video);
        shelf->openCamera();
        settle();
        ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::barcodeViewState);
    }
    bool coverShown() const {
        return reader->enableCameraButton->alpha() > 0.99 && reader->enableCameraButton->isUserInteractionEnabled();
    }
    static std::string text(const char* key) {
        const auto found = ResourceManager::shared().LocalizedStringBy(key);
        EXPECT_NE(found, key);
        return found;
    }

    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<BarcodeReaderView> reader;
    int prompts = 0;
};

TEST_F(ShelfCameraAccessTest, OpeningThePanelAsksOnceAndAGrantConnectsTheCamera) {
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        openPanelWith(media::AuthorizationStatus::notDetermined, granted);
        EXPECT_EQ(media::CaptureDevice::promptCount(media::MediaType::video), prompts + 1) << "asked when the panel opens";
        settle();
        EXPECT_EQ(coverShown(), !granted);
        EXPECT_EQ(reader->session->inputs().size(), granted ? 1u : 0u);
        EXPECT_FALSE(alerts().isShowing());
        shelf->openCamera();
        settle();
    }
}

TEST_F(ShelfCameraAccessTest, ARefusedAccessCoverOffersTheSettings) {
    openPanelWith(media::AuthorizationStatus::denied);
    EXPECT_EQ(media::CaptureDevice::promptCount(media::MediaType::video), prompts) << "the system asks no more";
    ASSERT_TRUE(coverShown());
    EXPECT_TRUE(reader->session->inputs().empty());
    for (const bool toSettings : {false, true}) {
        SCOPED_TRACE(toSettings ? "to the settings" : "cancelled");
        const auto opened = ui::Application::shared().openedURLs().size();
        touch().tap(*reader->enableCameraButton);
        settle();
        ASSERT_TRUE(alerts().isShowing());
        EXPECT_EQ(alerts().title(), text(keys::text::BarCodeView::cantOpenCameraAlertTitile));
        EXPECT_EQ(alerts().message(), text(keys::text::BarCodeView::cantOpenCameraAlertMessage));
        const auto settings = text(keys::text::BarCodeView::cantOpenCameraAlertAction);
        const auto cancel = text(keys::text::BarCodeView::cantOpenCameraAlertCancel);
        ASSERT_EQ(alerts().buttonTitles(), (std::vector<std::string>{settings, cancel}));
        EXPECT_EQ(alerts().alert()->actions()[1]->style(), ui::AlertAction::Style::destructive);
        ASSERT_TRUE(alerts().tap(toSettings ? settings : cancel));
        settle();
        EXPECT_FALSE(alerts().isShowing());
        const auto& urls = ui::Application::shared().openedURLs();
        ASSERT_EQ(urls.size(), opened + (toSettings ? 1 : 0));
        if (toSettings) {
            EXPECT_EQ(urls.back(), ui::Application::openSettingsURLString);
        }
        EXPECT_TRUE(coverShown()) << "still without the camera";
    }
}

TEST_F(ShelfBarcodeModeTest, TheCameraRunsOnlyWhileThePanelIsOpen) {
    const auto& reader = shelf->barCodeView;
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->session->isRunning());
    openPanel();
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::cameraOpenState);
    EXPECT_TRUE(reader->session->isRunning());
    EXPECT_TRUE(reader->needScan);
    shelf->flash();
    EXPECT_EQ(camera->torchMode(), capture::TorchMode::on);

    // The arrow (the camera action again) closes the panel; camera and torch stop.
    shelf->openCamera();
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::normalState);
    EXPECT_FALSE(reader->session->isRunning());
    EXPECT_EQ(camera->torchMode(), capture::TorchMode::off);
    EXPECT_FALSE(reader->needScan);

    // Open again: the same session starts again.
    openPanel();
    EXPECT_TRUE(reader->session->isRunning());
    EXPECT_EQ(reader->session->startCount(), 2);
}

TEST_F(ShelfBarcodeModeTest, AScannedEanFindsItsProductAndCentresItOnABarcodeShelf) {
    openPanel();
    show(ZXing::BarcodeFormat::EAN13, kEan);
    // The panel starts closing at once; the barcode shelf follows 0.1 s later.
    settle();
    const auto provider = shelf->dataManager.shelfProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->type, ShelfProviderType::BarCode);
    EXPECT_EQ(shelf->getCentralProductID(), scanned);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_FALSE(shelf->barCodeView->session->isRunning());
}

// The main thread reads nothing of the catalogue while it is searched for the code; the barcode
// shelf follows the answer.
TEST_F(ShelfBarcodeModeTest, TheCatalogueIsSearchedForTheCodeOffTheMainThread) {
    openPanel();
    const auto before = shelf->dataManager.shelfProvider();
    const auto statements = db::statementsRunOnThisThread();
    showOnly(ZXing::BarcodeFormat::EAN13, kEan);
    EXPECT_EQ(db::statementsRunOnThisThread() - statements, 0u);
    EXPECT_EQ(shelf->dataManager.shelfProvider(), before) << "nothing found before the answer";
    EXPECT_FALSE(shelf->barCodeView->needScan) << "one read at a time";
    // The answer closes the panel; the barcode shelf follows 0.1 s later.
    ASSERT_TRUE(runUntil([&] { return shelf->currentState() == ShelfViewControllerState::normalState; }));
    settle();
    const auto provider = shelf->dataManager.shelfProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->type, ShelfProviderType::BarCode);
    EXPECT_EQ(shelf->getCentralProductID(), scanned);
}

TEST_F(ShelfBarcodeModeTest, ACodeThatMatchesNoBarcodeWholeShowsTheErrorAndReadsAgainLater) {
    openPanel();
    const auto before = shelf->dataManager.shelfProvider();
    // A part of the product's code: the catalogue would match it inside the longer barcode.
    for (const std::string& code : {std::string(kEan).substr(0, 8), std::string("ABC-404")}) {
        SCOPED_TRACE(code);
        show(ZXing::BarcodeFormat::Code128, code);
        EXPECT_TRUE(shelf->barCodeView->messagePanelVisible);
        EXPECT_EQ(shelf->barCodeView->panelText(), errorText());
        EXPECT_FALSE(shelf->barCodeView->needScan);
        EXPECT_EQ(shelf->dataManager.shelfProvider(), before);
        EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::barcodeViewState);
        advance(2.0);
        drain();
        EXPECT_FALSE(shelf->barCodeView->messagePanelVisible);
        EXPECT_TRUE(shelf->barCodeView->needScan);
    }
}

TEST_F(ShelfBarcodeModeTest, AScannedLinkNothingHereUnderstandsIsNotOpened) {
    const auto before = shelf->dataManager.shelfProvider();
    for (const std::string& link : {std::string("https://elsewhere.example/offer"), std::string("otherapp://pay?to=me"),
                                    std::string("tel:+15551234567")}) {
        SCOPED_TRACE(link);
        if (shelf->currentState() != ShelfViewControllerState::normalState) {
            shelf->returnToNormalState();
            settle();
        }
        openPanel();
        show(ZXing::BarcodeFormat::QRCode, link);
        settle();
        EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
        EXPECT_EQ(shelf->dataManager.shelfProvider(), before);
    }
    // A web link is a link: the panel closes and the camera stops.
    shelf->returnToNormalState();
    settle();
    openPanel();
    show(ZXing::BarcodeFormat::QRCode, "https://elsewhere.example/offer");
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_FALSE(shelf->barCodeView->session->isRunning());
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

TEST_F(ShelfBarcodeModeTest, WithAutoAddTheCentredProductIsAddedOnEveryReadAndThePanelStays) {
    openPanel();
    shelf->addToBasket();
    ASSERT_TRUE(shelf->isAddToCartFromBarCode);
    show(ZXing::BarcodeFormat::EAN13, kEan);
    settle();
    ASSERT_EQ(shelf->getCentralProductID(), scanned);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::barcodeViewState);
    // Re-armed 2 s after the read.
    advance(2.5);
    drain();
    EXPECT_TRUE(shelf->barCodeView->needScan);
    const auto provider = shelf->dataManager.shelfProvider();
    show(ZXing::BarcodeFormat::EAN13, kEan);
    settle();
    // The same product again: the shelf stays, the panel stays open.
    EXPECT_EQ(shelf->dataManager.shelfProvider(), provider);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::barcodeViewState);
    EXPECT_FALSE(shelf->barCodeView->needScan);
}

}  // namespace
}  // namespace kartova
