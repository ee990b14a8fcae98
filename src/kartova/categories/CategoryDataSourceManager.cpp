#include "kartova/categories/CategoryDataSourceManager.hpp"

#include "kartova/query/ClearAllFilterCategory.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/LogoCategory.hpp"
#include "kartova/categories/PromotionCategory.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/SpecialCategory.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace kartova {
namespace {

using FilterKind = FilterAttributeType::Kind;

std::int64_t dataSourceShopperAge() {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return 0;
    const auto layer = CustomizationLayer::current()->dataCustomizationLayer();
    return layer ? layer->userAge(*user) : user->userAge();
}

// The query filter a filter node stands for; none for the kinds that filter nothing themselves.
std::optional<ProductsFilterType> dataSourceQueryFilterOf(const AbstractFilterCategory& node) {
    if (!node.filterAttributeType) return std::nullopt;
    const auto& type = *node.filterAttributeType;
    switch (type.kind) {
        case FilterKind::productAttribute: return ProductsFilterType::productAttribute(type.text, node.filterId);
        case FilterKind::attribute: return ProductsFilterType::attribute(type.text);
        case FilterKind::price: return ProductsFilterType::price(type.low, type.high);
        case FilterKind::rating: return ProductsFilterType::rating(type.low, type.high);
        case FilterKind::promotionId: return ProductsFilterType::promotion(type.text);
        case FilterKind::promotionName: return ProductsFilterType::promotionName(type.text);
        case FilterKind::brand: return ProductsFilterType::brand(type.text);
        case FilterKind::promotion: return ProductsFilterType::plain(ProductsFilterType::Kind::promotions);
        case FilterKind::favorite: return ProductsFilterType::plain(ProductsFilterType::Kind::favorite);
        default: return std::nullopt;
    }
}

std::shared_ptr<ClearAllFilterCategory> dataSourceClearAllOf(const FilterNode& node) {
    if (!node->clearAllCategory) node->clearAllCategory = std::make_shared<ClearAllFilterCategory>(node);
    return node->clearAllCategory;
}

}  // namespace

CategoryDataSourceManager& CategoryDataSourceManager::shared() {
    static CategoryDataSourceManager* instance = [] {
        auto* made = new CategoryDataSourceManager;
        foundation::registerSharedInstanceReset("kartova.categoryDataSourceManager",
                                                [made] { *made = CategoryDataSourceManager(); });
        return made;
    }();
    // The query engine asks for the last filter node from its query thread.
    auto& hook = queryServices().lastFilterNode;
    if (!hook) {
        hook = [manager = instance] {
            auto lock = AbstractFilterCategory::treeLock();
            return manager->filterCategory;
        };
    }
    return *instance;
}

void CategoryDataSourceManager::setFilterCategory(const FilterNode& filter) {
    auto lock = AbstractFilterCategory::treeLock();
    filterCategory = filter;
}

ProductManager& CategoryDataSourceManager::productQueries() const { return ProductManager::main(); }

void CategoryDataSourceManager::setCurrentCategory(const Node& category) {
    if (currentCategory && !currentCategory->isFilter()) lastNoFilterCategory = currentCategory;
    currentCategory = category;
}

void CategoryDataSourceManager::select(const Node& category) {
    if (!category) return;
    if (const auto node = std::dynamic_pointer_cast<AbstractCategory>(category)) {
        node->_isSelected = true;
        createNewQuery(*node);
        currentState = CategoryControllerState::normal;
        productQueries().needFetchFilters = false;
    } else if (const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(category)) {
        setFilterCategory(filter);
        appendFilter(filter);
        filter->_IsSelected = true;
        filter->callCompletionBlock();
        currentState = CategoryControllerState::filters;
        productQueries().needFetchFilters = true;
    }
    setCurrentCategory(category);
    category->select();
}

void CategoryDataSourceManager::deselect(const Node& category) {
    if (!category) return;
    if (const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(category)) {
        setFilterCategory(filter);
        removeFilter(filter);
        filter->_IsSelected = false;
        const auto clear = dataSourceClearAllOf(filter);
        if (clear->completionBlock) clear->completionBlock();
        filter->callCompletionBlock();
    }
    category->deselect();
}

