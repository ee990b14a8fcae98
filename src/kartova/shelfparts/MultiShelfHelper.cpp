#include "kartova/shelfparts/MultiShelfHelper.hpp"

#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

namespace {

struct RowReading {
    Categories handle;
    std::vector<std::function<void()>> waiting;
};

// The catalogue as a row's ids were read off the main thread, and which ids they were.
struct RowIdsRead {
    Manager::CatalogueStamp readAt;
    std::size_t idsHash = 0;
};

std::size_t hashOfIds(const std::vector<std::string>& ids) {
    std::size_t seed = ids.size();
    for (const auto& id : ids) seed ^= std::hash<std::string>{}(id) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

struct MultiShelfHelperState {
    std::map<std::string, MultiShelfHeroTargets> targets;
    bool heroEnabled = false;
    std::optional<MultiShelfType> type;
    std::vector<Categories> all;
    std::vector<Categories> departments;
    std::vector<Categories> rows;
    std::optional<ui::IndexPath> centre;
    long currentDepartment = -999;
    // Rows whose ids are being worked out off the main thread, with who waits for them.
    std::map<std::string, RowReading> reading;
    // By category id: the rows whose ids came from another thread's read.
    std::map<std::string, RowIdsRead> readOffMain;
    // Moves with every reset, so a late answer finds no waiter of a new state.
    std::uint64_t generation = 0;
};

MultiShelfHelperState& multiShelfHelperState() {
    static MultiShelfHelperState state;
    static const bool registered = [] {
        foundation::registerSharedInstanceReset("MultiShelfHelper", [] {
            const auto generation = state.generation;
            state = {};
            state.generation = generation + 1;
        });
        return true;
    }();
    (void)registered;
    return state;
}

std::string firstParentId(const Categories& category) {
    const auto parents = category.categoryParents();
    return parents.count() > 0 ? parents[0].categoryId() : std::string();
}

// The platform's multi-shelf promotions, read only for the row type that shows them.
std::vector<std::int64_t> rowPromotions(MultiShelfType type) {
    if (type != MultiShelfType::specificPromotions) return {};
    return PlatformMultiShelfPromotions();
}

// The rows of the type, in the order of `from`; the id caches are filled for the type.
std::vector<Categories> rowsWithProducts(const std::vector<Categories>& from, MultiShelfType type) {
    std::vector<Categories> rows;
    const auto promotions = rowPromotions(type);
    for (const auto& category : from) {
        if (!category.getCachedIdsForMultiShelf(type, promotions).empty()) rows.push_back(category);
    }
    return rows;
}

}  // namespace

std::map<std::string, MultiShelfHeroTargets>& MultiShelfHelper::catToProdTarget() { return multiShelfHelperState().targets; }

bool& MultiShelfHelper::isHeroEnabled() { return multiShelfHelperState().heroEnabled; }

MultiShelfType MultiShelfHelper::configuredType() {
    const auto stored = Manager::defaultsGetString(Platform::Modules::K_MULTI_SHELF_TYPE, DataStorageIdentificators::platform, false);
    return multiShelfTypeFromString(stored).value_or(MultiShelfType::regularPromotions);
}

MultiShelfType& MultiShelfHelper::multiShelfType() {
    auto& state = multiShelfHelperState();
    if (!state.type) state.type = configuredType();
    return *state.type;
}

std::vector<Categories>& MultiShelfHelper::allCategories() { return multiShelfHelperState().all; }
std::vector<Categories>& MultiShelfHelper::depth1Categories() { return multiShelfHelperState().departments; }
std::vector<Categories>& MultiShelfHelper::platformCategories() { return multiShelfHelperState().rows; }
std::optional<ui::IndexPath>& MultiShelfHelper::centerCellIndexPath() { return multiShelfHelperState().centre; }
long& MultiShelfHelper::currentDepth1Cat() { return multiShelfHelperState().currentDepartment; }

bool MultiShelfHelper::setPlatformTypeCategories(MultiShelfType type) {
    const auto& all = allCategories();
    std::vector<Categories> candidates;
    for (const auto& category : all) {
        std::vector<std::string> ids;
        switch (type) {
            case MultiShelfType::regular: ids = category.getAvailableProductsIds(); break;
            case MultiShelfType::regularPromotions: ids = category.getAvailableProductsPromoFirstIds(); break;
            case MultiShelfType::promotion: ids = category.getPromoProductsIds(false); break;
            case MultiShelfType::specificPromotions:
                ids = category.getPromoProductsForPromotionIds(PlatformMultiShelfPromotions(), false);
                break;
        }
        if (!ids.empty()) candidates.push_back(category);
    }
    if (candidates.empty()) return false;
    for (const auto& category : all) category.clearCachedIdsForMultiShelf();
    multiShelfHelperState().readOffMain.clear();
    multiShelfType() = type;
    platformCategories() = rowsWithProducts(candidates, type);
    return true;
}

void MultiShelfHelper::assembleStageTwo(const Manager::StageTwoIds& ids) {
    const auto database = db::Database::open();
    if (!database) {
        allCategories().clear();
        depth1Categories().clear();
        platformCategories().clear();
        return;
    }
    prepareStageTwo(ids, *database)();
}

std::function<void()> MultiShelfHelper::prepareStageTwo(const Manager::StageTwoIds& ids, db::Database& database) {
    // Everything that reads the whole catalogue runs here, on the walk's thread; the main queue
    // only looks the few hundred categories up by id.
    const auto readAt = Manager::catalogueStamp(database);
    std::vector<std::string> departmentIds;
    std::vector<std::pair<std::string, std::string>> keyed;  // first parent, row category
    const auto candidates =
        database.objects<Categories>()
            .filter("ANY categoryProducts.productVariants.productVariantInventoryAvailable == true && "
                    "ANY categoryProducts.productIsActive == true")
            .sorted("categoryId");
    std::vector<Categories> rowRecords;
    for (std::size_t i = 0; i < candidates.count(); ++i) {
        auto category = candidates[i];
        auto id = category.categoryId();
        if (ids.parentIds.count(id)) {
            departmentIds.push_back(std::move(id));
        } else if (ids.rowIds.count(id)) {
            keyed.emplace_back(firstParentId(category), std::move(id));
            rowRecords.push_back(std::move(category));
        }
    }
    // The rows grouped by their first parent, each group in id order.
    std::vector<std::size_t> order(keyed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keyed[a].first < keyed[b].first; });
    std::stable_sort(departmentIds.begin(), departmentIds.end());
    // Rows without products for the type are left out, before any table asks for them, so that
    // the table's row count and the list always agree.
    const MultiShelfType type = configuredType();
    std::vector<std::string> rowIds;
    std::vector<std::vector<std::string>> rowProducts;
    std::vector<std::size_t> rowHashes;
    rowIds.reserve(order.size());
    rowProducts.reserve(order.size());
    rowHashes.reserve(order.size());
    const auto promotions = rowPromotions(type);
    for (const auto index : order) {
        rowIds.push_back(keyed[index].second);
        rowProducts.push_back(rowRecords[index].getCachedIdsForMultiShelf(type, promotions));
        rowHashes.push_back(hashOfIds(rowProducts.back()));
    }
    return [departmentIds = std::move(departmentIds), rowIds = std::move(rowIds), rowProducts = std::move(rowProducts),
            rowHashes = std::move(rowHashes), readAt, type]() mutable {
        auto& all = allCategories();
        auto& departments = depth1Categories();
        all.clear();
        departments.clear();
        platformCategories().clear();
        auto& readOffMain = multiShelfHelperState().readOffMain;
        readOffMain.clear();
        const auto database = db::Database::open();
        if (!database) return;
        std::vector<std::string> wanted = rowIds;
        wanted.insert(wanted.end(), departmentIds.begin(), departmentIds.end());
        std::map<std::string, Categories> byId;
        const auto found = database->objects<Categories>().filter("categoryId IN %@", wanted);
        for (std::size_t i = 0; i < found.count(); ++i) {
            auto category = found[i];
            auto id = category.categoryId();
            byId.emplace(std::move(id), std::move(category));
        }
        // The active type may have changed since the walk began: its rows are then found here.
        const bool sameType = multiShelfType() == type;
        std::vector<Categories> rows;
        for (std::size_t i = 0; i < rowIds.size(); ++i) {
            const auto category = byId.find(rowIds[i]);
            if (category == byId.end()) continue;
            all.push_back(category->second);
            if (sameType && !rowProducts[i].empty()) {
                all.back().setCachedIdsForMultiShelf(std::move(rowProducts[i]));
                readOffMain[rowIds[i]] = RowIdsRead{readAt, rowHashes[i]};
                rows.push_back(all.back());
            }
        }
        for (const auto& id : departmentIds) {
            if (const auto category = byId.find(id); category != byId.end()) departments.push_back(category->second);
        }
        platformCategories() = sameType ? std::move(rows) : rowsWithProducts(all, multiShelfType());
    };
}

