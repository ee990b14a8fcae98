// The multi-shelf row model: stage two over small category trees, the rows prepared off the main
// thread and installed on the main queue, the row types, a row's padded product list and the
// endless table's index arithmetic.
#include "CatalogGenerator.hpp"

#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/shelfparts/MultiShelfHelper.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/storage/catalog/Product.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/RecordReads.hpp"
#include "support/KartovaTest.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kartova::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using Tree = std::vector<catalog_generator::Category>;

// A category with `products` products of the suite's catalogue (taken in turn) and children.
struct Node {
    std::string id;
    std::vector<std::string> children;
    int products = 1;
    std::int64_t viewType = 0;
};

class MultiShelfRowsTest : public KartovaTest {
protected:
    static void SetUpTestSuite() {
        catalog_generator::CatalogSpec spec;
        spec.products = 40;
        spec.variantsPerProduct = 1;
        base_ = new catalog_generator::Catalog(catalog_generator::generate(spec));
        // Every product active and in stock, none in a promotion, unless a test says otherwise.
        for (auto& product : base_->products) {
            product.isActive = true;
            product.promotionIds.clear();
            for (auto& variant : product.variants) variant.available = true;
        }
    }
    static void TearDownTestSuite() {
        delete base_;
        base_ = nullptr;
    }

    void SetUp() override {
        KartovaTest::SetUp();
        MultiShelfHelper::installStageTwoAssembly();
    }

    // Writes the tree (the root is "r", view type -1) as this test's catalogue.
    void install(const std::vector<Node>& nodes, const std::function<void(catalog_generator::Catalog&)>& edit = {}) {
        auto catalog = *base_;
        catalog.categories.clear();
        std::size_t next = 0;
        for (const auto& node : nodes) {
            catalog_generator::Category category;
            category.id = node.id;
            category.name = "Name " + node.id;
            category.children = node.children;
            category.viewType = node.viewType;
            for (int i = 0; i < node.products; ++i) {
                category.productIds.push_back(catalog.products[next++ % catalog.products.size()].id);
            }
            catalog.categories.push_back(std::move(category));
        }
        if (edit) edit(catalog);
        const auto file = root() / ("tree-" + std::to_string(++installs_) + ".kdb");
        catalog_generator::writeDatabase(catalog, file);
        Manager::platformRealmConfigurator(file);
    }

    static std::vector<std::string> ids(const std::vector<Categories>& categories) {
        std::vector<std::string> out;
        for (const auto& category : categories) out.push_back(category.categoryId());
        return out;
    }

    void runStageTwo() {
        bool done = false;
        Manager::loadStageTwo([&done] { done = true; });
        ASSERT_TRUE(runUntil([&done] { return done; }));
    }

    static catalog_generator::Catalog* base_;
    int installs_ = 0;
};

catalog_generator::Catalog* MultiShelfRowsTest::base_ = nullptr;

