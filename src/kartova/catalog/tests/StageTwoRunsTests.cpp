// The second load stage over a file that has not changed: the rows found last time stand, and
// nothing is walked or assembled again until a commit, another depth or another assembly; and
// the CPU time the catalogue's preparation takes, counted as it goes.
#include "CatalogGenerator.hpp"

#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerStageTwoRows.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductPredicates.hpp"

#include "objectdb/Database.hpp"
#include "objectdb/Predicate.hpp"
#include "objectdb/RecordReads.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kartova::test {
namespace {

namespace gen = catalog_generator;

class StageTwoRunsTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        gen::CatalogSpec spec;
        spec.products = 6;
        spec.variantsPerProduct = 1;
        catalog_ = gen::generate(spec);
        for (auto& product : catalog_.products) {
            product.isActive = true;
            for (auto& variant : product.variants) variant.available = true;
        }
        // The root "r" with department "a" over the rows "a1" (product 0) and "a2" (product 1).
        catalog_.categories.clear();
        const auto category = [](std::string id, std::vector<std::string> children, std::vector<std::string> products,
                                 std::int64_t viewType = 0) {
            gen::Category made;
            made.id = id;
            made.name = "Name " + id;
            made.children = std::move(children);
            made.productIds = std::move(products);
            made.viewType = viewType;
            return made;
        };
        catalog_.categories.push_back(category("r", {"a"}, {catalog_.products[2].id}, -1));
        catalog_.categories.push_back(category("a", {"a1", "a2"}, {catalog_.products[3].id}));
        catalog_.categories.push_back(category("a1", {}, {catalog_.products[0].id}));
        catalog_.categories.push_back(category("a2", {}, {catalog_.products[1].id}));
        file_ = root() / "stage-two.kdb";
        gen::writeDatabase(catalog_, file_);
        Manager::platformRealmConfigurator(file_);
        installCountingAssembly();
    }

    void TearDown() override {
        Manager::setStageTwoAssembly(nullptr);
        KartovaTest::TearDown();
    }

    // An assembly that counts its runs and notes the rows its install step was given.
    void installCountingAssembly() {
        Manager::setStageTwoAssembly([this](const Manager::StageTwoIds& ids, db::Database&) -> std::function<void()> {
            ++assembled_;
            return [this, rows = ids.rowIds] { installed_.push_back(rows); };
        });
    }

    // As a catalogue load ends.
    void runStageTwo() {
        bool done = false;
        Manager::loadStageTwoUnlessCurrent([&done] { done = true; });
        ASSERT_TRUE(runUntil([&done] { return done; }));
    }

    void deactivate(const std::string& productId) {
        const auto database = db::Database::open();
        ASSERT_TRUE(database);
        auto product = database->object<Product>(db::Value(productId));
        ASSERT_TRUE(product);
        database->write([&] { product->set("productIsActive", false); });
    }

    gen::Catalog catalog_;
    std::filesystem::path file_;
    std::atomic<int> assembled_{0};
    std::vector<std::set<std::string>> installed_;
};

using Rows = std::set<std::string>;

// At the end of a catalogue load, only what changes what the walk finds walks again; the rows
// stand meanwhile.
TEST_F(StageTwoRunsTest, WalksAgainOnlyAfterACommitAnotherDepthOrAnotherAssembly) {
    runStageTwo();
    ASSERT_EQ(assembled_, 1);
    ASSERT_EQ(installed_.size(), 1u);
    EXPECT_EQ(installed_[0], (Rows{"a1", "a2"}));
    EXPECT_EQ(Manager::stageTwoRowIds(), (Rows{"a1", "a2"}));

    // Every store pass and every multi-shelf opening asks again: the file is as it was.
    runStageTwo();
    runStageTwo();
    EXPECT_EQ(assembled_, 1) << "an unchanged file is not walked again";
    EXPECT_EQ(installed_.size(), 1u) << "the rows installed stand";
    EXPECT_EQ(Manager::stageTwoRowIds(), (Rows{"a1", "a2"}));

    // Asked to walk whatever the file (the multi-shelf screen after a load's notice), it does.
    bool asked = false;
    Manager::loadStageTwo([&asked] { asked = true; });
    ASSERT_TRUE(runUntil([&asked] { return asked; }));
    EXPECT_EQ(assembled_, 2);
    ASSERT_EQ(installed_.size(), 2u);
    EXPECT_EQ(installed_[1], (Rows{"a1", "a2"}));

    // Two requests at once: the second finds what the first found.
    deactivate(catalog_.products[1].id);
    bool first = false;
    bool second = false;
    Manager::loadStageTwoUnlessCurrent([&first] { first = true; });
    Manager::loadStageTwoUnlessCurrent([&second] { second = true; });
    ASSERT_TRUE(runUntil([&] { return first && second; }));
    EXPECT_EQ(assembled_, 3) << "a commit makes the next run walk again, once";
    ASSERT_EQ(installed_.size(), 3u);
    EXPECT_EQ(installed_[2], (Rows{"a1"})) << "a2's only product is inactive now";
    EXPECT_EQ(Manager::stageTwoRowIds(), (Rows{"a1"}));

    // Another depth: the walk goes to other levels.
    bool deeper = false;
    std::thread([&deeper] { Manager::updateStage2(3, [&deeper] { deeper = true; }); }).join();
    ASSERT_TRUE(runUntil([&deeper] { return deeper; }));
    EXPECT_EQ(assembled_, 4);

    // A new assembly (a new row model) is given its rows.
    runStageTwo();
    EXPECT_EQ(assembled_, 5) << "back at the configured depth";
    installCountingAssembly();
    runStageTwo();
    EXPECT_EQ(assembled_, 6);
    EXPECT_EQ(installed_.back(), (Rows{"a1"}));

    // Another file at the path the catalogue is read from.
    gen::writeDatabase(catalog_, root() / "other.kdb");
    Manager::platformRealmConfigurator(root() / "other.kdb");
    runStageTwo();
    EXPECT_EQ(assembled_, 7);
    EXPECT_EQ(installed_.back(), (Rows{"a1", "a2"}));
}

