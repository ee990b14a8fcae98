#include "QueryTest.hpp"

#include "kartova/util/tests/LogCapture.hpp"

#include "foundation/NotificationCenter.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kartova::test {
namespace {

using F = ProductsFilterType;
using K = ProductsFilterType::Kind;
using S = ProductSortingTypes;
using Ids = std::vector<std::string>;

class Queries : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        product("a", {{"productBrand", "A"}, {"productSortPrice", 5.0}, {"productRank", 1.0}});
        product("b", {{"productBrand", "B"}, {"productSortPrice", 9.0}, {"productRank", 3.0}});
        product("c", {{"productBrand", "A"}, {"productSortPrice", 7.0}, {"productRank", 2.0}});
        category("shelf", {"a", "b"});
        for (const char* name : {ProductManagerNewResult, ProductManagerDidUpdateQuery, UpdateSortingButtonNotification}) {
            tokens_.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, [this](const foundation::Notification& n) {
                    posted.push_back(n.name());
                    if (n.name() == ProductManagerNewResult) counts.push_back(n.userInfo().value("count", -1));
                }));
        }
    }
    void TearDown() override {
        tokens_.clear();
        QueryTest::TearDown();
    }

    /// Runs the block's query and waits for the result on the main queue.
    ProductManager::Result await(const std::function<void(ProductManager::ResultBlock)>& start) {
        std::optional<ProductManager::Result> result;
        start([&](ProductManager::Result r) { result = std::move(r); });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, 30));
        drain();
        return result.value_or(std::monostate());
    }
    static Ids ids(const ProductManager::Result& result) {
        if (const auto* list = std::get_if<Ids>(&result)) return *list;
        if (const auto* live = std::get_if<db::Results<Product>>(&result)) return idsOf(*live);
        return {};
    }

    std::vector<std::string> posted;
    std::vector<std::int64_t> counts;

private:
    std::vector<foundation::NotificationObserver> tokens_;
};

TEST_F(Queries, NewManager) {
    const auto m = ProductManager::create();
    EXPECT_TRUE(m->currentQueries.empty());
    EXPECT_TRUE(m->currentSorting.empty());
    EXPECT_EQ(m->categoryId, "");
    EXPECT_EQ(m->currentSortState, SortButtonState::none);
    EXPECT_EQ(m->queryThread(), nullptr);
    EXPECT_FALSE(m->needFetchFilters);
    EXPECT_FALSE(m->currentProducts());
    EXPECT_TRUE(m->currentFilter().empty());
    EXPECT_EQ(&ProductManager::main(), &ProductManager::main());
}

TEST_F(Queries, SortStateOfANewQuery) {
    const auto m = ProductManager::create();
    const std::vector<std::pair<std::vector<S>, SortButtonState>> cases = {
        {{S::priceBig}, SortButtonState::fromMax}, {{S::searchSorting}, SortButtonState::fromMax},
        {{S::priceLow}, SortButtonState::fromMin}, {{}, SortButtonState::none},
        {{S::priceLow}, SortButtonState::fromMin}, {{S::byRank, S::priceLow}, SortButtonState::none},
    };
    for (const auto& [sorting, state] : cases) {
        m->newQuery(std::string("shelf"), {F::brand("A")}, sorting, nullptr);
        EXPECT_EQ(m->currentSortState, state);
    }
    EXPECT_EQ(m->categoryId, "shelf");
    m->newQuery(std::nullopt, {}, {}, nullptr);
    EXPECT_EQ(m->categoryId, "");
    drain();
    // Every new query asks the sort button to redraw; none ran without a result block.
    EXPECT_EQ(std::count(posted.begin(), posted.end(), UpdateSortingButtonNotification), 7);
    EXPECT_EQ(m->queryThread(), nullptr);
}

TEST_F(Queries, AmendingTheQuery) {
    const auto m = ProductManager::create();
    m->addQuery({}, {S::priceLow, S::priceBig}, nullptr);
    EXPECT_EQ(m->currentSorting, (std::vector<S>{S::priceBig}));
    m->addQuery({}, {}, nullptr);
    EXPECT_EQ(m->currentSorting, (std::vector<S>{S::priceBig}));

    m->addQueryType(F::price(1, 2));
    m->addQueryType(F::brand("A"));
    m->addQueryType(F::price(3, 4));
    ASSERT_EQ(m->currentQueries.size(), 2u);
    EXPECT_EQ(m->currentQueries[1].kind, K::price);
    EXPECT_EQ(m->currentQueries[1].low, 3);
    m->addQueryType(F::brand("B"));
    m->addQueryType(F::brand("A"));  // moves to the end
    ASSERT_EQ(m->currentQueries.size(), 3u);
    EXPECT_EQ(m->currentQueries[2].text, "A");

    m->removeQueryType(F::brand("Z"));
    EXPECT_EQ(m->currentQueries.size(), 3u);
    m->currentQueries.push_back(F::brand("B"));
    m->removeQueryType(F::brand("B"));
    ASSERT_EQ(m->currentQueries.size(), 3u);
    EXPECT_EQ(m->currentQueries[0].kind, K::price);
    EXPECT_EQ(m->currentQueries[1].text, "A");
    EXPECT_EQ(m->currentQueries[2].text, "B");
}

