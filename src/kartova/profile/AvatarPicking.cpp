#include "kartova/profile/AvatarPicking.hpp"

#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/keys/TextKeysProfilePopups.hpp"
#include "kartova/media/assetpicker/PPAssetManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/PermissionSettings.hpp"
#include "kartova/util/Utilities.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "media/Authorization.hpp"
#include "media/JpegWriter.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kartova::AvatarPicking {

void checkCameraPermissions(std::function<void(Next)> next) {
    using media::AuthorizationStatus;
    switch (media::CaptureDevice::authorizationStatus(media::MediaType::video)) {
        case AuthorizationStatus::denied:
        case AuthorizationStatus::restricted:
            if (next) next(Next::askForCameraPermission);
            return;
        case AuthorizationStatus::notDetermined:
        case AuthorizationStatus::authorized: break;
        case AuthorizationStatus::limited: return;  // capture devices never report it
    }
    // The asset manager reports the answer and comes back on the main queue.
    PPAssetManager().requestAuthorization([next = std::move(next)](AuthorizationStatus status) {
        if (!next) return;
        switch (status) {
            case AuthorizationStatus::denied:
            case AuthorizationStatus::restricted: next(Next::askForPhotosPermission); break;
            case AuthorizationStatus::authorized:
            case AuthorizationStatus::notDetermined: next(Next::showPicker); break;
            case AuthorizationStatus::limited: next(Next::nothing); break;
        }
    });
}

std::shared_ptr<ui::AlertController> noPermissionAlert(bool forCamera) {
    const auto& texts = ResourceManager::shared();
    auto alert = ui::AlertController::make(
        texts.LocalizedStringBy(EditUserPopupLocalized::noPermissionAlertTitle),
        texts.LocalizedStringBy(forCamera ? EditUserPopupLocalized::noPermissionAlertCameraMessage
                                          : EditUserPopupLocalized::noPermissionAlertPhotosMessage),
        ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(texts.LocalizedStringBy(EditUserPopupLocalized::noPermissionAlertCancel),
                                           ui::AlertAction::Style::cancel,
                                           [](ui::AlertAction&) { Utilities::print("No permission alert cancelled"); }));
    alert->addAction(ui::AlertAction::make(texts.LocalizedStringBy(EditUserPopupLocalized::noPermissionAlertOk),
                                           ui::AlertAction::Style::defaultStyle, [forCamera](ui::AlertAction&) {
                                               if (forCamera) {
                                                   openSettingsForCameraPerm();
                                               } else {
                                                   openSettingsForPhotosPerm();
                                               }
                                           }));
    return alert;
}

std::shared_ptr<const ui::Image> shrunkAvatar(const ui::Image& picked, double quality, double percentage) {
    const auto jpeg = media::encodeJpeg(picked, std::clamp(static_cast<int>(std::lround(quality * 100)), 1, 100));
    if (jpeg.empty()) return nullptr;
    const auto decoded = ui::Image::decode(jpeg, picked.scale());
    if (!decoded) return nullptr;
    return ImageExtensions::resizeWith(*decoded, percentage);
}

void shrinkAvatar(std::shared_ptr<const ui::Image> picked, double quality, double percentage,
                  std::function<void(std::shared_ptr<const ui::Image>)> done) {
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated)
        .async([picked = std::move(picked), quality, percentage, done = std::move(done)]() mutable {
            auto shrunk = picked ? shrunkAvatar(*picked, quality, percentage) : nullptr;
            dispatch::MainQueue::shared().async([done = std::move(done), shrunk = std::move(shrunk)] {
                if (done) done(shrunk);
            });
        });
}

}  // namespace kartova::AvatarPicking
