#pragma once

#include "kartova/query/AbstractFilterCategory.hpp"

namespace kartova {

/// The "Clear All" row of a group; available while its group has a selected value.
class ClearAllFilterCategory : public AbstractFilterCategory {
public:
    static constexpr const char* kName = "Clear All";

    /// The "Clear All" entry of `group`.
    explicit ClearAllFilterCategory(const FilterNode& group);

    std::vector<Node> subCategories() const override { return {}; }
    bool isSubCategoriesExist() const override { return false; }
    bool isAvalible() const override { return !selectedFilterNodes().empty(); }
    std::vector<FilterNode> selectedFilterNodes() const override;
    ui::Color titleColor() const override;
    ui::Color disabledTitleColor() const override;
};

}  // namespace kartova
