#include "kartova/profile/ProfileViewController.hpp"

#include "foundation/NotificationCenter.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/multishelf/MultiShelfViewController.hpp"
#include "kartova/profile/DoubleVerificationButton.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

ProfileViewController::ProfileViewController() = default;
ProfileViewController::~ProfileViewController() = default;

void ProfileViewController::viewDidLoad() {
    KovaProfileViewController::viewDidLoad();
}

void ProfileViewController::closeProfile() {
    if (const auto events = KovaEventManager::current()) events->profileClose();
    foundation::NotificationCenter::defaultCenter().post(DoubleVerificationButton::returnToNormalStateNotification);
    auto* navigation = navigationController();
    if (!navigation) return;
    for (const auto& screen : navigation->viewControllers()) {
        if (auto* shelf = dynamic_cast<ShelfViewController*>(screen.get())) {
            shelf->isFromProfile = true;
            shelf->updateUserAvatarAtNavBar(nullptr, true);
        } else if (auto* multiShelf = dynamic_cast<MultiShelfViewController*>(screen.get())) {
            multiShelf->isFromProfile = true;
            multiShelf->updateUserAvatarAtNavBar(nullptr, true);
        }
    }
    navigation->popViewController(true);
}

std::shared_ptr<ui::ViewController> ProfileViewController::settingsViewController() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasScreen(kSettingsStoryboard, kSettingsIdentifier)) return nullptr;
    return registry.instantiateViewController(kSettingsStoryboard, kSettingsIdentifier);
}

}  // namespace kartova
