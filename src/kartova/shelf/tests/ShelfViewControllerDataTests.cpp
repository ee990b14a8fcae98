#include "ShelfScreenTest.hpp"

#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include "objectdb/RecordReads.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <thread>

namespace kartova::test {
namespace {

class ShelfData : public ShelfScreenTest {
protected:
    static std::vector<std::string> availableIds(const std::string& categoryId) {
        std::vector<std::string> ids;
        for (const auto& product : Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId))->getAvailableProducts(false)) {
            ids.push_back(product.productId());
        }
        return ids;
    }
    static std::vector<std::string> shownIds(const ShelfViewController& shelf) {
        return shelf.dataManager.cachedSortedProductsIds();
    }
    /// Rounds of catalogue updates committed elsewhere under a shelf over the set `live` makes,
    /// each followed by the refresh after its notice (see the tests below).
    void expectTheRefreshShowsUpdates(const std::function<db::Results<Product>()>& live);
};

TEST_F(ShelfData, ShowingAgainRebuildsTheCategoryShelf) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    shelf->currentCategoryID = "c1-2";
    shelf->updateData();
    const auto& provider = shelf->dataManager.shelfProvider();
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->type, ShelfProviderType::Category);
    EXPECT_EQ(provider->categoryId, std::optional<std::string>("c1-2"));
    ASSERT_FALSE(availableIds("c1-2").empty());
    EXPECT_EQ(shownIds(*shelf), availableIds("c1-2"));
    EXPECT_FALSE(shelf->shouldReloadShelfData());
}

TEST_F(ShelfData, BackFromRichContentKeepsTheShelf) {
    using S = ShelfViewControllerState;
    for (auto state : {S::richContentViewState, S::richContentFullViewState}) {
        auto shelf = showShelf({"100001", "100002", "100003"});
        shelf->setPreviousState(state);
        shelf->currentCategoryID = "c1-2";
        shelf->updateData();
        EXPECT_EQ(shownIds(*shelf), (std::vector<std::string>{"100001", "100002", "100003"}));
    }
}

TEST_F(ShelfData, SearchResultsStayUnlessAReloadIsDue) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    shelf->shelfSearchResults = true;
    shelf->currentCategoryID = "c1-2";
    shelf->updateData();
    EXPECT_EQ(shownIds(*shelf), (std::vector<std::string>{"100001", "100002", "100003"}));
}

// Hidden while the screen comes up, the price is back once it has appeared, and again when the
// screen returns.
TEST_F(ShelfData, TheCentredProductsPriceIsShownOnceTheScreenHasAppeared) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    const auto container = shelf->productPriceContainerView.lock();
    ASSERT_TRUE(container && shelf->productPriceView);
    auto visible = [&] {
        return container->alpha() == 1 && shelf->productPriceView->alpha() == 1 && !shelf->productPriceView->isHidden();
    };
    EXPECT_TRUE(visible());
    EXPECT_FALSE(shelf->productPriceView->currentPrice.empty());
    shelf->hideButtonsLabelsAndBubbles();
    EXPECT_FALSE(visible());
    shelf->showAllWithAnimation();
    settle();
    EXPECT_TRUE(visible());
}

// Showing the screen again decides afresh whether the centred product may be added.
TEST_F(ShelfData, ShowingAgainDecidesWhetherTheCentredProductCanBeAdded) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    shelf->currentCategoryID = "c1-2";
    ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    shelf->shelfView.lock()->canEditItem = false;
    shelf->updateData();
    EXPECT_TRUE(shelf->shelfView.lock()->canEditItem);
}

// A catalogue update commits on the updater's own thread while a shelf over a live result set (the
// smart shelf's kind, larger than the ids a shelf reads at first) is open; the refresh after its
// notice shows the update: products that went out of stock, inactive or were deleted leave the
// strip, the centred product stays centred while it is still there, no tile lies past the new
// end, and the centred product's new price shows. It reads the tiles, not the shelf's records.
TEST_F(ShelfData, TheRefreshAfterAnUpdateShowsItAroundTheCentredProduct) {
    expectTheRefreshShowsUpdates([] {
        return db::Database::open()
            ->objects<Product>()
            .filter("anyVariantAvailable == true AND productIsActive == true")
            .sorted({{"productRank", false}});
    });
}

// The same updates on a category's shelf, whose set is the category's list of products: the
// window is read again along the list. Ten products about the end of the first window share one
// rank, so the window's last row ties with rows past it; they join it, and the count after the
// update is the fresh query's.
TEST_F(ShelfData, TheRefreshOfACategoryShelfShowsTheUpdateAsAFreshQueryDoes) {
    auto catalogue = db::Database::open();
    ASSERT_TRUE(catalogue);
    const auto byRank = catalogue->objects<Product>()
                            .filter("anyVariantAvailable == true AND productIsActive == true")
                            .sorted({{"productRank", false}});
    std::vector<Product> ranked(byRank.begin(), byRank.end());
    ASSERT_GT(ranked.size(), 150u);
    catalogue->write([&] {
        auto every = catalogue->create("Categories", Json{{"categoryId", "every"}, {"categoryName", "Every product"}},
                                       db::UpdatePolicy::modified);
        // In list order unlike rank order: the list's position breaks the rank's ties.
        for (auto product : catalogue->objects<Product>()) every.listCore("categoryProducts").append(product);
        const auto tied = ranked[58].productRank();
        for (std::size_t i = 58; i < 68; ++i) ranked[i].setValue("productRank", db::Value(tied));
    });
    expectTheRefreshShowsUpdates(
        [] { return Manager::DBGetCategoryByPrimaryKey(db::Value("every"))->getAvailableProducts(false); });
}

