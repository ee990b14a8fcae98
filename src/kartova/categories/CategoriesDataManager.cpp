#include "kartova/categories/CategoriesDataManager.hpp"

#include "kartova/categories/AbstractCategory.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/PromotionPresence.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/Utilities.hpp"

#include "objectdb/Results.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace kartova::CategoriesDataManager {
namespace {

constexpr const char* kCategoriesDataManagerVirtualPrefix = "vfc-";

std::shared_ptr<FavoritesCategory> categoriesDataManagerFavorites(const Categories& row) {
    auto node = std::make_shared<FavoritesCategory>(row);
    node->virtualCategoryId = std::string(kCategoriesDataManagerVirtualPrefix) + row.categoryId();
    return node;
}

// Whether any product is in the list: the first one found in stored order, without counting
// them all (a count reads every matching product of a large catalogue, the root's included).
bool categoriesDataManagerHasAny(const db::Results<Product>& products) {
    return products.sorted(std::vector<db::SortDescriptor>{}).first().has_value();
}

void categoriesDataManagerSortByOrder(std::vector<CategoryViewProtocol::Node>& list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a->categoryOrder() < b->categoryOrder();
    });
}

}  // namespace

std::vector<CategoryViewProtocol::Node> subCategories(const AbstractCategory& node) {
    const auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(node.cachedCategoryId));
    if (!row) return {};
    node.realCategory = row;
    // Ascending order, ties in stored order.
    std::vector<Categories> children;
    for (const auto& child : row->categoryChildren()) children.push_back(child);
    std::stable_sort(children.begin(), children.end(),
                     [](const Categories& a, const Categories& b) { return a.categoryOrder() < b.categoryOrder(); });
    return convertSubCategories(children, node);
}

std::vector<CategoryViewProtocol::Node> convertSubCategories(const std::vector<Categories>& rows,
                                                             const AbstractCategory& parent) {
    std::vector<CategoryViewProtocol::Node> nodes;
    nodes.reserve(rows.size());
    for (const auto& row : rows) {
        if (auto node = convertCategory(row, parent)) nodes.push_back(std::move(node));
    }
    return nodes;
}

std::shared_ptr<AbstractCategory> convertCategory(const Categories& row, const AbstractCategory& parent) {
    // A branch under a virtual node keeps its kind and shows only categories with its products.
    if (dynamic_cast<const PromotionCategory*>(&parent)) {
        return !categoriesDataManagerHasAny(row.getPromoProducts(false)) ? nullptr : std::make_shared<PromotionCategory>(row);
    }
    if (dynamic_cast<const SpecialCategory*>(&parent)) {
        return !categoriesDataManagerHasAny(row.getSpecialPromoProducts(PlatformSpecialPromoTypes(), false))
                   ? nullptr
                   : std::make_shared<SpecialCategory>(row);
    }
    if (dynamic_cast<const FavoritesCategory*>(&parent)) {
        return !categoriesDataManagerHasAny(row.favoriteProducts()) ? nullptr : categoriesDataManagerFavorites(row);
    }
    const auto viewType = row.categoryViewType();
    if (viewType != 0 && viewType != 1) {
        Utilities::print("Unsupported category view type :" + std::to_string(viewType));
        return nullptr;
    }
    if (!categoriesDataManagerHasAny(row.availableProducts())) return nullptr;
    if (viewType == 1) return std::make_shared<LogoCategory>(row);
    return std::make_shared<ShelfCategory>(row);
}

std::vector<CategoryViewProtocol::Node> rootSubCategories() {
    const ShelfCategory root(Manager::DBGetRootCategory());
    // A catalogue without its root row has no first level, not even virtual nodes.
    if (!Manager::DBGetCategoryByPrimaryKey(db::Value(root.cachedCategoryId))) return {};
    auto list = subCategories(root);
    appendAdditionalCategories(list);
    return list;
}

void appendAdditionalCategories(std::vector<CategoryViewProtocol::Node>& list) {
    // Found once per state of the catalogue (its preparation finds them after each load).
    if (const auto root = Manager::DBGetRootCategory(); categoryHasSpecialPromoProducts(root, PlatformSpecialPromoTypes())) {
        list.insert(list.begin(), std::make_shared<SpecialCategory>(root));
    }
    if (const auto root = Manager::DBGetRootCategory(); PlatformSupportPromoCategory() && categoryHasPromoProducts(root)) {
        list.insert(list.begin(), std::make_shared<PromotionCategory>(root));
    }
    if (!Manager::getFavoriteProductsIds().empty()) {
        list.insert(list.begin(), categoriesDataManagerFavorites(Manager::DBGetRootCategory()));
    }
    categoriesDataManagerSortByOrder(list);
}

}  // namespace kartova::CategoriesDataManager
