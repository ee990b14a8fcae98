#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerStageTwoRows.hpp"

#include "foundation/SharedInstances.hpp"

#include "objectdb/Database.hpp"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace kartova::Manager {

namespace {

constexpr const char* kHiddenCategoryId = "-1000";
constexpr const char* kEmptyStringID = "-999";

using IdSet = std::set<std::string>;

IdSet categoryIdsOf(const Product& product, const std::string& root) {
    IdSet ids;
    if (!product.isManaged()) return ids;
    for (const auto& category : product.productCategories()) {
        auto id = category.categoryId();
        if (id != root && id != kHiddenCategoryId) ids.insert(std::move(id));
    }
    return ids;
}

IdSet intersection(const IdSet& a, const IdSet& b) {
    IdSet out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

std::optional<Categories> categoryWithViewType(std::int64_t viewType, db::Database& database) {
    return database.objects<Categories>().filter("categoryViewType == %ld", viewType).first();
}

struct StageTwoRows {
    std::mutex mutex;
    IdSet ids;
};

StageTwoRows& stageTwoRows() {
    static StageTwoRows* rows = [] {
        auto* made = new StageTwoRows;
        foundation::registerSharedInstanceReset("kartova.Manager.stageTwoRowIds", [made] {
            std::lock_guard lock(made->mutex);
            made->ids.clear();
        });
        return made;
    }();
    return *rows;
}

// The row level: the marker category's children, else the rows of the last stage-two run.
IdSet rowLevelIds(const std::optional<Categories>& marker) {
    if (marker && marker->isManaged()) {
        IdSet ids;
        for (const auto& child : marker->categoryChildren()) ids.insert(child.categoryId());
        return ids;
    }
    return stageTwoRowIds();
}


}  // namespace

std::optional<Categories> DBGetCategoryByPrimaryKey(const db::Value& key, db::Database* database) {
    std::string id;
    if (auto integer = key.getIf<std::int64_t>()) {
        id = std::to_string(*integer);
    } else if (auto text = key.getIf<std::string>()) {
        id = *text;
    } else {
        return std::nullopt;
    }
    std::shared_ptr<db::Database> opened;
    if (!database) {
        opened = db::Database::open();
        if (!opened) return std::nullopt;
        database = opened.get();
    }
    return database->object<Categories>(db::Value(id));
}

Categories DBGetRootCategory(db::Database* database) {
    std::shared_ptr<db::Database> opened;
    if (!database) {
        opened = db::Database::open();
        if (!opened) return Categories();
        database = opened.get();
    }
    return categoryWithViewType(-1, *database).value_or(Categories());
}

std::optional<Categories> DBStageTwoCategory(db::Database* database) {
    std::shared_ptr<db::Database> opened;
    if (!database) {
        opened = db::Database::open();
        if (!opened) return std::nullopt;
        database = opened.get();
    }
    return categoryWithViewType(-2, *database).value_or(Categories());
}

void setStageTwoRowIds(std::set<std::string> ids) {
    std::lock_guard lock(stageTwoRows().mutex);
    stageTwoRows().ids = std::move(ids);
}

std::set<std::string> stageTwoRowIds() {
    std::lock_guard lock(stageTwoRows().mutex);
    return stageTwoRows().ids;
}

std::string DBGetMainCategoryForProductID(std::string_view productId) {
    if (auto product = DBGetProductByID(productId)) {
        auto ids = product->getCategoriesIDs();
        if (!ids.empty()) return ids.front();
    }
    return kEmptyStringID;
}

std::string DBGetCategoryOfProductInStage2(const Product& product) {
    const auto root = DBGetRootCategory().categoryId();
    const auto own = categoryIdsOf(product, root);
    const auto stage2 = DBStageTwoCategory();
    if (stage2) {
        auto rows = rowLevelIds(stage2);
        rows.erase(root);
        rows.erase(kHiddenCategoryId);
        const auto shared = intersection(rows, own);
        if (!shared.empty()) return *shared.begin();
    }
    return own.empty() ? root : *own.begin();
}

std::string DBGetRelatedCategoryForProductInShelf(std::int64_t productIndex) {
    const auto& productAt = catalogServices().shelfProductAt;
    auto idsAt = [&](std::int64_t index, const std::string& root) {
        auto product = productAt ? productAt(index) : std::nullopt;
        return product ? categoryIdsOf(*product, root) : IdSet();
    };
    const auto root = DBGetRootCategory().categoryId();
    const auto own = idsAt(productIndex, root);
    const auto previous = idsAt(productIndex - 1, root);
    const auto next = idsAt(productIndex + 1, root);
    const auto stage2 = DBStageTwoCategory();
    const auto rows = stage2 ? rowLevelIds(stage2) : IdSet();
    // Without a row level (no stage-two category stored, no stage-two run yet) the product's own
    // categories are all there is to go by.
    if (rows.empty()) return own.empty() ? root : *own.begin();
    const auto a = intersection(rows, own);
    const auto b = intersection(rows, intersection(next, own));
    const auto c = intersection(rows, intersection(previous, own));
    const auto d = intersection(rows, intersection(c, b));
    for (const auto* preferred : {&d, &b, &c, &a}) {
        if (!preferred->empty()) return *preferred->begin();
    }
    return root;
}

std::string findLessCategory(const std::set<std::string>& categoriesIDs, db::Database* database) {
    if (categoriesIDs.empty()) return "";
    auto countOf = [&](const std::string& id) -> std::size_t {
        auto category = DBGetCategoryByPrimaryKey(db::Value(id), database);
        return category ? category->getAvailableProducts(false).count() : 0;
    };
    std::string candidate = *categoriesIDs.begin();
    std::size_t fewest = countOf(candidate);
    for (const auto& id : categoriesIDs) {
        if (id == "1" || id == candidate) continue;
        const auto count = countOf(id);
        if (count < fewest) {
            candidate = id;
            fewest = count;
        }
    }
    return candidate;
}

}  // namespace kartova::Manager
