#include "kartova/storepicker/ShopAnnotation.hpp"

#include "foundation/Json.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

namespace kartova {

ShopAnnotation::ShopAnnotation(double lat, double lon, const Store& store)
    : latitude(lat),
      longitude(lon),
      storeId(store.storeId()),
      storeName(store.storeName()),
      storeAddress(store.storeAddress()),
      storeOpeningHours(store.storeOpeningHours()),
      storePhone(store.storePhone()) {
    const auto properties = store.storeProperties();
    for (std::size_t i = 0; i < properties.size(); ++i) storeParameters.push_back(properties[i]);
}

storeTypes storeType(std::string_view storeId) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return storeTypes::regular;
    if (!KartovaUser::getFavoriteStore(storeId)) return storeTypes::regular;
    if (const auto active = user->getActiveFavoriteStore(); active && active->favoriteStoreID() == storeId) {
        return storeTypes::active;
    }
    return storeTypes::favorite;
}

std::string storeAddressLine(std::string_view storeAddress) {
    const auto json = Json::parse(std::string(storeAddress), nullptr, false);
    if (!json.is_object()) return "";
    const auto member = json.find("address");
    if (member == json.end() || !member->is_string()) return "";
    return member->get<std::string>();
}

}  // namespace kartova
