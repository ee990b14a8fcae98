#include "CategoryBrowserTest.hpp"

#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "ui/views/CollectionView.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;

// The browser in the shelf screen's category panel, driven by taps, with the shelf's products
// read back after each choice.
class CategoryShelfTest : public test::CategoryBrowserTest {
protected:
    void SetUp() override {
        CategoryBrowserTest::SetUp();
        shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        const auto root = Manager::DBGetRootCategory();
        shelf->currentCategoryID = root.categoryId();
        const auto first =
            shelf->createShelfProvider(ShelfProviderType::Category, root.getAvailableProducts(false), root.categoryId());
        shelf->dataManager.setProducts(first, false);
        show(shelf);
        settle();
        // The root shelf is where the back stack starts.
        BackButtonManager::sharedInstance().addToBackStack(first);
        shelf->showHideCategories(false, 0);
        settle();
        ASSERT_TRUE(shelf->categoriesVC);
        browser = shelf->categoriesVC;
    }

    std::shared_ptr<CategoriesView> lastLevel() {
        return browser->views.empty() ? nullptr : std::dynamic_pointer_cast<CategoriesView>(browser->views.back());
    }
    std::vector<std::string> shelfIds() {
        const auto& provider = shelf->dataManager.shelfProvider();
        return provider ? ShelfViewControllerDataManager::getProductsAsIds(provider->products) : std::vector<std::string>{};
    }
    std::optional<std::string> shelfCategory() {
        const auto& provider = shelf->dataManager.shelfProvider();
        return provider ? provider->categoryId : std::nullopt;
    }
    /// The available products of a category, as a set.
    std::set<std::string> availableIn(const std::string& id) {
        const auto row = Manager::DBGetCategoryByPrimaryKey(db::Value(id));
        std::set<std::string> ids;
        if (row) {
            for (const auto& p : row->getAvailableProducts(false)) ids.insert(p.productId());
        }
        return ids;
    }
    static std::set<std::string> asSet(const std::vector<std::string>& ids) { return {ids.begin(), ids.end()}; }

    /// Picks the node on the last page whose id or name is `text`; a picked value is released, as a
    /// second tap releases it where several may be picked.
    void tapNode(const std::string& text) {
        const auto page = lastLevel();
        ASSERT_TRUE(page);
        for (std::size_t i = 0; i < page->catArray.size(); ++i) {
            const auto& node = page->catArray[i];
            if (node->categoryId() != text && node->categoryName() != text) continue;
            // The panel's place on screen belongs to the bottom bar's layout: the item is picked
            // as a tap picks it, through the level's grid.
            const auto indexPath = ui::IndexPath::forItem(static_cast<long>(i), 0);
            if (page->collection->allowsMultipleSelection() && page->collection->cellForItem(indexPath) &&
                page->collection->cellForItem(indexPath)->isSelected()) {
                page->collection->deselectItem(indexPath, false);
                page->didDeselectItemAt(*page->collection, indexPath);
            } else {
                page->collection->selectItem(indexPath, false, ui::scrollPositionNone);
                page->didSelectItemAt(*page->collection, indexPath);
            }
            settle();
            return;
        }
        FAIL() << "no node " << text << " on the last page";
    }
    /// Waits until the shelf shows what `done` expects (the queries run on their own thread).
    void waitForShelf(const std::function<bool()>& done) {
        ASSERT_TRUE(runUntil([&] {
            settle(0.1);
            return done();
        }, 30));
        settle();
    }

    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<CategoryController> browser;
};

TEST_F(CategoryShelfTest, PickingACategoryMovesTheShelfToItsProducts) {
    ASSERT_TRUE(lastLevel());
    EXPECT_THAT(idsOf(lastLevel()->catArray), ElementsAre("c1", "c2", "c3", "c4", "c5", "c6"));

    tapNode("c2");
    waitForShelf([&] { return shelfCategory() == "c2"; });
    EXPECT_EQ(asSet(shelfIds()), availableIn("c2"));
    EXPECT_EQ(browser->views.size(), 2u);

    tapNode("c2-3");
    waitForShelf([&] { return shelfCategory() == "c2-3"; });
    EXPECT_EQ(asSet(shelfIds()), availableIn("c2-3"));
    EXPECT_EQ(shelf->currentCategoryID, "c2-3");

    // Back one level: the browser shows the root level and the product query is the root's
    // again (the shelf itself steps back through its back stack).
    shelf->categoryGoToPrevius(true);
    waitForShelf([&] { return browser->views.size() == 1; });
    EXPECT_EQ(CategoryDataSourceManager::shared().currentCategory->categoryId(), "c0");
    waitForShelf([&] { return ProductManager::main().categoryId == "c0"; });
}

