#pragma once

#include "kartova/categories/AbstractCategory.hpp"

namespace kartova {

/// The virtual category of the products of the configured special promotion types.
class SpecialCategory : public AbstractCategory {
public:
    using AbstractCategory::AbstractCategory;

    /// The configured special promotion name, read on every call.
    std::string categoryName() const override;
    bool isRoot() const override { return false; }
    void imagesShelf(ImagesCallback success) const override;
};

}  // namespace kartova
