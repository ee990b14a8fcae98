#pragma once

#include "kartova/categories/AbstractCategory.hpp"

namespace kartova {

/// A catalogue category shown as a tile of product pictures (view type 0).
class ShelfCategory : public AbstractCategory {
public:
    using AbstractCategory::AbstractCategory;
};

}  // namespace kartova
