#include "CategoryBrowserTest.hpp"

#include "kartova/categories/AbstractCategory.hpp"
#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/CategoryScreens.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/ShelfCategory.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/categories/views/FilterScaleView.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "ui/views/CollectionView.hpp"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;

// What the browser told the screen it slides over.
class RecordingBrowserDelegate : public CategoriesControllerDelegate {
public:
    struct Change {
        std::string id;
        ShelfScrollVector vector;
        bool addToBackStack;
        bool needTransition;
    };
    void didChange(const CategoryViewProtocol::Node& category, ShelfScrollVector vector,
                   const std::optional<std::string>&, bool addToBackStack, bool needTransition) override {
        changes.push_back({category ? category->categoryId() : "null", vector, addToBackStack, needTransition});
    }
    void showCatName() override { ++titles; }
    void filterButtonStates() override { ++filterButtons; }
    void openCategoriesInFullMode() override {
        ++fullModeRequests;
        if (const auto browser = controller.lock()) browser->categoriesMode = CategoriesMode::fullyOpened;
    }
    bool isFiltersCleanedFromCategories() const override {
        const auto browser = controller.lock();
        if (!browser) return true;
        for (const auto& node : browser->pageNodes()) {
            if (node && node->isFilter()) return false;
        }
        return true;
    }
    void setCurrentCategoryID(const std::string& id) override { currentCategoryID = id; }
    std::shared_ptr<CategoryController> categoriesVC() const override { return controller.lock(); }

    std::vector<std::string> changedIds() const {
        std::vector<std::string> ids;
        for (const auto& c : changes) ids.push_back(c.id);
        return ids;
    }

    std::weak_ptr<CategoryController> controller;
    std::vector<Change> changes;
    int titles = 0;
    int filterButtons = 0;
    int fullModeRequests = 0;
    std::string currentCategoryID;
};

class CategoryControllerTest : public test::CategoryBrowserTest {
protected:
    void SetUp() override {
        CategoryBrowserTest::SetUp();
        browser = std::make_shared<CategoryController>();
        recorder = std::make_shared<RecordingBrowserDelegate>();
        recorder->controller = browser;
        browser->delegate = recorder;
        show(browser);
        settle();
    }

    std::shared_ptr<CategoriesView> level(std::size_t index) {
        return index < browser->views.size() ? std::dynamic_pointer_cast<CategoriesView>(browser->views[index]) : nullptr;
    }
    std::vector<std::string> pageIds() { return idsOf(browser->pageNodes()); }
    /// The shown page, by the strip's offset.
    std::size_t shownPage() {
        return static_cast<std::size_t>(browser->collectionView->contentOffset().x / browser->pageSize().width + 0.5);
    }
    /// Taps the node with the id on the last page, as the shopper does.
    void tapNode(const std::string& id) {
        const auto page = level(browser->views.size() - 1);
        ASSERT_TRUE(page) << "the last page is not a list";
        for (std::size_t i = 0; i < page->catArray.size(); ++i) {
            if (page->catArray[i]->categoryId() != id) continue;
            const auto indexPath = ui::IndexPath::forItem(static_cast<long>(i), 0);
            page->collection->scrollToItem(indexPath, ui::scrollPositionCenteredVertically, false);
            page->collection->layoutIfNeeded();
            auto* cell = page->collection->cellForItem(indexPath);
            ASSERT_NE(cell, nullptr) << id;
            touch().tap(*cell);
            return;
        }
        FAIL() << "no node " << id << " on the last page";
    }
    /// Drags the strip to the right by `dx` points, holds still and lets go.
    void dragStrip(double dx) {
        const auto frame = browser->collectionView->convertRectTo(browser->collectionView->bounds(), nullptr);
        // From near the left edge to the right: the content moves back a page.
        const ui::Point from{frame.origin.x + 10, frame.origin.y + frame.size.height * 0.5};
        touch().pan(from, {from.x + dx, from.y}, 0.6, 0.2);
        settle(3);
    }

