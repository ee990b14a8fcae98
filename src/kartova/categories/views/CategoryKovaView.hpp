#pragma once

#include "kartova/categories/CategoriesCellProtocol.hpp"
#include "kartova/categories/CategoriesViewDelegate.hpp"

#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// The base of page views of the browser that are plain views (the range filter page): they
/// report to a delegate like a level does.
class CategoryKovaView : public ui::View {
public:
    using ui::View::View;
    const char* typeName() const override { return "CategoryKovaView"; }

    /// Held weakly: the page cell that hosts the view sets itself.
    std::weak_ptr<CategoriesViewDelegate> delegate;
};

}  // namespace kartova
