#include "kartova/multishelf/MultiShelfHelper.hpp"

#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "foundation/SharedInstances.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

struct MultiShelfHelperState {
    std::map<std::string, MultiShelfHeroTargets> targets;
    bool heroEnabled = false;
    std::optional<MultiShelfType> type;
    std::vector<Categories> all;
    std::vector<Categories> departments;
    std::vector<Categories> rows;
    std::optional<ui::IndexPath> centre;
    long currentDepartment = -999;
};

MultiShelfHelperState& multiShelfHelperState() {
    static MultiShelfHelperState state;
    static const bool registered = [] {
        foundation::registerSharedInstanceReset("MultiShelfHelper", [] { state = {}; });
        return true;
    }();
    (void)registered;
    return state;
}

std::string firstParentId(const Categories& category) {
    const auto parents = category.categoryParents();
    return parents.count() > 0 ? parents[0].categoryId() : std::string();
}

// The rows of the type, in the order of `from`; the id caches are filled for the type.
std::vector<Categories> rowsWithProducts(const std::vector<Categories>& from, MultiShelfType type) {
    std::vector<Categories> rows;
    for (const auto& category : from) {
        if (!category.getCachedIdsForMultiShelf(type).empty()) rows.push_back(category);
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
    multiShelfType() = type;
    platformCategories() = rowsWithProducts(candidates, type);
    return true;
}

void MultiShelfHelper::assembleStageTwo(const Manager::StageTwoIds& ids) {
    auto& all = allCategories();
    auto& departments = depth1Categories();
    all.clear();
    departments.clear();
    platformCategories().clear();
    const auto database = db::Database::open();
    if (!database) return;
    const auto candidates =
        database->objects<Categories>()
            .filter("ANY categoryProducts.productVariants.productVariantInventoryAvailable == true && "
                    "ANY categoryProducts.productIsActive == true")
            .sorted("categoryId");
    for (std::size_t i = 0; i < candidates.count(); ++i) {
        auto category = candidates[i];
        const auto id = category.categoryId();
        if (ids.parentIds.count(id)) {
            departments.push_back(std::move(category));
        } else if (ids.rowIds.count(id)) {
            all.push_back(std::move(category));
        }
    }
    std::vector<std::pair<std::string, Categories>> keyed;
    keyed.reserve(all.size());
    for (auto& category : all) keyed.emplace_back(firstParentId(category), std::move(category));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    all.clear();
    for (auto& [parent, category] : keyed) all.push_back(std::move(category));
    std::stable_sort(departments.begin(), departments.end(),
                     [](const Categories& a, const Categories& b) { return a.categoryId() < b.categoryId(); });
    // Rows without products for the active type are left out here, before any table asks for
    // them, so that the table's row count and the list always agree.
    platformCategories() = rowsWithProducts(all, multiShelfType());
}

void MultiShelfHelper::installStageTwoAssembly() { Manager::setStageTwoAssembly(&MultiShelfHelper::assembleStageTwo); }

std::vector<std::string> MultiShelfHelper::rowProducts(const Categories& category) {
    std::vector<std::string> products = category.getCachedIdsForMultiShelf(multiShelfType());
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
