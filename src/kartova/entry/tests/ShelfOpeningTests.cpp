// Opening each kind of shelf reads, on the main thread, the records of the tiles it shows (not
// one per product of the shelf), and shows the products it showed when it read them all.
#include "kartova/shelf/tests/ShelfScreenTest.hpp"

#include "kartova/categories/CategoryDataSourceManager.hpp"
#include "kartova/categories/SimpleFilterCategory.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/shelf/BackButtonManager.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "objectdb/RecordReads.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace kartova::test {
namespace {

// A tile reads its product's records (variants, prices, promotions), so a shelf reads about what
// a three-product shelf does; reading one record per product of the shelf is far more.
constexpr std::size_t kLargeShelf = 150;

class ShelfOpening : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        installStartUpHooks();
    }

    static std::vector<std::string> idsOf(const std::optional<ShelfProductList>& products) {
        std::vector<std::string> ids;
        if (products) {
            for (const auto& product : *products) ids.push_back(product.productId());
        }
        return ids;
    }
    static std::vector<std::string> idsOf(const std::optional<db::Results<Product>>& products) {
        std::vector<std::string> ids;
        if (products) {
            for (const auto& product : *products) ids.push_back(product.productId());
        }
        return ids;
    }

    /// Records the main thread reads while `open` runs and the shelf settles.
    template <class F>
    std::uint64_t readsWhile(F open) {
        const auto before = db::recordsReadOnThisThread();
        open();
        settle();
        return db::recordsReadOnThisThread() - before;
    }
};

TEST_F(ShelfOpening, EachKindOfShelfReadsTheTilesItShows) {
    // Every available product by rank: the smart shelf, asked for before any shelf was shown.
    const auto smartShelf = idsOf(Manager::DBGetPersonalShelf(false, std::nullopt));
    ASSERT_GT(smartShelf.size(), kLargeShelf);

    auto shelf = std::make_shared<ShelfViewController>();
    auto stack = std::make_shared<ui::NavigationController>(shelf);
    stack->pushViewController(std::make_shared<ui::ViewController>(), false);
    show(stack);
    settle();

    struct Step {
        const char* name;
        std::function<void()> open;
        std::function<std::vector<std::string>()> expected;
        /// Held to the reads of the three-product shelf (the touch builds the whole screen).
        bool bounded = true;
        bool isShortShelf = false;
    };
    const std::vector<std::string> shortList{smartShelf[5], smartShelf[0], smartShelf[9]};
    std::vector<std::string> searchIds = smartShelf;
    std::reverse(searchIds.begin(), searchIds.end());
    auto& browser = CategoryDataSourceManager::shared();
    const auto priceRange = std::make_shared<SimpleFilterCategory>(
        "Price", FilterAttributeType{FilterAttributeType::Kind::price, "", 0, 1000000}, "price", nullptr, 0);
    const std::vector<Step> steps{
        {"the touch that opens the smart shelf", [] { KartovaService::main().showSmartShelf(false); },
         [&] { return smartShelf; }, false},
        {"the smart shelf asked for again", [&] { shelf->scrollToRootShelf(); }, [&] { return smartShelf; }},
        {"an id list (a search's)",
         [&] {
             shelf->transitionShelf(shelf->createShelfProvider(ShelfProviderType::Search, searchIds),
                                    ShelfScrollVector::fromLeftToRight);
         },
         [&] { return searchIds; }},
        {"back on the smart shelf", [&] { shelf->scrollToRootShelf(); }, [&] { return smartShelf; }},
        {"a filter picked over the smart shelf",
         [&] {
             const auto before = shelf->dataManager.shelfProvider();
             if (const auto root = browser.currentCategory) browser.select(root);
             browser.select(priceRange);
             shelf->didChange(priceRange, ShelfScrollVector::fromLeftToRight, std::nullopt, true, true);
             ASSERT_TRUE(runUntil([&] { return shelf->dataManager.shelfProvider() != before; }, 30));
         },
         [&] {
             // As the engine restricted it to the shelf's ids.
             auto& engine = ProductManager::main();
             engine.setLastProductsIds(smartShelf);
             return idsOf(engine.applyProductsFilters(priceRange, std::nullopt));
         }},
        {"a three-product id list",
         [&] {
             shelf->transitionShelf(shelf->createShelfProvider(ShelfProviderType::Search, shortList),
                                    ShelfScrollVector::fromLeftToRight);
         },
         [&] { return shortList; }, true, true},
    };
    // Each read beside the three-product shelf's, with the size of what it showed.
    std::vector<std::tuple<const char*, std::uint64_t, std::size_t>> bounded;
    std::uint64_t shortShelfReads = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const auto reads = readsWhile(step.open);
        const auto expected = step.expected();
        EXPECT_EQ(idsOf(shelf->dataManager.products), expected);
        if (step.isShortShelf) {
            shortShelfReads = reads;
        } else if (step.bounded) {
            EXPECT_GT(expected.size(), kLargeShelf);
            bounded.emplace_back(step.name, reads, expected.size());
        }
    }
    ASSERT_GT(shortShelfReads, 0u);
    for (const auto& [name, reads, size] : bounded) {
        EXPECT_LT(reads, shortShelfReads + size)
            << name << " read " << reads << " records, the three-product shelf " << shortShelfReads;
    }
}

}  // namespace
}  // namespace kartova::test
