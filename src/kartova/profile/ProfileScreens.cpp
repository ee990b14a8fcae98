#include "kartova/profile/ProfileScreens.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

void registerProfileScreens(ui::ScreenRegistry& registry) {
    registry.registerScreen(std::string(Constants::storyboardName), ProfileViewController::kIdentifier,
                            ui::ScreenRegistry::factoryOf<ProfileViewController>());
}

}  // namespace kartova
