#pragma once

#include "foundation/Json.hpp"
#include "objectdb/Database.hpp"

#include <functional>

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

class DeliveryAddress;

/// One delivery address the shopper keeps with the account, keyed by the server's id.
class UserAddress : public db::Record<UserAddress> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "addressId"; }

    std::int64_t addressId() const { return get<std::int64_t>("addressId"); }
    std::int64_t uid() const { return get<std::int64_t>("uid"); }
    std::optional<std::string> name() const { return get<std::optional<std::string>>("name"); }
    std::optional<std::string> city() const { return get<std::optional<std::string>>("city"); }
    std::optional<std::string> house() const { return get<std::optional<std::string>>("house"); }
    std::optional<std::string> floor() const { return get<std::optional<std::string>>("floor"); }
    std::optional<std::string> apartment() const { return get<std::optional<std::string>>("apartment"); }
    std::optional<std::string> zip() const { return get<std::optional<std::string>>("zip"); }
    std::optional<std::string> street() const { return get<std::optional<std::string>>("street"); }
    std::optional<std::string> location() const { return get<std::optional<std::string>>("location"); }
    std::optional<std::string> placeId() const { return get<std::optional<std::string>>("placeId"); }
    std::optional<std::string> storeId() const { return get<std::optional<std::string>>("storeId"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
    bool deleted() const { return get<bool>("deleted"); }
    std::optional<std::string> createdAt() const { return get<std::optional<std::string>>("createdAt"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
    std::optional<bool> isDeliveryAvailable() const { return get<std::optional<bool>>("isDeliveryAvailable"); }

    /// The one-line name shown for the address (the active data customization layer's).
    std::string getAddressName() const;

    /// A new unmanaged order address with uid, city, street, house, apartment, floor, store
    /// and zip. Defined with the orders, in carts/.
    DeliveryAddress toDeliveryAddress() const;
    /// The snake-case form ("user_address_name", ..., "is_active", "user_address_id").
    Json addressToDictionary() const;
    bool saveToDB() const;
    /// City, street, house and apartment joined by blanks; " " when any is missing.
    std::string getAddressString() const;
    /// "street house city, <apartment label> apartment <floor label> floor"; " " without
    /// street, house or city. Defined with the texts, in resources/.
    std::string textForFullAddress() const;
    /// Runs `change` in a write, then marks the address changed (`updatedAt` now, `needUpdate`).
    void writeBlock(const std::function<void()>& change) const;
    /// The stored address with that id, flagged or not, on a fresh connection.
    static std::optional<UserAddress> getAddress(std::int64_t addressId);
    /// True when another stored address (another id) has the same city, street, house,
    /// apartment and floor.
    bool checkIfAddressExists() const;
};

namespace Manager {
/// Stores the address with full update (joining an open write). False, logged, without a
/// user database or when the write failed.
bool DBSave(const UserAddress& address);
}  // namespace Manager

}  // namespace kartova
