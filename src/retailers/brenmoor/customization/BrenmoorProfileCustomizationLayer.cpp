#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/SlotInterfaces.hpp"
#include "kartova/storage/ManagerInitialSettings.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "retailers/brenmoor/profile/BrenmoorAddressCardFrameCell.hpp"

namespace kartova {

void BrenmoorProfileCustomizationLayer::logout() {
    // The shopper's picture, her records, caches and session go, analytics forgets her and the
    // settings are a first launch's again; the splash then leads to the sign-in walk-through.
    AvatarImageService().clearAvatarImageCache();
    Manager::clearAppCache(false);
    Manager::removeUserData(true);
    if (const auto events = KovaEventManager::current()) events->resetAnalyticsData();
    Manager::saveInitialSettingsToUserDefaults();
    const auto root = CustomizationLayer::current();
    if (const auto launch = root ? root->launchManager() : nullptr) launch->openSplashScreen();
}

std::shared_ptr<DefaultAddressPopup> BrenmoorProfileCustomizationLayer::getCustomAddressPopupView(
    std::shared_ptr<KovaAddressPopupViewModel> model) {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(addressPopupNibName)) return nullptr;
    auto popup = std::dynamic_pointer_cast<DefaultAddressPopup>(registry.loadNib(addressPopupNibName));
    if (!popup) return nullptr;
    popup->addressViewModel = std::move(model);
    popup->setupBrenmoorAddressView();
    return popup;
}

void BrenmoorProfileCustomizationLayer::cofigurateTabBarOrder() {
    if (!profileVC) return;
    int position = 0;
    const auto switched = [&](const char* key, std::string_view module) {
        writeTabPosition(key, moduleSwitchOn(module) ? std::optional<int>(position++) : std::nullopt);
    };
    switched(ProfileTabKeys::stores, Platform::Modules::K_Aditional_Addresses_Support);
    writeTabPosition(ProfileTabKeys::orders, position++);
    switched(ProfileTabKeys::adresses, Platform::Modules::K_Address_Support);
    switched(ProfileTabKeys::creditCard, Platform::Modules::K_CreditCard_Support);
    writeTabPosition(ProfileTabKeys::membership, std::nullopt);
}

// --- The address page's cards ------------------------------------------------------------------

ReusebleCellClass<KovaAddressCardCell> BrenmoorProfileCustomizationLayer::getCustomAddressCardView() {
    return ReusebleCellClass<KovaAddressCardCell>::of<BrenmoorAddressCardFrameCell>("BrenmoorAddressCardFrameCell");
}

}  // namespace kartova
