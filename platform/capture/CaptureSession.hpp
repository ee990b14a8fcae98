#pragma once

#include "capture/CaptureDevice.hpp"
#include "ui/layers/Layer.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova::dispatch {
class DispatchQueue;
}

namespace kartova::capture {

class CaptureSession;

/// Names of the machine-readable code types the detector knows.
namespace MetadataObjectType {
inline constexpr const char* qr = "org.iso.QRCode";
inline constexpr const char* ean13 = "org.gs1.EAN-13";
inline constexpr const char* ean8 = "org.gs1.EAN-8";
inline constexpr const char* upce = "org.gs1.UPC-E";
inline constexpr const char* code39 = "org.iso.Code39";
inline constexpr const char* code93 = "com.intermec.Code93";
inline constexpr const char* code128 = "org.iso.Code128";
inline constexpr const char* itf = "org.ansi.Interleaved2of5";
inline constexpr const char* pdf417 = "org.iso.PDF417";
inline constexpr const char* aztec = "org.iso.Aztec";
inline constexpr const char* dataMatrix = "org.iso.DataMatrix";
inline constexpr const char* face = "face";
}  // namespace MetadataObjectType

/// Something the camera recognised in a frame.
class MetadataObject {
public:
    explicit MetadataObject(std::string type) : type_(std::move(type)) {}
    virtual ~MetadataObject() = default;
    const std::string& type() const { return type_; }

private:
    std::string type_;
};

/// A code read from a frame; its text is absent when the code carried none readable.
class MachineReadableCodeObject final : public MetadataObject {
public:
    MachineReadableCodeObject(std::string type, std::optional<std::string> stringValue)
        : MetadataObject(std::move(type)), stringValue_(std::move(stringValue)) {}
    const std::optional<std::string>& stringValue() const { return stringValue_; }

private:
    std::optional<std::string> stringValue_;
};

class CaptureOutput {
public:
    virtual ~CaptureOutput() = default;

protected:
    friend class CaptureSession;
    virtual void attach(const std::shared_ptr<CaptureSession>& session) = 0;
    /// A frame from a running session's camera, on the camera's thread.
    virtual void process(const std::shared_ptr<const ui::Image>& frame) = 0;
};

class CaptureMetadataOutput;

class CaptureMetadataOutputObjectsDelegate {
public:
    virtual ~CaptureMetadataOutputObjectsDelegate() = default;
    virtual void metadataOutput(CaptureMetadataOutput& output,
                                const std::vector<std::shared_ptr<MetadataObject>>& objects) = 0;
};

/// Detects machine-readable codes in the camera's frames (zxing-cpp) and reports them to its
/// delegate on the delegate's queue. Only the first code found in a frame is reported, and only
/// of the accepted types.
class CaptureMetadataOutput final : public CaptureOutput, public std::enable_shared_from_this<CaptureMetadataOutput> {
public:
    static std::shared_ptr<CaptureMetadataOutput> create();

    /// Every code type, once the output belongs to a session with a camera input; empty before.
    std::vector<std::string> availableMetadataObjectTypes() const;
    /// Throws std::invalid_argument for a type not available now.
    void setMetadataObjectTypes(std::vector<std::string> types);
    std::vector<std::string> metadataObjectTypes() const;
    /// The delegate is held weakly; `queue` must outlive the output.
    void setMetadataObjectsDelegate(std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate,
                                    dispatch::DispatchQueue* queue);

    /// Reports `objects` exactly as a detection would (tests of what a delegate makes of odd
    /// lists: several objects, other kinds, codes without text).
    void simulateDetection(std::vector<std::shared_ptr<MetadataObject>> objects);

private:
    void attach(const std::shared_ptr<CaptureSession>& session) override;
    void process(const std::shared_ptr<const ui::Image>& frame) override;
    void deliver(std::vector<std::shared_ptr<MetadataObject>> objects);

    mutable std::mutex mutex_;
    std::weak_ptr<CaptureSession> session_;
    std::vector<std::string> types_;
    std::weak_ptr<CaptureMetadataOutputObjectsDelegate> delegate_;
    dispatch::DispatchQueue* queue_ = nullptr;
};

/// The camera pipeline: inputs feed frames to outputs while it runs.
class CaptureVideoPreviewLayer;

class CaptureSession final : public std::enable_shared_from_this<CaptureSession> {
public:
    static std::shared_ptr<CaptureSession> create();

    bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
    /// Throws std::logic_error when canAddInput() is false (as the platform raises).
    void addInput(const std::shared_ptr<CaptureDeviceInput>& input);
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs() const;
    bool canAddOutput(const std::shared_ptr<CaptureOutput>& output) const;
    void addOutput(const std::shared_ptr<CaptureOutput>& output);
    std::vector<std::shared_ptr<CaptureOutput>> outputs() const;

    void startRunning();
    void stopRunning();
    bool isRunning() const;
    /// How many times startRunning() actually started it.
    int startCount() const;

    bool hasVideoInput() const;

private:
    friend class CaptureDevice;
    friend class CaptureVideoPreviewLayer;
    void deliver(const std::shared_ptr<const ui::Image>& frame);
    void addPreview(const std::shared_ptr<CaptureVideoPreviewLayer>& preview);

    std::vector<std::weak_ptr<CaptureVideoPreviewLayer>> previews_;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<CaptureOutput>> outputs_;
    bool running_ = false;
    int startCount_ = 0;
};

enum class VideoGravity { resizeAspect, resizeAspectFill, resize };

/// Where the live picture is shown: the last frame the session's camera saw while running, as
/// its contents (set on the main queue), placed by the video gravity.
class CaptureVideoPreviewLayer final : public ui::Layer {
public:
    explicit CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session) : session_(std::move(session)) {
        setVideoGravity(gravity_);
    }
    static std::shared_ptr<CaptureVideoPreviewLayer> create(std::shared_ptr<CaptureSession> session);
    const char* typeName() const override { return "CaptureVideoPreviewLayer"; }

    const std::shared_ptr<CaptureSession>& session() const { return session_; }
    VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);

private:
    std::shared_ptr<CaptureSession> session_;
    VideoGravity gravity_ = VideoGravity::resizeAspect;
};

}  // namespace kartova::capture
