#include "kartova/user/UserAddress.hpp"

#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace kartova {

const db::ObjectSchema& UserAddress::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("UserAddress")
                                          .integer("addressId").primaryKey().defaultValue(-1)
                                          .integer("uid").defaultValue(-1)
                                          .optionalString("name")
                                          .optionalString("city")
                                          .optionalString("house")
                                          .optionalString("floor")
                                          .optionalString("apartment")
                                          .optionalString("zip")
                                          .optionalString("street")
                                          .optionalString("location")
                                          .optionalString("placeId")
                                          .optionalString("storeId")
                                          .boolean("needUpdate")
                                          .boolean("deleted")
                                          .optionalString("createdAt")
                                          .optionalString("updatedAt")
                                          .optionalBoolean("isDeliveryAvailable")
                                          .build();
    return s;
}

std::string UserAddress::getAddressName() const {
    return ActiveSlots::dataCustomizationLayer()->getCustomNameFromAddress(*this);
}

namespace {

std::shared_ptr<db::Database> freshConnection() {
    const auto configuration = ActiveSlots::dataCustomizationLayer()->getRealmConfig(false);
    return configuration ? db::Database::open(*configuration) : nullptr;
}

bool isActiveAddress(const UserAddress& address) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return false;
    const auto section = user->active();
    const auto activeId = section ? section->address() : std::nullopt;
    return activeId && *activeId == address.addressId();
}

}  // namespace

Json UserAddress::addressToDictionary() const {
    const auto text = [](const std::optional<std::string>& value) { return value.value_or(std::string()); };
    return Json{
        {"user_address_name", text(name())},
        {"city", text(city())},
        {"house", text(house())},
        {"floor", text(floor())},
        {"apartment", text(apartment())},
        {"zip", text(zip())},
        {"is_active", isActiveAddress(*this)},
        {"street", text(street())},
        {"location", text(location())},
        {"place_id", text(placeId())},
        {"user_address_id", addressId()},
    };
}

bool UserAddress::saveToDB() const { return Manager::DBSave(*this); }

std::string UserAddress::getAddressString() const {
    const auto c = city();
    const auto s = street();
    const auto h = house();
    const auto a = apartment();
    if (!c || !s || !h || !a) return " ";
    return *c + " " + *s + " " + *h + " " + *a;
}

void UserAddress::writeBlock(const std::function<void()>& change) const {
    localRealmWriter(change);
    localRealmWriter([&] {
        auto record = *this;
        record.set("updatedAt", formattedTimeStamp());
        record.set("needUpdate", true);
    });
}

std::optional<UserAddress> UserAddress::getAddress(std::int64_t addressId) {
    const auto database = freshConnection();
    if (!database) return std::nullopt;
    database->refresh();
    return database->object<UserAddress>(db::Value(addressId));
}

bool UserAddress::checkIfAddressExists() const {
    const auto database = freshConnection();
    if (!database) return false;
    const auto key = [](const UserAddress& a) {
        return std::make_tuple(a.city(), a.street(), a.house(), a.apartment(), a.floor());
    };
    const auto mine = key(*this);
    for (const auto& stored : database->objects<UserAddress>()) {
        if (stored.addressId() != addressId() && key(stored) == mine) return true;
    }
    return false;
}

namespace Manager {

bool DBSave(const UserAddress& address) {
    if (!getLocalDB(false)) {
        Utilities::print("Realm = nil in func DBSave(:Address) at class Manager+KartovaUserAddresses");
        return false;
    }
    return localRealmWriterWithRealm([&](db::Database& database) {
        auto record = address;
        database.add(record, db::UpdatePolicy::all);
    });
}

}  // namespace Manager

}  // namespace kartova
