#include "kartova/profile/ProfileScreens.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerProfileScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen(std::string(Constants::storyboardName), ProfileViewController::kIdentifier,
                            ui::ScreenRegistry::factoryOf<ProfileViewController>());
    registry.registerScreen(ProfileViewController::kSettingsStoryboard, ProfileViewController::kSettingsIdentifier,
                            ui::ScreenRegistry::factoryOf<ProfileSettingsViewController>());
}

}  // namespace kartova