std::shared_ptr<AbstractFilterCategory> CategoryDataSourceManager::getFiltersForCurrentQuery(FilterRootBlock result) {
    const auto id = currentCategory ? currentCategory->categoryId() : std::string();
    auto root = std::make_shared<AbstractFilterCategory>("Main", FilterAttributeType::plain(FilterKind::main), id,
                                                         nullptr, 0);
    std::weak_ptr<AbstractFilterCategory> weakRoot = root;
    productQueries().getAvailableFilters([weakRoot, result](std::vector<FilterNode> filters) {
        // A root nobody shows any more needs no values.
        const auto shown = weakRoot.lock();
        if (!shown) return;
        {
            auto lock = AbstractFilterCategory::treeLock();
            shown->setFilterValues(filters);
        }
        if (result) result(shown);
    });
    root->addClearAll();
    return root;
}

void CategoryDataSourceManager::resetQuery() {
    dispatch::DispatchQueue::main().async([] {
        auto& manager = CategoryDataSourceManager::shared();
        if (const auto node = std::dynamic_pointer_cast<AbstractCategory>(manager.currentCategory)) {
            manager.createNewQuery(*node);
        }
    });
}

void CategoryDataSourceManager::createNewQuery(const AbstractCategory& category) {
    std::vector<ProductsFilterType> types;
    using Kind = ProductsFilterType::Kind;
    if (dynamic_cast<const ShelfCategory*>(&category) || dynamic_cast<const LogoCategory*>(&category)) {
        types = {ProductsFilterType::ageLimit(dataSourceShopperAge()), ProductsFilterType::plain(Kind::available)};
    } else if (dynamic_cast<const PromotionCategory*>(&category)) {
        types = {ProductsFilterType::plain(Kind::promotions), ProductsFilterType::ageLimit(dataSourceShopperAge()),
                 ProductsFilterType::plain(Kind::available)};
    } else if (dynamic_cast<const SpecialCategory*>(&category)) {
        types = {ProductsFilterType::plain(Kind::specialPromotion), ProductsFilterType::ageLimit(dataSourceShopperAge()),
                 ProductsFilterType::plain(Kind::available)};
    } else if (dynamic_cast<const FavoritesCategory*>(&category)) {
        types = {ProductsFilterType::plain(Kind::favorite)};
    } else {
        return;
    }
    productQueries().newQuery(category.categoryId(), std::move(types), {ProductSortingTypes::byRank}, nullptr);
}

void CategoryDataSourceManager::appendFilter(const FilterNode& filter) {
    if (!filter->filterAttributeType) return;
    switch (filter->filterAttributeType->kind) {
        case FilterKind::twoLevels: {
            const auto values = filter->subCategories();
            if (values.size() != 2) return;
            for (const auto& value : values) {
                const auto node = std::dynamic_pointer_cast<AbstractFilterCategory>(value);
                if (!node || std::dynamic_pointer_cast<ClearAllFilterCategory>(node)) continue;
                node->_IsSelected = true;
                node->select();
                appendFilter(node);
            }
            return;
        }
        case FilterKind::clearAll: {
            // Both picking and clearing a "Clear All" row clear its group.
            removeFilter(filter);
            return;
        }
        default:
            if (const auto query = dataSourceQueryFilterOf(*filter)) productQueries().addQueryType(*query);
    }
}

void CategoryDataSourceManager::removeFilter(const FilterNode& filter) {
    if (!filter->filterAttributeType) return;
    switch (filter->filterAttributeType->kind) {
        case FilterKind::scale:
        case FilterKind::twoLevels:
            for (const auto& value : filter->selectedFilters()) {
                const auto node = std::dynamic_pointer_cast<AbstractFilterCategory>(value);
                if (!node || std::dynamic_pointer_cast<ClearAllFilterCategory>(node)) continue;
                node->_IsSelected = false;
                node->deselect();
                removeFilter(node);
            }
            return;
        case FilterKind::clearAll:
            for (const auto& value : filter->selectedFilters()) {
                const auto node = std::dynamic_pointer_cast<AbstractFilterCategory>(value);
                if (!node) continue;
                node->_IsSelected = false;
                node->callCompletionBlock();
                removeFilter(node);
            }
            filter->callCompletionBlock();
            return;
        default:
            if (const auto query = dataSourceQueryFilterOf(*filter)) productQueries().removeQueryType(*query);
    }
}

std::string CategoryDataSourceManager::getLocalizedTitle(const CategoryViewProtocol& category) const {
    if (!category.isFilter()) return category.categoryName();
    auto title = ResourceManager::shared().LocalizedStringBy("MetaDataAttributesTitles." + category.categoryName());
    if (title.empty()) title = category.categoryName();
    auto upper = icu::UnicodeString::fromUTF8(icu::StringPiece(title.data(), static_cast<std::int32_t>(title.size())));
    upper.toUpper(icu::Locale::getRoot());
    title.clear();
    upper.toUTF8String(title);
    std::erase(title, ':');
    return title;
}

}  // namespace kartova
