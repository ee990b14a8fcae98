#pragma once

#include "kartova/categories/AbstractCategory.hpp"

namespace kartova {

/// The virtual category of all promoted products (and, below it, the categories that hold some).
class PromotionCategory : public AbstractCategory {
public:
    using AbstractCategory::AbstractCategory;

    /// The promotions title for the node of the catalogue root, else the row's name.
    std::string categoryName() const override;
    std::int64_t categoryOrder() const override { return -3; }
    bool isRoot() const override { return false; }
    void imagesShelf(ImagesCallback success) const override;
    ui::Color titleColor() const override;
    ui::Font titleFont() const override;
};

}  // namespace kartova