    std::shared_ptr<CategoryController> browser;
    std::shared_ptr<RecordingBrowserDelegate> recorder;
};

TEST_F(CategoryControllerTest, OpensOnTheRootsChildrenAndDrillsDownToALeaf) {
    ASSERT_EQ(browser->views.size(), 1u);
    EXPECT_THAT(idsOf(level(0)->catArray), ElementsAre("c1", "c2", "c3", "c4", "c5", "c6"));
    EXPECT_TRUE(browser->pageNodes().front()->isRoot());
    EXPECT_EQ(CategoryDataSourceManager::shared().currentCategory->categoryId(), "c0");

    tapNode("c2");
    settle();
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c2"));
    EXPECT_EQ(shownPage(), 1u);
    EXPECT_THAT(idsOf(level(1)->catArray), ElementsAre("c2-1", "c2-2", "c2-3"));
    EXPECT_EQ(browser->currentCategory()->categoryId(), "c2");
    // A category with children shows its own products while its page opens.
    EXPECT_THAT(recorder->changedIds(), ElementsAre("c2"));
    EXPECT_EQ(recorder->changes.back().vector, ShelfScrollVector::fromLeftToRight);

    tapNode("c2-3");
    settle();
    // A leaf adds no page.
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c2"));
    EXPECT_THAT(recorder->changedIds(), ElementsAre("c2", "c2-3"));
    EXPECT_EQ(level(1)->getSelectedCategory()->categoryId(), "c2-3");
    EXPECT_TRUE(recorder->changes.back().addToBackStack);
    EXPECT_TRUE(recorder->changes.back().needTransition);
}

TEST_F(CategoryControllerTest, ACategoryWithOneChildIsALeaf) {
    writeCategory({{"categoryId", "c3"}, {"categoryChildren", Json::array({Json{{"categoryId", "c3-1"}}})}});
    tapNode("c3");
    settle();
    EXPECT_EQ(browser->views.size(), 1u);
    EXPECT_THAT(recorder->changedIds(), ElementsAre("c3"));
}

TEST_F(CategoryControllerTest, TapsDuringTheSettleAfterADrillDownAreDropped) {
    tapNode("c1");
    // The page is in and the shelf told; the strip still settles: the next choice is dropped.
    advance(0.35);
    ASSERT_THAT(recorder->changedIds(), ElementsAre("c1"));
    ASSERT_TRUE(browser->isInTransition());
    browser->didSelect(level(1)->catArray.front(), true);
    EXPECT_THAT(recorder->changedIds(), ElementsAre("c1"));
    settle();
    EXPECT_FALSE(browser->isInTransition());
    tapNode("c1-2");
    settle();
    EXPECT_THAT(recorder->changedIds(), ElementsAre("c1", "c1-2"));
}

TEST_F(CategoryControllerTest, DraggingBackStopsOnePageBackAndDropsTheLastPageOnlyThere) {
    tapNode("c4");
    settle();
    ASSERT_EQ(browser->views.size(), 2u);
    const double width = browser->pageSize().width;

    // A short drag springs back: both pages stay.
    dragStrip(width * 0.2);
    EXPECT_EQ(browser->views.size(), 2u);
    EXPECT_EQ(shownPage(), 1u);

    // Far past one page: the strip stops one page back and the last page goes.
    recorder->changes.clear();
    dragStrip(width * 1.6);
    EXPECT_EQ(browser->views.size(), 1u);
    EXPECT_EQ(shownPage(), 0u);
    // The shelf goes back to the root's products, without a new back-stack entry.
    ASSERT_FALSE(recorder->changes.empty());
    EXPECT_EQ(recorder->changes.back().id, "c0");
    EXPECT_FALSE(recorder->changes.back().addToBackStack);

    // On the root page a drag drops nothing.
    dragStrip(width * 0.8);
    EXPECT_EQ(browser->views.size(), 1u);
}

