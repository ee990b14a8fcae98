#pragma once

#include "kartova/query/AbstractFilterCategory.hpp"

namespace kartova {

/// A group of values that may itself hold groups (brands under letter ranges, attribute values
/// under rule sub-groups).
class GroupFilterCategory : public AbstractFilterCategory {
public:
    using AbstractFilterCategory::AbstractFilterCategory;

    bool isSubCategoriesExist() const override;
    bool isAvalible() const override;
    bool isSelected() const override { return !selectedFilterNodes().empty(); }
    /// The selected leaves under the group, nested groups flattened.
    std::vector<FilterNode> selectedFilterNodes() const override;
    /// The values of each of its values, joined in order.
    std::vector<FilterNode> allFilterValues() const override;
    bool isSubCategory(const AbstractFilterCategory& node) const override;
};

}  // namespace kartova
