#pragma once

#include "kartova/query/CategoryViewProtocol.hpp"

namespace kartova {

/// What a page reports to the browser. Every member is optional: the default does nothing.
class CategoriesViewDelegate {
public:
    virtual ~CategoriesViewDelegate() = default;
    virtual void didSelect(const CategoryViewProtocol::Node& /*category*/, bool /*addToBackStack*/) {}
    virtual void didDeselect(const CategoryViewProtocol::Node& /*category*/) {}
    virtual void categoriesViewWillBeginDragging() {}
};

}  // namespace kartova
