#pragma once

#include "capture/CaptureSession.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova {

class CameraBlinkingLaserView;
class DiscoveredBarCodeView;

/// Receives the text of each code the reader reports.
class BarcodeDelegate {
public:
    virtual ~BarcodeDelegate() = default;
    virtual void didDetectCode(const std::string& code) = 0;
};

/// A camera scanner: the live picture filling the view with a blinking laser line over it, a
/// black enable-camera cover while camera access is missing and, on demand, a dark blurred panel
/// with a message. Each read is reported once (with a beep and a haptic tap); the reader then
/// stays silent until its owner re-arms it with startScanning(). It knows nothing of products.
/// Main thread.
class BarcodeReaderView : public ui::View, public capture::CaptureMetadataOutputObjectsDelegate {
public:
    /// Builds the view and connects the camera when access is granted.
    static std::shared_ptr<BarcodeReaderView> create(const ui::Rect& frame);
    explicit BarcodeReaderView(const ui::Rect& frame);
    const char* typeName() const override { return "BarcodeReaderView"; }

    /// Connects camera and code detector when access is granted (again after a grant: one input
    /// and one output at most); the session is not started here.
    void initAV();
    void hideEnableButton();
    /// Starts the session when it is not running and arms reading.
    void startScanning();
    /// Stops the camera: a hidden reader keeps no session running.
    void stopScanning();
    void updatePreviewFrame();
    void flashHandler(bool switchOn);
    /// Shows the message panel, with `message` when given (else the last text).
    void setPanelMessage(const std::optional<std::string>& message);
    /// The enable-camera button's action.
    void enableCamera();

    void metadataOutput(capture::CaptureMetadataOutput& output,
                        const std::vector<std::shared_ptr<capture::MetadataObject>>& objects) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    std::shared_ptr<capture::CaptureSession> session;
    std::shared_ptr<capture::CaptureDevice> captureDevice;
    std::shared_ptr<capture::CaptureVideoPreviewLayer> previewLayer;
    std::shared_ptr<ui::Button> enableCameraButton;
    std::shared_ptr<capture::CaptureDeviceInput> inputDevice;
    bool needScan = true;
    std::weak_ptr<BarcodeDelegate> delegate;
    std::shared_ptr<DiscoveredBarCodeView> identifiedBorder;
    std::shared_ptr<ui::VisualEffectView> messagePanel;
    bool messagePanelVisible = false;
    bool flashStatus = false;
    std::shared_ptr<CameraBlinkingLaserView> blinkingView;
    std::shared_ptr<ui::Label> captionLabel;
    /// Beeps played (the system sound of a read).
    int beeps = 0;
    /// Removes the message panel from the screen.
    void hidePanel();
    /// The panel's text.
    std::string panelText() const;

private:
    void initLabel();
    void initPreviewLayer();
    void initScanOverlay();
    void initEnableCameraButton();
    void permissionForCamera();
    std::shared_ptr<capture::CaptureMetadataOutput> metadataOutput_;
};

}  // namespace kartova
