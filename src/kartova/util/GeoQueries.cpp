#include "kartova/util/GeoQueries.hpp"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace kartova::GeoQueries {

namespace {

// The distances attached to record handles, by handle state. Handles are confined to one
// thread, so each thread keeps its own table; dead handles are swept as the table grows.
class DistanceTable {
public:
    void attach(const db::Object& record, double metres) {
        const auto& state = record.state();
        if (!state) return;
        entries_[state.get()] = Entry{state, metres};
        if (entries_.size() >= sweepAt_) sweep();
    }

    double distance(const db::Object& record) const {
        const auto& state = record.state();
        const auto found = state ? entries_.find(state.get()) : entries_.end();
        // The address could belong to a handle that died and was replaced: check it is ours.
        if (found == entries_.end() || found->second.state.lock() != state) return 0;
        return found->second.metres;
    }

private:
    struct Entry {
        std::weak_ptr<db::detail::ObjectState> state;
        double metres = 0;
    };

    void sweep() {
        std::erase_if(entries_, [](const auto& item) { return item.second.state.expired(); });
        sweepAt_ = std::max<std::size_t>(1024, entries_.size() * 2);
    }

    std::unordered_map<const db::detail::ObjectState*, Entry> entries_;
    std::size_t sweepAt_ = 1024;
};

DistanceTable& distances() {
    thread_local DistanceTable table;
    return table;
}

void requireDatabase(const db::ResultsCore& results) {
    if (!results.state() || !results.database()) throw GeoQueriesError::invalidRealm();
}

double numberOf(const db::Object& record, std::string_view key) {
    return record.value(key).asDouble().value_or(0);
}

std::vector<db::Object> addDistance(const db::ResultsCore& results, maps::LocationCoordinate2D center,
                                    std::string_view latitudeKey, std::string_view longitudeKey) {
    const std::size_t count = results.count();
    std::vector<db::Object> records;
    records.reserve(count);
    auto& table = distances();
    for (std::size_t i = 0; i < count; ++i) {
        db::Object record = results.at(i);
        const maps::LocationCoordinate2D position{numberOf(record, latitudeKey), numberOf(record, longitudeKey)};
        table.attach(record, maps::distance(position, center));
        records.push_back(std::move(record));
    }
    return records;
}

void sort(std::vector<db::Object>& records, bool ascending) {
    // Read each distance once rather than per comparison.
    std::vector<std::pair<double, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) keys.emplace_back(distance(records[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    std::vector<db::Object> sorted;
    sorted.reserve(records.size());
    for (const auto& key : keys) sorted.push_back(std::move(records[key.second]));
    records = std::move(sorted);
}

}  // namespace

GeoBox geoBox(const maps::CoordinateRegion& region) {
    const double halfLatitude = region.span.latitudeDelta / 2;
    const double halfLongitude = region.span.longitudeDelta / 2;
    return {{region.center.latitude + halfLatitude, region.center.longitude - halfLongitude},
            {region.center.latitude - halfLatitude, region.center.longitude + halfLongitude}};
}

GeoBox geoBox(maps::LocationCoordinate2D center, double radius) {
    // A hair wider than the circle, so a record exactly on it is not lost to rounding.
    const double extent = 2 * radius * (1 + 1e-9);
    return geoBox(maps::regionMakeWithDistance(center, extent, extent));
}

double distance(const db::Object& record) { return distances().distance(record); }

db::ResultsCore filterGeoBox(const db::ResultsCore& results, const GeoBox& box, std::string_view latitudeKey,
                             std::string_view longitudeKey) {
    requireDatabase(results);
    const std::string latitude(latitudeKey);
    const std::string longitude(longitudeKey);
    const auto first = db::Predicate::format("%K <= %f AND %K >= %f", latitude, box.topLeft.latitude, longitude,
                                             box.topLeft.longitude);
    const auto second = db::Predicate::format("%K >= %f AND %K <= %f", latitude, box.bottomRight.latitude, longitude,
                                              box.bottomRight.longitude);
    return results.filter(db::Predicate::andPredicates({first, second}));
}

std::vector<db::Object> filterGeoRadius(const db::ResultsCore& results, maps::LocationCoordinate2D center,
                                        double radius, std::optional<bool> sortAscending,
                                        std::string_view latitudeKey, std::string_view longitudeKey) {
    requireDatabase(results);
    auto records = addDistance(filterGeoBox(results, geoBox(center, radius), latitudeKey, longitudeKey), center,
                               latitudeKey, longitudeKey);
    std::erase_if(records, [radius](const db::Object& record) { return distance(record) > radius; });
    if (sortAscending) sort(records, *sortAscending);
    return records;
}

std::vector<db::Object> sortByDistance(const db::ResultsCore& results, maps::LocationCoordinate2D center,
                                       bool ascending, std::string_view latitudeKey, std::string_view longitudeKey) {
    if (!results.state() || !results.database()) return {};
    auto records = addDistance(results, center, latitudeKey, longitudeKey);
    sort(records, ascending);
    return records;
}

}  // namespace kartova::GeoQueries