TEST_F(CategoryControllerTest, GoingBackALevelShowsTheParentsProductsWithOrWithoutTheShelf) {
    tapNode("c5");
    settle();
    recorder->changes.clear();
    browser->drawPreviousCategories(true);
    settle();
    EXPECT_EQ(browser->views.size(), 1u);
    EXPECT_EQ(recorder->currentCategoryID, "c0");
    ASSERT_FALSE(recorder->changes.empty());
    EXPECT_EQ(recorder->changes.back().id, "c0");
    EXPECT_TRUE(browser->needsTransition);

    // On the root page there is nowhere to go back to.
    browser->drawPreviousCategories(true);
    settle();
    EXPECT_EQ(browser->views.size(), 1u);
}

TEST_F(CategoryControllerTest, ScrollingBackTwiceQuicklyNeverDropsAPageThatIsGone) {
    tapNode("c1");
    settle();
    tapNode("c1-1");
    settle();
    ASSERT_EQ(browser->views.size(), 2u);
    const auto c1 = std::dynamic_pointer_cast<AbstractCategory>(browser->pageNodes()[1]);
    const auto root = std::dynamic_pointer_cast<AbstractCategory>(browser->pageNodes()[0]);

    // Back to the root, then, before its pages are dropped, to the deeper page again: the
    // later request decides, and the strip never loses a page it still shows.
    browser->scrolllBackToRoot(false);
    advance(0.2);
    EXPECT_TRUE(browser->scrollBackTo(c1, false));
    settle();
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c1"));

    // A drop scheduled for a longer strip keeps the pages that are left.
    browser->deleteAllViewsAfter(5);
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c1"));

    // A category without a page: nothing happens.
    EXPECT_FALSE(browser->scrollBackTo(std::make_shared<ShelfCategory>(*Manager::DBGetCategoryByPrimaryKey(db::Value("c6-1"))), true));
    EXPECT_TRUE(browser->scrollBackTo(root, true));
    settle();
    EXPECT_THAT(pageIds(), ElementsAre("c0"));
}

TEST_F(CategoryControllerTest, SwitchingThePanelModeResizesTheStripAndItsPages) {
    tapNode("c2");
    settle();
    browser->categoriesMode = CategoriesMode::fullyOpened;
    settle();
    const double full = categoriesPanelHeight(CategoriesMode::fullyOpened);
    EXPECT_DOUBLE_EQ(browser->collectionView->frame().size.height, full);
    EXPECT_EQ(level(1)->categoriesMode(), CategoriesMode::fullyOpened);
    EXPECT_DOUBLE_EQ(level(1)->collection->frame().size.height, full);
    EXPECT_DOUBLE_EQ(level(1)->view().frame().size.height, full);
}

TEST_F(CategoryControllerTest, ScrollingAListAsksTheScreenForTheFullPanel) {
    browser->categoriesViewWillBeginDragging();
    EXPECT_EQ(recorder->fullModeRequests, 1);
    browser->categoriesViewWillBeginDragging();
    EXPECT_EQ(recorder->fullModeRequests, 1);
}

