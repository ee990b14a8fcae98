#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

#include <vector>

namespace kartova {

/// One page of the category browser: a level of nodes or a range filter.
class CategoriesCellProtocol {
public:
    virtual ~CategoriesCellProtocol() = default;
    /// Detaches the page from its parent when it is dropped.
    virtual void removeFromParent() = 0;
    virtual void reload() = 0;
    virtual void set(const std::vector<CategoryViewProtocol::Node>& subCategories) = 0;
    /// The node whose children the page lists.
    virtual CategoryViewProtocol::Node getMainCategory() const = 0;
    /// The leaf last selected on the page.
    virtual CategoryViewProtocol::Node getSelectedCategory() const = 0;
    virtual void deselectAllCells(bool animated) = 0;
};

}  // namespace kartova
