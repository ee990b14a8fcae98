#pragma once

#include "kartova/categories/CategoriesCellProtocol.hpp"
#include "kartova/categories/CategoriesViewDelegate.hpp"
#include "kartova/categories/CategoriesMode.hpp"

#include "ui/views/CollectionView.hpp"

#include <memory>

namespace kartova {

class CategoryController;

/// A page of the browser's strip: hosts one level (or the range filter page) and relays the
/// level's events to the browser.
class CategoryMainCell : public ui::CollectionViewCell, public CategoriesViewDelegate {
public:
    CategoryMainCell() = default;
    const char* typeName() const override { return "CategoryMainCell"; }

    /// Held weakly: the browser owns the strip that owns this cell.
    std::weak_ptr<CategoriesViewDelegate> delegate;
    /// The hosted level when it is a list of nodes.
    std::weak_ptr<CategoriesCellProtocol> vc;

    /// Puts a page into the cell at the page size of the mode.
    void append(const std::shared_ptr<CategoriesCellProtocol>& page, CategoryController& toVC,
                const std::shared_ptr<CategoriesViewDelegate>& pageDelegate, CategoriesMode categoriesMode);

    void didSelect(const CategoryViewProtocol::Node& category, bool addToBackStack) override;
    void didDeselect(const CategoryViewProtocol::Node& category) override;
    void categoriesViewWillBeginDragging() override;
};

}  // namespace kartova
