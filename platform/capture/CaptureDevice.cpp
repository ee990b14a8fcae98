#include "capture/CaptureDevice.hpp"

#include "capture/CaptureSession.hpp"
#include "foundation/SharedInstances.hpp"
#include "ui/images/Image.hpp"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

std::shared_ptr<const ui::Image> pictureOfPrintedCode(const std::string& code, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    const bool ean = code.size() == 13 && std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The label takes the middle of the frame, the code the middle of the label.
    const int labelWidth = width * 3 / 5;
    const int labelHeight = height * 3 / 5;
    const int left = (width - labelWidth) / 2;
    const int top = (height - labelHeight) / 2;
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ean ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::Code128)
                                      .setMargin(labelWidth / 12)
                                      .encode(code, labelWidth, labelHeight);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            auto* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // A counter in soft daylight, a shade darker towards the bottom.
            std::uint8_t r = std::uint8_t(214 - 30 * y / height), g = std::uint8_t(206 - 30 * y / height),
                         b = std::uint8_t(190 - 30 * y / height);
            const int lx = x - left, ly = y - top;
            if (lx >= 0 && ly >= 0 && lx < labelWidth && ly < labelHeight) {
                const bool bar = lx < bits.width() && ly < bits.height() && bits.get(lx, ly);
                r = g = b = bar ? 24 : 250;
            }
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = 255;
        }
    }
    return std::make_shared<ui::Image>(width, height, std::move(rgba));
}

}  // namespace kartova::capture
