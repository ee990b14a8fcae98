// Start-up connects the query engine and the catalogue model to the shelf: the ids on screen and
// the content before filters on the back stack (asked from the query thread, as the engine does),
// and the product at a shelf index.
#include "kartova/entry/StartUpWiring.hpp"

#include "kartova/query/SimpleFilterCategory.hpp"
#include "kartova/query/ProductManager.hpp"
#include "kartova/query/QueryServices.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelf/tests/ShelfCatalogueTest.hpp"
#include "kartova/shelf/tests/ShelfTestCategory.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"

#include "objectdb/Internal.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kartova::test {
namespace {

class ShelfQueryWiring : public ShelfCatalogueTest {
protected:
    void SetUp() override {
        ShelfCatalogueTest::SetUp();
        installStartUpHooks();
    }

    static std::shared_ptr<ShelfProvider> content(ShelfProviderType type, std::vector<std::string> ids,
                                                  std::shared_ptr<CategoryViewProtocol> node = nullptr) {
        auto made = provider(std::move(ids), type);
        made->categoryViewProtocol = std::move(node);
        return made;
    }

    // Runs `ask` on a thread of its own while the main queue keeps turning, as the query thread
    // does.
    template <class F>
    auto offMain(F ask) {
        decltype(ask()) answer{};
        std::atomic<bool> done{false};
        std::thread worker([&] {
            answer = ask();
            done = true;
        });
        const bool finished = runUntil([&] { return done.load(); }, 30.0);
        worker.join();
        EXPECT_TRUE(finished);
        return answer;
    }
};

TEST_F(ShelfQueryWiring, TheQueryEngineReadsTheShelfOnScreenFromItsThread) {
    const std::vector<std::string> ids{"100007", "100003", "100005"};
    ShelfViewControllerDataManager::shared().setProducts(content(ShelfProviderType::Category, ids), false);

    ASSERT_TRUE(queryServices().cachedSortedProductsIds);
    EXPECT_EQ(offMain([] { return queryServices().cachedSortedProductsIds(); }), ids);
    // The engine's shelf-only filtering starts from those ids.
    ProductManager::main().setLastProductsIds({});
    EXPECT_EQ(offMain([] { return ProductManager::main().shelfProductsForFiltering(); }), ids);
}

// A query restricted to the shelf on screen (a filter picked over the smart shelf) selects what
// the shelf's ids select, in the same order. Over a shelf that filters the whole catalogue it
// filters the shelf itself and takes none of its ids.
TEST_F(ShelfQueryWiring, ShelfOnlyQueriesSelectWhatTheShelfsIdsSelect) {
    struct Case {
        const char* name;
        std::function<ShelfProducts()> shelf;
        bool takesIds;
    };
    const std::vector<Case> cases{
        {"the smart shelf",
         [this] {
             return ShelfProducts(db().objects<Product>()
                                      .filter("anyVariantAvailable == true AND productIsActive == true")
                                      .sorted({{"productRank", false}}));
         },
         false},
        {"an empty result set", [this] { return ShelfProducts(resultOf({"no-such-product"})); }, false},
        {"a category's products",
         [] { return ShelfProducts(Manager::DBGetCategoryByPrimaryKey(db::Value("c1-1"))->getAvailableProducts(false)); },
         true},
        {"an id list", [] { return ShelfProducts(std::vector<std::string>{"100031", "100002", "100017", "100040"}); },
         true},
    };
    const auto idsOf = [](const std::optional<db::Results<Product>>& products) {
        std::vector<std::string> ids;
        if (products) {
            for (const auto& product : *products) ids.push_back(product.productId());
        }
        return ids;
    };
    // How often each availability column stands in the query's compiled SQL.
    const auto availabilityNamed = [](const std::optional<db::Results<Product>>& products) {
        std::vector<std::size_t> times;
        if (!products || !products->core().state()->compile()) return times;
        const auto& sql = products->core().state()->countSql;
        for (const std::string column : {"\"anyVariantAvailable\"", "\"productIsActive\""}) {
            std::size_t named = 0;
            for (auto at = sql.find(column); at != std::string::npos; at = sql.find(column, at + 1)) ++named;
            times.push_back(named);
        }
        return times;
    };
    auto& engine = ProductManager::main();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BackButtonManager::sharedInstance().reset();
        const auto shelf = provider(c.shelf(), ShelfProviderType::SmartShelf);
        ShelfViewControllerDataManager::shared().setProducts(shelf, true);
        engine.newQuery(std::nullopt,
                        {ProductsFilterType::plain(ProductsFilterType::Kind::available),
                         ProductsFilterType::plain(ProductsFilterType::Kind::promotions)},
                        {ProductSortingTypes::byRank}, nullptr);
        ASSERT_TRUE(engine.shouldFilterOnlyShelf(nullptr, std::nullopt));

        const auto [filtered, named] = offMain([&] {
            const auto products = engine.applyProductsFilters(nullptr, std::nullopt);
            return std::pair(idsOf(products), availabilityNamed(products));
        });
        EXPECT_EQ(!engine.lastProductsIds().empty(), c.takesIds);
        // The shelf's availability and the filter's are one condition, asked once.
        EXPECT_EQ(named, (std::vector<std::size_t>{1, 1}));
        // The shelf's ids, as the engine restricted such queries to.
        engine.setLastProductsIds(ShelfViewControllerDataManager::shared().cachedSortedProductsIds());
        const auto byIds = idsOf(engine.applyProductsFilters(nullptr, std::nullopt));
        EXPECT_FALSE(byIds.empty());
        EXPECT_EQ(filtered, byIds);
    }
}

TEST_F(ShelfQueryWiring, TheContentBeforeFiltersComesFromTheBackStack) {
    ASSERT_TRUE(queryServices().shelfProviderBeforeFilters);
    EXPECT_EQ(queryServices().shelfProviderBeforeFilters(), std::nullopt) << "empty back stack";

    auto& stack = BackButtonManager::sharedInstance();
    stack.addToBackStack(content(ShelfProviderType::Search, {"100001"}));
    stack.addToBackStack(content(ShelfProviderType::Category, {"100002"}, std::make_shared<ShelfTestCategory>("c1-1")));
    stack.addToBackStack(content(ShelfProviderType::Category, {"100003"},
                                 std::make_shared<SimpleFilterCategory>("Brand", std::nullopt, "f1", nullptr, 0)));
    EXPECT_EQ(offMain([] { return queryServices().shelfProviderBeforeFilters(); }),
              std::optional(ShelfProviderType::Category));

    stack.removeFilters();
    stack.addToBackStack(content(ShelfProviderType::Search, {"100004"}));
    EXPECT_EQ(queryServices().shelfProviderBeforeFilters(), std::optional(ShelfProviderType::Search));
}

TEST_F(ShelfQueryWiring, TheCatalogueModelGetsTheShelfProductAtAnIndex) {
    // "-999" pads the list: a blank tile, not a product.
    ShelfViewControllerDataManager::shared().setProducts(
        content(ShelfProviderType::Category, {"100004", "-999", "100009"}), false);
    const auto& productAt = catalogServices().shelfProductAt;
    ASSERT_TRUE(productAt);
    ASSERT_TRUE(productAt(0));
    ASSERT_TRUE(productAt(2));
    EXPECT_EQ(productAt(0)->productId(), "100004");
    EXPECT_EQ(productAt(2)->productId(), "100009");
    EXPECT_FALSE(productAt(1)) << "padding";
    EXPECT_FALSE(productAt(-1));
    EXPECT_FALSE(productAt(3));
}

}  // namespace
}  // namespace kartova::test