// However many filters, the shelf gets the result set itself (counted and read where it looks),
// with the products in the query's order.
TEST_F(Queries, FiltersDeliverALiveSetInTheQueryOrder) {
    const auto m = ProductManager::create();
    auto result = await([&](auto block) { m->newQuery(std::string("shelf"), {F::brand("A"), F::brand("B")}, {S::priceBig}, block); });
    ASSERT_TRUE(std::holds_alternative<db::Results<Product>>(result));
    EXPECT_EQ(ids(result), (Ids{"b", "a"}));
    EXPECT_EQ(counts, (std::vector<std::int64_t>{2}));

    result = await([&](auto block) {
        m->newQuery(std::nullopt, {F::brand("A"), F::brand("B"), F::price(0, 8)}, {S::priceLow}, block);
    });
    ASSERT_TRUE(std::holds_alternative<db::Results<Product>>(result));
    EXPECT_EQ(ids(result), (Ids{"a", "c"}));
    EXPECT_EQ(counts, (std::vector<std::int64_t>{2, 2}));
    EXPECT_EQ(std::count(posted.begin(), posted.end(), ProductManagerDidUpdateQuery), 2);
}

TEST_F(Queries, EmptyResultAnnouncesZero) {
    const auto m = ProductManager::create();
    const auto result = await([&](auto block) { m->newQuery(std::nullopt, {F::brand("Z")}, {}, block); });
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result));
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(std::count(posted.begin(), posted.end(), ProductManagerDidUpdateQuery), 0);
}

TEST_F(Queries, SearchQueriesDeliverRankedIds) {
    const auto m = ProductManager::create();
    set(*db().object<Product>(db::Value("a")), "productName", "green tea");
    set(*db().object<Product>(db::Value("c")), "productName", "tea");
    const auto result =
        await([&](auto block) { m->newQuery(std::string("shelf"), {F::search("tea", false)}, {S::searchSorting}, block); });
    ASSERT_TRUE(std::holds_alternative<Ids>(result));
    EXPECT_EQ(ids(result), (Ids{"a", "c"}));  // c scores higher; the first two swap
    EXPECT_TRUE(counts.empty());
}

TEST_F(Queries, ScopeOfTheQuery) {
    const auto m = ProductManager::create();
    m->newQuery(std::string("shelf"), {}, {}, nullptr);
    EXPECT_EQ(sorted(idsOf(*m->applyProductsFilters(nullptr, std::nullopt))), (Ids{"a", "b"}));
    m->newQuery(std::string("nowhere"), {}, {S::byRank}, nullptr);
    EXPECT_EQ(idsOf(*m->applyProductsFilters(nullptr, std::nullopt)), (Ids{"b", "c", "a"}));
    // A search looks at the whole catalogue; a given category wins over the category id.
    set(*db().object<Product>(db::Value("c")), "productName", "x");
    m->newQuery(std::string("shelf"), {F::search("x", false)}, {}, nullptr);
    EXPECT_EQ(idsOf(*m->applyProductsFilters(nullptr, std::nullopt)), (Ids{"c"}));
    const auto other = category("other", {"c", "b"});
    m->newQuery(std::string("shelf"), {}, {}, nullptr);
    EXPECT_EQ(idsOf(*m->applyProductsFilters(nullptr, other)), (Ids{"c", "b"}));
}

TEST_F(Queries, ShelfOnlyDecision) {
    const auto m = ProductManager::create();
    auto filterNode = std::make_shared<SimpleFilterCategory>("v", FilterAttributeType::brand("v"), "v", nullptr, 0);
    EXPECT_FALSE(m->shouldFilterOnlyShelf(nullptr, std::nullopt));  // no shelf before the filters
    std::optional<ShelfProviderType> provider = ShelfProviderType::Category;
    queryServices().shelfProviderBeforeFilters = [&] { return provider; };
    EXPECT_TRUE(m->shouldFilterOnlyShelf(nullptr, std::nullopt));
    m->categoryId = "shelf";
    EXPECT_FALSE(m->shouldFilterOnlyShelf(nullptr, std::nullopt));
    EXPECT_TRUE(m->shouldFilterOnlyShelf(filterNode, std::nullopt));
    EXPECT_FALSE(m->shouldFilterOnlyShelf(filterNode, *db().object<Categories>(db::Value("shelf"))));
    provider = ShelfProviderType::Search;
    EXPECT_TRUE(m->shouldFilterOnlyShelf(nullptr, std::nullopt));
}

