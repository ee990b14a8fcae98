#include "ShelfCatalogueTest.hpp"
#include "ShelfScreenTest.hpp"

#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include "kartova/shelfparts/tile/ProductView.hpp"

#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "objectdb/Database.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

// Before the screen is first shown the strip has not laid out: the centred product is the
// second one (left to right) or the one before last (right to left).
TEST_F(ShelfCatalogueTest, CentredProductBeforeTheFirstShowing) {
    struct Case {
        const char* name;
        bool rtl;
        std::vector<std::string> ids;
        std::string centredId;
        std::optional<std::string> centred;
    };
    const std::vector<Case> cases{
        {"five, left to right", false, {"100001", "100002", "100003", "100004", "100005"}, "100002", "100002"},
        {"five, right to left", true, {"100001", "100002", "100003", "100004", "100005"}, "100004", "100004"},
        {"one, left to right", false, {"100001"}, "100001", "100001"},
        {"two, right to left", true, {"100001", "100002"}, "100001", std::nullopt},
        {"one, right to left", true, {"100001"}, "", std::nullopt},
        {"none", false, {}, "-999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(c.rtl), "kartovaRTLNB", DataStorageIdentificators::data);
        auto shelf = std::make_shared<ShelfViewController>();
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, c.ids), false);
        EXPECT_EQ(shelf->getCentralProductID(), c.centredId);
        const auto product = shelf->getCentralProduct();
        EXPECT_EQ(product ? std::optional<std::string>(product->productId()) : std::nullopt, c.centred);
    }
}

}  // namespace
}  // namespace kartova::test

