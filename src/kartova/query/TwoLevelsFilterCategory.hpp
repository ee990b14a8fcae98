#pragma once

#include "kartova/query/AbstractFilterCategory.hpp"

namespace kartova {

/// A node whose values form a second level.
class TwoLevelsFilterCategory : public AbstractFilterCategory {
public:
    using AbstractFilterCategory::AbstractFilterCategory;

    bool isSubCategoriesExist() const override { return availebleFiltersValues.size() > 2; }
    bool isAvalible() const override { return availebleFiltersValues.size() > 1; }
    bool isSelected() const override;
};

}  // namespace kartova
