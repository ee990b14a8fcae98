#pragma once

#include "media/Authorization.hpp"
#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova::capture {

class CaptureSession;

enum class TorchMode { off, on, automatic };
enum class DevicePosition { unspecified, back, front };

/// A camera. There is none on this machine: the default device stands for the phone's back
/// camera, and a test shows it pictures (show()) that reach every running session it feeds.
/// Whether a device exists, has a torch, and whether its configuration lock or input fail are
/// scripted. Thread-safe.
class CaptureDevice : public std::enable_shared_from_this<CaptureDevice> {
public:
    struct TorchChange {
        TorchMode mode;
        float level;
        friend bool operator==(const TorchChange&, const TorchChange&) = default;
    };

    /// The default device of a media type (the back camera); nullptr for audio, and for video on
    /// a device the test made camera-less. The same object until the shared instances are reset.
    static std::shared_ptr<CaptureDevice> defaultDevice(media::MediaType type);
    /// The built-in camera at a position, or nullptr (none for audio or an unspecified position).
    static std::shared_ptr<CaptureDevice> device(media::MediaType type, DevicePosition position);
    /// Whether the phone has its back and front cameras (both by default).
    static void setCameraPresent(bool present, DevicePosition position = DevicePosition::back);

    static media::AuthorizationStatus authorizationStatus(media::MediaType type) {
        return media::CaptureDevice::authorizationStatus(type);
    }
    static void requestAccess(media::MediaType type, std::function<void(bool)> completion) {
        media::CaptureDevice::requestAccess(type, std::move(completion));
    }

    CaptureDevice(std::string uniqueID, DevicePosition position);

    const std::string& uniqueID() const { return uniqueID_; }
    DevicePosition position() const { return position_; }

    // --- Torch ----------------------------------------------------------------------------
    bool hasTorch() const;
    /// False (with `error` set) when the scripted lock failure is on.
    bool lockForConfiguration(std::string* error = nullptr);
    void unlockForConfiguration();
    bool isLockedForConfiguration() const;
    /// Needs the configuration lock and a torch (throws std::logic_error otherwise, as the
    /// platform raises).
    void setTorchMode(TorchMode mode);
    /// Needs the lock; fails on a device without torch or a level outside (0, 1].
    bool setTorchModeOnWithLevel(float level, std::string* error = nullptr);
    TorchMode torchMode() const;
    float torchLevel() const;
    /// Every change of the torch, in order.
    std::vector<TorchChange> torchHistory() const;

    // --- Frames ---------------------------------------------------------------------------
    /// Puts a picture in front of the camera: each running session with an input of this device
    /// hands it to its outputs, on the calling thread.
    void show(const std::shared_ptr<const ui::Image>& frame);

    // --- Scripting (tests) ----------------------------------------------------------------
    void setHasTorch(bool hasTorch);
    void setLockFailure(std::optional<std::string> error);
    void setInputFailure(std::optional<std::string> error);
    std::optional<std::string> inputFailure() const;

private:
    friend class CaptureSession;
    void attach(const std::shared_ptr<CaptureSession>& session);

    std::string uniqueID_;
    DevicePosition position_;
    mutable std::mutex mutex_;
    bool hasTorch_ = true;
    bool locked_ = false;
    TorchMode torchMode_ = TorchMode::off;
    float torchLevel_ = 0;
    std::vector<TorchChange> torchHistory_;
    std::optional<std::string> lockFailure_;
    std::optional<std::string> inputFailure_;
    std::vector<std::weak_ptr<CaptureSession>> sessions_;
};

/// A product's printed barcode as the camera sees it held up to the lens: a white label with the
/// code's bars (EAN-13 for 13 digits, else Code 128) on a light counter, `width` x `height`
/// pixels. What the stand-in camera is shown on screens drawn without a real one.
std::shared_ptr<const ui::Image> pictureOfPrintedCode(const std::string& code, int width, int height);

/// An input made from a device, added to a session.
class CaptureDeviceInput {
public:
    /// nullptr (with `error` set) when the device refuses, as scripted, or is null.
    static std::shared_ptr<CaptureDeviceInput> create(const std::shared_ptr<CaptureDevice>& device,
                                                      std::string* error = nullptr);
    const std::shared_ptr<CaptureDevice>& device() const { return device_; }

    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}

private:
    std::shared_ptr<CaptureDevice> device_;
};

}  // namespace kartova::capture
