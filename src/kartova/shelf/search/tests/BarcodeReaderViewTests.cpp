#include "kartova/shelf/search/BarcodeReaderView.hpp"
#include "kartova/shelf/search/ScannerOverlays.hpp"

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "capture/CaptureDevice.hpp"
#include "media/Authorization.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kartova {
namespace {

using capture::MachineReadableCodeObject;
using capture::MetadataObject;
namespace Types = capture::MetadataObjectType;

class ReadLog : public BarcodeDelegate {
public:
    void didDetectCode(const std::string& code) override { codes.push_back(code); }
    std::vector<std::string> codes;
};

class BarcodeReaderViewTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
        reader = BarcodeReaderView::create({0, 0, 375, 200});
        log = std::make_shared<ReadLog>();
        reader->delegate = log;
        reader->startScanning();
    }

    capture::CaptureMetadataOutput& output() {
        auto outputs = reader->session->outputs();
        return dynamic_cast<capture::CaptureMetadataOutput&>(*outputs.at(0));
    }

    void detect(std::vector<std::shared_ptr<MetadataObject>> objects) {
        output().simulateDetection(std::move(objects));
        drain();
    }

    static std::shared_ptr<MetadataObject> code(std::optional<std::string> text) {
        return std::make_shared<MachineReadableCodeObject>(Types::ean13, std::move(text));
    }

    std::shared_ptr<BarcodeReaderView> reader;
    std::shared_ptr<ReadLog> log;
};

TEST_F(BarcodeReaderViewTest, EachReadIsReportedOnceUntilTheOwnerReArms) {
    // Two codes in one callback: the first counts.
    detect({code("111"), code("222")});
    EXPECT_EQ(log->codes, std::vector<std::string>{"111"});
    EXPECT_EQ(reader->beeps, 1);
    // Disarmed: no beep, no report.
    detect({code("333")});
    EXPECT_EQ(log->codes, std::vector<std::string>{"111"});
    EXPECT_EQ(reader->beeps, 1);

    reader->startScanning();
    // Something that is not a code is ignored; a code without text beeps and stays armed.
    detect({std::make_shared<MetadataObject>(Types::face)});
    EXPECT_EQ(reader->beeps, 1);
    detect({code(std::nullopt)});
    EXPECT_EQ(reader->beeps, 2);
    EXPECT_TRUE(reader->needScan);
    detect({code("444")});
    EXPECT_EQ(log->codes, (std::vector<std::string>{"111", "444"}));
}

TEST_F(BarcodeReaderViewTest, ThePanelKeepsItsTextAndATouchOnItReArms) {
    reader->setPanelMessage(std::string("No such product"));
    reader->hidePanel();
    reader->setPanelMessage(std::nullopt);
    EXPECT_TRUE(reader->messagePanelVisible);
    EXPECT_EQ(reader->panelText(), "No such product");

    detect({code("555")});
    ASSERT_FALSE(reader->needScan);
    ui::TouchSet touches;
    reader->touchesBegan(touches, ui::Event{});
    EXPECT_FALSE(reader->messagePanelVisible);
    EXPECT_TRUE(reader->needScan);
    // Without a panel a touch changes nothing: a disarmed reader stays disarmed.
    detect({code("666")});
    reader->touchesBegan(touches, ui::Event{});
    EXPECT_FALSE(reader->needScan);
}

// The panel's message is read over the camera's picture behind the dark panel, a bright code
// included: the theme's text colour stands out on the panel over white.
TEST_F(BarcodeReaderViewTest, ThePanelsMessageReadsOnItsDarkPanelOverABrightPicture) {
    reader->setPanelMessage(std::string("No such product"));
    ASSERT_TRUE(reader->messagePanel);
    const auto& content = reader->messagePanel->contentView().subviews();
    ASSERT_FALSE(content.empty());
    const auto* label = dynamic_cast<const ui::Label*>(content.front().get());
    ASSERT_TRUE(label);
    const auto luminance = [](const ui::Color& c) {
        const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
    };
    // The dark panel (11 % grey at 73 %) over a white picture.
    const double panel = 0.73 * 0.11 + 0.27 * 1.0;
    const double ground = luminance(ui::Color{panel, panel, panel, 1});
    const double text = luminance(label->textColor());
    EXPECT_GE((std::max(text, ground) + 0.05) / (std::min(text, ground) + 0.05), 4.5) << label->textColor().toHex();
}

TEST_F(BarcodeReaderViewTest, TheTorchNeedsATorchAndCameraAccess) {
    const auto camera = capture::CaptureDevice::defaultDevice(media::MediaType::video);
    camera->setHasTorch(false);
    reader->flashHandler(true);
    EXPECT_TRUE(reader->flashStatus);
    EXPECT_EQ(camera->torchMode(), capture::TorchMode::off);
    camera->setHasTorch(true);
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::denied);
    reader->flashHandler(true);
    EXPECT_EQ(camera->torchMode(), capture::TorchMode::off);
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::authorized);
    reader->flashHandler(true);
    EXPECT_EQ(camera->torchMode(), capture::TorchMode::on);
    reader->flashHandler(false);
    EXPECT_EQ(camera->torchMode(), capture::TorchMode::off);
}

TEST_F(BarcodeReaderViewTest, ConnectingAgainKeepsOneInputAndOneOutput) {
    reader->initAV();
    reader->initAV();
    EXPECT_EQ(reader->session->inputs().size(), 1U);
    EXPECT_EQ(reader->session->outputs().size(), 1U);

    // Without access the cover stays and takes touches; nothing is connected.
    media::CaptureDevice::setAuthorizationStatus(media::MediaType::video, media::AuthorizationStatus::notDetermined);
    const auto locked = BarcodeReaderView::create({0, 0, 375, 200});
    drain();
    EXPECT_TRUE(locked->session->inputs().empty());
    EXPECT_DOUBLE_EQ(locked->enableCameraButton->alpha(), 1.0);
    EXPECT_TRUE(locked->enableCameraButton->isUserInteractionEnabled());
}

TEST_F(BarcodeReaderViewTest, TheLaserLineSitsInsideTheFrameAndIsNeverDoubled) {
    const auto laserPtr = ui::View::make<CameraBlinkingLaserView>(ui::Rect{0, 0, 300, 100});
    auto& laser = *laserPtr;
    const auto line = laser.lineRect(laser.borderView->bounds().size);
    EXPECT_DOUBLE_EQ(line.origin.x, 17);
    EXPECT_DOUBLE_EQ(line.size.width, 300 - 34);
    EXPECT_DOUBLE_EQ(line.origin.y, 50);
    EXPECT_DOUBLE_EQ(line.size.height, 0.5);
    laser.resize({0, 0, 300, 100});
    laser.resize({0, 0, 200, 80});
    const auto& sublayers = laser.borderView->layer().sublayers();
    EXPECT_EQ(std::count(sublayers.begin(), sublayers.end(), laser.blinkingLayer), 1);
    const auto blink = std::dynamic_pointer_cast<ui::BasicAnimation>(laser.blinkingLayer->animation("opacity"));
    ASSERT_NE(blink, nullptr);
    EXPECT_TRUE(blink->autoreverses);
    EXPECT_DOUBLE_EQ(blink->duration, 0.3);

    // An empty frame builds from the view's own (empty) frame.
    const auto empty = ui::View::make<CameraBlinkingLaserView>();
    EXPECT_NE(empty->borderView, nullptr);
    EXPECT_NE(empty->blinkingLayer, nullptr);
}

}  // namespace
}  // namespace kartova
