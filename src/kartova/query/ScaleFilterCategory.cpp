#include "kartova/query/ScaleFilterCategory.hpp"

#include "kartova/storage/ManagerSearch.hpp"

#include <cmath>

namespace kartova {


ScaleFilterCategory::ScaleFilterCategory(std::string name, std::optional<FilterAttributeType> type, std::string id,
                                         const FilterNode&, std::int64_t nodeOrder, double low, double high)
    : AbstractFilterCategory(std::move(name), std::move(type), std::move(id), nullptr, nodeOrder),
      minValue(low),
      maxValue(high),
      singleMaxValue(high),
      singleMinValue(low) {}

void ScaleFilterCategory::addFilterValue(const FilterNode& value) {
    if (auto simple = std::dynamic_pointer_cast<SimpleFilterCategory>(value)) filterValueCategory = std::move(simple);
}

std::vector<FilterNode> ScaleFilterCategory::selectedFilterNodes() const {
    if (filterValueCategory && filterValueCategory->_IsSelected) return {filterValueCategory};
    return {};
}

bool ScaleFilterCategory::currentCategoryFiltersOnly() const {
    if (!previous()) return true;
    FilterNode root;
    for (auto p = previous(); p; p = p->previous()) {
        if (p->hasType(FilterAttributeType::Kind::main)) {
            root = p;
            break;
        }
    }
    if (!root) return true;
    const auto selected = root->selectedFilterNodes();
    if (selected.empty()) return true;
    if (selected.size() > 1) return false;
    return selected.front()->categoryName() == filterName;
}

void ScaleFilterCategory::removeAllData() {
    AbstractFilterCategory::removeAllData();
    filterValueCategory.reset();
}

namespace {

bool isRange(const std::shared_ptr<SimpleFilterCategory>& value) {
    return value && (value->hasType(FilterAttributeType::Kind::price) || value->hasType(FilterAttributeType::Kind::rating));
}

}  // namespace

double ScaleFilterCategory::getSelectedMinValue() const {
    if (filterValueCategory && filterValueCategory->_IsSelected) {
        return isRange(filterValueCategory) ? std::floor(filterValueCategory->filterAttributeType->low) : 0;
    }
    return currentCategoryFiltersOnly() ? singleMinValue : minValue;
}

double ScaleFilterCategory::getSelectedMaxValue() const {
    if (filterValueCategory && filterValueCategory->_IsSelected) {
        return isRange(filterValueCategory) ? std::ceil(filterValueCategory->filterAttributeType->high) : 0;
    }
    return currentCategoryFiltersOnly() ? singleMaxValue : maxValue;
}

void ScaleFilterCategory::updateFilterValue(double low, double high) {
    if (!filterValueCategory) return;
    if (isRange(filterValueCategory)) {
        filterValueCategory->filterAttributeType->low = low;
        filterValueCategory->filterAttributeType->high = high;
    }
    filterValueCategory->filterName = Manager::priceText(low) + "-" + Manager::priceText(high);
}

}  // namespace kartova
