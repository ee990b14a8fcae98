#pragma once

#include "ui/controllers/ViewController.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::media {

class ImagePickerController;

/// What the shopper picked.
struct PickedMediaInfo {
    std::shared_ptr<ui::Image> originalImage;
    std::shared_ptr<ui::Image> editedImage;
    /// A picked video's file URL.
    std::optional<std::string> mediaURL;
    std::string mediaType = "public.image";
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingMedia(ImagePickerController& picker, const PickedMediaInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

/// The system's picker on the photo library or the camera. Nothing is shown to pick from: a
/// test injects what the shopper picks (or that they cancel), and the delegate hears it.
class ImagePickerController final : public ui::ViewController {
public:
    enum class SourceType { photoLibrary, camera, savedPhotosAlbum };
    enum class CameraDevice { rear, front };

    static std::shared_ptr<ImagePickerController> create() { return std::make_shared<ImagePickerController>(); }

    /// The photo library always is; the camera unless a test says the device has none.
    static bool isSourceTypeAvailable(SourceType type);
    static void setSourceTypeAvailable(SourceType type, bool available);

    SourceType sourceType = SourceType::photoLibrary;
    CameraDevice cameraDevice = CameraDevice::rear;
    std::vector<std::string> mediaTypes{"public.image"};
    bool allowsEditing = false;

    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }

    // --- The shopper (tests) --------------------------------------------------------------
    /// Returns false when no delegate hears it.
    bool simulatePick(const PickedMediaInfo& info);
    bool simulateCancel();

private:
    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
};

}  // namespace kartova::media