TEST_F(CategoryControllerTest, FilterNodesThatOnlyStructureTheTreeLeaveTheShelfAlone) {
    using Kind = FilterAttributeType::Kind;
    const auto node = [](Kind kind) {
        return std::make_shared<SimpleFilterCategory>("n", FilterAttributeType::plain(kind), "n", nullptr, 0);
    };
    auto twoLevelsWithValues = std::make_shared<TwoLevelsFilterCategory>("t", FilterAttributeType::plain(Kind::twoLevels),
                                                                         "t", nullptr, 0);
    for (const std::string v : {"v", "w"}) {
        twoLevelsWithValues->addFilterValue(
            std::make_shared<SimpleFilterCategory>(v, FilterAttributeType::brand(v), v, nullptr, 0));
    }
    struct Case {
        const char* name;
        CategoryViewProtocol::Node node;
        bool movesShelf;
    };
    const std::vector<Case> cases = {
        {"main", node(Kind::main), false},
        {"group", node(Kind::group), false},
        {"sub-group", node(Kind::subGroup), false},
        {"scale", node(Kind::scale), false},
        {"two levels with values", twoLevelsWithValues, false},
        {"two levels without values", node(Kind::twoLevels), true},
        {"clear all", node(Kind::clearAll), true},
        {"promotion", node(Kind::promotion), true},
        {"favourites", node(Kind::favorite), true},
        {"brand", std::make_shared<SimpleFilterCategory>("b", FilterAttributeType::brand("b"), "b", nullptr, 0), true},
        {"price", std::make_shared<SimpleFilterCategory>("p", FilterAttributeType::price(1, 5), "p", nullptr, 0), true},
        {"a category", level(0)->catArray.front(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder->changes.clear();
        recorder->titles = 0;
        browser->callTransition(c.node);
        EXPECT_EQ(recorder->changes.size(), c.movesShelf ? 1u : 0u);
        if (!c.movesShelf) { EXPECT_EQ(recorder->titles, 1); }
    }
}

TEST_F(CategoryControllerTest, ARangeFilterOpensItsSliderPageThatCannotBeDraggedBack) {
    tapNode("c1");
    settle();
    auto range = std::make_shared<ScaleFilterCategory>("Price", FilterAttributeType::plain(FilterAttributeType::Kind::scale),
                                                       "price", nullptr, 0, 1.0, 20.0);
    browser->didSelect(range, true);
    settle();
    ASSERT_EQ(browser->views.size(), 3u);
    EXPECT_TRUE(std::dynamic_pointer_cast<FilterScaleView>(browser->views.back()));
    EXPECT_EQ(browser->pageNodes().back(), range);
    EXPECT_FALSE(browser->collectionView->isScrollEnabled());
    dragStrip(browser->pageSize().width * 1.2);
    EXPECT_EQ(browser->views.size(), 3u);
}

TEST_F(CategoryControllerTest, OpenedAloneTheFiltersStayWhenGoingBackOntoTheCategories) {
    tapNode("c2");
    settle();
    browser->isOnlyFilters = true;
    browser->showHideCategoriesFilter();
    settle();
    ASSERT_EQ(browser->views.size(), 3u);
    // The page before is a category page: no dragging back onto it, and a step back is the
    // back stack's, the pages stay.
    EXPECT_FALSE(browser->collectionView->isScrollEnabled());
    browser->drawPreviousCategories(true);
    settle();
    EXPECT_EQ(browser->views.size(), 3u);
}

// ---- Filters ------------------------------------------------------------------------------------

class CategoryControllerFiltersTest : public CategoryControllerTest {
protected:
    /// Opens the filters of the current category and waits for their values.
    void openFilters() {
        browser->showHideCategoriesFilter();
        ASSERT_TRUE(runUntil([&] {
            settle(0.1);
            const auto page = level(browser->views.size() - 1);
            return page && page->mainCategory && page->mainCategory->isFilter() && page->catArray.size() > 1;
        }, 30));
        settle();
    }
};

TEST_F(CategoryControllerFiltersTest, FiltersOpenAfterTheCategoryPagesAndLeaveBackToThem) {
    tapNode("c1");
    settle();
    openFilters();
    ASSERT_EQ(browser->views.size(), 3u);
    EXPECT_EQ(CategoryDataSourceManager::shared().currentState, CategoryControllerState::filters);
    EXPECT_TRUE(ProductManager::main().needFetchFilters);
    const auto root = std::dynamic_pointer_cast<AbstractFilterCategory>(browser->pageNodes()[2]);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->hasType(FilterAttributeType::Kind::main));
    EXPECT_EQ(shownPage(), 2u);

    browser->scrollBackFromFilters(std::nullopt, true, true);
    EXPECT_EQ(CategoryDataSourceManager::shared().currentState, CategoryControllerState::normal);
    EXPECT_FALSE(ProductManager::main().needFetchFilters);
    // The filter tree is taken down at once, the page after the scroll.
    EXPECT_TRUE(root->filterValues.empty());
    settle();
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c1"));
    EXPECT_EQ(browser->currentCategory()->categoryId(), "c1");
}

TEST_F(CategoryControllerFiltersTest, ValuesThatArriveAfterLeavingTheFiltersAreDropped) {
    tapNode("c2");
    settle();
    browser->showHideCategoriesFilter();
    // Left before the query thread answered.
    browser->resetToRoot();
    settle();
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return browser->views.size() == 1;
    }, 30));
    settle(1);
    EXPECT_THAT(pageIds(), ElementsAre("c0"));
    EXPECT_EQ(CategoryDataSourceManager::shared().currentState, CategoryControllerState::normal);
}

