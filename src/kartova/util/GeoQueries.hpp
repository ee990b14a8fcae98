#pragma once

#include "maps/Geometry.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova {

/// A latitude/longitude box: the north-west and the south-east corner.
struct GeoBox {
    maps::LocationCoordinate2D topLeft;
    maps::LocationCoordinate2D bottomRight;
};

/// Raised when a result collection belongs to no open database.
class GeoQueriesError : public std::runtime_error {
public:
    enum class Kind { invalidRealm };

    static GeoQueriesError invalidRealm() {
        return GeoQueriesError(Kind::invalidRealm, "A database instance is needed to call this method");
    }
    Kind kind() const { return kind_; }

private:
    GeoQueriesError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
    Kind kind_;
};

/// Geographic queries over records whose position is two floating-point properties named by
/// the caller (the catalogue's stores use "storeLatitude" and "storeLongitude"). The box steps
/// run inside the database; distances are great-circle metres. Call them on the thread that
/// owns the records' database.
namespace GeoQueries {

/// The box of a region: centre ± half the spans.
GeoBox geoBox(const maps::CoordinateRegion& region);
/// The box around the circle of `radius` metres about `center`.
GeoBox geoBox(maps::LocationCoordinate2D center, double radius);

/// The distance attached to this record handle by the last distance step that returned it
/// (0 when none). Kept in memory per thread, never stored.
double distance(const db::Object& record);

// --- Untyped core ---------------------------------------------------------------------------
db::ResultsCore filterGeoBox(const db::ResultsCore& results, const GeoBox& box, std::string_view latitudeKey,
                             std::string_view longitudeKey);
std::vector<db::Object> filterGeoRadius(const db::ResultsCore& results, maps::LocationCoordinate2D center,
                                        double radius, std::optional<bool> sortAscending,
                                        std::string_view latitudeKey, std::string_view longitudeKey);
std::vector<db::Object> sortByDistance(const db::ResultsCore& results, maps::LocationCoordinate2D center,
                                       bool ascending, std::string_view latitudeKey, std::string_view longitudeKey);

// --- Typed ----------------------------------------------------------------------------------
namespace detail {
template <class T>
std::vector<T> typed(std::vector<db::Object> objects) {
    std::vector<T> out;
    out.reserve(objects.size());
    for (auto& object : objects) out.emplace_back(std::move(object));
    return out;
}
}  // namespace detail

/// Inclusive on all four sides; not split at the ±180° meridian. Throws GeoQueriesError.
template <class T>
db::Results<T> filterGeoBox(const db::Results<T>& results, const GeoBox& box, std::string_view latitudeKey,
                            std::string_view longitudeKey) {
    return db::Results<T>(filterGeoBox(results.core(), box, latitudeKey, longitudeKey));
}

template <class T>
db::Results<T> filterGeoRegion(const db::Results<T>& results, const maps::CoordinateRegion& region,
                               std::string_view latitudeKey, std::string_view longitudeKey) {
    return filterGeoBox(results, geoBox(region), latitudeKey, longitudeKey);
}

/// The records within `radius` metres (inclusive) with their distances attached; sorted nearest
/// first (true), farthest first (false) or left in database order (absent). Throws GeoQueriesError.
template <class T>
std::vector<T> filterGeoRadius(const db::Results<T>& results, maps::LocationCoordinate2D center, double radius,
                               std::optional<bool> sortAscending, std::string_view latitudeKey,
                               std::string_view longitudeKey) {
    return detail::typed<T>(filterGeoRadius(results.core(), center, radius, sortAscending, latitudeKey, longitudeKey));
}

/// Every record with its distance attached, sorted by it.
template <class T>
std::vector<T> sortByDistance(const db::Results<T>& results, maps::LocationCoordinate2D center, bool ascending,
                              std::string_view latitudeKey, std::string_view longitudeKey) {
    return detail::typed<T>(sortByDistance(results.core(), center, ascending, latitudeKey, longitudeKey));
}

template <class T>
db::Results<T> findInRegion(db::Database& database, const maps::CoordinateRegion& region,
                            std::string_view latitudeKey, std::string_view longitudeKey) {
    return filterGeoBox(database.objects<T>(), geoBox(region), latitudeKey, longitudeKey);
}

template <class T>
db::Results<T> findInBox(db::Database& database, const GeoBox& box, std::string_view latitudeKey,
                         std::string_view longitudeKey) {
    return filterGeoBox(database.objects<T>(), box, latitudeKey, longitudeKey);
}

template <class T>
std::vector<T> findNearby(db::Database& database, maps::LocationCoordinate2D origin, double radius,
                          std::optional<bool> sortAscending, std::string_view latitudeKey,
                          std::string_view longitudeKey) {
    auto boxed = filterGeoBox(database.objects<T>(), geoBox(origin, radius), latitudeKey, longitudeKey);
    return filterGeoRadius(boxed, origin, radius, sortAscending, latitudeKey, longitudeKey);
}

}  // namespace GeoQueries

}  // namespace kartova
