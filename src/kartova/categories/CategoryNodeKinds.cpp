// The virtual category node kinds: promotions, special promotions and favourites.
#include "kartova/categories/CategoriesDataManager.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/categories/VirtualCategoryImages.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <algorithm>

namespace kartova {
namespace {

std::string categoryNodeRootId() { return Manager::DBGetRootCategory().categoryId(); }

}  // namespace

void virtualCategoryImages(const AbstractCategory& node, CategoryImagesType type,
                           const CategoryViewProtocol::ImagesCallback& success) {
    const auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(node.cachedCategoryId));
    if (!row) {
        if (success) success({});
        return;
    }
    node.realCategory = row;
    row->images(3, type, true, PlatformSpecialPromoTypes(), [success](std::vector<ProductImageURLs> urls) {
        if (!success) return;
        std::vector<CategoryViewProtocol::ImagePair> pairs;
        pairs.reserve(urls.size());
        for (auto& url : urls) pairs.emplace_back(std::move(url.imageURL), std::move(url.shadowURL));
        success(std::move(pairs));
    });
}

// --- Promotions ------------------------------------------------------------------------------------

std::string PromotionCategory::categoryName() const {
    if (categoryId() == categoryNodeRootId()) {
        return ResourceManager::shared().LocalizedStringBy(keys::text::Categories::promotionCatName);
    }
    return AbstractCategory::categoryName();
}

void PromotionCategory::imagesShelf(ImagesCallback success) const {
    virtualCategoryImages(*this, CategoryImagesType::promotion, success);
}

ui::Color PromotionCategory::titleColor() const { return themeColor("PromotionCatNameTextColor"); }
ui::Font PromotionCategory::titleFont() const { return themeFont("FavoriteNameTextFont"); }

// --- Special promotions ----------------------------------------------------------------------------

std::string SpecialCategory::categoryName() const {
    return Manager::defaultsGetString(Platform::Data::SpecialPromoType::K_Name, DataStorageIdentificators::platform,
                                      false);
}

void SpecialCategory::imagesShelf(ImagesCallback success) const {
    virtualCategoryImages(*this, CategoryImagesType::special, success);
}

// --- Favourites ------------------------------------------------------------------------------------

std::string FavoritesCategory::categoryId() const {
    // The wrapped row's id as kept, so the node keeps its identity without a catalogue read.
    return cachedCategoryId == categoryNodeRootId() ? virtualCategoryId : cachedCategoryId;
}

std::string FavoritesCategory::categoryName() const {
    if (categoryId() == kVirtualIdPrefix + categoryNodeRootId()) {
        return ResourceManager::shared().LocalizedStringBy(keys::text::Categories::favoriteCatName);
    }
    return AbstractCategory::categoryName();
}

std::vector<CategoryViewProtocol::Node> FavoritesCategory::subCategories() const {
    auto list = CategoriesDataManager::subCategories(*this);
    while (list.size() == 1) {
        const auto only = std::dynamic_pointer_cast<FavoritesCategory>(list.front());
        if (!only) break;
        const auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(only->cachedCategoryId));
        if (!row) {
            list.clear();
            break;
        }
        only->realCategory = row;
        std::vector<Categories> children;
        for (const auto& child : row->sortedChildren()) children.push_back(child);
        list = CategoriesDataManager::convertSubCategories(children, *only);
    }
    // By the rows' own orders: every favourites node answers the same virtual order.
    const auto rowOrder = [](const Node& node) {
        const auto row = node->model();
        return row ? row->categoryOrder() : node->categoryOrder();
    };
    std::stable_sort(list.begin(), list.end(), [&](const Node& a, const Node& b) { return rowOrder(a) > rowOrder(b); });
    return list;
}

bool FavoritesCategory::isAvalible() const {
    const auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(cachedCategoryId));
    if (!row) return false;
    realCategory = row;
    return !row->favoriteProducts().isEmpty();
}

void FavoritesCategory::imagesShelf(ImagesCallback success) const {
    virtualCategoryImages(*this, CategoryImagesType::favorites, success);
}

ui::Color FavoritesCategory::titleColor() const { return themeColor("FavoriteNameTextColor"); }
ui::Font FavoritesCategory::titleFont() const { return themeFont("FavoriteNameTextFont"); }

}  // namespace kartova
