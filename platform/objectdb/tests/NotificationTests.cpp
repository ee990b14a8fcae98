#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/RecordReads.hpp"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace kartova::db::test {
namespace {

using Indexes = std::vector<std::size_t>;
using Ids = std::vector<std::string>;

Ids ids(const Results<Product>& results) {
    Ids out;
    for (const auto& product : results) out.push_back(product.productId());
    return out;
}

class NotificationTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        mustWrite([&] {
            for (int i = 1; i <= 4; ++i) {
                Product p = product("p" + std::to_string(i), "n" + std::to_string(i), "b", i, i);
                db->add(p);
            }
        });
    }
    static std::size_t drain() { return dispatch::DispatchQueue::main().drain(); }
};

struct Recorder {
    std::vector<CollectionChange> changes;
    auto callback() {
        return [this](const auto&, const CollectionChange& c) { changes.push_back(c); };
    }
};

TEST_F(NotificationTest, ResultObserversHearInitialThenIndexSetsPerCommit) {
    auto cheap = db->objects<Product>().filter("productSortPrice < 10").sorted("productRank");
    Recorder r;
    auto token = cheap.observe(r.callback());
    EXPECT_TRUE(r.changes.empty());  // delivered through the run loop, not inline
    drain();
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_TRUE(r.changes[0].initial);

    struct Step {
        const char* name;
        std::function<void()> write;
        Indexes deletions, insertions, modifications;
    };
    const std::vector<Step> steps = {
        {"insert", [&] { Product p = product("p5", "n5", "b", 5, 2.5); db->add(p); }, {}, {2}, {}},
        {"modify", [&] { db->object<Product>("p2")->set("productName", std::string("renamed")); }, {}, {}, {1}},
        {"delete", [&] { db->remove(*db->object<Product>("p1")); }, {0}, {}, {}},
        {"leave the filter", [&] { db->object<Product>("p4")->set("productSortPrice", 50.0); }, {3}, {}, {}},
        {"move", [&] { db->object<Product>("p3")->set("productRank", 0.5); }, {2}, {0}, {}},
    };
    for (const auto& step : steps) {
        r.changes.clear();
        mustWrite(step.write);
        drain();
        ASSERT_EQ(r.changes.size(), 1u) << step.name;
        EXPECT_FALSE(r.changes[0].initial);
        EXPECT_EQ(r.changes[0].deletions, step.deletions) << step.name;
        EXPECT_EQ(r.changes[0].insertions, step.insertions) << step.name;
        EXPECT_EQ(r.changes[0].modifications, step.modifications) << step.name;
    }

    r.changes.clear();
    mustWrite([&] {
        Store s;
        s.set("storeId", 1);
        db->add(s);
    });
    drain();
    EXPECT_TRUE(r.changes.empty());  // an unrelated type changed
}

TEST_F(NotificationTest, CommitsCanSkipGivenTokensAndTokensStopDelivery) {
    auto all = db->objects<Product>();
    Recorder skipped, other;
    auto skippedToken = all.observe(skipped.callback());
    auto otherToken = all.observe(other.callback());
    drain();
    skipped.changes.clear();
    other.changes.clear();

    ASSERT_FALSE(db->write([&] { db->object<Product>("p1")->set("productName", std::string("x")); }, {skippedToken}));
    drain();
    EXPECT_TRUE(skipped.changes.empty());
    ASSERT_EQ(other.changes.size(), 1u);
    EXPECT_EQ(other.changes[0].modifications, Indexes{0});

    mustWrite([&] { db->remove(*db->object<Product>("p4")); });
    drain();
    ASSERT_EQ(skipped.changes.size(), 1u);  // only the new commit, not the skipped one
    EXPECT_EQ(skipped.changes[0].deletions, Indexes{3});
    EXPECT_TRUE(skipped.changes[0].modifications.empty());

    otherToken.invalidate();
    other.changes.clear();
    mustWrite([&] { db->remove(*db->object<Product>("p3")); });
    drain();
    EXPECT_TRUE(other.changes.empty());

    {
        Recorder scoped;
        { auto temporary = all.observe(scoped.callback()); }
        drain();
        EXPECT_TRUE(scoped.changes.empty());  // the token died before anything was delivered
    }

    // beginWrite / commitWrite take tokens too.
    skipped.changes.clear();
    db->beginWrite();
    db->object<Product>("p1")->set("productName", std::string("y"));
    db->commitWrite({skippedToken});
    drain();
    EXPECT_TRUE(skipped.changes.empty());
}

