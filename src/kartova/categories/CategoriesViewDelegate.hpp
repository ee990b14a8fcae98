#pragma once

#include "kartova/categories/CategoryViewProtocol.hpp"

namespace kartova {

/// What a page of the category browser tells the browser: a node picked or cleared, a drag begun.
class CategoriesViewDelegate {
public:
    virtual ~CategoriesViewDelegate() = default;
    virtual void didSelect(const CategoryViewProtocol::Node& category, bool addToBackStack) = 0;
    virtual void didDeselect(const CategoryViewProtocol::Node& category) = 0;
    virtual void categoriesViewWillBeginDragging() {}
};

}  // namespace kartova