// The walk keeps the qualifying categories at the row depth that are reached through qualifying
// categories only, and their parents.
TEST_F(MultiShelfRowsTest, StageTwoWalkOnSmallTrees) {
    struct Case {
        const char* name;
        std::vector<Node> tree;
        int deep;
        std::set<std::string> rows;
        std::set<std::string> parents;
    };
    const Node root{"r", {"a", "b"}, 1, -1};
    const std::vector<Case> cases{
        {"no root: nothing", {{"a", {"a1"}}, {"a1", {}}}, 2, {}, {}},
        {"one level only: no rows, the level kept as parents",
         {root, {"a", {}}, {"b", {}}}, 2, {}, {"a", "b"}},
        {"two levels; an empty department is neither row nor parent",
         {root, {"a", {"a1", "a2"}}, {"b", {"b1"}}, {"a1", {}}, {"a2", {}}, {"b1", {}, 0}}, 2, {"a1", "a2"}, {"a"}},
        {"depth 1 is depth 2", {root, {"a", {"a1"}}, {"b", {}}, {"a1", {}}}, 1, {"a1"}, {"a"}},
        {"three levels; a middle category without children is left out",
         {root, {"a", {"a1", "a2"}}, {"b", {"b1"}}, {"a1", {"a11", "a12"}}, {"a2", {}}, {"b1", {}}, {"a11", {}}, {"a12", {}}},
         3, {"a11", "a12"}, {"a1"}},
        {"a category below two parents is one row",
         {root, {"a", {"x"}}, {"b", {"x", "b1"}}, {"x", {}}, {"b1", {}}}, 2, {"x", "b1"}, {"a", "b"}},
        {"shallower than the depth: no rows", {root, {"a", {"a1"}}, {"b", {}}, {"a1", {}}}, 4, {}, {"a"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        install(test.tree);
        const auto database = db::Database::open();
        ASSERT_TRUE(database);
        const auto found = Manager::stageTwoWalk(test.deep, *database);
        EXPECT_EQ(found.rowIds, test.rows);
        EXPECT_EQ(found.parentIds, test.parents);
    }
}

// A category qualifies only with an active product that has an available variant.
TEST_F(MultiShelfRowsTest, InactiveOrSoldOutProductsDoNotMakeARow) {
    install({{"r", {"a"}, 1, -1}, {"a", {"a1", "a2", "a3"}}, {"a1", {}}, {"a2", {}}, {"a3", {}}},
            [](catalog_generator::Catalog& catalog) {
                // a1 holds product 2, a2 product 3, a3 product 4 (in install order).
                catalog.products[2].isActive = false;
                for (auto& variant : catalog.products[3].variants) variant.available = false;
            });
    const auto database = db::Database::open();
    ASSERT_TRUE(database);
    EXPECT_EQ(Manager::stageTwoWalk(2, *database).rowIds, std::set<std::string>{"a3"});
}

// The run: the walk off the main thread, the lists rebuilt on the main queue before the
// completion; rows grouped under their parents in string order ("10" before "9"), departments
// by id.
TEST_F(MultiShelfRowsTest, LoadStageTwoGroupsRowsUnderTheirDepartments) {
    install({{"r", {"9", "10"}, 1, -1}, {"9", {"9-b", "9-a"}}, {"10", {"10-z"}}, {"9-a", {}}, {"9-b", {}}, {"10-z", {}}});
    Manager::defaultsSave(Json(2), Platform::Data::K_Stage_2_deep, DataStorageIdentificators::platform);
    runStageTwo();
    EXPECT_THAT(ids(MultiShelfHelper::depth1Categories()), ElementsAre("10", "9"));
    EXPECT_THAT(ids(MultiShelfHelper::allCategories()), ElementsAre("10-z", "9-a", "9-b"));
    EXPECT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("10-z", "9-a", "9-b"));

    // Without a root every list empties, and the completion still comes.
    install({{"a", {"a1"}}, {"a1", {}}});
    runStageTwo();
    EXPECT_TRUE(MultiShelfHelper::allCategories().empty());
    EXPECT_TRUE(MultiShelfHelper::platformCategories().empty());
}

// The promotion type keeps only rows with products in a promotion; a type that would leave no
// row changes nothing.
TEST_F(MultiShelfRowsTest, RowTypeFilterKeepsRowsWithProductsOfTheType) {
    const std::vector<Node> tree{{"r", {"a"}, 1, -1}, {"a", {"a1", "a2", "a3"}}, {"a1", {}, 2}, {"a2", {}, 2}, {"a3", {}, 2}};
    install(tree);
    runStageTwo();
    ASSERT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1", "a2", "a3"));
    EXPECT_FALSE(MultiShelfHelper::setPlatformTypeCategories(MultiShelfType::promotion)) << "no promotion anywhere";
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::regularPromotions);
    EXPECT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1", "a2", "a3"));

    // a2's products (the suite's products 4 and 5) in the catalogue's first promotion.
    install(tree, [](catalog_generator::Catalog& catalog) {
        for (const int index : {4, 5}) catalog.products[static_cast<std::size_t>(index)].promotionIds = {catalog.promotions.front().id};
    });
    runStageTwo();
    const auto a2 = MultiShelfHelper::platformCategories()[1];
    ASSERT_FALSE(a2.getPromoProductsIds(false).empty()) << "the fixture's promotion is running";
    ASSERT_TRUE(MultiShelfHelper::setPlatformTypeCategories(MultiShelfType::promotion));
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::promotion);
    EXPECT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a2"));
    EXPECT_EQ(MultiShelfHelper::platformCategories()[0].getCachedIdsForMultiShelf(MultiShelfType::promotion, PlatformMultiShelfPromotions()),
              a2.getPromoProductsIds(false));
    ASSERT_TRUE(MultiShelfHelper::setPlatformTypeCategories(MultiShelfType::regular));
    EXPECT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1", "a2", "a3"));
}

