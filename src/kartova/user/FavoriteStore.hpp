#pragma once

#include "objectdb/Database.hpp"

#include <optional>
#include <string>

namespace kartova {

/// One of the user's favourite stores, keyed by the catalogue store's id.
class FavoriteStore : public db::Record<FavoriteStore> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "favoriteStoreID"; }

    std::string favoriteStoreID() const { return get<std::string>("favoriteStoreID"); }
    bool deleted() const { return get<bool>("deleted"); }
    bool isUpdated() const { return get<bool>("isUpdated"); }
    bool needUpdate() const { return get<bool>("needUpdate"); }
    std::optional<std::string> updatedAt() const { return get<std::optional<std::string>>("updatedAt"); }
};

}  // namespace kartova
