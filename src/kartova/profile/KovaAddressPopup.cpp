#include "kartova/profile/KovaAddressPopup.hpp"

#include "kartova/address/AddressLocationText.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"

namespace kartova {

void KovaAddressPopup::getAddressData(std::function<void(std::shared_ptr<KovaAddressPopupViewModel>)> completion) {
    std::weak_ptr<ui::View> weak = weak_from_this();
    validate(true, [weak, completion = std::move(completion)](bool valid, bool alreadyAccepted) {
        const auto popup = std::dynamic_pointer_cast<KovaAddressPopup>(weak.lock());
        if (!completion) return;
        completion(popup && valid && alreadyAccepted ? popup->addressViewModel : nullptr);
    });
}

std::optional<maps::LocationCoordinate2D> KovaAddressPopup::prepareCoordinates() const {
    if (!addressViewModel || !addressViewModel->location) return std::nullopt;
    return coordinateFromLocationText(*addressViewModel->location);
}

}  // namespace kartova
