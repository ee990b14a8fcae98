#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/config/Platform.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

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

}  // namespace kartova
