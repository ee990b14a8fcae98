#pragma once

#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

/// What the edit-profile form and the edit-user popup share on their way to a new avatar: the
/// permission checks before the picker sheet, the no-permission alerts, and the shrinking of a
/// picked picture. Main thread, but for shrunkAvatar.
namespace AvatarPicking {

/// Where the permission checks lead.
enum class Next {
    askForCameraPermission,  // the camera was refused: the camera alert
    askForPhotosPermission,  // the photo library was refused: the photo alert
    showPicker,              // the picker sheet (its camera cell asks for the camera itself)
    nothing,                 // limited library access: no sheet, no alert
};

/// Reads the camera's state; refused (denied or restricted) goes to the camera alert at once.
/// Otherwise asks for the photo library (the shopper is prompted only the first time), reports
/// the answer as a "photo_library" permission report, and calls `next` on the main queue. Never
/// asks for the camera itself.
void checkCameraPermissions(std::function<void(Next)> next);

/// The alert that sends the shopper to the settings to allow the camera (or the photos): a
/// cancel action, and "OK" that opens the application's settings page.
std::shared_ptr<ui::AlertController> noPermissionAlert(bool forCamera);

/// The picture as the profile keeps it: encoded as JPEG at `quality` (0...1; libjpeg-turbo),
/// decoded again and scaled by `percentage` (the forms use 0.35 and 0.25); none when any step
/// fails.
std::shared_ptr<const ui::Image> shrunkAvatar(const ui::Image& picked, double quality, double percentage);

/// shrunkAvatar on the shared pool, since encoding a camera-sized photo takes a quarter of a
/// second; `done` gets the result (none on failure) on the main queue.
void shrinkAvatar(std::shared_ptr<const ui::Image> picked, double quality, double percentage,
                  std::function<void(std::shared_ptr<const ui::Image>)> done);

}  // namespace AvatarPicking

}  // namespace kartova
