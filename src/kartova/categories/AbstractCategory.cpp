#include "kartova/categories/AbstractCategory.hpp"

#include "kartova/categories/CategoriesDataManager.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include <functional>

namespace kartova {

namespace {

using AbstractCategoryKeys = keys::theme::Categories::Cells::Category;

ui::Color abstractCategoryColor(std::string_view keyPath) { return ResourceManager::shared().UIColorBy(keyPath); }
ui::Font abstractCategoryFont(std::string_view keyPath) { return ResourceManager::shared().UIFontBy(keyPath); }

}  // namespace

AbstractCategory::AbstractCategory(const Categories& row) : realCategory(row), cachedCategoryId(row.categoryId()) {}

std::optional<Categories> AbstractCategory::reRead() const {
    auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(cachedCategoryId));
    if (!row) return std::nullopt;
    realCategory = row;
    if (row->isInvalidated()) return std::nullopt;
    return row;
}

std::int64_t AbstractCategory::categoryViewType() const {
    const auto row = reRead();
    return row ? row->categoryViewType() : -999;
}

std::string AbstractCategory::categoryId() const {
    const auto row = reRead();
    return row ? row->categoryId() : std::string(emptyStringID);
}

std::int64_t AbstractCategory::categoryOrder() const {
    const auto row = reRead();
    return row ? row->categoryOrder() : -999;
}

std::string AbstractCategory::categoryName() const {
    const auto row = reRead();
    return row ? row->categoryName() : std::string(emptyStringID);
}

std::string AbstractCategory::categoryViewData() const {
    const auto row = reRead();
    return row ? row->categoryViewData() : std::string(emptyStringID);
}

std::vector<CategoryViewProtocol::Node> AbstractCategory::subCategories() const {
    if (isRoot()) return CategoriesDataManager::rootSubCategories();
    return CategoriesDataManager::subCategories(*this);
}

bool AbstractCategory::isSubCategoriesExist() const {
    // Favourites change with the shopper's choices, so only their answer is never kept.
    const bool keeps = dynamic_cast<const FavoritesCategory*>(this) == nullptr;
    if (haveSubCategories && keeps) return *haveSubCategories;
    // A single child is shown as the category's own products: only two or more open a level.
    const bool exists = subCategories().size() > 1;
    haveSubCategories = exists;
    return exists;
}

bool AbstractCategory::isAvalible() const {
    const auto row = reRead();
    return row && row->availableProducts().size() > 0;
}

void AbstractCategory::rowImages(CategoryImagesType type, const ImagesCallback& success) const {
    const auto row = reRead();
    if (!row) return;
    row->images(3, type, true, PlatformSpecialPromoTypes(), [success](std::vector<ProductImageURLs> urls) {
        if (!success) return;
        std::vector<ImagePair> pairs;
        pairs.reserve(urls.size());
        for (auto& url : urls) pairs.emplace_back(std::move(url.imageURL), std::move(url.shadowURL));
        success(std::move(pairs));
    });
}

void AbstractCategory::imagesShelf(ImagesCallback success) const { rowImages(CategoryImagesType::regular, success); }

bool AbstractCategory::isRoot() const {
    // The special node wraps the root row but opens its own branch.
    if (dynamic_cast<const SpecialCategory*>(this)) return false;
    return categoryViewType() == -1;
}

std::size_t AbstractCategory::hashValue() const {
    std::size_t seed = std::hash<std::string>{}(categoryId());
    const auto mix = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    mix(std::hash<std::string>{}(categoryName()));
    mix(std::hash<std::int64_t>{}(categoryViewType()));
    return seed;
}

ui::Color AbstractCategory::themeColor(std::string_view key) {
    return ResourceManager::shared().UIColorBy(std::string(kThemePrefix) + std::string(key));
}

ui::Font AbstractCategory::themeFont(std::string_view key) {
    return ResourceManager::shared().UIFontBy(std::string(kThemePrefix) + std::string(key));
}

ui::Color AbstractCategory::titleColor() const { return abstractCategoryColor(AbstractCategoryKeys::catNameTextColor); }
ui::Color AbstractCategory::selectedTitleColor() const { return abstractCategoryColor(AbstractCategoryKeys::selectedCatNameTextColor); }
ui::Color AbstractCategory::disabledTitleColor() const { return abstractCategoryColor(AbstractCategoryKeys::catNameTextColor); }
// The theme has no subtitle colour of its own for categories: the name's colour serves.
ui::Color AbstractCategory::subtitleColor() const { return abstractCategoryColor(AbstractCategoryKeys::catNameTextColor); }
ui::Color AbstractCategory::backgroundColor() const { return abstractCategoryColor(AbstractCategoryKeys::cellBackgroundColor); }
ui::Color AbstractCategory::selectedBackgroundColor() const { return abstractCategoryColor(AbstractCategoryKeys::selectedCatLabelBackgroundColor); }
ui::Color AbstractCategory::disableBackgroundColor() const { return abstractCategoryColor(AbstractCategoryKeys::cellBackgroundColor); }
ui::Color AbstractCategory::borderColor() const { return abstractCategoryColor(AbstractCategoryKeys::borderColor); }
ui::Color AbstractCategory::selectedBorderColor() const { return abstractCategoryColor(AbstractCategoryKeys::borderColor); }
ui::Color AbstractCategory::disabledBorderColor() const { return abstractCategoryColor(AbstractCategoryKeys::borderColor); }
ui::Font AbstractCategory::titleFont() const { return abstractCategoryFont(AbstractCategoryKeys::catNameTextFont); }
ui::Font AbstractCategory::subtitleFont() const { return abstractCategoryFont(AbstractCategoryKeys::catNameTextFont); }

}  // namespace kartova