TEST_F(Queries, ANewerQueryCancelsTheOlder) {
    const auto m = ProductManager::create();
    // Shared with the older run, which may still be leaving its loop when the case ends.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    const auto firstRan = std::make_shared<std::atomic<bool>>(false);
    m->startQueryInThread([release, firstRan] {
        *firstRan = true;
        while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ASSERT_TRUE(runUntil([&] { return firstRan->load(); }, 30));
    const auto first = m->queryThread();

    // The older run is stuck in its work; the newer one replaces it at once.
    std::vector<std::string> delivered;
    m->newQuery(std::nullopt, {F::brand("B")}, {}, [&](ProductManager::Result r) { delivered = ids(r); });
    EXPECT_TRUE(first->isCancelled());
    EXPECT_NE(m->queryThread(), first);
    ASSERT_TRUE(runUntil([&] { return !delivered.empty(); }, 30));
    EXPECT_EQ(delivered, (Ids{"b"}));
    *release = true;
}

// The query thread reads what the shelf shows at the usual priority and then goes behind the
// main thread for what follows (every id, the filter tree): on a shared core the shelf's own
// turn is not slowed by it.
TEST_F(Queries, TheWorkAfterTheDeliveryRunsBehindTheMainThread) {
    const auto m = ProductManager::create();
    m->needFetchFilters = true;
    const int usual = dispatch::Thread::behindOthers();
    std::atomic<int> evaluating{-100};
    std::atomic<int> building{-100};
    queryServices().shelfProviderBeforeFilters = [&]() -> std::optional<ShelfProviderType> {
        evaluating = dispatch::Thread::behindOthers();
        return std::nullopt;
    };
    queryServices().lastFilterNode = [&]() -> FilterNode {
        building = dispatch::Thread::behindOthers();
        return nullptr;
    };
    const auto result = await([&](auto block) { m->newQuery(std::nullopt, {F::brand("A")}, {S::byRank}, block); });
    m->queryThread()->join();
    drain();
    EXPECT_EQ(ids(result), (Ids{"c", "a"}));  // higher rank first
    EXPECT_EQ(evaluating.load(), usual);
    EXPECT_GT(building.load(), usual);
    EXPECT_EQ(dispatch::Thread::behindOthers(), usual);
}

TEST_F(Queries, ARunCancelledDuringItsEvaluationDeliversNothing) {
    const auto m = ProductManager::create();
    // The evaluation asks the shelf for its back stack on the query thread: hold the first run there.
    std::atomic<int> asked{0};
    std::atomic<bool> release{false};
    queryServices().shelfProviderBeforeFilters = [&]() -> std::optional<ShelfProviderType> {
        if (++asked == 1) {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return std::nullopt;
    };
    LogCapture log;
    int older = 0;
    m->newQuery(std::nullopt, {F::brand("Z")}, {}, [&](ProductManager::Result) { ++older; });
    ASSERT_TRUE(runUntil([&] { return asked.load() == 1; }, 30));
    const auto first = m->queryThread();

    std::vector<std::string> newer;
    m->newQuery(std::nullopt, {F::brand("B")}, {}, [&](ProductManager::Result r) { newer = ids(r); });
    ASSERT_TRUE(runUntil([&] { return !newer.empty(); }, 30));
    release = true;
    while (!first->isFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    drain();
    EXPECT_EQ(newer, (Ids{"b"}));
    EXPECT_EQ(older, 0);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1}));  // the older run's empty result was not announced
    bool cancelled = false;
    for (const auto& line : log.lines()) cancelled = cancelled || line.find("Canceled queries") != std::string::npos;
    EXPECT_TRUE(cancelled);
}

TEST_F(Queries, OlderResultNeverLandsAfterTheNewer) {
    const auto m = ProductManager::create();
    std::vector<std::string> order;
    for (int round = 0; round < 5; ++round) {
        order.clear();
        m->newQuery(std::nullopt, {F::brand("A")}, {}, [&](ProductManager::Result) { order.push_back("older"); });
        m->newQuery(std::nullopt, {F::brand("B")}, {}, [&](ProductManager::Result) { order.push_back("newer"); });
        ASSERT_TRUE(runUntil([&] { return !order.empty() && order.back() == "newer"; }, 30));
        const auto thread = m->queryThread();
        while (!thread->isFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        drain();
        EXPECT_EQ(order.back(), "newer");
    }
}

}  // namespace
}  // namespace kartova::test