TEST_F(CategoryControllerFiltersTest, DraggingBackFromTheFirstFilterPageShowsTheChosenLeaf) {
    tapNode("c3");
    settle();
    tapNode("c3-2");
    settle();
    openFilters();
    recorder->changes.clear();
    dragStrip(browser->pageSize().width * 1.2);
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c3"));
    EXPECT_EQ(CategoryDataSourceManager::shared().currentState, CategoryControllerState::normal);
    ASSERT_FALSE(recorder->changes.empty());
    EXPECT_EQ(recorder->changes.front().id, "c3-2");
    EXPECT_FALSE(recorder->changes.front().needTransition);
}

// ---- Refresh after catalogue updates ------------------------------------------------------------

TEST_F(CategoryControllerTest, AfterAnUpdateOnlyPagesThatStillShowProductsStay) {
    struct Case {
        const char* name;
        const char* leaf;
        std::function<void()> update;
        std::vector<std::string> pages;
    };
    const std::vector<Case> cases = {
        {"nothing lost", "c6-2", [] {}, {"c0", "c6"}},
        {"the chosen leaf emptied", "c6-2", [this] { emptyCategory("c6-2"); }, {"c0"}},
        {"the open category deleted", "c6-1", [this] { deleteCategory("c6"); }, {"c0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        browser->resetCategoryView();
        settle();
        tapNode("c6");
        settle();
        tapNode(c.leaf);
        settle();
        ASSERT_THAT(pageIds(), ElementsAre("c0", "c6"));
        c.update();
        browser->checkUpdate();
        settle();
        EXPECT_EQ(pageIds(), c.pages);
    }
}

TEST_F(CategoryControllerTest, AnUpdateThatEmptiesTheDeepestPageGoesBackOneLevel) {
    // A three-level branch: c2 > c2-1 > two leaves of their own.
    writeCategory({{"categoryId", "c2-1"},
                   {"categoryChildren", Json::array({Json{{"categoryId", "c5-1"}}, Json{{"categoryId", "c5-2"}}})}});
    tapNode("c2");
    settle();
    tapNode("c2-1");
    settle();
    ASSERT_THAT(pageIds(), ElementsAre("c0", "c2", "c2-1"));
    deleteCategory("c2-1");
    browser->checkUpdate();
    settle();
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c2"));
    EXPECT_EQ(shownPage(), 1u);
}

TEST_F(CategoryControllerTest, AnUpdateWhileFiltersAreOpenGoesBackToTheLastCategoryPage) {
    tapNode("c1");
    settle();
    browser->showHideCategoriesFilter();
    settle();
    ASSERT_EQ(browser->views.size(), 3u);
    browser->checkUpdate();
    settle();
    EXPECT_THAT(pageIds(), ElementsAre("c0", "c1"));
}

TEST_F(CategoryControllerTest, AFavouriteChangeRefreshesTheFavouritesPageOrLeavesIt) {
    for (const auto* leaf : {"c2-1", "c2-2", "c5-3"}) favourite(leaf, true);
    browser->resetCategoryView();
    settle();
    tapNode("vfc-c0");
    settle();
    ASSERT_THAT(pageIds(), ElementsAre("c0", "vfc-c0"));
    EXPECT_THAT(idsOf(level(1)->catArray), ElementsAre("c5", "c2"));

    // What the product info panel does after a favourite change: the root's list, then the
    // pages from the last down until one takes the change.
    const auto isFavourites = [](const CategoryViewProtocol& node) {
        return dynamic_cast<const FavoritesCategory*>(&node) != nullptr;
    };
    const auto refresh = [&] {
        browser->refreshRootCategory();
        for (long i = static_cast<long>(browser->views.size()) - 1; i >= 0; --i) {
            if (browser->canRefreshView(i, isFavourites)) break;
        }
        settle();
    };
    favourite("c5-3", false);
    refresh();
    // The single favourites branch left opens down to its leaves, in place.
    EXPECT_THAT(pageIds(), ElementsAre("c0", "vfc-c0"));
    EXPECT_THAT(idsOf(level(1)->catArray), ::testing::UnorderedElementsAre("c2-1", "c2-2"));

    favourite("c2-1", false);
    favourite("c2-2", false);
    refresh();
    EXPECT_THAT(pageIds(), ElementsAre("c0"));
    EXPECT_THAT(idsOf(level(0)->catArray), ElementsAre("c1", "c2", "c3", "c4", "c5", "c6"));
}

TEST_F(CategoryControllerTest, AClosedBrowserIsFreedWithItsPages) {
    std::weak_ptr<CategoryController> gone;
    std::weak_ptr<CategoriesCellProtocol> page;
    {
        auto other = std::make_shared<CategoryController>();
        gone = other;
        show(other);
        settle();
        other->didSelect(std::dynamic_pointer_cast<CategoriesView>(other->views.front())->catArray.front(), true);
        settle();
        ASSERT_EQ(other->views.size(), 2u);
        page = other->views.back();
    }
    show(std::make_shared<ui::ViewController>());
    settle();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(page.expired());
}

TEST_F(CategoryControllerTest, InHebrewADrillDownMovesTheShelfFromTheRight) {
    speak("he");
    tapNode("c3");
    settle();
    ASSERT_FALSE(recorder->changes.empty());
    EXPECT_EQ(recorder->changes.back().vector, ShelfScrollVector::fromRightToLeft);
}

TEST_F(CategoryControllerTest, ARebuildStartsAgainAtTheRoot) {
    tapNode("c2");
    settle();
    browser->isOnlyFilters = true;
    browser->resetCategoryView();
    EXPECT_THAT(pageIds(), ElementsAre("c0"));
    EXPECT_FALSE(browser->isOnlyFilters);
    EXPECT_EQ(shownPage(), 0u);
    EXPECT_EQ(browser->collectionView->numberOfItems(0), 1);
}

TEST_F(CategoryControllerTest, TheRenderedFilterPagesAreTheFiltersOfTheCategoryShown) {
    // What the render tool's scenes open: the filters of the products shown, then the values of
    // the richest filter with one of them picked.
    ASSERT_TRUE(openCategoryBrowserFilters(*browser, {}, true, 30));
    ASSERT_EQ(browser->views.size(), 3u);
    const auto values = level(browser->views.size() - 1);
    ASSERT_TRUE(values);
    ASSERT_TRUE(values->mainCategory && values->mainCategory->isFilter());
    const auto picked = std::count_if(values->catArray.begin(), values->catArray.end(),
                                      [](const auto& node) { return node->isSelected(); });
    // A filter of brands splits them by letters first: then nothing is picked yet.
    const bool anyValue = std::any_of(values->catArray.begin(), values->catArray.end(), [](const auto& node) {
        return !node->isSubCategoriesExist() && node->isAvalible();
    });
    EXPECT_EQ(picked, anyValue ? 1 : 0);
    EXPECT_EQ(CategoryDataSourceManager::shared().currentState, CategoryControllerState::filters);
    EXPECT_EQ(idsOf(browser->pageNodes()).front(), "c0");

    // Down a category first: its page stays under the filter pages.
    browser->resetToRoot();
    settle();
    ASSERT_TRUE(openCategoryBrowserFilters(*browser, {"c1"}, false, 30));
    ASSERT_EQ(browser->views.size(), 3u);
    EXPECT_EQ(idsOf(browser->pageNodes())[1], "c1");
    EXPECT_TRUE(browser->views.back()->getMainCategory()->isFilter());
}

}  // namespace
}  // namespace kartova
