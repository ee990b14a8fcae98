#include "kartova/shelf/search/BarcodeReaderView.hpp"

#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/shelf/search/ScannerOverlays.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/VisualEffectView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

constexpr int kBarcodeReaderPanelLabelTag = 1;

bool barcodeReaderAuthorized() {
    return capture::CaptureDevice::authorizationStatus(media::MediaType::video) == media::AuthorizationStatus::authorized;
}

}  // namespace

std::shared_ptr<BarcodeReaderView> BarcodeReaderView::create(const ui::Rect& frame) {
    auto view = ui::View::make<BarcodeReaderView>(frame);
    // The detector holds its delegate weakly: the view must be shared before it connects.
    view->initAV();
    ui::setAccessibilityIdentifiers(*view);
    return view;
}

BarcodeReaderView::BarcodeReaderView(const ui::Rect& frame)
    : ui::View(frame),
      session(capture::CaptureSession::create()),
      captureDevice(capture::CaptureDevice::defaultDevice(media::MediaType::video)) {
    initLabel();
    initPreviewLayer();
    initScanOverlay();
    initEnableCameraButton();
}

void BarcodeReaderView::initLabel() {
    captionLabel = ui::View::make<ui::Label>(ui::Rect{0, 0, frame().size.width, frame().size.height});
    ThemeBindings::set_text(*captionLabel, std::string(keys::text::BarCodeView::labelText));
    captionLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_textColor(*captionLabel, std::string(keys::theme::BarCode::cameraInitLabelTextColor));
    if (!StoreLinks::isFromAppStore()) {
        captionLabel->setAccessibilityIdentifier("resetCameraLabel");
        captionLabel->setAccessibilityElement(true);
    }
    addSubview(captionLabel);
}

void BarcodeReaderView::initPreviewLayer() {
    const auto width = ui::Screen::main().bounds().size.width;
    previewLayer = capture::CaptureVideoPreviewLayer::create(session);
    previewLayer->setVideoGravity(capture::VideoGravity::resizeAspectFill);
    // A camera shows black until its first picture; the caption beneath stays covered.
    previewLayer->setBackgroundColor(ui::Color::black());
    previewLayer->setBounds({0, 0, width, frame().size.height});
    previewLayer->setPosition({bounds().size.width / 2, bounds().size.height / 2});
    layer().addSublayer(previewLayer);
    identifiedBorder = ui::View::make<DiscoveredBarCodeView>(ui::Rect{0, 0, width, frame().size.height});
    identifiedBorder->setBackgroundColor(ui::Color::clear());
    identifiedBorder->setHidden(true);
    addSubview(identifiedBorder);
}

void BarcodeReaderView::initScanOverlay() {
    if (blinkingView) return;
    blinkingView = ui::View::make<CameraBlinkingLaserView>(ui::Rect{0, 0, frame().size.width, frame().size.height});
    addSubview(blinkingView);
}

void BarcodeReaderView::initEnableCameraButton() {
    const auto width = ui::Screen::main().bounds().size.width;
    enableCameraButton = ui::View::make<ui::Button>(ui::Rect{0, 0, width, frame().size.height});
    enableCameraButton->setBackgroundColor(ui::Color::black());
    ThemeBindings::_setTitle(*enableCameraButton, std::string(keys::text::BarCodeView::enableCameraButtonTitle),
                             ui::controlStateNormal);
    enableCameraButton->titleLabel().setNumberOfLines(0);
    enableCameraButton->titleLabel().setTextAlignment(ui::TextAlignment::center);
    enableCameraButton->addTarget(this, [this](ui::Control&) { enableCamera(); }, ui::touchUpInside);
    addSubview(enableCameraButton);
    bringSubviewToFront(enableCameraButton.get());
}

void BarcodeReaderView::initAV() {
    if (!barcodeReaderAuthorized()) {
        enableCameraButton->setUserInteractionEnabled(true);
        enableCameraButton->setAlpha(1.0);
        return;
    }
    hideEnableButton();
    if (!captureDevice) return;
    std::string error;
    auto input = capture::CaptureDeviceInput::create(captureDevice, &error);
    if (!input) {
        Utilities::print("BarcodeReaderView: " + error);
        return;
    }
    inputDevice = input;
    if (!session->inputs().empty()) return;
    session->addInput(input);
    metadataOutput_ = capture::CaptureMetadataOutput::create();
    session->addOutput(metadataOutput_);
    metadataOutput_->setMetadataObjectTypes(metadataOutput_->availableMetadataObjectTypes());
    std::weak_ptr<capture::CaptureMetadataOutputObjectsDelegate> self =
        std::dynamic_pointer_cast<BarcodeReaderView>(shared_from_this());
    metadataOutput_->setMetadataObjectsDelegate(self, &dispatch::MainQueue::shared());
}

void BarcodeReaderView::hideEnableButton() {
    std::weak_ptr<ui::View> weakSelf = weak_from_this();
    const auto fade = [weakSelf] {
        const auto self = std::static_pointer_cast<BarcodeReaderView>(weakSelf.lock());
        if (!self) return;
        const auto button = self->enableCameraButton;
        ui::View::animate(0.1, [button] { button->setAlpha(0); });
        button->setUserInteractionEnabled(false);
    };
    if (weakSelf.expired()) {
        enableCameraButton->setAlpha(0);
        enableCameraButton->setUserInteractionEnabled(false);
        return;
    }
    dispatch::MainQueue::shared().async(fade);
}

