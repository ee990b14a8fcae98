#pragma once

#include "kartova/categories/AbstractCategory.hpp"

#include <string>

namespace kartova {

/// The virtual category of the shopper's favourite products, and the categories below it that
/// hold some. The node of the catalogue root is known by its virtual id "vfc-<root id>".
class FavoritesCategory : public AbstractCategory {
public:
    static constexpr const char* kVirtualIdPrefix = "vfc-";

    using AbstractCategory::AbstractCategory;

    std::string virtualCategoryId;

    std::string categoryId() const override;
    std::string categoryName() const override;
    std::int64_t categoryOrder() const override { return -2; }
    bool isRoot() const override { return false; }
    /// Skips a chain of single favourites levels; the result by order, largest first.
    std::vector<Node> subCategories() const override;
    /// Whether the row still has favourite products.
    bool isAvalible() const override;
    void imagesShelf(ImagesCallback success) const override;
    ui::Color titleColor() const override;
    ui::Font titleFont() const override;
};

}  // namespace kartova