TEST_F(NotificationTest, ListAndRecordObservers) {
    Categories c;
    mustWrite([&] {
        c.set("categoryId", std::string("c1"));
        c.list<Product>("categoryProducts").append(*db->object<Product>("p1"));
        db->add(c);
    });
    std::vector<CollectionChange> listChanges;
    auto listToken = c.list<Product>("categoryProducts").observe([&](const CollectionChange& ch) { listChanges.push_back(ch); });
    std::vector<ObjectChange> recordChanges;
    Product p2 = *db->object<Product>("p2");
    auto recordToken = p2.observe([&](const ObjectChange& ch) { recordChanges.push_back(ch); });
    mustWrite([&] { p2.set("productBrand", std::string("heard without waiting for a turn")); });
    drain();
    ASSERT_EQ(recordChanges.size(), 1u);
    EXPECT_EQ(recordChanges[0].changedProperties, std::vector<std::string>{"productBrand"});
    recordChanges.clear();
    ASSERT_EQ(listChanges.size(), 1u);
    EXPECT_TRUE(listChanges[0].initial);

    mustWrite([&] {
        c.list<Product>("categoryProducts").append(p2);
        p2.set("productRank", 99.0);
        p2.set("productName", std::string("z"));
    });
    drain();
    ASSERT_EQ(listChanges.size(), 2u);
    EXPECT_EQ(listChanges[1].insertions, Indexes{1});
    EXPECT_EQ(listChanges[1].modifications, Indexes{});
    ASSERT_EQ(recordChanges.size(), 1u);
    EXPECT_FALSE(recordChanges[0].deleted);
    EXPECT_EQ(recordChanges[0].changedProperties, (std::vector<std::string>{"productName", "productRank"}));

    mustWrite([&] { db->remove(p2); });
    drain();
    ASSERT_EQ(listChanges.size(), 3u);
    EXPECT_EQ(listChanges[2].deletions, Indexes{1});
    ASSERT_EQ(recordChanges.size(), 2u);
    EXPECT_TRUE(recordChanges[1].deleted);
}

TEST_F(NotificationTest, AChangedLinkedRecordModifiesItsOwners) {
    mustWrite([&] {
        db->object<Product>("p2")->productVariants().append(variant("v2", false));
        db->object<Product>("p3")->productVariants().append(variant("v3", false));
    });
    auto all = db->objects<Product>();
    Recorder r;
    auto token = all.observe(r.callback());
    drain();
    r.changes.clear();
    mustWrite([&] { db->object<ProductVariant>("v3")->set("productVariantInventoryAvailable", true); });
    drain();
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_EQ(r.changes[0].modifications, Indexes{2});
    EXPECT_TRUE(r.changes[0].insertions.empty());
}

TEST_F(NotificationTest, CommitsOnAnotherThreadReachMainThreadObservers) {
    auto all = db->objects<Product>();
    Recorder r;
    auto token = all.observe(r.callback());
    drain();
    const Configuration config = db->configuration();
    std::thread writer([config] {
        auto mine = Database::open(config);
        ASSERT_NE(mine, nullptr);
        ASSERT_FALSE(mine->write([&] {
            Product p;
            p.set("productId", std::string("from-thread"));
            mine->add(p);
            mine->object<Product>("p1")->set("productRank", 7.0);
        }));
    });
    writer.join();
    ASSERT_TRUE(dispatch::DispatchQueue::main().runUntil([&] { return r.changes.size() == 2; }));
    EXPECT_EQ(r.changes[1].insertions, Indexes{4});
    EXPECT_EQ(r.changes[1].modifications, Indexes{0});
    EXPECT_EQ(all.count(), 5u);
    EXPECT_DOUBLE_EQ(db->object<Product>("p1")->get<double>("productRank"), 7.0);
}

