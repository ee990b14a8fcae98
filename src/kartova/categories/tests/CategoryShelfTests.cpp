#include "CategoryBrowserTest.hpp"

#include "kartova/query/AbstractFilterCategory.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/query/FilterNodes.hpp"
#include "kartova/categories/cells/LogoCategoryCell.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "objectdb/Database.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/images/Image.hpp"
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
        openShelf();
    }

    /// The shelf on the catalogue's root with its category panel open.
    void openShelf() {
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

// A logo category in the panel's grid, on a phone of each width: the grid makes its tile at the
// cell's default size and only then gives it its own, and the retailer's logo is laid out
// across the tile the shopper sees.
class CategoryShelfLogoTileTest : public CategoryShelfTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        CategoryBrowserTest::SetUp();
        useDevice(std::string(GetParam()) == "large" ? ui::DeviceProfile::large() : ui::DeviceProfile::standard());
        test::Reply reply;
        const auto png = ui::Image::filled({120, 40}, {0.1, 0.3, 0.6, 1})->pngData();
        reply.body.assign(png.begin(), png.end());
        reply.contentType = "image/png";
        server.on("GET", "/club-logo.png", reply);
        // The third aisle is the generated retailer's own: its tile shows the retailer's club logo.
        writeCategory({{"categoryId", "c3"}, {"categoryName", catalog.spec.retailerName}, {"categoryViewType", 1}});
        const auto database = db::Database::open();
        ASSERT_NE(database, nullptr);
        database->write([&] {
            database->create("Retailer", {{"retailerId", catalog.spec.retailerId}, {"retailerClubLogo", server.url("/club-logo.png")}},
                             db::UpdatePolicy::modified);
        });
        openShelf();
    }
    test::LoopbackServer server;
};

TEST_P(CategoryShelfLogoTileTest, TheLogoIsCentredAcrossTheTileTheGridGives) {
    const auto level = lastLevel();
    ASSERT_TRUE(level);
    ASSERT_THAT(idsOf(level->catArray), ElementsAre("c1", "c2", "c3", "c4", "c5", "c6"));
    const auto indexPath = ui::IndexPath::forItem(2, 0);
    level->collection->scrollToItem(indexPath, ui::scrollPositionCenteredVertically, false);
    level->collection->layoutIfNeeded();
    auto* tile = dynamic_cast<LogoCategoryCell*>(level->collection->cellForItem(indexPath));
    ASSERT_NE(tile, nullptr);
    settle();
    const auto size = tile->frame().size;
    // The grid's size: half the screen across, lower than the default 120 x 110.
    ASSERT_DOUBLE_EQ(size.width, device().screenSize.width / 2);
    ASSERT_NE(size.height, 110);
    ASSERT_EQ(tile->viewWithImages->subviews().size(), 1u);
    const auto logo = std::dynamic_pointer_cast<ui::ImageView>(tile->viewWithImages->subviews().front());
    ASSERT_NE(logo, nullptr);
    const auto side = (size.width - 8) * 0.25;
    const auto shown = logo->convertRectTo(logo->bounds(), tile);
    EXPECT_NEAR(shown.minX(), 25, 1e-6);
    EXPECT_NEAR(shown.width(), size.width - 50, 1e-6);
    EXPECT_NEAR(shown.height(), side, 1e-6);
    EXPECT_NEAR(shown.midY(), size.height / 2, 1e-6);
    EXPECT_EQ(tile->imageSize, (ui::Size{side, side}));
    // The logo itself, not the placeholder, fills that place.
    const auto placeholder = Manager::getProductPlaceHolder(false);
    EXPECT_TRUE(runUntil([&] { return logo->image() && logo->image() != placeholder; }, 10));
    EXPECT_EQ(server.count("/club-logo.png"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Devices, CategoryShelfLogoTileTest, ::testing::Values("standard", "large"),
                         [](const auto& info) { return std::string(info.param); });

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