// A commit while the walk runs (a launch's stock update lands then) leaves the smart shelf's
// count read before the walk stale: the run reads it again, so the shelf opened next counts
// nothing on the main thread, and its count is the catalogue's after the commit.
TEST_F(StageTwoRunsTest, ACommitDuringTheWalkLeavesTheSmartShelfsCountKnownAsItIsThen) {
    const auto inactive = catalog_.products[4].id;
    Manager::setStageTwoAssembly([inactive](const Manager::StageTwoIds&, db::Database& database) -> std::function<void()> {
        if (auto product = database.object<Product>(db::Value(inactive))) {
            database.write([&] { product->set("productIsActive", false); });
        }
        return [] {};
    });
    bool done = false;
    Manager::loadStageTwo([&done] { done = true; });
    ASSERT_TRUE(runUntil([&done] { return done; }));
    const auto database = db::Database::open();
    ASSERT_TRUE(database);
    const auto before = db::statementsRunOnThisThread();
    const auto count = database->objects<Product>().filter(db::Predicate::format(kAvailableProductPredicate)).count();
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u) << "the count is known: the main thread reads nothing";
    EXPECT_EQ(count, catalog_.products.size() - 1) << "every product but the one made inactive during the walk";
}

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void burnCpu(double seconds) {
    const double end = threadCpuSeconds() + seconds;
    volatile std::uint64_t sink = 0;
    while (threadCpuSeconds() < end) {
        for (int i = 0; i < 1000; ++i) sink = sink + static_cast<std::uint64_t>(i);
    }
}

// A scope's CPU time counts while it runs and once it ends; a scope inside another counts once;
// what runs outside every scope does not count.
TEST(CataloguePreparationTime, CountsTheThreadsCpuTimeInsideItsScopesOnce) {
    constexpr double kBurn = 0.05;
    const double before = Manager::cataloguePreparationCpuSeconds();
    // Blocking hand-overs: a waiting thread uses no CPU time.
    std::promise<void> burnt;
    std::promise<void> read;
    std::thread worker([&] {
        burnCpu(kBurn);  // outside: not counted
        const Manager::CataloguePreparationScope outer;
        const Manager::CataloguePreparationScope inner;
        burnCpu(kBurn);
        burnt.set_value();
        read.get_future().wait();
    });
    burnt.get_future().wait();
    const double midway = Manager::cataloguePreparationCpuSeconds() - before;
    read.set_value();
    worker.join();
    const double after = Manager::cataloguePreparationCpuSeconds() - before;
    EXPECT_GE(midway, kBurn) << "a run under way counts up to now";
    EXPECT_GE(after, midway);
    // Once, not twice for the nested scope, and not the burn outside.
    EXPECT_LT(after, 1.8 * kBurn);
}

// A store switch's passes count apart as well as in the whole; a scope inside another counts as
// the outer one's kind.
TEST(CataloguePreparationTime, CountsTheStoreSwitchesPassesApart) {
    using Manager::CataloguePreparation;
    constexpr double kBurn = 0.05;
    struct Case {
        const char* name;
        CataloguePreparation outer;
        CataloguePreparation inner;
        bool switching;
    };
    for (const Case& c : {Case{"a load", CataloguePreparation::load, CataloguePreparation::load, false},
                          Case{"a switch", CataloguePreparation::storeSwitch, CataloguePreparation::storeSwitch, true},
                          Case{"a load's scope inside a switch's", CataloguePreparation::storeSwitch,
                               CataloguePreparation::load, true},
                          Case{"a switch's scope inside a load's", CataloguePreparation::load,
                               CataloguePreparation::storeSwitch, false}}) {
        SCOPED_TRACE(c.name);
        const double before = Manager::cataloguePreparationCpuSeconds();
        const double switchesBefore = Manager::storeSwitchCpuSeconds();
        std::thread worker([&] {
            const Manager::CataloguePreparationScope outer(c.outer);
            const Manager::CataloguePreparationScope inner(c.inner);
            burnCpu(kBurn);
        });
        worker.join();
        const double all = Manager::cataloguePreparationCpuSeconds() - before;
        const double switches = Manager::storeSwitchCpuSeconds() - switchesBefore;
        EXPECT_GE(all, kBurn);
        EXPECT_LT(all, 1.8 * kBurn);
        if (c.switching) {
            EXPECT_NEAR(switches, all, 1e-6);  // all of it, up to the sums' rounding
        } else {
            EXPECT_EQ(switches, 0);
        }
    }
}

}  // namespace
}  // namespace kartova::test
