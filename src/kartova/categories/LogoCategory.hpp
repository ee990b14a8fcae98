#pragma once

#include "kartova/categories/AbstractCategory.hpp"

namespace kartova {

/// A catalogue category shown as the logo of the retailer it is named after (view type 1).
class LogoCategory : public AbstractCategory {
public:
    using AbstractCategory::AbstractCategory;
};

}  // namespace kartova