TEST_F(NotificationTest, ThreadSafeReferencesResolveOnTheReceivingThread) {
    ThreadSafeReference<Product> ref(*db->object<Product>("p2"));
    ThreadSafeReference<Results<Product>> resultsRef(db->objects<Product>().filter("productSortPrice >= 3"));
    ThreadSafeReference<Product> goneRef(*db->object<Product>("p4"));
    mustWrite([&] { db->remove(*db->object<Product>("p4")); });

    std::string name;
    std::size_t count = 0;
    bool goneResolved = true;
    std::thread reader([&] {
        auto p = ref.resolve();
        if (p) name = p->productName();
        auto results = resultsRef.resolve();
        if (results) count = results->count();
        goneResolved = goneRef.resolve().has_value();
    });
    reader.join();
    EXPECT_EQ(name, "n2");
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(goneResolved);
}

// A result whose ids were read hands them over; a commit after they were read makes the
// receiver read again.
TEST_F(NotificationTest, AHandedOverResultUsesItsIdsOnlyWhileTheFileIsUnchanged) {
    const auto expensive = db->objects<Product>().filter("productSortPrice >= 3").sorted("productSortPrice");
    expensive.core().loadAll();
    const Ids sent = ids(expensive);
    ASSERT_FALSE(sent.empty());
    ThreadSafeReference<Results<Product>> unchanged(expensive);
    ThreadSafeReference<Results<Product>> changed(expensive);

    const auto receive = [](const ThreadSafeReference<Results<Product>>& reference) {
        Ids received;
        std::thread([&] {
            if (auto results = reference.resolve()) received = ids(*results);
        }).join();
        return received;
    };
    EXPECT_EQ(receive(unchanged), sent);
    mustWrite([&] {
        Product cheap = product("p-new", "New", "Brand", 3.5);
        db->add(cheap);
    });
    Ids now = ids(expensive);
    EXPECT_EQ(now.size(), sent.size() + 1);
    EXPECT_EQ(receive(changed), now);
}

// A large result handed over with its count and first rows read alone: the receiver shows them
// without a statement of its own, and takes every id from a later hand-over instead of reading
// them; a commit in between makes it read again.
TEST_F(NotificationTest, AHandedOverResultCarriesItsCountAndFirstRowsAndTakesItsIdsLater) {
    mustWrite([&] {
        for (int i = 10; i < 90; ++i) {
            Product p = product("p" + std::to_string(i), "n" + std::to_string(i), "b", i % 7, 1);
            db->add(p);
        }
    });
    const auto set = db->objects<Product>().filter("productSortPrice >= 0.5").sorted("productSortPrice");
    const std::size_t counted = set.count();
    ASSERT_GT(counted, 64u);
    ASSERT_EQ(firstRowIds(set.core(), 3).size(), 3u);
    ThreadSafeReference<Results<Product>> first(set);
    ThreadSafeReference<Results<Product>> firstThenChanged(set);
    const auto every = rowIds(set.core());
    ASSERT_EQ(every.size(), counted);
    ThreadSafeReference<Results<Product>> whole(set);
    ThreadSafeReference<Results<Product>> other(db->objects<Product>().filter("productSortPrice >= 2").sorted("productSortPrice"));
    rowIds(db->objects<Product>().filter("productSortPrice >= 2").sorted("productSortPrice").core());

    std::size_t count = 0;
    std::vector<std::int64_t> shownFirst, shownAll;
    std::uint64_t statements = 0;
    bool fromOther = true, fromWhole = false, again = true;
    std::thread([&] {
        auto shown = first.resolve();
        ASSERT_TRUE(shown);
        const auto before = statementsRunOnThisThread();
        count = shown->count();
        shownFirst = firstRowIds(shown->core(), 3);
        fromOther = adoptRowIds(shown->core(), other.resolve()->core());
        fromWhole = adoptRowIds(shown->core(), whole.resolve()->core());
        again = adoptRowIds(shown->core(), whole.resolve()->core());
        shownAll = rowIds(shown->core());
        statements = statementsRunOnThisThread() - before;
    }).join();
    EXPECT_EQ(count, counted);
    EXPECT_EQ(shownFirst, std::vector<std::int64_t>(every.begin(), every.begin() + 3));
    EXPECT_FALSE(fromOther);  // another query's ids are not this one's
    EXPECT_TRUE(fromWhole);
    EXPECT_FALSE(again);  // read already
    EXPECT_EQ(shownAll, every);
    EXPECT_EQ(statements, 0u);

    mustWrite([&] {
        Product p = product("p-late", "late", "b", 0.75, 1.5);
        db->add(p);
    });
    std::thread([&] {
        auto shown = firstThenChanged.resolve();
        ASSERT_TRUE(shown);
        const auto before = statementsRunOnThisThread();
        count = shown->count();
        shownFirst = firstRowIds(shown->core(), 3);
        statements = statementsRunOnThisThread() - before;
    }).join();
    EXPECT_EQ(count, counted + 1);
    EXPECT_EQ(shownFirst.front(), rowIdOf(*db->object<Product>("p-late")));
    EXPECT_GT(statements, 0u);
}