// Rows without products for the active type are left out before any table sees the list.
TEST_F(MultiShelfRowsTest, RowsWithoutProductsForTheTypeAreLeftOutAtAssembly) {
    Manager::defaultsSave(Json("PROMOTION"), Platform::Modules::K_MULTI_SHELF_TYPE, DataStorageIdentificators::platform);
    install({{"r", {"a"}, 1, -1}, {"a", {"a1", "a2"}}, {"a1", {}, 2}, {"a2", {}, 2}}, [](catalog_generator::Catalog& catalog) {
        for (const int index : {2, 3}) catalog.products[static_cast<std::size_t>(index)].promotionIds = {catalog.promotions.front().id};
    });
    runStageTwo();
    EXPECT_EQ(MultiShelfHelper::multiShelfType(), MultiShelfType::promotion);
    EXPECT_THAT(ids(MultiShelfHelper::allCategories()), ElementsAre("a1", "a2"));
    EXPECT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1"));
}

// The rows and their products are worked out on the walk's thread for the configured type; the
// main queue installs them, and finds the rows again when the shopper switched the type between.
TEST_F(MultiShelfRowsTest, RowsPreparedOffTheMainThreadAreInstalledForTheTypeActiveThen) {
    install({{"r", {"b", "a"}, 1, -1}, {"a", {"a2", "a1"}}, {"b", {"b1"}}, {"a1", {}, 2}, {"a2", {}, 2}, {"b1", {}, 2}},
            [](catalog_generator::Catalog& catalog) {
                for (const int index : {2, 3}) catalog.products[static_cast<std::size_t>(index)].promotionIds = {catalog.promotions.front().id};
            });
    const auto database = db::Database::open();
    ASSERT_TRUE(database);
    const auto walked = Manager::stageTwoWalk(2, *database);
    const auto prepared = [&walked] {
        std::function<void()> step;
        std::thread([&] {
            const auto own = db::Database::open();
            if (own) step = MultiShelfHelper::prepareStageTwo(walked, *own);
        }).join();
        return step;
    };

    auto installRows = prepared();
    ASSERT_TRUE(installRows);
    EXPECT_TRUE(MultiShelfHelper::platformCategories().empty()) << "nothing changes before the main queue installs";
    installRows();
    EXPECT_THAT(ids(MultiShelfHelper::depth1Categories()), ElementsAre("a", "b"));
    EXPECT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1", "a2", "b1"));
    const auto a1 = database->object<Categories>(db::Value("a1"));
    ASSERT_TRUE(a1);
    EXPECT_EQ(MultiShelfHelper::platformCategories()[0].getCachedIdsForMultiShelf(MultiShelfType::regularPromotions, PlatformMultiShelfPromotions()),
              a1->getAvailableProductsPromoFirstIds());

    // The shopper filters the rows by promotion while the next run is on its way.
    installRows = prepared();
    ASSERT_TRUE(MultiShelfHelper::setPlatformTypeCategories(MultiShelfType::promotion));
    installRows();
    EXPECT_THAT(ids(MultiShelfHelper::allCategories()), ElementsAre("a1", "a2", "b1"));
    ASSERT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1"));
    EXPECT_EQ(MultiShelfHelper::platformCategories()[0].getCachedIdsForMultiShelf(MultiShelfType::promotion, PlatformMultiShelfPromotions()),
              a1->getPromoProductsIds(false));
    // Back to the configured type: every row again, each with its own products.
    ASSERT_TRUE(MultiShelfHelper::setPlatformTypeCategories(MultiShelfType::regularPromotions));
    EXPECT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1", "a2", "b1"));
    EXPECT_EQ(MultiShelfHelper::platformCategories()[0].getCachedIdsForMultiShelf(MultiShelfType::regularPromotions, PlatformMultiShelfPromotions()),
              a1->getAvailableProductsPromoFirstIds());
}

