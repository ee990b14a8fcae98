#include "kartova/address/KovaAddressPopup.hpp"

#include "kartova/address/AddressLocationText.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "kartova/address/KovaAddressPopupViewModel.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "ui/text/Label.hpp"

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

void KovaAddressPopup::prepareBasicAddressPopup(DefaultAddressPopup* view) const {
    if (!view) return;
    const auto& model = addressViewModel;
    const auto text = [&](std::optional<std::string> KovaAddressPopupViewModel::*member) {
        return model ? ((*model).*member).value_or("") : std::string();
    };
    const std::pair<MaterialDesignTextField*, std::optional<std::string> KovaAddressPopupViewModel::*> fields[] = {
        {view->name.get(), &KovaAddressPopupViewModel::name},   {view->city.get(), &KovaAddressPopupViewModel::city},
        {view->street.get(), &KovaAddressPopupViewModel::street}, {view->house.get(), &KovaAddressPopupViewModel::house},
        {view->floor.get(), &KovaAddressPopupViewModel::floor}, {view->apartment.get(), &KovaAddressPopupViewModel::apartment},
    };
    for (const auto& [field, member] : fields) {
        if (field) field->setText(text(member));
    }
    if (view->zipCode) view->zipCode->setText(text(&KovaAddressPopupViewModel::zip));
}

}  // namespace kartova
