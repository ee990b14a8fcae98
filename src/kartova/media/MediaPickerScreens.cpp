#include "kartova/media/MediaPickerScreens.hpp"

#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/keys/TextKeysShared.hpp"
#include "kartova/media/assetpicker/PPAssetsActionController.hpp"
#include "kartova/media/imagepicker/ImagePickerSheetController.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

std::shared_ptr<PPAssetsActionController> makeAvatarPickerSheet(bool avatarIsSet, std::function<void()> removeAvatar) {
    auto holder = std::make_shared<std::weak_ptr<PPAssetsActionController>>();
    std::vector<PPOption> options;
    options.push_back({ResourceManager::shared().LocalizedStringBy(EditUserPopupLocalized::pickerGalleryTitle), [holder] {
                           if (auto sheet = holder->lock()) sheet->openGallery();
                       }});
    if (avatarIsSet) {
        options.push_back({ResourceManager::shared().LocalizedStringBy(EditUserPopupLocalized::pickerRemoveTitle),
                           std::move(removeAvatar)});
    }
    PPAssetsActionConfig config;
    config.showVideos = false;
    config.onlyOneSelectable = true;
    auto sheet = PPAssetsActionController::create(std::move(options), config);
    *holder = sheet;
    return sheet;
}

namespace {

// The photo sheet as a host would fill it: send the pictures, or cancel.
std::shared_ptr<ImagePickerSheetController> makeSamplePhotoSheet() {
    using Keys = keys::text::SupportingViews::ImagePicker;
    const auto& resources = ResourceManager::shared();
    auto sheet = ImagePickerSheetController::create(ImagePickerMediaType::imageAndVideo);
    sheet->addAction(ImagePickerAction::make(
        resources.LocalizedStringBy(EditUserPopupLocalized::pickerGalleryTitle),
        [](long count) {
            const auto& texts = ResourceManager::shared();
            return texts.LocalizedStringBy(Keys::selectItemsPt1) + std::to_string(count) +
                   texts.LocalizedStringBy(Keys::selectItemsPt2);
        },
        ImagePickerActionStyle::defaultStyle, nullptr));
    sheet->addAction(std::make_shared<ImagePickerAction>(resources.LocalizedStringBy(Keys::cancel)));
    return sheet;
}

}  // namespace

void registerMediaPickerScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen("MediaPickers", "PPAssetsActionController",
                            [] { return makeAvatarPickerSheet(false, nullptr); });
    registry.registerScreen("MediaPickers", "ImagePickerSheetController", [] { return makeSamplePhotoSheet(); });
}

}  // namespace kartova