// A row the lists did not prepare (a focus category that joins them) has its ids worked out off
// the main thread: the screen's waiters hear once they are the row's, on every handle of it in
// the lists; an answer for a type no longer active gives no handle its ids.
TEST_F(MultiShelfRowsTest, ARowTheListsDidNotPrepareIsReadOffTheMainThread) {
    install({{"r", {"a"}, 1, -1}, {"a", {"a1", "a2"}, 3}, {"a1", {}, 2}, {"a2", {}, 2}});
    runStageTwo();
    ASSERT_THAT(ids(MultiShelfHelper::platformCategories()), ElementsAre("a1", "a2"));
    const auto database = db::Database::open();
    ASSERT_TRUE(database);
    const auto expected = database->object<Categories>(db::Value("a"))->getAvailableProductsPromoFirstIds();
    ASSERT_EQ(expected.size(), 3u);
    // The department joins the rows as a focus does.
    const auto focus = *database->object<Categories>(db::Value("a"));
    auto& rows = MultiShelfHelper::platformCategories();
    rows.insert(rows.begin() + 1, focus);
    const auto joined = rows[1];
    // The handles' own records are loaded: what is counted below is the reading of their products.
    ASSERT_EQ(joined.categoryId(), "a");
    ASSERT_EQ(focus.categoryId(), "a");
    (void)MultiShelfHelper::multiShelfType();

    int heard = 0;
    const auto before = db::statementsRunOnThisThread();
    EXPECT_FALSE(MultiShelfHelper::rowProductsReady(joined, [&heard] { ++heard; }));
    EXPECT_FALSE(MultiShelfHelper::rowProductsReady(focus, [&heard] { ++heard; })) << "asked twice, read once";
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u) << "nothing read on the main thread";
    EXPECT_FALSE(joined.hasCachedIdsForMultiShelf());
    ASSERT_TRUE(runUntil([&heard] { return heard == 2; }));
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u) << "the ids were read off the main thread";
    EXPECT_TRUE(MultiShelfHelper::rowProductsReady(joined, {}));
    EXPECT_THAT(MultiShelfHelper::rowProducts(joined), ElementsAre("-999", expected[0], expected[1], expected[2], "-999"));
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u);
    EXPECT_TRUE(MultiShelfHelper::rowProductsReady(MultiShelfHelper::platformCategories()[1], {}));

    // The shopper switched the type while the row was read: the waiter hears, nothing is kept,
    // and asking again reads it for the type now active.
    const auto other = *database->object<Categories>(db::Value("a1"));
    heard = 0;
    EXPECT_FALSE(MultiShelfHelper::rowProductsReady(other, [&heard] { ++heard; }));
    MultiShelfHelper::multiShelfType() = MultiShelfType::promotion;
    ASSERT_TRUE(runUntil([&heard] { return heard == 1; }));
    EXPECT_FALSE(other.hasCachedIdsForMultiShelf());
    EXPECT_FALSE(MultiShelfHelper::rowProductsReady(other, [&heard] { ++heard; }));
    ASSERT_TRUE(runUntil([&heard] { return heard == 2; }));
    EXPECT_TRUE(other.hasCachedIdsForMultiShelf());
    EXPECT_THAT(MultiShelfHelper::rowProducts(other), ElementsAre("-999", "-999")) << "no product of a1 is in a promotion";
}

