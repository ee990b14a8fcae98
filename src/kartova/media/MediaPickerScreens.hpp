#pragma once

#include "ui/core/UiForward.hpp"

#include <functional>
#include <memory>

namespace kartova {

class PPAssetsActionController;

/// The avatar picker sheet as the profile screens make it: a gallery row (which opens the
/// system picker on the photo library) and, while an avatar is set, a remove row; one item at a
/// time, pictures only.
std::shared_ptr<PPAssetsActionController> makeAvatarPickerSheet(bool avatarIsSet, std::function<void()> removeAvatar);

/// Registers the media pickers under their class names ("MediaPickers", ...).
void registerMediaPickerScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
