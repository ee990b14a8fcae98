// What a screen's first rows and a count cost SQLite: the first rows of a set filtered on
// Booleans and sorted along an index walk that index a little way (not the whole set through a
// sort), however often the set was filtered by the same condition; and an equal query asked
// again at the same version is counted once.
#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/RecordReads.hpp"
#include "objectdb/StopReads.hpp"
#include "objectdb/Error.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kartova::db::test {
namespace {

// How often the column's name stands in the count's compiled SQL.
std::size_t timesNamed(const ResultsCore& results, const std::string& column) {
    const auto& state = *results.state();
    EXPECT_TRUE(state.compile()) << state.error;
    const std::string quoted = "\"" + column + "\"";
    std::size_t times = 0;
    for (auto at = state.countSql.find(quoted); at != std::string::npos; at = state.countSql.find(quoted, at + 1)) ++times;
    return times;
}

// Shaped like the catalogue's products: two Booleans most rows hold true, a rank index that
// leads with the sort, and a shelf index that holds both Booleans.
class ShelfItem : public Record<ShelfItem> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("ShelfItem")
                                          .string("itemId").primaryKey()
                                          .string("itemBrand").indexed()
                                          .doubleValue("itemRank")
                                          .doubleValue("itemPrice")
                                          .boolean("itemActive")
                                          .boolean("itemAvailable")
                                          .index({"itemBrand", "itemActive", "itemAvailable", "itemPrice"})
                                          .index({"itemRank", "itemActive"})
                                          .build();
        return s;
    }
};

constexpr int kItems = 5000;

class FirstRowsRead : public ::testing::Test {
protected:
    void SetUp() override {
        auto& main = dispatch::DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
        auto config = configurationAt("shelf-items.kdb", recordTypes<ShelfItem>());
        Database::deleteFiles(config.file);
        std::string error;
        db = Database::open(config, &error);
        ASSERT_NE(db, nullptr) << error;
        auto written = db->write([&] {
            for (int i = 0; i < kItems; ++i) {
                ShelfItem item;
                item.set("itemId", "i" + std::to_string(i));
                item.set("itemBrand", "b" + std::to_string(i % 40));
                item.set("itemRank", static_cast<double>((i * 7919) % 1000));  // ties of five
                item.set("itemPrice", i * 0.5);
                item.set("itemActive", i % 50 != 0);
                item.set("itemAvailable", i % 9 != 0);
                db->add(item);
            }
        });
        ASSERT_FALSE(written.has_value()) << *written;
    }
    void TearDown() override {
        db.reset();
        dispatch::DispatchQueue::main().reset();
    }

    Results<ShelfItem> shelf() {
        return db->objects<ShelfItem>()
            .filter("itemAvailable == true AND itemActive == true")
            .sorted({{"itemRank", false}});
    }

    std::shared_ptr<Database> db;
};

