#include "capture/CaptureSession.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "ui/images/Image.hpp"

#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace kartova::capture {
namespace {

struct Symbology {
    const char* type;
    ZXing::BarcodeFormat format;
};

// UPC-A is left out on purpose: such codes read as EAN-13 with a leading zero, as the phone's
// detector reports them.
constexpr std::array kSymbologies{
    Symbology{MetadataObjectType::qr, ZXing::BarcodeFormat::QRCode},
    Symbology{MetadataObjectType::ean13, ZXing::BarcodeFormat::EAN13},
    Symbology{MetadataObjectType::ean8, ZXing::BarcodeFormat::EAN8},
    Symbology{MetadataObjectType::upce, ZXing::BarcodeFormat::UPCE},
    Symbology{MetadataObjectType::code39, ZXing::BarcodeFormat::Code39},
    Symbology{MetadataObjectType::code93, ZXing::BarcodeFormat::Code93},
    Symbology{MetadataObjectType::code128, ZXing::BarcodeFormat::Code128},
    Symbology{MetadataObjectType::itf, ZXing::BarcodeFormat::ITF},
    Symbology{MetadataObjectType::pdf417, ZXing::BarcodeFormat::PDF417},
    Symbology{MetadataObjectType::aztec, ZXing::BarcodeFormat::Aztec},
    Symbology{MetadataObjectType::dataMatrix, ZXing::BarcodeFormat::DataMatrix},
};

const char* typeOf(ZXing::BarcodeFormat format) {
    for (const auto& s : kSymbologies) {
        if (s.format == format) return s.type;
    }
    return nullptr;
}

}  // namespace

// --- CaptureMetadataOutput ----------------------------------------------------------------

std::shared_ptr<CaptureMetadataOutput> CaptureMetadataOutput::create() {
    return std::make_shared<CaptureMetadataOutput>();
}

std::vector<std::string> CaptureMetadataOutput::availableMetadataObjectTypes() const {
    std::shared_ptr<CaptureSession> session;
    {
        std::lock_guard lock(mutex_);
        session = session_.lock();
    }
    if (!session || !session->hasVideoInput()) return {};
    std::vector<std::string> types;
    for (const auto& s : kSymbologies) types.emplace_back(s.type);
    return types;
}

void CaptureMetadataOutput::setMetadataObjectTypes(std::vector<std::string> types) {
    const auto available = availableMetadataObjectTypes();
    for (const auto& type : types) {
        if (std::find(available.begin(), available.end(), type) == available.end()) {
            throw std::invalid_argument("unavailable metadata object type: " + type);
        }
    }
    std::lock_guard lock(mutex_);
    types_ = std::move(types);
}

std::vector<std::string> CaptureMetadataOutput::metadataObjectTypes() const {
    std::lock_guard lock(mutex_);
    return types_;
}

void CaptureMetadataOutput::setMetadataObjectsDelegate(std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate,
                                                       dispatch::DispatchQueue* queue) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
    queue_ = queue;
}

void CaptureMetadataOutput::simulateDetection(std::vector<std::shared_ptr<MetadataObject>> objects) {
    deliver(std::move(objects));
}

void CaptureMetadataOutput::attach(const std::shared_ptr<CaptureSession>& session) {
    std::lock_guard lock(mutex_);
    session_ = session;
}

void CaptureMetadataOutput::process(const std::shared_ptr<const ui::Image>& frame) {
    ZXing::BarcodeFormats formats;
    {
        std::lock_guard lock(mutex_);
        if (delegate_.expired() || !queue_) return;
        for (const auto& type : types_) {
            for (const auto& s : kSymbologies) {
                if (type == s.type) formats |= s.format;
            }
        }
    }
    if (!frame || formats.empty()) return;

    const ZXing::ImageView view(frame->pixels().data(), frame->pixelWidth(), frame->pixelHeight(),
                                ZXing::ImageFormat::RGBX);
    const auto result = ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(formats).setTryHarder(true));
    if (!result.isValid()) return;
    const char* type = typeOf(result.format());
    if (!type) return;
    auto text = result.text();
    std::optional<std::string> value;
    if (!text.empty()) value = std::move(text);
    deliver({std::make_shared<MachineReadableCodeObject>(type, std::move(value))});
}

