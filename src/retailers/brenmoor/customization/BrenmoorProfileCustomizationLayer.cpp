#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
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

}  // namespace kartova