void MultiShelfHelper::installStageTwoAssembly() { Manager::setStageTwoAssembly(&MultiShelfHelper::prepareStageTwo); }

std::vector<std::string> MultiShelfHelper::rowProducts(const Categories& category) {
    const auto type = multiShelfType();
    std::vector<std::string> products = category.getCachedIdsForMultiShelf(type, rowPromotions(type));
    products.insert(products.begin(), std::string(emptyStringID));
    products.emplace_back(emptyStringID);
    const auto& targets = catToProdTarget();
    if (const auto found = targets.find(category.categoryId()); found != targets.end()) {
        const auto& centre = found->second.centerProduct;
        if (std::find(products.begin(), products.end(), centre) == products.end()) {
            products.insert(products.begin() + static_cast<std::ptrdiff_t>(products.size() / 2), centre);
        }
    }
    return products;
}

bool MultiShelfHelper::rowProductsReady(const Categories& category, std::function<void()> ready) {
    if (category.hasCachedIdsForMultiShelf()) return true;
    auto& state = multiShelfHelperState();
    const auto id = category.categoryId();
    auto [reading, first] = state.reading.try_emplace(id, RowReading{category, {}});
    if (ready) reading->second.waiting.push_back(std::move(ready));
    if (!first) return false;
    const auto type = multiShelfType();
    const auto generation = state.generation;
    // The record's own handle stays on the main queue; the read opens the catalogue on its thread.
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([id, type, generation] {
        std::vector<std::string> ids;
        std::optional<RowIdsRead> read;
        if (const auto database = db::Database::open()) {
            const auto readAt = Manager::catalogueStamp(*database);
            if (const auto own = database->object<Categories>(db::Value(id))) {
                ids = own->getCachedIdsForMultiShelf(type, rowPromotions(type));
                read = RowIdsRead{readAt, hashOfIds(ids)};
            }
        }
        dispatch::DispatchQueue::main().async([id, type, generation, ids = std::move(ids), read = std::move(read)]() mutable {
            auto& state = multiShelfHelperState();
            if (state.generation != generation) return;
            auto done = state.reading.extract(id);
            if (done.empty()) return;
            if (multiShelfType() == type) {
                const auto give = [&](const Categories& handle) {
                    if (!handle.isInvalidated() && !handle.hasCachedIdsForMultiShelf() && handle.categoryId() == id) {
                        handle.setCachedIdsForMultiShelf(ids);
                    }
                };
                give(done.mapped().handle);
                for (const auto& row : state.rows) give(row);
                for (const auto& row : state.all) give(row);
                if (read) state.readOffMain[id] = *read;
            }
            for (const auto& call : done.mapped().waiting) call();
        });
    });
    return false;
}