TEST_F(NotificationTest, TwoThreadsWriteTheSameFileAndBackgroundObserversHearOnRefresh) {
    const Configuration config = db->configuration();
    auto work = [config](const std::string& prefix) {
        auto mine = Database::open(config);
        ASSERT_NE(mine, nullptr);
        for (int i = 0; i < 20; ++i) {
            ASSERT_FALSE(mine->write([&] {
                IntObject o;
                o.set("intValue", i);
                mine->add(o);
                Product p;
                p.set("productId", prefix + std::to_string(i));
                mine->add(p);
            }));
        }
    };
    std::thread a(work, "a"), b(work, "b");
    a.join();
    b.join();
    db->refresh();
    EXPECT_EQ(db->objects<IntObject>().count(), 40u);
    EXPECT_EQ(db->objects<Product>().count(), 44u);

    // An observer on a background connection hears of main-thread commits when it refreshes.
    std::vector<CollectionChange> heard;
    std::mutex m;
    std::condition_variable cv;
    bool registered = false, committed = false;
    std::thread background([&] {
        auto mine = Database::open(config);
        auto token = mine->objects<Store>().observe([&](const auto&, const CollectionChange& c) { heard.push_back(c); });
        mine->refresh();
        {
            std::unique_lock lock(m);
            registered = true;
            cv.notify_all();
            cv.wait(lock, [&] { return committed; });
        }
        mine->refresh();
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return registered; });
    }
    mustWrite([&] {
        Store s;
        s.set("storeId", 1);
        db->add(s);
    });
    {
        std::lock_guard lock(m);
        committed = true;
        cv.notify_all();
    }
    background.join();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[0].initial);
    EXPECT_EQ(heard[1].insertions, Indexes{0});
}

// The changed properties a commit notes per row: any index (past the first word of bits too),
// given in any order and more than once, comes back once each in ascending order.
TEST(PropertySetTest, KeepsEachIndexOnceInOrder) {
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
        {{}, {}},
        {{3}, {3}},
        {{5, 0, 5, 63}, {0, 5, 63}},
        {{64, 1}, {1, 64}},
        {{200, 70, 63, 64, 200}, {63, 64, 70, 200}},
    };
    for (const auto& [given, expected] : cases) {
        detail::PropertySet set;
        for (const int index : given) set.insert(index);
        EXPECT_EQ(set.indexes(), expected);
        EXPECT_EQ(set.empty(), expected.empty());
        for (const int index : {0, 1, 3, 5, 63, 64, 70, 199, 200, 500}) {
            EXPECT_EQ(set.contains(index), std::find(expected.begin(), expected.end(), index) != expected.end()) << index;
        }
    }
    detail::PropertySet merged;
    merged.insert(2);
    detail::PropertySet other;
    other.insert(130);
    other.insert(2);
    merged.insert(other);
    EXPECT_EQ(merged.indexes(), (std::vector<int>{2, 130}));
}

}  // namespace
}  // namespace kartova::db::test