void ShelfData::expectTheRefreshShowsUpdates(const std::function<db::Results<Product>()>& live) {
    const auto idsNow = [&] {
        std::vector<std::string> ids;
        for (const auto& product : live()) ids.push_back(product.productId());
        return ids;
    };
    enum class Change { outOfStock, inactive, deleted };
    struct Case {
        const char* name;
        int centre;  // from the end when negative
        std::vector<std::pair<int, Change>> changes;  // indexes before the update
        int centredAfter;  // the index (before the update) of the product centred after it
        bool bringBack = false;  // the products the first round took out of stock or made inactive return
    };
    const std::vector<Case> cases{
        {"products before and after the centre leave", 20,
         {{17, Change::outOfStock}, {18, Change::deleted}, {21, Change::inactive}}, 20},
        {"the centred product leaves", 20, {{20, Change::outOfStock}, {19, Change::inactive}}, 22},
        {"the last tiles leave under the strip", -2,
         {{-1, Change::outOfStock}, {-2, Change::inactive}, {-3, Change::deleted}}, -4},
        {"products come back beside the centre", 20, {}, 20, true},
    };
    std::vector<std::pair<std::string, Change>> leftEarlier;
    // Each round starts from the catalogue the rounds before left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = idsNow();
        ASSERT_GT(before.size(), 100u);
        const auto at = [&](int index) {
            return before[static_cast<std::size_t>(index < 0 ? static_cast<int>(before.size()) + index : index)];
        };
        auto shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, live()), false);
        show(shelf);
        settle();
        auto strip = shelf->shelfView.lock();
        ASSERT_TRUE(strip);
        const int centre = c.centre < 0 ? static_cast<int>(before.size()) + c.centre : c.centre;
        strip->scrollToIndex(centre, false, false, 0.3);
        settle();
        ASSERT_EQ(shelf->getCentralProductID(), at(c.centre));
        // What laying the strip's tiles out again reads: the measure of the refresh's reads.
        auto read = db::recordsReadOnThisThread();
        strip->reloadData(true);
        strip->scrollToIndex(centre, false, false, 0.3);
        drain();
        const auto tilesRead = db::recordsReadOnThisThread() - read;

        std::set<std::string> gone;
        for (const auto& [index, change] : c.changes) gone.insert(at(index));
        const auto returning = c.bringBack ? leftEarlier : std::vector<std::pair<std::string, Change>>{};
        if (leftEarlier.empty()) {
            for (const auto& [index, change] : c.changes) {
                if (change != Change::deleted) leftEarlier.emplace_back(at(index), change);
            }
        }
        const std::string centred = at(c.centredAfter);
        std::thread updater([&] {
            auto catalogue = db::Database::open();
            ASSERT_TRUE(catalogue);
            const auto product = [&](const std::string& id) {
                return catalogue->objects<Product>().filter("productId == %@", id).first();
            };
            catalogue->write([&] {
                for (const auto& [index, change] : c.changes) {
                    auto found = product(at(index));
                    ASSERT_TRUE(found);
                    if (change == Change::deleted) {
                        catalogue->remove(*found);
                    } else if (change == Change::inactive) {
                        found->setValue("productIsActive", db::Value(false));
                    } else {
                        for (auto variant : found->productVariants()) {
                            variant.setValue("productVariantInventoryAvailable", db::Value(false));
                        }
                    }
                }
                for (const auto& [id, change] : returning) {
                    auto found = product(id);
                    ASSERT_TRUE(found);
                    if (change == Change::inactive) found->setValue("productIsActive", db::Value(true));
                    for (auto variant : found->productVariants()) {
                        variant.setValue("productVariantInventoryAvailable", db::Value(true));
                    }
                }
                for (auto variant : product(centred)->productVariants()) {
                    variant.setValue("productVariantInventoryPrice", db::Value(77.7));
                }
            });
        });
        updater.join();

        read = db::recordsReadOnThisThread();
        shelf->didReciveDeltaUpdate();
        drain();
        const auto refreshRead = db::recordsReadOnThisThread() - read;
        settle();

        const auto after = idsNow();
        ASSERT_EQ(after.size(), before.size() - c.changes.size() + returning.size());
        for (const auto& [id, change] : returning) {
            EXPECT_NE(std::find(after.begin(), after.end(), id), after.end()) << id << " is back";
        }
        const auto centredIndex = std::find(after.begin(), after.end(), centred) - after.begin();
        EXPECT_EQ(shelf->dataManager.itemsCount(), static_cast<std::int64_t>(after.size()));
        EXPECT_EQ(strip->centerProductIndex, centredIndex);
        EXPECT_EQ(shelf->getCentralProductID(), centred);
        for (const auto& tile : strip->visibleProductViews()) {
            ASSERT_GE(tile->index, 0);
            ASSERT_LT(tile->index, static_cast<std::int64_t>(after.size())) << "tile past the end";
            EXPECT_EQ(tile->prdID, after[static_cast<std::size_t>(tile->index)]) << "tile " << tile->index;
            EXPECT_EQ(gone.count(tile->prdID), 0u) << tile->prdID << " left the shelf";
        }
        ASSERT_TRUE(shelf->productPriceView);
        EXPECT_THAT(shelf->productPriceView->currentPrice, ::testing::HasSubstr("77.7"));
        // The tiles once more, and the centred product's labels: not the shelf's records.
        EXPECT_LE(refreshRead, tilesRead + 40)
            << "the refresh read " << refreshRead << " records, laying out the tiles " << tilesRead;
        EXPECT_EQ(shelf->dataManager.cachedSortedProductsIds(), after);
    }
}

}  // namespace
}  // namespace kartova::test
