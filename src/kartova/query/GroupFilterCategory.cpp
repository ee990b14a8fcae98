#include "kartova/query/GroupFilterCategory.hpp"

#include "kartova/query/SimpleFilterCategory.hpp"

#include <algorithm>

namespace kartova {

bool GroupFilterCategory::isSubCategoriesExist() const {
    const auto& offered = availebleFiltersValues;
    if (offered.size() > 2) return true;
    if (offered.empty()) return false;
    const auto& last = offered.back();
    if (last->hasType(FilterAttributeType::Kind::clearAll)) return false;
    return last->isSubCategoriesExist();
}

bool GroupFilterCategory::isAvalible() const {
    return std::any_of(filterValues.begin(), filterValues.end(), [](const FilterNode& v) { return v->isAvalible(); });
}

std::vector<FilterNode> GroupFilterCategory::selectedFilterNodes() const {
    std::vector<FilterNode> selected;
    for (const auto& value : filterValues) {
        if (!value->isSelected() || value->hasType(FilterAttributeType::Kind::clearAll)) continue;
        if (dynamic_cast<const SimpleFilterCategory*>(value.get())) {
            selected.push_back(value);
        } else {
            const auto nested = value->selectedFilterNodes();
            selected.insert(selected.end(), nested.begin(), nested.end());
        }
    }
    return selected;
}

std::vector<FilterNode> GroupFilterCategory::allFilterValues() const {
    std::vector<FilterNode> all;
    for (const auto& value : filterValues) all.insert(all.end(), value->filterValues.begin(), value->filterValues.end());
    return all;
}

bool GroupFilterCategory::isSubCategory(const AbstractFilterCategory& node) const {
    const auto same = [&](const FilterNode& v) { return *v == node; };
    for (const auto& value : filterValues) {
        if (std::any_of(value->filterValues.begin(), value->filterValues.end(), same)) return true;
    }
    return std::any_of(filterValues.begin(), filterValues.end(), same);
}

}  // namespace kartova
