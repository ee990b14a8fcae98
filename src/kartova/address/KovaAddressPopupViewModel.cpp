#include "kartova/address/KovaAddressPopupViewModel.hpp"

#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/UserAddress.hpp"

namespace kartova {
namespace {

using Keys = Platform::Modules::MandatoryFieldsSettings;

std::optional<std::string> presentOrAbsent(const std::optional<std::string>& text) {
    return text && !text->empty() ? text : std::nullopt;
}

}  // namespace

KovaAddressPopupViewModel::MandatoryFieldsSettings KovaAddressPopupViewModel::MandatoryFieldsSettings::read() {
    const auto flag = [](std::string_view key) {
        return Manager::defaultsGetBool(key, DataStorageIdentificators::platform, false);
    };
    MandatoryFieldsSettings settings;
    settings.city = flag(Keys::city);
    settings.street = flag(Keys::street);
    settings.house = flag(Keys::house);
    settings.apartment = flag(Keys::apartment);
    settings.floor = flag(Keys::floor);
    settings.location = flag(Keys::location);
    settings.mandatorySymbol =
        Manager::defaultsGetString(Keys::mandatoryFieldSymbol, DataStorageIdentificators::platform, true);
    return settings;
}

KovaAddressPopupViewModel::KovaAddressPopupViewModel(const std::optional<UserAddress>& address, bool select)
    : selectMode(select), mandatorySettings_(MandatoryFieldsSettings::read()) {
    if (!address) return;
    addressId = address->addressId();
    name = address->name();
    city = address->city();
    street = address->street();
    house = address->house();
    apartment = address->apartment();
    floor = address->floor();
    zip = address->zip();
    location = address->location();
    const auto active = ActivationUtility::findActive<UserAddress>();
    isActive = active && active->addressId() == addressId;
}

std::optional<UserAddress> KovaAddressPopupViewModel::getUpdatedUserAddress() const {
    if (isNewAddress()) return std::nullopt;
    auto stored = UserAddress::getAddress(addressId);
    if (!stored) return std::nullopt;
    const auto layer = CustomizationLayer::current();
    const auto data = layer ? layer->data() : nullptr;
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    const auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) return stored;
    auto live = database->object<UserAddress>(db::Value(addressId));
    if (!live) return stored;
    const auto error = database->write([&] { updateDataFor(*live); });
    return error ? stored : live;
}

void KovaAddressPopupViewModel::updateDataFor(UserAddress& address) const {
    address.set("name", name);
    address.set("city", city);
    address.set("street", street);
    address.set("house", house);
    address.set("zip", zip);
    address.set("location", location);
    address.set("apartment", presentOrAbsent(apartment));
    address.set("floor", presentOrAbsent(floor));
}

void KovaAddressPopupViewModel::reset() {
    city.reset();
    street.reset();
    house.reset();
    apartment.reset();
    floor.reset();
    zip.reset();
    location.reset();
}

}  // namespace kartova