TEST_F(FirstRowsRead, TheFirstRowsWalkTheSortIndexALittleWayHoweverOftenTheSameFilterWasApplied) {
    const auto whole = rowIds(shelf().core());
    ASSERT_GT(whole.size(), static_cast<std::size_t>(kItems / 2));
    const std::vector<std::int64_t> expected(whole.begin(), whole.begin() + 32);
    struct Case {
        const char* name;
        Results<ShelfItem> results;
    };
    const std::vector<Case> cases = {
        {"filtered once", shelf()},
        {"filtered again by its own filter", shelf().filter("itemAvailable == true AND itemActive == true")},
        {"its filter in two halves, twice",
         shelf().filter("itemAvailable == true").filter("itemActive == true").filter("itemAvailable == true")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto steps = queryStepsOnThisThread();
        const auto first = firstRowIds(c.results.core(), 32);
        const auto taken = queryStepsOnThisThread() - steps;
        EXPECT_EQ(first, expected);
        // Sorting the whole set steps through every row several times over.
        EXPECT_LT(taken, static_cast<std::uint64_t>(kItems / 2)) << "the first rows took " << taken << " steps";
    }
}

// A set's last rows are its whole order's last, ties and all, read from the end of the order
// without walking the rest of it.
TEST_F(FirstRowsRead, TheLastRowsAreTheWholeOrdersLastAndWalkTheSortIndexALittleWay) {
    struct Case {
        const char* name;
        Results<ShelfItem> results;
        std::size_t count;
    };
    const std::vector<Case> cases = {
        {"sorted on a key with ties", shelf(), 40},
        {"sorted on two keys", shelf().sorted({{"itemRank", true}, {"itemPrice", false}}), 40},
        {"in storage order", db->objects<ShelfItem>().filter("itemActive == true"), 40},
        {"more than the set holds", db->objects<ShelfItem>().filter("itemBrand == %@", std::string("b3")), 200},
        {"none", shelf(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read by another handle of the same query, so the ids below are read from the end.
        const auto whole = rowIds(c.results.core().filter(Predicate::truePredicate()));
        const std::size_t start = whole.size() > c.count ? whole.size() - c.count : 0;
        const std::vector<std::int64_t> expected(whole.begin() + static_cast<std::ptrdiff_t>(start), whole.end());
        const auto steps = queryStepsOnThisThread();
        EXPECT_EQ(lastRowIds(c.results.core(), c.count), expected);
        const auto taken = queryStepsOnThisThread() - steps;
        EXPECT_LT(taken, static_cast<std::uint64_t>(kItems / 2)) << "the last rows took " << taken << " steps";
    }
}

// A filter that repeats some of the set's conditions beside its own asks each of them once; a
// condition that only looks alike (another value, under OR or NOT) is still asked.
TEST_F(FirstRowsRead, EachConditionOfTheSetAndItsFiltersIsAskedOnce) {
    struct Case {
        const char* name;
        Results<ShelfItem> results;
        std::vector<std::pair<std::string, std::size_t>> named;
        std::function<bool(int)> holds;
    };
    const auto available = [](int i) { return i % 9 != 0; };
    const auto active = [](int i) { return i % 50 != 0; };
    const auto price = [](int i) { return i * 0.5; };
    const std::vector<Case> cases = {
        {"the set's conditions and the filter's own",
         shelf().filter("itemAvailable == true AND itemActive == true AND itemPrice < 1000"),
         {{"itemAvailable", 1}, {"itemActive", 1}, {"itemPrice", 1}},
         [&](int i) { return available(i) && active(i) && price(i) < 1000; }},
        {"the set's conditions in another order among others",
         shelf().filter("itemBrand IN %@ AND itemActive == true AND itemAvailable == true",
                        std::vector<std::string>{"b1", "b2"}),
         {{"itemAvailable", 1}, {"itemActive", 1}, {"itemBrand", 1}},
         [&](int i) { return available(i) && active(i) && (i % 40 == 1 || i % 40 == 2); }},
        {"an AND in parentheses",
         db->objects<ShelfItem>().filter(
             "(itemAvailable == true AND itemActive == true) AND (itemActive == true AND itemPrice < 1000)"),
         {{"itemAvailable", 1}, {"itemActive", 1}, {"itemPrice", 1}},
         [&](int i) { return available(i) && active(i) && price(i) < 1000; }},
        {"the same column with another value",
         shelf().filter("itemPrice < 1000").filter("itemPrice < 500"),
         {{"itemAvailable", 1}, {"itemPrice", 2}},
         [&](int i) { return available(i) && active(i) && price(i) < 500; }},
        {"a condition under OR",
         shelf().filter("itemAvailable == true OR itemPrice < 10"),
         {{"itemAvailable", 2}, {"itemActive", 1}},
         [&](int i) { return available(i) && active(i); }},
        {"a condition under NOT",
         shelf().filter("NOT (itemAvailable == true AND itemPrice < 10)"),
         {{"itemAvailable", 2}, {"itemPrice", 1}},
         [&](int i) { return available(i) && active(i) && price(i) >= 10; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [column, times] : c.named) EXPECT_EQ(timesNamed(c.results.core(), column), times) << column;
        std::size_t expected = 0;
        for (int i = 0; i < kItems; ++i) expected += c.holds(i) ? 1 : 0;
        EXPECT_EQ(c.results.count(), expected);
        EXPECT_EQ(rowIds(c.results.core()).size(), expected);
    }
}

TEST_F(FirstRowsRead, AnEqualQueryIsCountedOnceUntilAWriteOrACommitChangesTheSet) {
    const auto expected = rowIds(shelf().core()).size();
    EXPECT_EQ(shelf().count(), expected);
    auto statements = statementsRunOnThisThread();
    EXPECT_EQ(shelf().count(), expected);
    EXPECT_EQ(shelf().filter("itemAvailable == true AND itemActive == true").count(), expected)
        << "filtered again by its own filter";
    EXPECT_EQ(statementsRunOnThisThread() - statements, 0u) << "counted again";

    // Another set is counted by itself.
    const auto unavailable = db->objects<ShelfItem>().filter("itemAvailable == false").count();
    EXPECT_EQ(unavailable, static_cast<std::size_t>((kItems + 8) / 9));

    auto written = db->write([&] {
        ShelfItem item;
        item.set("itemId", std::string("new"));
        item.set("itemRank", 5000.0);
        item.set("itemActive", true);
        item.set("itemAvailable", true);
        db->add(item);
        EXPECT_EQ(shelf().count(), expected + 1) << "inside the write";
        db->remove(item);
        EXPECT_EQ(shelf().count(), expected) << "inside the write, removed again";
        ShelfItem kept;
        kept.set("itemId", std::string("kept"));
        kept.set("itemActive", true);
        kept.set("itemAvailable", true);
        db->add(kept);
    });
    ASSERT_FALSE(written.has_value()) << *written;
    EXPECT_EQ(shelf().count(), expected + 1) << "after the commit";
    statements = statementsRunOnThisThread();
    EXPECT_EQ(shelf().count(), expected + 1);
    EXPECT_EQ(statementsRunOnThisThread() - statements, 0u);

    // A commit by another connection to the file is taken in at once.
    std::thread writer([config = db->configuration()] {
        auto own = Database::open(config);
        own->write([&] { own->remove(*own->object<ShelfItem>("kept")); });
    });
    writer.join();
    EXPECT_EQ(shelf().count(), expected);
}

TEST_F(FirstRowsRead, AReadStopsOnceItsStopAnswersAndTheConnectionRunsFreelyAfter) {
    const auto whole = rowIds(shelf().core());
    ASSERT_GT(whole.size(), static_cast<std::size_t>(kItems / 2));
    struct Case {
        const char* name;
        int askedBeforeStop;  // the asks answered "go on" before the first "stop"; -1 never stops
        bool stops;
    };
    const std::vector<Case> cases = {
        {"never asked to stop", -1, false},
        {"asked to stop at once", 0, true},
        {"asked to stop midway through the sort", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        bool threw = false;
        std::size_t read = 0;
        {
            StopReadsWhen stop(*db, [&] { return c.askedBeforeStop >= 0 && asked++ >= c.askedBeforeStop; });
            try {
                read = rowIds(shelf().core()).size();
            } catch (const Error&) {
                threw = true;
            }
            if (c.stops) {
                // Every later read stops too while the stop says so.
                EXPECT_THROW(rowIds(shelf().core()), Error);
            }
        }
        EXPECT_EQ(threw, c.stops);
        EXPECT_EQ(read, c.stops ? 0u : whole.size());
        // The connection reads the whole set again once the stop is gone.
        EXPECT_EQ(rowIds(shelf().core()), whole);
    }
}

TEST_F(FirstRowsRead, TheLastRowIdBoundsTheRecordsHeld) {
    EXPECT_EQ(lastRowId(*db, "ShelfItem"), kItems);
    auto written = db->write([&] { db->remove(*db->object<ShelfItem>("i0")); });
    ASSERT_FALSE(written.has_value()) << *written;
    EXPECT_EQ(lastRowId(*db, "ShelfItem"), kItems) << "a row removed before the last";
    written = db->write([&] { db->deleteAll<ShelfItem>(); });
    ASSERT_FALSE(written.has_value()) << *written;
    EXPECT_EQ(lastRowId(*db, "ShelfItem"), 0) << "no rows";
    EXPECT_THROW(lastRowId(*db, "NoSuchType"), Error);
}

// A count another thread read at the file's commit count answers this thread's equal query
// without a statement; a commit to the file, or other bound values, are counted anew.
TEST_F(FirstRowsRead, ACountAnotherThreadReadAnswersAnEqualQueryUntilTheNextCommit) {
    const auto config = db->configuration();
    const auto countElsewhere = [&config](bool active) {
        std::size_t counted = 0;
        std::thread worker([&] {
            auto own = Database::open(config);
            counted = own->objects<ShelfItem>().filter("itemActive == %@ AND itemAvailable == true", active).count();
        });
        worker.join();
        return counted;
    };
    const auto here = [this](bool active) {
        return db->objects<ShelfItem>().filter("itemActive == %@ AND itemAvailable == true", active).count();
    };
    const auto matching = [](bool active) {
        std::size_t n = 0;
        for (int i = 0; i < kItems; ++i) n += ((i % 50 != 0) == active && i % 9 != 0) ? 1 : 0;
        return n;
    };
    const auto expected = matching(true);

    EXPECT_EQ(countElsewhere(true), expected);
    auto statements = statementsRunOnThisThread();
    EXPECT_EQ(here(true), expected);
    EXPECT_EQ(statementsRunOnThisThread() - statements, 0u) << "counted again";
    statements = statementsRunOnThisThread();
    EXPECT_EQ(here(false), matching(false)) << "other values";
    EXPECT_GT(statementsRunOnThisThread() - statements, 0u);

    countElsewhere(true);
    auto written = db->write([&] {
        ShelfItem item;
        item.set("itemId", std::string("new"));
        item.set("itemActive", true);
        item.set("itemAvailable", true);
        db->add(item);
    });
    ASSERT_FALSE(written.has_value()) << *written;
    statements = statementsRunOnThisThread();
    EXPECT_EQ(here(true), expected + 1) << "after a commit";
    EXPECT_GT(statementsRunOnThisThread() - statements, 0u);
}

// A shelf of the items: a list that holds most of them, or a few.
class ItemShelf : public Record<ItemShelf> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("ItemShelf")
                                          .string("shelfId").primaryKey()
                                          .linkList("shelfItems", "ShelfItem")
                                          .build();
        return s;
    }
};

// The item i's rank, brand and flags, as the long list's fixture writes them.
double longListRank(int i) { return static_cast<double>((i * 7919) % 1000); }  // ties of five
bool longListAvailable(int i) { return i % 9 != 0; }
bool longListActive(int i) { return i % 50 != 0; }

// A list's first rows in descending rank order, ties in list order, however they are read: a
// list that holds most of the items has them found along the rank index, a few rows passed;
// one with few, or a filter few of its items meet, reads the list.
class LongListFirstRows : public ::testing::Test {
protected:
    void SetUp() override {
        auto& main = dispatch::DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
        auto config = configurationAt("long-list.kdb", recordTypes<ShelfItem, ItemShelf>());
        Database::deleteFiles(config.file);
        std::string error;
        db = Database::open(config, &error);
        ASSERT_NE(db, nullptr) << error;
        // Most items in a scrambled order (ties apart from the rows' order), a few of them twice;
        // and a tenth of them.
        for (int k = 0; k < kItems; ++k) {
            const int i = (k * 3001) % kItems;
            if (i % 7 != 3) most.push_back(i);
            if (k % 500 == 0) most.push_back(i);
            if (i % 10 == 4) tenth.push_back(i);
        }
        auto written = db->write([&] {
            std::vector<ShelfItem> items;
            for (int i = 0; i < kItems; ++i) {
                ShelfItem item;
                item.set("itemId", "i" + std::to_string(i));
                item.set("itemBrand", "b" + std::to_string(i % 40));
                item.set("itemRank", longListRank(i));
                item.set("itemPrice", i * 0.5);
                item.set("itemActive", longListActive(i));
                item.set("itemAvailable", longListAvailable(i));
                db->add(item);
                items.push_back(item);
            }
            for (const auto& [id, members] : {std::pair{"most", &most}, std::pair{"tenth", &tenth}}) {
                ItemShelf shelf;
                shelf.set("shelfId", std::string(id));
                db->add(shelf);
                for (const int i : *members) shelf.list<ShelfItem>("shelfItems").append(items[static_cast<std::size_t>(i)]);
            }
        });
        ASSERT_FALSE(written.has_value()) << *written;
    }
    void TearDown() override {
        db.reset();
        dispatch::DispatchQueue::main().reset();
    }

    // The first `count` items of the shelf that `holds`, by rank and then list position.
    static std::vector<std::string> expectedFirst(const std::vector<int>& members, const std::function<bool(int)>& holds,
                                                  std::size_t count) {
        std::vector<std::pair<double, std::size_t>> order;
        for (std::size_t pos = 0; pos < members.size(); ++pos) {
            if (holds(members[pos])) order.emplace_back(-longListRank(members[pos]), pos);
        }
        std::sort(order.begin(), order.end());
        std::vector<std::string> ids;
        for (std::size_t k = 0; k < order.size() && k < count; ++k) ids.push_back("i" + std::to_string(members[order[k].second]));
        return ids;
    }

    std::vector<int> most;
    std::vector<int> tenth;
    std::shared_ptr<Database> db;
};

TEST_F(LongListFirstRows, AreTheListsFirstInRankOrderTiesInListOrderAndALongListsPassFewRows) {
    const auto available = [](int i) { return longListAvailable(i) && longListActive(i); };
    struct Case {
        const char* name;
        const char* shelf;
        const char* filter;
        std::function<bool(int)> holds;
        bool fewSteps;  // found along the rank index, a few rows passed
    };
    const std::vector<Case> cases = {
        {"most items, available", "most", "itemAvailable == true AND itemActive == true", available, true},
        {"most items, unfiltered", "most", "TRUEPREDICATE", [](int) { return true; }, true},
        {"most items, a filter few meet", "most", "itemBrand == 'b3'", [](int i) { return i % 40 == 3; }, false},
        {"a tenth of the items", "tenth", "itemAvailable == true AND itemActive == true", available, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto members = std::string(c.shelf) == "most" ? most : tenth;
        const auto results = db->object<ItemShelf>(std::string(c.shelf))
                                 ->list<ShelfItem>("shelfItems")
                                 .filter(c.filter)
                                 .sorted({{"itemRank", false}});
        const auto steps = queryStepsOnThisThread();
        const auto first = firstRowIds(results.core(), 32);
        const auto taken = queryStepsOnThisThread() - steps;
        std::vector<std::string> ids;
        for (std::size_t k = 0; k < first.size(); ++k) ids.push_back(results[k].get<std::string>("itemId"));
        EXPECT_EQ(ids, expectedFirst(members, c.holds, 32));
        // Joined from the list, every element is stepped through some ten times over.
        if (c.fewSteps) {
            EXPECT_LT(taken, members.size()) << "the first rows took " << taken << " steps";
        }
        // Read whole, past the first rows, the order is the same.
        std::vector<std::string> whole;
        for (std::size_t k = 0; k < 40 && k < results.count(); ++k) whole.push_back(results[k].get<std::string>("itemId"));
        EXPECT_EQ(whole, expectedFirst(members, c.holds, 40));
    }
}

// A sorted set that a condition on a list picks (products with an available variant) costs a
// scan with a subquery per row, counted or read: its count and its first rows come from one
// read of the set in its order, and an equal query then counts from what that read found.
TEST(ListConditionFirstRows, AreCountedAndReadInOneStatement) {
    auto& main = dispatch::DispatchQueue::main();
    main.bindToCurrentThread();
    main.setClock(std::make_shared<dispatch::ManualClock>());
    auto config = configurationAt("list-condition.kdb");
    Database::deleteFiles(config.file);
    std::string error;
    auto db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    constexpr int kProducts = 600;
    const auto rank = [](int i) { return static_cast<double>((i * 389) % 100); };  // ties of six
    // Product i has two variants, the second available when i is not a multiple of four.
    const auto picked = [](int i) { return i % 4 != 0 && i % 3 != 1; };
    const auto written = db->write([&] {
        for (int i = 0; i < kProducts; ++i) {
            Product product;
            product.set("productId", "p" + std::to_string(i));
            product.set("productBrand", "b" + std::to_string(i % 3));
            product.set("productRank", rank(i));
            db->add(product);
            for (int k = 0; k < 2; ++k) {
                ProductVariant variant;
                variant.set("productVariantId", "p" + std::to_string(i) + "-" + std::to_string(k));
                variant.set("productVariantInventoryAvailable", k == 1 && i % 4 != 0);
                product.productVariants().append(variant);
            }
        }
    });
    ASSERT_FALSE(written.has_value()) << *written;
    const auto shelf = [&] {
        return db->objects<Product>()
            .filter("ANY productVariants.productVariantInventoryAvailable == true AND productBrand IN %@",
                    std::vector<std::string>{"b0", "b2"})
            .sorted({{"productRank", false}});
    };
    // By rank, ties in storage order.
    std::vector<std::pair<double, int>> order;
    for (int i = 0; i < kProducts; ++i) {
        if (picked(i)) order.emplace_back(-rank(i), i);
    }
    std::sort(order.begin(), order.end());
    std::vector<std::string> first;
    for (std::size_t k = 0; k < 30; ++k) first.push_back("p" + std::to_string(order[k].second));

    const auto results = shelf();
    auto statements = statementsRunOnThisThread();
    EXPECT_EQ(results.count(), order.size());
    const auto rows = firstRowIds(results.core(), 30);
    statements = statementsRunOnThisThread() - statements;
    EXPECT_EQ(statements, 1u) << "the set was scanned " << statements << " times";
    std::vector<std::string> read;
    for (const auto row : rows) read.push_back(objectWithRowId(*db, "Product", row).value("productId").asString());
    EXPECT_EQ(read, first);

    statements = statementsRunOnThisThread();
    EXPECT_EQ(shelf().count(), order.size());
    EXPECT_EQ(statementsRunOnThisThread() - statements, 0u) << "counted again";
    db.reset();
    main.reset();
}

}  // namespace
}  // namespace kartova::db::test
