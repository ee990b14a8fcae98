#pragma once

#include "kartova/categories/CategoryViewProtocol.hpp"

#include <vector>

namespace kartova {

/// One page of the category browser as the browser drives it.
class CategoriesCellProtocol {
public:
    virtual ~CategoriesCellProtocol() = default;
    virtual void removeFromParent() = 0;
    virtual void reload() = 0;
    virtual void set(const std::vector<CategoryViewProtocol::Node>& subCategories) = 0;
    virtual CategoryViewProtocol::Node getMainCategory() const = 0;
    virtual CategoryViewProtocol::Node getSelectedCategory() const = 0;
    virtual void deselectAllCells(bool animated) = 0;
};

}  // namespace kartova
