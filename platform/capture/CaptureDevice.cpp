#include "capture/CaptureDevice.hpp"

#include "capture/CaptureSession.hpp"
#include "foundation/SharedInstances.hpp"

#include <stdexcept>

namespace kartova::capture {
namespace {

struct Defaults {
    std::mutex mutex;
    bool backPresent = true;
    bool frontPresent = true;
    std::shared_ptr<CaptureDevice> back;
    std::shared_ptr<CaptureDevice> front;
};

Defaults& defaults() {
    static Defaults* instance = [] {
        foundation::registerSharedInstanceReset("capture.CaptureDevice", [] {
            auto& d = defaults();
            std::lock_guard lock(d.mutex);
            d.backPresent = d.frontPresent = true;
            d.back.reset();
            d.front.reset();
        });
        return new Defaults();
    }();
    return *instance;
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

std::shared_ptr<CaptureDevice> CaptureDevice::defaultDevice(media::MediaType type) {
    return device(type, DevicePosition::back);
}

std::shared_ptr<CaptureDevice> CaptureDevice::device(media::MediaType type, DevicePosition position) {
    if (type != media::MediaType::video || position == DevicePosition::unspecified) return nullptr;
    auto& d = defaults();
    std::lock_guard lock(d.mutex);
    const bool front = position == DevicePosition::front;
    if (!(front ? d.frontPresent : d.backPresent)) return nullptr;
    auto& camera = front ? d.front : d.back;
    if (!camera) camera = std::make_shared<CaptureDevice>(front ? "camera.front" : "camera.back", position);
    return camera;
}

void CaptureDevice::setCameraPresent(bool present, DevicePosition position) {
    auto& d = defaults();
    std::lock_guard lock(d.mutex);
    if (position == DevicePosition::front) {
        d.frontPresent = present;
        if (!present) d.front.reset();
    } else if (position == DevicePosition::back) {
        d.backPresent = present;
        if (!present) d.back.reset();
    }
}

CaptureDevice::CaptureDevice(std::string uniqueID, DevicePosition position)
    : uniqueID_(std::move(uniqueID)), position_(position) {}

bool CaptureDevice::hasTorch() const {
    std::lock_guard lock(mutex_);
    return hasTorch_;
}

bool CaptureDevice::lockForConfiguration(std::string* error) {
    std::lock_guard lock(mutex_);
    if (lockFailure_) {
        setError(error, *lockFailure_);
        return false;
    }
    locked_ = true;
    return true;
}

void CaptureDevice::unlockForConfiguration() {
    std::lock_guard lock(mutex_);
    locked_ = false;
}

bool CaptureDevice::isLockedForConfiguration() const {
    std::lock_guard lock(mutex_);
    return locked_;
}

void CaptureDevice::setTorchMode(TorchMode mode) {
    std::lock_guard lock(mutex_);
    if (!locked_) throw std::logic_error("torch mode set without the configuration lock");
    if (!hasTorch_) throw std::logic_error("torch mode set on a device without torch");
    torchMode_ = mode;
    torchLevel_ = mode == TorchMode::off ? 0.0f : (torchLevel_ > 0 ? torchLevel_ : 1.0f);
    torchHistory_.push_back({torchMode_, torchLevel_});
}

bool CaptureDevice::setTorchModeOnWithLevel(float level, std::string* error) {
    std::lock_guard lock(mutex_);
    if (!locked_) throw std::logic_error("torch level set without the configuration lock");
    if (!hasTorch_) {
        setError(error, "The device has no torch");
        return false;
    }
    if (!(level > 0.0f && level <= 1.0f)) {
        setError(error, "The torch level is out of range");
        return false;
    }
    torchMode_ = TorchMode::on;
    torchLevel_ = level;
    torchHistory_.push_back({torchMode_, torchLevel_});
    return true;
}

TorchMode CaptureDevice::torchMode() const {
    std::lock_guard lock(mutex_);
    return torchMode_;
}

float CaptureDevice::torchLevel() const {
    std::lock_guard lock(mutex_);
    return torchLevel_;
}

std::vector<CaptureDevice::TorchChange> CaptureDevice::torchHistory() const {
    std::lock_guard lock(mutex_);
    return torchHistory_;
}

void CaptureDevice::show(const std::shared_ptr<const ui::Image>& frame) {
    std::vector<std::shared_ptr<CaptureSession>> live;
    {
        std::lock_guard lock(mutex_);
        for (auto& weak : sessions_) {
            if (auto session = weak.lock()) live.push_back(std::move(session));
        }
    }
    for (auto& session : live) session->deliver(frame);
}

void CaptureDevice::setHasTorch(bool hasTorch) {
    std::lock_guard lock(mutex_);
    hasTorch_ = hasTorch;
}

void CaptureDevice::setLockFailure(std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    lockFailure_ = std::move(error);
}

void CaptureDevice::setInputFailure(std::optional<std::string> error) {
    std::lock_guard lock(mutex_);
    inputFailure_ = std::move(error);
}

std::optional<std::string> CaptureDevice::inputFailure() const {
    std::lock_guard lock(mutex_);
    return inputFailure_;
}

void CaptureDevice::attach(const std::shared_ptr<CaptureSession>& session) {
    std::lock_guard lock(mutex_);
    std::erase_if(sessions_, [](const auto& weak) { return weak.expired(); });
    sessions_.push_back(session);
}

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::create(const std::shared_ptr<CaptureDevice>& device,
                                                               std::string* error) {
    if (!device) {
        setError(error, "No capture device");
        return nullptr;
    }
    if (auto failure = device->inputFailure()) {
        setError(error, *failure);
        return nullptr;
    }
    return std::make_shared<CaptureDeviceInput>(device);
}

}  // namespace kartova::capture
