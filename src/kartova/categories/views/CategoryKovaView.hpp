#pragma once

#include "kartova/categories/CategoriesViewDelegate.hpp"

#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// Base of the browser's page views: a view that reports picks to the browser.
class CategoryKovaView : public ui::View {
public:
    CategoryKovaView() = default;
    explicit CategoryKovaView(const ui::Rect& frame) : ui::View(frame) {}
    const char* typeName() const override { return "CategoryKovaView"; }

    /// The browser; held strongly, as the browser outlives its pages only through this link.
    std::shared_ptr<CategoriesViewDelegate> delegate;
};

}  // namespace kartova
