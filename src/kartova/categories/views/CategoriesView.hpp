#pragma once

#include "kartova/categories/CategoriesCellProtocol.hpp"
#include "kartova/categories/CategoriesViewDelegate.hpp"
#include "kartova/categories/CategoriesMode.hpp"
#include "kartova/elements/base/KovaViewController.hpp"

#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova {

/// One level of the category browser: a two-column grid of the nodes of that level (the
/// sub-categories of a category, or the values of a filter node). It keeps the selection
/// consistent with the kind of node tapped and reports taps to its delegate, which decides what
/// happens next.
class CategoriesView : public KovaViewController,
                       public CategoriesCellProtocol,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegateFlowLayout,
                       public ui::GestureRecognizerDelegate {
public:
    using FiltersGroup = std::pair<std::string, std::vector<std::string>>;

    CategoriesView();
    const char* typeName() const override { return "CategoriesView"; }

    std::shared_ptr<ui::CollectionView> collection;
    /// Held weakly: the page cell hosting the level sets itself.
    std::weak_ptr<CategoriesViewDelegate> delegate;
    std::vector<CategoryViewProtocol::Node> catArray;
    std::optional<std::vector<FiltersGroup>> filtersGroups;
    CategoryViewProtocol::Node mainCategory;

    CategoriesMode categoriesMode() const { return categoriesMode_; }
    /// Resizes the grid to the panel height of the new mode.
    void setCategoriesMode(CategoriesMode mode);

    /// The leaf last selected on this level; a node with sub-categories (or none) clears it.
    CategoryViewProtocol::Node selectedCategory() const { return selectedLeafCategory_; }
    void setSelectedCategory(const CategoryViewProtocol::Node& node);

    /// Builds the grid on first use, later reloads it.
    void setupCollectionOrReload();

    /// The size of every item of the level.
    ui::Size itemSize() const;
    /// The shelf's status bar: a level is shown over it.
    ui::StatusBarStyle preferredStatusBarStyle() const override;

    // --- CategoriesCellProtocol -----------------------------------------------------------
    void removeFromParent() override;
    void reload() override;
    void set(const std::vector<CategoryViewProtocol::Node>& subCategories) override;
    CategoryViewProtocol::Node getMainCategory() const override { return mainCategory; }
    CategoryViewProtocol::Node getSelectedCategory() const override { return selectedLeafCategory_; }
    void deselectAllCells(bool animated) override;

    // --- Grid -----------------------------------------------------------------------------
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
                                          const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void didDeselectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    /// The grid scrolls up and down only: a sideways drag is left to the browser's strip.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

private:
    // Each runs the other at most once, so a node that is picked but no longer available
    // cannot send the two back and forth.
    void handleTap(long row, bool fromDeselection);
    void handleDeselection(long row, bool fromTap);
    std::shared_ptr<CategoriesViewDelegate> delegateNow() const { return delegate.lock(); }

    CategoriesMode categoriesMode_ = CategoriesMode::partiallyOpened;
    CategoryViewProtocol::Node selectedLeafCategory_;
};

}  // namespace kartova