void BarcodeReaderView::enableCamera() {
    switch (capture::CaptureDevice::authorizationStatus(media::MediaType::video)) {
        case media::AuthorizationStatus::notDetermined: {
            std::weak_ptr<ui::View> weakSelf = weak_from_this();
            capture::CaptureDevice::requestAccess(media::MediaType::video, [weakSelf](bool granted) {
                dispatch::MainQueue::shared().async([weakSelf, granted] {
                    const auto self = std::static_pointer_cast<BarcodeReaderView>(weakSelf.lock());
                    if (!self || !granted) return;
                    self->hideEnableButton();
                    self->initAV();
                });
            });
            break;
        }
        case media::AuthorizationStatus::denied: permissionForCamera(); break;
        default: break;
    }
}

void BarcodeReaderView::permissionForCamera() {
    auto& resources = ResourceManager::shared();
    auto alert = ui::AlertController::make(resources.LocalizedStringBy(keys::text::BarCodeView::cantOpenCameraAlertTitile),
                                           resources.LocalizedStringBy(keys::text::BarCodeView::cantOpenCameraAlertMessage),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(keys::text::BarCodeView::cantOpenCameraAlertAction),
                                           ui::AlertAction::Style::defaultStyle,
                                           [](ui::AlertAction&) { Utilities::openSettings(""); }));
    alert->addAction(ui::AlertAction::make(resources.LocalizedStringBy(keys::text::BarCodeView::cantOpenCameraAlertCancel),
                                           ui::AlertAction::Style::destructive));
    auto* window = ui::Application::shared().keyWindow();
    const auto root = window ? std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()) : nullptr;
    if (root) root->present(alert, true);
}

void BarcodeReaderView::startScanning() {
    if (!session->isRunning()) session->startRunning();
    updatePreviewFrame();
    needScan = true;
    if (blinkingView) blinkingView->setHidden(false);
    if (previewLayer) previewLayer->setHidden(false);
}

void BarcodeReaderView::stopScanning() {
    if (session->isRunning()) session->stopRunning();
    // The torch goes off with the camera.
    if (flashStatus) flashHandler(false);
}

void BarcodeReaderView::updatePreviewFrame() {
    const auto w = bounds().size.width;
    const auto h = bounds().size.height;
    if (previewLayer) {
        previewLayer->setBounds({0, 0, w, h});
        if (identifiedBorder) identifiedBorder->setBounds({0, 0, w, h});
        previewLayer->setPosition({w / 2, h / 2});
    }
    enableCameraButton->setFrame({0, 0, w, h});
    if (blinkingView) {
        blinkingView->resize({0, 0, w, h + 1});
        if (blinkingView->borderView) blinkingView->borderView->setFrame({0, 0, w, h + 1});
    }
}

void BarcodeReaderView::flashHandler(bool switchOn) {
    flashStatus = switchOn;
    const auto device = capture::CaptureDevice::defaultDevice(media::MediaType::video);
    if (!device || !device->hasTorch() || !barcodeReaderAuthorized()) return;
    std::string error;
    if (!device->lockForConfiguration(&error)) {
        Utilities::print("flashHandler: " + error);
        return;
    }
    device->setTorchMode(flashStatus ? capture::TorchMode::on : capture::TorchMode::off);
    if (flashStatus && !device->setTorchModeOnWithLevel(1.0F, &error)) Utilities::print("flashHandler: " + error);
    device->unlockForConfiguration();
}

void BarcodeReaderView::setPanelMessage(const std::optional<std::string>& message) {
    if (!messagePanel) {
        messagePanel = ui::View::make<ui::VisualEffectView>(ui::VisualEffectView::BlurStyle::dark);
        messagePanel->setFrame(bounds());
        messagePanel->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        auto label = ui::View::make<ui::Label>(
            ui::Rect{20, 20, bounds().size.width - 40, bounds().size.height - 40});
        ThemeBindings::set_textColor(*label, std::string(keys::theme::BarCode::cameraInitLabelTextColor));
        ThemeBindings::set_font(*label, std::string(keys::theme::BarCode::cameraInitLabelTextFont));
        label->setNumberOfLines(0);
        label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        label->setTextAlignment(ui::TextAlignment::center);
        label->setTag(kBarcodeReaderPanelLabelTag);
        messagePanel->contentView().addSubview(label);
    }
    // On top of everything, the laser and the enable-camera cover included.
    addSubview(messagePanel);
    messagePanelVisible = true;
    if (!message) return;
    if (auto* label = dynamic_cast<ui::Label*>(messagePanel->contentView().viewWithTag(kBarcodeReaderPanelLabelTag))) {
        label->setText(*message);
    }
}

void BarcodeReaderView::hidePanel() {
    if (messagePanel) messagePanel->removeFromSuperview();
    messagePanelVisible = false;
}

std::string BarcodeReaderView::panelText() const {
    if (!messagePanel) return {};
    const auto* label = dynamic_cast<ui::Label*>(messagePanel->contentView().viewWithTag(kBarcodeReaderPanelLabelTag));
    return label ? label->text() : std::string();
}

void BarcodeReaderView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (!messagePanelVisible) {
        ui::View::touchesBegan(touches, event);
        return;
    }
    hidePanel();
    startScanning();
}

void BarcodeReaderView::metadataOutput(capture::CaptureMetadataOutput& /*output*/,
                                       const std::vector<std::shared_ptr<capture::MetadataObject>>& objects) {
    if (!needScan || objects.empty()) return;
    const auto code = std::dynamic_pointer_cast<capture::MachineReadableCodeObject>(objects.front());
    if (!code) return;
    ++beeps;
    Manager::generateFeedback(FeedbackType::medium);
    if (!code->stringValue()) return;
    needScan = false;
    if (const auto receiver = delegate.lock()) receiver->didDetectCode(*code->stringValue());
}

}  // namespace kartova
