#pragma once

#include "ui/core/UiForward.hpp"

namespace kartova {

/// What the running SDK finds by name: the change-password screen (storyboard
/// "ChangePasswordViewController", identifier "changePasswordViewController") and the edit-user
/// popup's nib "BasicEditUserPopupView".
void registerProfileEditScreens(ui::ScreenRegistry& registry);

/// The edit forms drawn with a shopper's data in the active theme and language:
/// "Profile/ProfileEditViewController" (in the profile's popup over a page),
/// "Profile/BasicEditUserPopupView" (in a popup container over a page), and the change-password
/// screen's fixture (its fields typed, the repeat not matching).
void registerProfileEditGalleryScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
