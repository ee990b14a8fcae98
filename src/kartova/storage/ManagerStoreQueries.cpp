#include "kartova/storage/ManagerStoreQueries.hpp"

#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/util/GeoQueries.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/SharedInstances.hpp"
#include "location/Location.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>
#include <charconv>
#include <mutex>

namespace kartova::Manager {

namespace {

// The source id cache: filled on first use, emptied by the application cache clearing, read
// from any thread.
struct SourcesIDs {
    std::mutex mutex;
    std::vector<std::int64_t> ids;
};

SourcesIDs& sourcesIDs() {
    static auto* cache = [] {
        auto* c = new SourcesIDs();
        foundation::registerSharedInstanceReset("kartova.Manager.sourcesIDs", [] { clearSourcesIDs(); });
        return c;
    }();
    return *cache;
}

std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The product's price in one of the retailer's stores: the selected store when it is one of
// them, else the first of its stores, in list order, whose row has a price.
std::optional<double> retailerPrice(const Retailer& retailer, const ProductVariant& variant) {
    std::optional<double> first;
    for (const auto& row : variant.inventory().filter("inventoryPrice != nil")) {
        const auto store = row.inventoryStore();
        if (!store || !retailer.retailerStores().indexOf(*store)) continue;
        if (store->storeIsSelected()) return row.inventoryPrice();
        if (!first) first = row.inventoryPrice();
    }
    return first;
}

}  // namespace

std::optional<Store> DBGetNearestStore(double radius) {
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed to connect to DB");
        return std::nullopt;
    }
    // The device's last fix unless the catalogue's host says otherwise, as the store distances do.
    const auto& locate = catalogServices().lastKnownLocation;
    std::optional<maps::LocationCoordinate2D> here;
    if (locate) {
        here = locate();
    } else if (const auto fix = location::LocationManager().location()) {
        here = fix->coordinate();
    }
    if (!here) return std::nullopt;

    auto nearby = GeoQueries::findNearby<Store>(*database, *here, radius, true, "storeLatitude", "storeLongitude");
    if (!nearby.empty()) return std::move(nearby.front());
    auto all = GeoQueries::sortByDistance(database->objects<Store>().filter("storeName <> 'ONLINE'"), *here, true,
                                          "storeLatitude", "storeLongitude");
    if (all.empty()) return std::nullopt;
    return std::move(all.front());
}

std::vector<Store> DBGetAllStores(const std::vector<std::string>& parameters,
                                  const std::optional<std::vector<std::int64_t>>& storeTypes) {
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed to connect to DB");
        return {};
    }
    auto stores = database->objects<Store>().filter("storeIsActive == %@", true);
    if (storeTypes) stores = stores.filter("storeType IN %@", *storeTypes);
    if (!parameters.empty()) stores = stores.filter("ANY storeProperties IN %@", parameters);
    std::vector<Store> list;
    list.reserve(stores.count());
    for (auto store : stores) list.push_back(std::move(store));
    return list;
}

std::optional<Retailer> DBGetSourceByID(std::int64_t id, db::Database* database) {
    std::shared_ptr<db::Database> opened;
    if (!database) {
        opened = db::Database::open();
        if (!opened) {
            Utilities::print("Failed get source by primary key: " + std::to_string(id));
            return std::nullopt;
        }
        database = opened.get();
    }
    return database->object<Retailer>(db::Value(id));
}

std::vector<std::int64_t> DBGetSourcesIDs() {
    auto& cache = sourcesIDs();
    {
        std::lock_guard lock(cache.mutex);
        if (!cache.ids.empty()) return cache.ids;
    }
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed get Sources");
        return {};
    }
    std::vector<std::int64_t> ids;
    for (const auto& retailer : database->objects<Retailer>()) ids.push_back(retailer.retailerId());
    std::lock_guard lock(cache.mutex);
    cache.ids = ids;
    return ids;
}

void clearSourcesIDs() {
    auto& cache = sourcesIDs();
    std::lock_guard lock(cache.mutex);
    cache.ids.clear();
}

std::optional<Retailer> DBGetSourceByName(std::string_view name) {
    if (codePoints(name) < 2) return std::nullopt;
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed get source by name: " + std::string(name));
        return std::nullopt;
    }
    return database->objects<Retailer>().filter("retailerName CONTAINS[cd] %@", name).first();
}

double DBGetPrice(std::string_view productId, db::Database* database) {
    if (auto product = DBGetProductByID(productId, database)) {
        if (auto price = product->productInventoryPrice()) return *price;
    }
    Utilities::print("Fail get prices for prdocut " + std::string(productId));
    return 0;
}

std::optional<std::vector<std::pair<std::string, double>>> DBGetPricesInSources(std::string_view productId) {
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed get Sources");
        return std::nullopt;
    }
    const auto product = DBGetProductByID(productId, database.get());
    const auto variant = product ? product->activeVariant() : std::nullopt;
    if (!variant) return std::nullopt;
    std::vector<std::pair<std::string, double>> prices;
    for (const auto& retailer : database->objects<Retailer>()) {
        const auto price = retailerPrice(retailer, *variant);
        if (!price || *price == 0) continue;
        auto logo = retailer.retailerClubLogo();
        auto same = std::find_if(prices.begin(), prices.end(), [&](const auto& p) { return p.first == logo; });
        if (same != prices.end()) {
            same->second = *price;
        } else {
            prices.emplace_back(std::move(logo), *price);
        }
    }
    if (prices.empty()) return std::nullopt;
    std::stable_sort(prices.begin(), prices.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return prices;
}

std::optional<Promotion> DBGetPromotionByLink(std::string_view link) {
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Fail get Promotion by link " + std::string(link));
        return std::nullopt;
    }
    if (auto promotion = database->objects<Promotion>().filter("promotionLink CONTAINS[cd] %@", link).first()) {
        return promotion;
    }
    std::string_view digits = link;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int64_t id = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return database->object<Promotion>(db::Value(std::to_string(id)));
}

std::optional<Attribute> fetchAttributeWithAliasName(std::string_view aliasName) {
    auto database = db::Database::open();
    if (!database) {
        Utilities::print("Failed get Attribute by attributeAliasName: " + std::string(aliasName));
        return std::nullopt;
    }
    return database->objects<Attribute>().filter("attributeAliasName == %@", aliasName).first();
}

}  // namespace kartova::Manager
