#pragma once

#include "kartova/carts/Cart.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "objectdb/Database.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

namespace kartova::test {

/// A basket in the user database, "Basket <localId>", made `localId` seconds into the year, so
/// that baskets made in the order of their ids are oldest first.
inline Cart storedBasket(std::int64_t localId, const std::string& permission = "owner", std::int64_t cartId = -1) {
    db::Object made;
    localRealmWriterWithRealm([&](db::Database& database) {
        char created[32];
        std::snprintf(created, sizeof created, "2026-01-01T00:00:%02lldZ", static_cast<long long>(localId));
        made = database.create("Cart",
                               {{"uniqLocalId", localId},
                                {"cartId", cartId},
                                {"permissionId", permission},
                                {"status", "cart"},
                                {"name", "Basket " + std::to_string(localId)},
                                {"createdAt", std::string(created)}},
                               db::UpdatePolicy::modified);
    });
    return Cart(made);
}

}  // namespace kartova::test