// "-999" at both ends; the row's stored centre product goes in the middle when it is missing.
TEST_F(MultiShelfRowsTest, RowProductsArePaddedWithTheStoredCentreInTheMiddle) {
    install({{"r", {"a"}, 1, -1}, {"a", {"a1"}}, {"a1", {}, 3}});
    runStageTwo();
    ASSERT_EQ(MultiShelfHelper::platformCategories().size(), 1u);
    const auto& row = MultiShelfHelper::platformCategories()[0];
    const auto own = row.getCachedIdsForMultiShelf(MultiShelfHelper::multiShelfType(), PlatformMultiShelfPromotions());
    ASSERT_EQ(own.size(), 3u);
    EXPECT_THAT(MultiShelfHelper::rowProducts(row), ElementsAre("-999", own[0], own[1], own[2], "-999"));
    MultiShelfHelper::catToProdTarget()["a1"] = {"-999", "-999", "x"};
    EXPECT_THAT(MultiShelfHelper::rowProducts(row), ElementsAre("-999", own[0], "x", own[1], own[2], "-999"));
    MultiShelfHelper::catToProdTarget()["a1"] = {"-999", "-999", own[2]};
    EXPECT_THAT(MultiShelfHelper::rowProducts(row), ElementsAre("-999", own[0], own[1], own[2], "-999"));
}

// A row whose ids were read off the main thread tells the catalogue as they were read, for a
// list of those ids (a padded list, the shelf's list of the row) with at most one other stored
// product among them; the shelf then shows the list without looking each id up.
TEST_F(MultiShelfRowsTest, ARowReadOffTheMainThreadTellsTheCatalogueAsItWasRead) {
    install({{"r", {"a"}, 1, -1}, {"a", {"a1"}}, {"a1", {}, 3}});
    runStageTwo();
    ASSERT_EQ(MultiShelfHelper::platformCategories().size(), 1u);
    const auto row = MultiShelfHelper::platformCategories()[0];
    const auto own = row.getCachedIdsForMultiShelf(MultiShelfHelper::multiShelfType(), PlatformMultiShelfPromotions());
    ASSERT_EQ(own.size(), 3u);
    const auto database = db::Database::open();
    ASSERT_TRUE(database);
    const auto now = Manager::catalogueStamp(*database);
    const std::string stored = base_->products.back().id;
    ASSERT_TRUE(std::find(own.begin(), own.end(), stored) == own.end());
    ASSERT_TRUE(database->object<Product>(db::Value(stored)));

    struct Case {
        const char* name;
        std::vector<std::string> list;
        bool stamped;
    };
    const std::vector<Case> cases{
        {"the padded row", MultiShelfHelper::rowProducts(row), true},
        {"without its pads, in part", {own[0], own[2]}, true},
        {"a stored centre among them", {"-999", own[0], stored, own[1], own[2], "-999"}, true},
        {"an unknown product among them", {"-999", own[0], "no-such-product", own[1], "-999"}, false},
        {"two others among them", {own[0], stored, own[1], base_->products.front().id}, false},
        {"out of their order", {own[2], own[1], own[0]}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto readAt = MultiShelfHelper::rowIdsReadAt(row, c.list);
        EXPECT_EQ(readAt.has_value(), c.stamped);
        if (readAt) {
            EXPECT_EQ(*readAt, now);
        }
    }
    // The shopper's row type read on the main thread: no longer ids read elsewhere.
    ASSERT_TRUE(MultiShelfHelper::setPlatformTypeCategories(MultiShelfType::regularPromotions));
    EXPECT_FALSE(MultiShelfHelper::rowIdsReadAt(MultiShelfHelper::platformCategories()[0], own));
}

// After a commit to the catalogue's products the row's ids are read again off the main thread:
// the same ids stand as read at the catalogue now; ids the commit changed keep what they were
// read at, so the shelf looks a list of them up again.
TEST_F(MultiShelfRowsTest, ARowsIdsAreCheckedAgainOffTheMainThreadAfterACommit) {
    install({{"r", {"a"}, 1, -1}, {"a", {"a1"}}, {"a1", {}, 3}});
    runStageTwo();
    ASSERT_EQ(MultiShelfHelper::platformCategories().size(), 1u);
    const auto row = MultiShelfHelper::platformCategories()[0];
    const auto own = row.getCachedIdsForMultiShelf(MultiShelfHelper::multiShelfType(), PlatformMultiShelfPromotions());
    ASSERT_EQ(own.size(), 3u);
    const auto list = MultiShelfHelper::rowProducts(row);
    const auto database = db::Database::open();
    ASSERT_TRUE(database);
    const auto read = Manager::catalogueStamp(*database);
    ASSERT_EQ(MultiShelfHelper::rowIdsReadAt(row, list), std::optional(read));

    // Another product's rank: the row's ids are as they were.
    const std::string outsider = base_->products.back().id;
    ASSERT_TRUE(std::find(own.begin(), own.end(), outsider) == own.end());
    ASSERT_FALSE(database->write([&] { database->object<Product>(db::Value(outsider))->setValue("productRank", db::Value(1.5)); }));
    const auto now = Manager::catalogueStamp(*database);
    ASSERT_NE(now, read);
    EXPECT_EQ(MultiShelfHelper::rowIdsReadAt(row, list), std::optional(read)) << "as read before the commit";
    const auto before = db::statementsRunOnThisThread();
    MultiShelfHelper::refreshRowIdsReadAt(row);
    ASSERT_TRUE(runUntil([&] { return MultiShelfHelper::rowIdsReadAt(row, list) == std::optional(now); }));
    EXPECT_LE(db::statementsRunOnThisThread() - before, 2u) << "the ids were read off the main thread";

    // One of the row's products gone: the row's ids are no longer the catalogue's.
    ASSERT_FALSE(database->write([&] { database->remove(*database->object<Product>(db::Value(own[1]))); }));
    MultiShelfHelper::refreshRowIdsReadAt(row);
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(10));
    drain();
    EXPECT_EQ(MultiShelfHelper::rowIdsReadAt(row, list), std::optional(now));
    EXPECT_NE(Manager::catalogueStamp(*database), now);
}

