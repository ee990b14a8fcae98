#include "kartova/query/AbstractFilterCategory.hpp"

#include "kartova/query/ClearAllFilterCategory.hpp"
#include "kartova/resources/ResourceManager.hpp"

#include <algorithm>

namespace kartova {

namespace {
constexpr std::string_view kThemePrefix = "Shelf.Categories.Cells.Filter.";
}

AbstractFilterCategory::AbstractFilterCategory(std::string name, std::optional<FilterAttributeType> type,
                                               std::string id, const FilterNode& previous, std::int64_t nodeOrder)
    : filterAttributeType(std::move(type)),
      filterName(std::move(name)),
      filterId(std::move(id)),
      previousFilter(previous),
      order(nodeOrder) {}

AbstractFilterCategory::~AbstractFilterCategory() = default;

std::unique_lock<std::recursive_mutex> AbstractFilterCategory::treeLock() {
    static std::recursive_mutex mutex;
    return std::unique_lock(mutex);
}

void AbstractFilterCategory::addClearAll() {
    if (!clearAllCategory) {
        auto clear = getClearFilterCategory();
        filterValues.insert(filterValues.begin(), clear);
    }
    availebleFiltersValues = filterValues;
}

std::shared_ptr<ClearAllFilterCategory> AbstractFilterCategory::getClearFilterCategory() {
    if (!clearAllCategory) clearAllCategory = std::make_shared<ClearAllFilterCategory>(weak_from_this().lock());
    return clearAllCategory;
}

void AbstractFilterCategory::addFilterValue(const FilterNode& value) {
    addClearAll();
    filterValues.push_back(value);
    availebleFiltersValues = filterValues;
    value->previousFilter = weak_from_this();
}

void AbstractFilterCategory::setFilterValues(const std::vector<FilterNode>& values) {
    clearAllCategory.reset();
    filterValues = values;
    addClearAll();
    for (const auto& value : values) {
        if (!value->previous()) value->previousFilter = weak_from_this();
    }
    availebleFiltersValues = filterValues;
}

void AbstractFilterCategory::updateAvailebleFilters() {
    std::vector<FilterNode> offered;
    for (const auto& value : filterValues) {
        if (value->isAvalible() || value->hasType(FilterAttributeType::Kind::clearAll) || value->isSelected()) {
            offered.push_back(value);
        }
    }
    availebleFiltersValues = std::move(offered);
}

std::vector<FilterNode> AbstractFilterCategory::allFilterValues() const { return filterValues; }

bool AbstractFilterCategory::isSubCategory(const AbstractFilterCategory& node) const {
    const auto values = allFilterValues();
    return std::any_of(values.begin(), values.end(), [&](const FilterNode& v) { return *v == node; });
}

namespace {

// The root above `node` (the nearest ancestor of type main), or none when the chain ends first.
FilterNode rootAbove(const AbstractFilterCategory& node) {
    for (auto p = node.previous(); p; p = p->previous()) {
        if (p->hasType(FilterAttributeType::Kind::main)) return p;
    }
    return nullptr;
}

}  // namespace

bool AbstractFilterCategory::currentCategoryFiltersOnly() const {
    if (!previous()) return true;
    const auto root = rootAbove(*this);
    if (!root) return true;
    const auto selected = root->selectedFilterNodes();
    if (selected.size() != 1) return false;
    return selected.front()->categoryName() == filterName;
}

std::vector<FilterNode> AbstractFilterCategory::selectedFilterNodes() const {
    std::vector<FilterNode> selected;
    for (const auto& value : filterValues) {
        if (value->isSelected() && !value->hasType(FilterAttributeType::Kind::clearAll)) selected.push_back(value);
    }
    return selected;
}

void AbstractFilterCategory::removeAllData() {
    previousFilter.reset();
    clearAllCategory.reset();
    completionBlock = nullptr;
    _IsSelected = false;
    for (const auto& value : filterValues) value->removeAllData();
    filterValues.clear();
    availebleFiltersValues.clear();
}

std::vector<CategoryViewProtocol::Node> AbstractFilterCategory::asNodes(const std::vector<FilterNode>& nodes) const {
    return {nodes.begin(), nodes.end()};
}

std::vector<CategoryViewProtocol::Node> AbstractFilterCategory::subCategories() const {
    return asNodes(availebleFiltersValues);
}

bool AbstractFilterCategory::isSubCategoriesExist() const {
    if (hasType(FilterAttributeType::Kind::main)) return true;
    return !subCategories().empty();
}

std::vector<CategoryViewProtocol::Node> AbstractFilterCategory::selectedFilters() const {
    return asNodes(selectedFilterNodes());
}

void AbstractFilterCategory::callCompletionBlock() {
    if (completionBlock) completionBlock();
}

ui::Color AbstractFilterCategory::themeColor(std::string_view key) {
    return ResourceManager::shared().UIColorBy(std::string(kThemePrefix) + std::string(key));
}

ui::Font AbstractFilterCategory::themeFont(std::string_view key) {
    return ResourceManager::shared().UIFontBy(std::string(kThemePrefix) + std::string(key));
}

ui::Font AbstractFilterCategory::titleFont() const { return themeFont("TitleTextFont"); }
ui::Font AbstractFilterCategory::subtitleFont() const { return themeFont("SubtitleTextFont"); }
ui::Color AbstractFilterCategory::titleColor() const { return themeColor("TitleTextColor"); }
ui::Color AbstractFilterCategory::selectedTitleColor() const { return themeColor("SelectedTitleTextColor"); }
ui::Color AbstractFilterCategory::disabledTitleColor() const { return themeColor("DisabledTitleTextColor"); }
ui::Color AbstractFilterCategory::backgroundColor() const { return themeColor("BackgroundColor"); }
ui::Color AbstractFilterCategory::selectedBackgroundColor() const { return themeColor("ActiveBackgroundColor"); }
ui::Color AbstractFilterCategory::disableBackgroundColor() const { return themeColor("DisabledBackgroundColor"); }
ui::Color AbstractFilterCategory::borderColor() const { return themeColor("BorderColor"); }
ui::Color AbstractFilterCategory::selectedBorderColor() const { return themeColor("ActiveBorderColor"); }
ui::Color AbstractFilterCategory::disabledBorderColor() const { return themeColor("DisabledBorderColor"); }
ui::Color AbstractFilterCategory::subtitleColor() const { return themeColor("SubtitleTextColor"); }

std::size_t FilterNodeHash::operator()(const FilterNode& node) const noexcept {
    std::size_t seed = std::hash<std::string>{}(node->filterId);
    const std::size_t type = node->filterAttributeType ? 1 + std::hash<FilterAttributeType>{}(*node->filterAttributeType) : 0;
    seed ^= type + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

}  // namespace kartova