TEST_F(CategoryShelfTest, AFilterValueNarrowsTheShelfAndASecondTapClearsIt) {
    tapNode("c1");
    waitForShelf([&] { return shelfCategory() == "c1"; });
    const auto all = asSet(shelfIds());
    ASSERT_GT(all.size(), 2u);

    browser->showHideCategoriesFilter();
    waitForShelf([&] {
        const auto page = lastLevel();
        return page && page->mainCategory && page->mainCategory->isFilter() && page->catArray.size() > 1;
    });
    // The brands group of the products on the shelf.
    const auto page = lastLevel();
    const auto group = std::find_if(page->catArray.begin(), page->catArray.end(), [](const auto& node) {
        const auto filter = std::dynamic_pointer_cast<GroupFilterCategory>(node);
        return filter && filter->isSubCategoriesExist() && filter->categoryId() == "Brands";
    });
    ASSERT_NE(group, page->catArray.end());
    tapNode((*group)->categoryId());
    settle();
    // Down to a page of brand values (a brand group may first split names by letters).
    std::shared_ptr<AbstractFilterCategory> value;
    for (int depth = 0; depth < 3 && !value; ++depth) {
        const auto level = lastLevel();
        ASSERT_TRUE(level);
        for (const auto& node : level->catArray) {
            const auto filter = std::dynamic_pointer_cast<AbstractFilterCategory>(node);
            if (!filter || filter->hasType(FilterAttributeType::Kind::clearAll) || !filter->isAvalible()) continue;
            if (filter->hasType(FilterAttributeType::Kind::brand)) {
                value = filter;
                break;
            }
        }
        if (!value) {
            const auto next = std::find_if(level->catArray.begin(), level->catArray.end(), [](const auto& node) {
                return node->isSubCategoriesExist() && node->isAvalible();
            });
            ASSERT_NE(next, level->catArray.end());
            tapNode((*next)->categoryId());
            settle();
        }
    }
    ASSERT_TRUE(value);
    const auto brand = value->filterAttributeType->text;

    tapNode(value->categoryId());
    waitForShelf([&] { return asSet(shelfIds()) != all; });
    const auto narrowed = shelfIds();
    ASSERT_FALSE(narrowed.empty());
    EXPECT_LT(narrowed.size(), all.size());
    for (const auto& id : narrowed) {
        const auto product = Manager::DBGetProductByID(id);
        ASSERT_TRUE(product) << id;
        EXPECT_EQ(product->productBrand(), brand) << id;
        EXPECT_TRUE(all.contains(id)) << id;
    }
    EXPECT_TRUE(value->isSelected());

    // The same value again releases it: the shelf is back to the whole category.
    tapNode(value->categoryId());
    waitForShelf([&] { return asSet(shelfIds()) == all; });
    EXPECT_FALSE(value->isSelected());

    // The filter button again: the filter pages go, the category's page stays.
    browser->scrollBackFromFilters(std::nullopt, true, true);
    settle();
    EXPECT_EQ(CategoryDataSourceManager::shared().currentState, CategoryControllerState::normal);
    EXPECT_THAT(idsOf(browser->pageNodes()), ElementsAre("c0", "c1"));
}

TEST_F(CategoryShelfTest, TheShelfStepsTheBrowserBackAfterACatalogueUpdate) {
    tapNode("c4");
    waitForShelf([&] { return shelfCategory() == "c4"; });
    deleteCategory("c4");
    shelf->refreshCategoryBrowser();
    settle();
    EXPECT_EQ(browser->views.size(), 1u);
}

TEST_F(CategoryShelfTest, AFavouriteChangeFromTheDrawerRefreshesTheFavouritesPages) {
    for (const auto* leaf : {"c2-1", "c2-2", "c5-3"}) favourite(leaf, true);
    browser->resetCategoryView();
    settle();
    tapNode("vfc-c0");
    settle();
    ASSERT_THAT(idsOf(browser->pageNodes()), ElementsAre("c0", "vfc-c0"));
    ASSERT_THAT(idsOf(lastLevel()->catArray), ElementsAre("c5", "c2"));

    // One favourite fewer: the favourites page shows what is left, in place.
    favourite("c5-3", false);
    shelf->refreshFavoritesCategory();
    settle();
    EXPECT_THAT(idsOf(browser->pageNodes()), ElementsAre("c0", "vfc-c0"));
    EXPECT_THAT(idsOf(lastLevel()->catArray), ::testing::UnorderedElementsAre("c2-1", "c2-2"));

    // None left: back to the root page, whose list no longer offers favourites.
    favourite("c2-1", false);
    favourite("c2-2", false);
    shelf->refreshFavoritesCategory();
    settle();
    EXPECT_THAT(idsOf(browser->pageNodes()), ElementsAre("c0"));
    EXPECT_THAT(idsOf(lastLevel()->catArray), ElementsAre("c1", "c2", "c3", "c4", "c5", "c6"));
}

TEST_F(CategoryShelfTest, AFavouriteRefreshAwayFromTheFavouritesKeepsThePages) {
    tapNode("c3");
    settle();
    shelf->refreshFavoritesCategory();
    settle();
    EXPECT_THAT(idsOf(browser->pageNodes()), ElementsAre("c0", "c3"));
}

}  // namespace
}  // namespace kartova
