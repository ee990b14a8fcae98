#pragma once

#include "kartova/query/AbstractFilterCategory.hpp"

namespace kartova {

/// A leaf value: a brand, an attribute value, a promotion, a chosen range.
class SimpleFilterCategory : public AbstractFilterCategory {
public:
    using AbstractFilterCategory::AbstractFilterCategory;

    std::vector<Node> subCategories() const override { return {}; }
    /// Redraws the leaf, then its group's "Clear All" row.
    void callCompletionBlock() override;
    ui::Font titleFont() const override;
};

}  // namespace kartova
