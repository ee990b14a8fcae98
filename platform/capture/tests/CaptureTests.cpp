#include "capture/CaptureSession.hpp"

#include "dispatch/MainQueue.hpp"
#include "support/KartovaTest.hpp"
#include "ui/images/Image.hpp"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <gtest/gtest.h>

#include <stdexcept>

namespace kartova::capture {
namespace {

using media::AuthorizationStatus;
using media::MediaType;

/// A printed code as the camera would see it: black modules on white paper.
std::shared_ptr<const ui::Image> codePicture(ZXing::BarcodeFormat format, const std::string& text, int width,
                                             int height) {
    const auto bits = ZXing::MultiFormatWriter(format).setMargin(20).encode(text, width, height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bits.width()) * bits.height() * 4);
    for (int y = 0; y < bits.height(); ++y) {
        for (int x = 0; x < bits.width(); ++x) {
            const std::uint8_t v = bits.get(x, y) ? 0 : 255;
            auto* p = &rgba[(static_cast<std::size_t>(y) * bits.width() + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return std::make_shared<ui::Image>(bits.width(), bits.height(), std::move(rgba));
}

struct Read {
    std::string type;
    std::optional<std::string> text;
    std::size_t count;
    bool onMain;
};

class RecordingDelegate final : public CaptureMetadataOutputObjectsDelegate {
public:
    void metadataOutput(CaptureMetadataOutput&, const std::vector<std::shared_ptr<MetadataObject>>& objects) override {
        auto code = objects.empty() ? nullptr : std::dynamic_pointer_cast<MachineReadableCodeObject>(objects.front());
        reads.push_back({objects.empty() ? "" : objects.front()->type(), code ? code->stringValue() : std::nullopt,
                         objects.size(), dispatch::isMainThread()});
    }
    std::vector<Read> reads;
};

class CaptureTest : public test::KartovaTest {
protected:
    /// A session wired as a code reader does it: camera input, metadata output accepting every
    /// available type, delegate on the main queue.
    void connect() {
        camera = CaptureDevice::defaultDevice(MediaType::video);
        ASSERT_NE(camera, nullptr);
        auto input = CaptureDeviceInput::create(camera);
        ASSERT_NE(input, nullptr);
        session->addInput(input);
        session->addOutput(output);
        output->setMetadataObjectTypes(output->availableMetadataObjectTypes());
        output->setMetadataObjectsDelegate(delegate, &dispatch::MainQueue::shared());
    }

    std::shared_ptr<CaptureSession> session = CaptureSession::create();
    std::shared_ptr<CaptureMetadataOutput> output = CaptureMetadataOutput::create();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<CaptureDevice> camera;
};

TEST_F(CaptureTest, CodesShownToTheCameraAreReadOnTheMainQueue) {
    connect();
    session->startRunning();

    struct Case {
        ZXing::BarcodeFormat format;
        std::string text;
        int width, height;
        const char* type;
    };
    const Case cases[] = {
        {ZXing::BarcodeFormat::EAN13, "4006381333931", 380, 160, MetadataObjectType::ean13},
        {ZXing::BarcodeFormat::QRCode, "https://shop.example/link/shelf?id=42", 300, 300, MetadataObjectType::qr},
        {ZXing::BarcodeFormat::Code128, "GIFT-0001-7788", 420, 140, MetadataObjectType::code128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        delegate->reads.clear();
        camera->show(codePicture(c.format, c.text, c.width, c.height));
        EXPECT_TRUE(delegate->reads.empty()) << "delivered on the queue, not inside show()";
        drain();
        ASSERT_EQ(delegate->reads.size(), 1u);
        EXPECT_EQ(delegate->reads[0].type, c.type);
        EXPECT_EQ(delegate->reads[0].text, c.text);
        EXPECT_EQ(delegate->reads[0].count, 1u);
        EXPECT_TRUE(delegate->reads[0].onMain);
    }
}

TEST_F(CaptureTest, ThePreviewShowsWhatTheRunningCameraSees) {
    connect();
    auto preview = CaptureVideoPreviewLayer::create(session);
    preview->setVideoGravity(VideoGravity::resizeAspectFill);
    EXPECT_EQ(preview->contentsGravity(), ui::ContentsGravity::resizeAspectFill);
    const auto frame = codePicture(ZXing::BarcodeFormat::EAN13, "4006381333931", 380, 160);

    // A stopped camera sees nothing.
    camera->show(frame);
    drain();
    EXPECT_EQ(preview->contents(), nullptr);

    session->startRunning();
    camera->show(frame);
    EXPECT_EQ(preview->contents(), nullptr) << "layers change on the main queue, not inside show()";
    drain();
    EXPECT_EQ(preview->contents(), frame);

    // A preview that is gone is left out.
    preview.reset();
    camera->show(frame);
    drain();
}

TEST_F(CaptureTest, NothingIsReadUnlessRunningAcceptedAndVisible) {
    connect();
    const auto ean = codePicture(ZXing::BarcodeFormat::EAN13, "4006381333931", 380, 160);

    camera->show(ean);  // session not started
    drain();
    EXPECT_TRUE(delegate->reads.empty());

    session->startRunning();
    camera->show(ui::Image::filled({200, 200}, ui::Color(1, 1, 1, 1)));  // blank paper
    drain();
    EXPECT_TRUE(delegate->reads.empty());

    output->setMetadataObjectTypes({MetadataObjectType::qr});  // EAN-13 not accepted
    camera->show(ean);
    drain();
    EXPECT_TRUE(delegate->reads.empty());

    output->setMetadataObjectTypes({MetadataObjectType::qr, MetadataObjectType::ean13});
    camera->show(ean);
    session->stopRunning();
    camera->show(ean);
    drain();
    EXPECT_EQ(delegate->reads.size(), 1u);
}

TEST_F(CaptureTest, SimulatedDetectionsReachTheDelegateAsGiven) {
    connect();
    output->simulateDetection({std::make_shared<MetadataObject>(MetadataObjectType::face),
                               std::make_shared<MachineReadableCodeObject>(MetadataObjectType::qr, "x")});
    output->simulateDetection({std::make_shared<MachineReadableCodeObject>(MetadataObjectType::ean13, std::nullopt)});
    drain();
    ASSERT_EQ(delegate->reads.size(), 2u);
    EXPECT_EQ(delegate->reads[0].type, MetadataObjectType::face);
    EXPECT_EQ(delegate->reads[0].count, 2u);
    EXPECT_EQ(delegate->reads[1].text, std::nullopt);

    delegate.reset();  // held weakly: a gone delegate hears nothing
    output->simulateDetection({std::make_shared<MachineReadableCodeObject>(MetadataObjectType::qr, "y")});
    EXPECT_NO_THROW(drain());
}

TEST_F(CaptureTest, SessionWiringFollowsThePlatformRules) {
    auto device = CaptureDevice::defaultDevice(MediaType::video);
    EXPECT_EQ(device, CaptureDevice::defaultDevice(MediaType::video));
    EXPECT_EQ(CaptureDevice::defaultDevice(MediaType::audio), nullptr);

    session->addOutput(output);
    EXPECT_TRUE(output->availableMetadataObjectTypes().empty()) << "no camera input yet";
    EXPECT_THROW(output->setMetadataObjectTypes({MetadataObjectType::qr}), std::invalid_argument);

    device->setInputFailure("Camera in use by another client");
    std::string error;
    EXPECT_EQ(CaptureDeviceInput::create(device, &error), nullptr);
    EXPECT_EQ(error, "Camera in use by another client");
    device->setInputFailure(std::nullopt);

    session->addInput(CaptureDeviceInput::create(device));
    EXPECT_FALSE(session->canAddInput(CaptureDeviceInput::create(device))) << "one input per device";
    EXPECT_THROW(session->addInput(CaptureDeviceInput::create(device)), std::logic_error);
    EXPECT_FALSE(session->canAddOutput(output));
    EXPECT_FALSE(output->availableMetadataObjectTypes().empty());

    session->startRunning();
    session->startRunning();
    EXPECT_EQ(session->startCount(), 1);

    auto front = CaptureDevice::device(MediaType::video, DevicePosition::front);
    ASSERT_NE(front, nullptr);
    EXPECT_NE(front, device);
    EXPECT_EQ(front->position(), DevicePosition::front);
    EXPECT_TRUE(session->canAddInput(CaptureDeviceInput::create(front))) << "another device";

    CaptureDevice::setCameraPresent(false);
    EXPECT_EQ(CaptureDevice::defaultDevice(MediaType::video), nullptr);
    EXPECT_EQ(CaptureDevice::device(MediaType::video, DevicePosition::front), front);
    CaptureDevice::setCameraPresent(false, DevicePosition::front);
    EXPECT_EQ(CaptureDevice::device(MediaType::video, DevicePosition::front), nullptr);
    EXPECT_EQ(CaptureDeviceInput::create(nullptr, &error), nullptr);
}

TEST_F(CaptureTest, TorchRecordsChangesAndRefusesWithoutLockOrTorch) {
    auto device = CaptureDevice::defaultDevice(MediaType::video);
    EXPECT_THROW(device->setTorchMode(TorchMode::on), std::logic_error);

    ASSERT_TRUE(device->lockForConfiguration());
    device->setTorchMode(TorchMode::on);
    EXPECT_TRUE(device->setTorchModeOnWithLevel(1.0f));
    std::string error;
    EXPECT_FALSE(device->setTorchModeOnWithLevel(1.5f, &error));
    EXPECT_FALSE(error.empty());
    device->setTorchMode(TorchMode::off);
    device->unlockForConfiguration();

    using C = CaptureDevice::TorchChange;
    EXPECT_EQ(device->torchHistory(), (std::vector<C>{{TorchMode::on, 1.0f}, {TorchMode::on, 1.0f}, {TorchMode::off, 0.0f}}));
    EXPECT_EQ(device->torchMode(), TorchMode::off);

    device->setLockFailure("Device busy");
    EXPECT_FALSE(device->lockForConfiguration(&error));
    EXPECT_EQ(error, "Device busy");

    device->setLockFailure(std::nullopt);
    device->setHasTorch(false);
    ASSERT_TRUE(device->lockForConfiguration());
    EXPECT_FALSE(device->setTorchModeOnWithLevel(1.0f));
    EXPECT_THROW(device->setTorchMode(TorchMode::on), std::logic_error);
    EXPECT_EQ(device->torchHistory().size(), 3u);
}

TEST_F(CaptureTest, AccessPromptsOnceAndAnswersLaterOnTheMainQueue) {
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::notDetermined);
    media::CaptureDevice::setAccessAnswer(MediaType::video, false);
    std::vector<bool> answers;
    CaptureDevice::requestAccess(MediaType::video, [&](bool granted) { answers.push_back(granted); });
    EXPECT_TRUE(answers.empty());
    drain();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), AuthorizationStatus::denied);

    media::CaptureDevice::setAccessAnswer(MediaType::video, true);  // decided: no second prompt
    CaptureDevice::requestAccess(MediaType::video, [&](bool granted) { answers.push_back(granted); });
    drain();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(media::CaptureDevice::promptCount(MediaType::video), 1);
}

}  // namespace
}  // namespace kartova::capture
