#include "media/ImagePickerController.hpp"

#include "foundation/SharedInstances.hpp"

#include <atomic>

namespace kartova::media {
namespace {

std::atomic<bool>& cameraAvailable() {
    static std::atomic<bool>* flag = [] {
        auto* made = new std::atomic<bool>(true);
        foundation::registerSharedInstanceReset("media.ImagePickerController", [made] { *made = true; });
        return made;
    }();
    return *flag;
}

}  // namespace

bool ImagePickerController::isSourceTypeAvailable(SourceType type) {
    return type == SourceType::camera ? cameraAvailable().load() : true;
}

void ImagePickerController::setSourceTypeAvailable(SourceType type, bool available) {
    if (type == SourceType::camera) cameraAvailable() = available;
}

bool ImagePickerController::simulatePick(const PickedMediaInfo& info) {
    auto receiver = delegate_.lock();
    if (!receiver) return false;
    receiver->imagePickerControllerDidFinishPickingMedia(*this, info);
    return true;
}

bool ImagePickerController::simulateCancel() {
    auto receiver = delegate_.lock();
    if (!receiver) return false;
    receiver->imagePickerControllerDidCancel(*this);
    return true;
}

}  // namespace kartova::media
