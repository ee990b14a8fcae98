#pragma once

#include "kartova/query/SimpleFilterCategory.hpp"

namespace kartova {

/// A numeric range (price or rating) shown as a two-handle slider; its value node carries the
/// chosen range.
class ScaleFilterCategory : public AbstractFilterCategory {
public:
    /// The parent is set when a group adds the node, whatever is passed here.
    ScaleFilterCategory(std::string filterName, std::optional<FilterAttributeType> filterAttributeType,
                        std::string filterId, const FilterNode& previousFilter, std::int64_t order, double minValue,
                        double maxValue);

    double minValue = 0;
    double maxValue = 0;
    double singleMaxValue = 0;
    double singleMinValue = 0;
    std::shared_ptr<SimpleFilterCategory> filterValueCategory;

    /// Keeps a SimpleFilterCategory as the value node (without making itself its parent).
    void addFilterValue(const FilterNode& value) override;
    bool isSubCategoriesExist() const override { return true; }
    bool isAvalible() const override { return maxValue > 0; }
    bool isSelected() const override { return filterValueCategory && filterValueCategory->_IsSelected; }
    std::vector<FilterNode> selectedFilterNodes() const override;
    bool currentCategoryFiltersOnly() const override;
    bool shouldScrollBack() const override { return false; }
    void removeAllData() override;

    double getSelectedMinValue() const;
    double getSelectedMaxValue() const;
    /// Writes a chosen range into the value node and names it after the range.
    void updateFilterValue(double minValue, double maxValue);
};

}  // namespace kartova