void CaptureMetadataOutput::deliver(std::vector<std::shared_ptr<MetadataObject>> objects) {
    std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate;
    dispatch::DispatchQueue* queue = nullptr;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_;
        queue = queue_;
    }
    if (!queue) return;
    queue->async([self = shared_from_this(), delegate = std::move(delegate), objects = std::move(objects)] {
        if (auto receiver = delegate.lock()) receiver->metadataOutput(*self, objects);
    });
}

// --- CaptureSession -----------------------------------------------------------------------

std::shared_ptr<CaptureSession> CaptureSession::create() { return std::make_shared<CaptureSession>(); }

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
    if (!input || !input->device()) return false;
    std::lock_guard lock(mutex_);
    return std::none_of(inputs_.begin(), inputs_.end(),
                        [&](const auto& existing) { return existing->device() == input->device(); });
}

void CaptureSession::addInput(const std::shared_ptr<CaptureDeviceInput>& input) {
    if (!canAddInput(input)) throw std::logic_error("the session cannot add this input");
    {
        std::lock_guard lock(mutex_);
        inputs_.push_back(input);
    }
    input->device()->attach(shared_from_this());
}

std::vector<std::shared_ptr<CaptureDeviceInput>> CaptureSession::inputs() const {
    std::lock_guard lock(mutex_);
    return inputs_;
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureOutput>& output) const {
    if (!output) return false;
    std::lock_guard lock(mutex_);
    return std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void CaptureSession::addOutput(const std::shared_ptr<CaptureOutput>& output) {
    if (!canAddOutput(output)) throw std::logic_error("the session cannot add this output");
    {
        std::lock_guard lock(mutex_);
        outputs_.push_back(output);
    }
    output->attach(shared_from_this());
}

std::vector<std::shared_ptr<CaptureOutput>> CaptureSession::outputs() const {
    std::lock_guard lock(mutex_);
    return outputs_;
}

void CaptureSession::startRunning() {
    std::lock_guard lock(mutex_);
    if (running_) return;
    running_ = true;
    ++startCount_;
}

void CaptureSession::stopRunning() {
    std::lock_guard lock(mutex_);
    running_ = false;
}

bool CaptureSession::isRunning() const {
    std::lock_guard lock(mutex_);
    return running_;
}

int CaptureSession::startCount() const {
    std::lock_guard lock(mutex_);
    return startCount_;
}

bool CaptureSession::hasVideoInput() const {
    std::lock_guard lock(mutex_);
    return !inputs_.empty();
}

void CaptureSession::deliver(const std::shared_ptr<const ui::Image>& frame) {
    std::vector<std::shared_ptr<CaptureOutput>> outputs;
    std::vector<std::weak_ptr<CaptureVideoPreviewLayer>> previews;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        outputs = outputs_;
        previews = previews_;
    }
    // Layers belong to the main queue: the picture reaches the previews there.
    if (!previews.empty()) {
        dispatch::MainQueue::shared().async([previews = std::move(previews), frame] {
            for (const auto& weak : previews) {
                if (auto preview = weak.lock()) preview->setContents(frame);
            }
        });
    }
    for (auto& output : outputs) output->process(frame);
}

void CaptureSession::addPreview(const std::shared_ptr<CaptureVideoPreviewLayer>& preview) {
    std::lock_guard lock(mutex_);
    std::erase_if(previews_, [](const auto& weak) { return weak.expired(); });
    previews_.push_back(preview);
}

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::create(std::shared_ptr<CaptureSession> session) {
    auto layer = std::make_shared<CaptureVideoPreviewLayer>(session);
    if (session) session->addPreview(layer);
    return layer;
}

void CaptureVideoPreviewLayer::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    switch (gravity) {
        case VideoGravity::resizeAspect: setContentsGravity(ui::ContentsGravity::resizeAspect); break;
        case VideoGravity::resizeAspectFill: setContentsGravity(ui::ContentsGravity::resizeAspectFill); break;
        case VideoGravity::resize: setContentsGravity(ui::ContentsGravity::resize); break;
    }
}

}  // namespace kartova::capture
