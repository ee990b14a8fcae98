#pragma once

#include "kartova/categories/CategoriesMode.hpp"
#include "kartova/categories/CategoryViewProtocol.hpp"

#include "ui/controllers/ViewController.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The category and filter browser the shelf embeds in its category panel: one page per level
/// the shopper opened, first page first. This holds the pages and the commands the shelf and its
/// back stack give the browser; drawing the levels is the browser screen's own work.
class CategoryController : public ui::ViewController {
public:
    const char* typeName() const override { return "CategoryController"; }

    /// The node each page shows, first page first (null for a page without one).
    std::vector<std::shared_ptr<CategoryViewProtocol>> views;
    bool isOnlyFilters = false;
    bool needsTransition = true;
    CategoriesMode categoriesMode = CategoriesMode::partiallyOpened;
    /// The page the browser is scrolled to.
    std::size_t focusedPage = 0;

    /// The node of the page before the last; none with fewer than two pages.
    std::shared_ptr<CategoryViewProtocol> getPreviousCategory() const;
    /// Goes back one page (none below the first).
    void drawPreviousCategories(bool needsTransition);
    /// Back to the first page.
    void scrolllBackToRoot(bool animated);
    /// No pages: the browser starts again at its root.
    void resetCategoryView();
    /// Leaves filter mode: the filter pages go, the last category page stays.
    void scrollBackFromFilters(const std::optional<std::string>& andShowProduct, bool changeShelf, bool fromFilters);
    /// Removes every page after `index`.
    void deleteAllViewsAfter(std::size_t index);
    void scrollToPage(std::size_t index) { focusedPage = index; }
};

}  // namespace kartova
