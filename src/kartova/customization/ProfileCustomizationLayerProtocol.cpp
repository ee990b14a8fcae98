#include "kartova/customization/ProfileCustomizationLayerProtocol.hpp"

#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

std::shared_ptr<DefaultAddressPopup> ProfileCustomizationLayerProtocol::getCustomAddressPopupView(
    std::shared_ptr<KovaAddressPopupViewModel> model) {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(DefaultAddressPopup::defaultNibName)) return nullptr;
    auto popup = std::dynamic_pointer_cast<DefaultAddressPopup>(registry.loadNib(DefaultAddressPopup::defaultNibName));
    if (!popup) return nullptr;
    popup->addressViewModel = std::move(model);
    popup->isNewAddress = false;
    popup->prepareBasicAddressPopup(popup.get());
    popup->showDefaultState();
    if (const auto point = popup->prepareCoordinates()) {
        popup->animateToLocation(*point);
        popup->putAnnotationOnChosenLocation(*point);
    }
    popup->alreadyAnimated = true;
    return popup;
}

}  // namespace kartova