std::optional<Manager::CatalogueStamp> MultiShelfHelper::rowIdsReadAt(const Categories& row, const std::vector<std::string>& list) {
    if (row.isInvalidated() || !row.hasCachedIdsForMultiShelf()) return std::nullopt;
    const auto& readOffMain = multiShelfHelperState().readOffMain;
    const auto read = readOffMain.find(row.categoryId());
    if (read == readOffMain.end()) return std::nullopt;
    // The handle's ids are those that were read there.
    const auto type = multiShelfType();
    const auto ids = row.getCachedIdsForMultiShelf(type, rowPromotions(type));
    if (hashOfIds(ids) != read->second.idsHash) return std::nullopt;
    // The row's ids in their order, each looked for after the one before it.
    std::optional<std::string> other;
    auto next = ids.begin();
    for (const auto& id : list) {
        if (id == emptyStringID) continue;
        if (const auto at = std::find(next, ids.end(), id); at != ids.end()) {
            next = at + 1;
            continue;
        }
        if (other) return std::nullopt;
        other = id;
    }
    if (other && !Manager::DBGetProductByID(*other)) return std::nullopt;
    return read->second.readAt;
}

void MultiShelfHelper::refreshRowIdsReadAt(const Categories& row) {
    if (row.isInvalidated() || !row.hasCachedIdsForMultiShelf()) return;
    auto& state = multiShelfHelperState();
    const auto id = row.categoryId();
    const auto read = state.readOffMain.find(id);
    if (read == state.readOffMain.end()) return;
    const auto database = db::Database::open();
    if (!database || read->second.readAt == Manager::catalogueStamp(*database)) return;
    const auto type = multiShelfType();
    const auto generation = state.generation;
    const auto idsHash = read->second.idsHash;
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([id, type, generation, idsHash,
                                                                         promotions = rowPromotions(type)] {
        const auto database = db::Database::open();
        if (!database) return;
        const auto readAt = Manager::catalogueStamp(*database);
        const auto own = database->object<Categories>(db::Value(id));
        if (!own || hashOfIds(own->getCachedIdsForMultiShelf(type, promotions)) != idsHash) return;
        dispatch::DispatchQueue::main().async([id, type, generation, idsHash, readAt] {
            auto& state = multiShelfHelperState();
            if (state.generation != generation || multiShelfType() != type) return;
            // Only for the ids it checked: a row given others meanwhile keeps its own.
            const auto kept = state.readOffMain.find(id);
            if (kept != state.readOffMain.end() && kept->second.idsHash == idsHash) kept->second.readAt = readAt;
        });
    });
}

double MultiShelfHelper::multiShelfCellHeight() {
    static double height = 0;
    static const bool registered = [] {
        foundation::registerSharedInstanceReset("MultiShelfHelper.cellHeight", [] { height = 0; });
        return true;
    }();
    (void)registered;
    if (height == 0) height = std::round((LayoutConstants::mainScreenHeight() - LayoutConstants::navigationBarHeight()) * 0.25);
    return height;
}

long MultiShelfHelper::rowIndex(long tableRow, long n) {
    if (n <= 0) return 0;
    const long index = tableRow % n;
    return index < 0 ? index + n : index;
}

long MultiShelfHelper::departmentIndex(long steps, long previous, long m) {
    if (m <= 0) return 0;
    const long index = (steps + previous) % m;
    return index < 0 ? index + m : index;
}

}  // namespace kartova
