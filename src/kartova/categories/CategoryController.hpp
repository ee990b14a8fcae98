#pragma once

#include "kartova/categories/CategoriesCellProtocol.hpp"
#include "kartova/categories/CategoriesViewDelegate.hpp"
#include "kartova/categories/CategoriesMode.hpp"
#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/elements/base/KovaViewController.hpp"

#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class AbstractCategory;
class CategoryController;
class CategoryDataSourceManager;
enum class CategoryControllerState;
enum class ShelfScrollVector : int;

/// What the browser tells the screen it slides over (the shelf). Every member is optional.
class CategoriesControllerDelegate {
public:
    virtual ~CategoriesControllerDelegate() = default;
    /// Show the node's products.
    virtual void didChange(const CategoryViewProtocol::Node& /*category*/, ShelfScrollVector /*vector*/,
                           const std::optional<std::string>& /*andShowProduct*/, bool /*addToBackStack*/,
                           bool /*needTransition*/) {}
    virtual void showCatName() {}
    virtual void filterButtonStates() {}
    virtual void openCategoriesInFullMode() {}
    /// True when no page of the browser shows a filter node.
    virtual bool isFiltersCleanedFromCategories() const { return true; }
    virtual void setCurrentCategoryID(const std::string& /*categoryId*/) {}
    /// The browser the delegate holds.
    virtual std::shared_ptr<CategoryController> categoriesVC() const { return nullptr; }
};

/// The category and filter browser: a horizontally paged strip with one page per level, the
/// root's children first. Choosing a node with children appends its page and scrolls to it;
/// choosing a leaf tells the delegate to show its products. Going back drops pages from the end;
/// filter mode appends the pages of the filter tree of the products on the shelf.
class CategoryController : public KovaViewController,
                           public CategoriesViewDelegate,
                           public ui::CollectionViewDataSource,
                           public ui::CollectionViewDelegateFlowLayout {
public:
    using Page = std::shared_ptr<CategoriesCellProtocol>;
    /// How long the strip settles after a drill-down before it takes taps again.
    static constexpr double kSettleDelay = 0.3;
    /// How long a scroll back runs before the pages after it are dropped.
    static constexpr double kScrollBackDelay = 0.5;

    CategoryController();
    ~CategoryController() override;
    const char* typeName() const override { return "CategoryController"; }

    /// Turns selections into product queries and keeps the current node and the mode.
    CategoryDataSourceManager* dataSource;
    std::weak_ptr<CategoriesControllerDelegate> delegate;
    std::shared_ptr<ui::CollectionView> collectionView;
    /// The pages in strip order; page i is item i.
    std::vector<Page> views;
    bool isOnlyFilters = false;
    bool isScrollToBack = false;
    bool isDeleteCell = false;
    double startDragginPointX = 0;
    bool isDragging = false;
    /// While false the shelf ignores didChange, so going back without a transition leaves it.
    bool needsTransition = true;

    /// The panel's open state; assigning it resizes the strip and its pages.
    class ModeProperty {
    public:
        explicit ModeProperty(CategoryController& owner) : owner_(owner) {}
        ModeProperty(const ModeProperty&) = delete;
        ModeProperty& operator=(CategoriesMode mode);
        operator CategoriesMode() const { return value_; }  // NOLINT: reads as the mode

    private:
        friend class CategoryController;
        CategoryController& owner_;
        CategoriesMode value_ = CategoriesMode::partiallyOpened;
    };
    ModeProperty categoriesMode{*this};
    /// The node whose page was last opened.
    const CategoryViewProtocol::Node& currentCategory() const { return currentCategory_; }
    /// Also makes it the data source's current node.
    void setCurrentCategory(const CategoryViewProtocol::Node& node);
    bool isInTransition() const { return isInTransition_; }

    /// The page size of the current mode.
    ui::Size pageSize() const;
    /// The main nodes of the pages, first page first (null for a page without one).
    std::vector<CategoryViewProtocol::Node> pageNodes() const;

    // --- Loading and the strip (lifecycle) --------------------------------------------------
    void viewDidLoad() override;
    void setRootCategory();
    void initCollection();
    long numberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAt(ui::CollectionView& collectionView, ui::CollectionViewLayout& layout,
                                          const ui::IndexPath& indexPath) override;

    // --- Drill-down -------------------------------------------------------------------------
    void didSelect(const CategoryViewProtocol::Node& node, bool addToBackStack) override;
    void didDeselect(const CategoryViewProtocol::Node& node) override;
    void categoriesViewWillBeginDragging() override;
    std::optional<std::size_t> makeNextView(const CategoryViewProtocol::Node& node);
    void callTransition(const CategoryViewProtocol::Node& node);

    // --- Dragging back ----------------------------------------------------------------------
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, ui::Point velocity, ui::Point& targetOffset) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;

    // --- Back navigation and filter mode ----------------------------------------------------
    CategoryViewProtocol::Node getPreviousCategory() const;
    void preperePreviousView();
    bool shouldScrollBack(const CategoryViewProtocol::Node& withCurrentCategory) const;
    /// Keeps the pages up to `index`; an index past the pages does nothing.
    void deleteAllViewsAfter(std::size_t index);
    void deleteLastView();
    void removeLastViewFromCollection();
    void drawPreviousCategories(bool needsTransition);
    bool scrollBackTo(const std::shared_ptr<AbstractCategory>& category, bool animated);
    void scrolllBackToRoot(bool animated);
    void resetToRoot();
    void showHideCategoriesFilter();
    void scrollBackFromFilters(const std::optional<std::string>& andShowProduct, bool changeShelf, bool fromFilters);
    /// Scrolls the strip to a page (the back stack's step back to a category page).
    void scrollToPage(std::size_t index);

    // --- Refresh after updates --------------------------------------------------------------
    void resetCategoryView();
    void checkUpdate();
    void refreshRootCategory();
    /// `isOfType` tells whether a page's node is of the kind the caller refreshes.
    bool canRefreshView(long index, const std::function<bool(const CategoryViewProtocol&)>& isOfType);

private:
    void openFilters();
    void goBackTo(const Page& page);
    void scrollStripTo(std::size_t item, bool animated);
    /// One pending drop of pages at a time: a newer scroll back replaces an older one.
    void scheduleDrop(std::function<void()> step);
    void cancelPendingDrop();
    std::shared_ptr<CategoriesControllerDelegate> delegateNow() const { return delegate.lock(); }
    std::shared_ptr<CategoryController> sharedSelf();
    /// Also tells the query engine whether to compute filters.
    void setDataSourceState(CategoryControllerState state);
    CategoryViewProtocol::Node dataSourceCurrentCategory() const;

    void applyCategoriesMode();

    CategoryViewProtocol::Node currentCategory_;
    bool isInTransition_ = false;
    std::function<void(bool)> pendingDrop_;
};

}  // namespace kartova
