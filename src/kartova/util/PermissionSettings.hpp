#pragma once

namespace kartova {

// Each logs the permission's state and, unless access is granted, opens the application's
// settings page so the shopper can grant it. Main thread.
void openSettingsForCameraPerm();
void openSettingsForPhotosPerm();
void openSettingsForLocationPerm();

}  // namespace kartova