namespace kartova::test {
namespace {

class ShelfScrolling : public ShelfScreenTest {
protected:
    struct ShownSmartShelf {
        std::shared_ptr<ShelfViewController> shelf;
        std::vector<std::string> ids;
    };
    /// The smart shelf of the small catalogue on the screen: every available, active product,
    /// best ranked first, as a set the database counts and the strip reads where it looks.
    ShownSmartShelf showSmartShelf() {
        auto catalogue = db::Database::open();
        const auto set = catalogue->objects<Product>()
                             .filter("anyVariantAvailable == true AND productIsActive == true")
                             .sorted({{"productRank", false}});
        ShownSmartShelf shown;
        for (const auto& product : set) shown.ids.push_back(product.productId());
        shown.shelf = std::make_shared<ShelfViewController>();
        shown.shelf->alreadySet = true;
        shown.shelf->dataManager.setProducts(
            shown.shelf->createShelfProvider(ShelfProviderType::SmartShelf, ShelfProducts(set)), false);
        show(shown.shelf);
        return shown;
    }
};

// A scroll that comes to rest makes the product in the middle the centred one: the screen's
// answers follow the strip, a new stay starts, and the tile is enlarged half a second later.
TEST_F(ShelfScrolling, CentredProductFollowsAScroll) {
    const std::vector<std::string> ids{"100010", "100011", "100012", "100013", "100014", "100015", "100016"};
    auto shelf = showShelf(ids);
    auto strip = shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    ASSERT_EQ(shelf->getCentralProductID(), "100011");

    shelf->startTimeStamp = 0;
    strip->scrollToIndex(4, true, false, 0.3);
    settle(2);
    EXPECT_EQ(strip->centerProductIndex, 4);
    EXPECT_EQ(shelf->getCentralProductID(), "100014");
    ASSERT_TRUE(shelf->getCentralProduct());
    EXPECT_EQ(shelf->getCentralProduct()->productId(), "100014");
    EXPECT_EQ(shelf->getLeftProductID(), "100013");
    EXPECT_EQ(shelf->getRightProductID(), "100015");
    EXPECT_EQ(ShelfViewController::previousCenterPrdID(), "100014");
    EXPECT_GT(shelf->startTimeStamp, 0) << "a new stay began when the strip came to rest";
    ASSERT_TRUE(shelf->getCenterShelfView());
    EXPECT_EQ(shelf->getCenterShelfView()->prdID, "100014");
}

// A finger drags the strip along and rests before it lifts: the strip comes to rest on a tile
// and takes taps again (the middle tile, the plus).
TEST_F(ShelfScrolling, AHandDragComesToRestAndTheStripTakesTapsAgain) {
    const std::vector<std::string> ids{"100010", "100011", "100012", "100013", "100014", "100015", "100016"};
    auto shelf = showShelf(ids);
    auto strip = shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    const auto centre = ui::TouchDriver::centerOf(*strip);
    const double reach = strip->bounds().size.width * 0.3;
    touch().pan({centre.x + reach, centre.y}, {centre.x - reach, centre.y}, 0.4, 0.3);
    settle(2);
    EXPECT_NE(shelf->getCentralProductID(), "100011");
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, strip->centerProductIndex * strip->kObjectXDistance());
    EXPECT_FALSE(strip->isScroll());
    EXPECT_TRUE(strip->tapGesture()->isEnabled());
}

// A shelf the shopper looks at and taps but never drags reads none of its set's ids.
TEST_F(ShelfScrolling, ASmartShelfNeverDraggedReadsNoIds) {
    auto shown = showSmartShelf();
    settle(3);
    auto strip = shown.shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    ASSERT_GT(shown.ids.size(), 150u);
    EXPECT_EQ(shown.shelf->getCentralProductID(), shown.ids[1]);
    strip->scrollToIndex(3, true, false, 0.3);
    settle(2);
    EXPECT_EQ(shown.shelf->getCentralProductID(), shown.ids[3]);
    EXPECT_EQ(shown.shelf->dataManager.productIdReadsStarted(), 0u);
    EXPECT_FALSE(shown.shelf->dataManager.productIdsRead());
}

// Hand drags carry the strip past the rows it read first: the tile in the middle is the set's
// product at that place, and the first drag read the set's ids once, off the main thread.
TEST_F(ShelfScrolling, HandDragsReachProductsPastTheFirstRows) {
    auto shown = showSmartShelf();
    settle(2);
    auto strip = shown.shelf->shelfView.lock();
    ASSERT_TRUE(strip);
    const auto centre = ui::TouchDriver::centerOf(*strip);
    const double reach = strip->bounds().size.width * 0.45;
    constexpr int kPastTheFirstRows = 80;
    for (int drag = 0; drag < 200 && strip->centerProductIndex < kPastTheFirstRows; ++drag) {
        touch().fling({centre.x + reach, centre.y}, {centre.x - reach, centre.y}, 0.05);
        settle(2);
    }
    const int at = strip->centerProductIndex;
    ASSERT_GE(at, kPastTheFirstRows);
    ASSERT_LT(at, static_cast<int>(shown.ids.size()));
    EXPECT_EQ(shown.shelf->getCentralProductID(), shown.ids[static_cast<std::size_t>(at)]);
    ASSERT_TRUE(shown.shelf->getCenterShelfView());
    EXPECT_EQ(shown.shelf->getCenterShelfView()->prdID, shown.ids[static_cast<std::size_t>(at)]);
    EXPECT_EQ(shown.shelf->dataManager.productIdReadsStarted(), 1u);
    EXPECT_TRUE(shown.shelf->dataManager.productIdsRead());
    EXPECT_EQ(shown.shelf->dataManager.indexOfProductWithPrdID(shown.ids[static_cast<std::size_t>(at)]), at);
}

TEST_F(ShelfScrolling, EndsOfTheShelfHaveNoNeighbour) {
    auto shelf = showShelf({"100010", "100011"});
    auto strip = shelf->shelfView.lock();
    strip->scrollToIndex(0, false, false, 0.3);
    settle();
    EXPECT_EQ(shelf->getCentralProductID(), "100010");
    EXPECT_EQ(shelf->getLeftProductID(), "-999");
    EXPECT_EQ(shelf->getRightProductID(), "100011");
}

// Home: the shopper's smart-shelf products when the shelf has a list of them, else the whole
// personal shelf; the entry goes on the back stack, so back comes to it again.
TEST_F(ShelfScrolling, TheRootShelfIsTheSmartShelfListOrTheWholePersonalShelf) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> ids;
    };
    const std::vector<Case> cases{
        {"no list", std::nullopt},
        {"empty list", std::vector<std::string>{}},
        {"two products", std::vector<std::string>{"100005", "100003"}},
    };
    // The whole personal shelf as start-up wires it: here two products.
    auto catalogue = db::Database::open();
    ASSERT_TRUE(catalogue);
    catalogServices().wholeCatalogShelf = [&](bool) -> std::optional<db::Results<Product>> {
        return catalogue->objects<Product>().filter("productId IN %@", std::vector<std::string>{"100007", "100008"});
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shelf = showShelf({"100010", "100011", "100012"});
        shelf->currentCategoryID = "c1-2";
        shelf->smartShelfProductIds = c.ids;
        shelf->scrollToRootShelf();
        settle(2);
        const auto provider = shelf->dataManager.shelfProvider();
        ASSERT_TRUE(provider);
        EXPECT_EQ(provider->type, ShelfProviderType::SmartShelf);
        auto shown = shelf->dataManager.cachedSortedProductsIds();
        std::sort(shown.begin(), shown.end());
        if (c.ids && !c.ids->empty()) {
            EXPECT_EQ(shown, (std::vector<std::string>{"100003", "100005"}));
        } else {
            EXPECT_EQ(shown, (std::vector<std::string>{"100007", "100008"}));
        }
        EXPECT_EQ(BackButtonManager::sharedInstance().backStack().back(), provider);
        EXPECT_EQ(shelf->currentCategoryID, Manager::DBGetRootCategory().categoryId());
        // Once the strip has come to rest the bar names the root shelf.
        ASSERT_TRUE(shelf->titleLabel);
        EXPECT_EQ(shelf->titleLabel->text(),
                  ResourceManager::shared().LocalizedStringBy(keys::text::NavigationBar::setTitlleLabel));
    }
}

}  // namespace
}  // namespace kartova::test