// Table rows wrap round the row list; the anchor copy is 5; a drag's department wraps round the
// departments (every department reachable once per turn).
TEST(MultiShelfEndlessTable, IndexArithmetic) {
    struct RowCase {
        long row, n, index;
    };
    for (const auto& c : {RowCase{7, 3, 1}, RowCase{0, 3, 0}, RowCase{299, 3, 2}, RowCase{-1, 3, 2}, RowCase{5, 0, 0}}) {
        EXPECT_EQ(MultiShelfHelper::rowIndex(c.row, c.n), c.index) << c.row << " of " << c.n;
    }
    EXPECT_EQ(MultiShelfHelper::anchoredRow(3, 10), 53);
    EXPECT_EQ(MultiShelfHelper::anchoredRow(0, 10), 50) << "the first category's own row";
    EXPECT_EQ(MultiShelfHelper::anchoredRow(0, 1), 5);
    EXPECT_EQ(MultiShelfHelper::anchoredRow(5, 11), 60);
    struct DepartmentCase {
        long steps, previous, m, department;
    };
    for (const auto& c : {DepartmentCase{0, 4, 10, 4}, DepartmentCase{3, 4, 10, 7}, DepartmentCase{7, 4, 10, 1},
                          DepartmentCase{9, 9, 10, 8}, DepartmentCase{-1, 0, 10, 9}, DepartmentCase{-11, 0, 10, 9},
                          DepartmentCase{2, 0, 0, 0}}) {
        EXPECT_EQ(MultiShelfHelper::departmentIndex(c.steps, c.previous, c.m), c.department)
            << c.steps << " from " << c.previous << " of " << c.m;
    }
    std::set<long> reached;
    for (long steps = 0; steps < 10; ++steps) reached.insert(MultiShelfHelper::departmentIndex(steps, 4, 10));
    EXPECT_EQ(reached.size(), 10u) << "no department skipped or repeated";
}

}  // namespace
}  // namespace kartova::test
