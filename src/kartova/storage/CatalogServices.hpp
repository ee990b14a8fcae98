#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "maps/Geometry.hpp"

namespace kartova::db {
class Database;
template <class T>
class Results;
}

namespace kartova {

class Product;

/// What the catalogue model asks of neighbouring subsystems that do not offer it yet (resources,
/// user data, location, the shelf, the query engine). Their owners install these at start-up; until then each one answers
/// with the neutral value written beside it, which is also what the model does when the
/// service has nothing to say. Installed once, before the catalogue is used, then only read.
struct CatalogServices {
    /// Language text of a key path ("" when the language has none). Unset: "".
    std::function<std::string(std::string_view keyPath)> localizedString;
    /// The user database connection of this thread (nullptr when it does not open). Unset: none.
    std::function<std::shared_ptr<db::Database>()> userDatabase;
    /// Age in whole years of the current user of the given user database (the main connection
    /// when null); 0 without a user. Unset: 0.
    std::function<std::int64_t(db::Database* userDatabase)> currentUserAge;
    /// The user's favourite product ids. Unset: none.
    std::function<std::vector<std::string>()> favoriteProductIds;
    /// The device's last known location. Unset: the location service's last fix.
    std::function<std::optional<maps::LocationCoordinate2D>()> lastKnownLocation;
    /// The product at a position of the shelf now on screen; none outside it. Unset: none.
    std::function<std::optional<Product>(std::int64_t index)> shelfProductAt;
    /// The whole catalogue as the shared product query engine shows it (available products
    /// only unless asked), replacing the engine's current query. Unset: none.
    std::function<std::optional<db::Results<Product>>(bool includeUnavailable)> wholeCatalogShelf;
    /// True when the interface is laid out right to left. Unset: false.
    std::function<bool()> isRTL;
};

/// The process-wide services (reset to unset between tests).
CatalogServices& catalogServices();

}  // namespace kartova
