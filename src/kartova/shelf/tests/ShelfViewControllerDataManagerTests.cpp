#include "ShelfCatalogueTest.hpp"
#include "ShelfTestCategory.hpp"

#include "kartova/query/CategoryViewProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/RecordReads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kartova::test {
namespace {

using Kind = ShelfDataType::Kind;

class ShelfDataManager : public ShelfCatalogueTest {
protected:
    ShelfViewControllerDataManager& manager() { return ShelfViewControllerDataManager::shared(); }
    /// The smart shelf's products: every available, active product, best ranked first.
    db::Results<Product> smartShelf() {
        return db().objects<Product>()
            .filter("anyVariantAvailable == true AND productIsActive == true")
            .sorted({{"productRank", false}});
    }
    std::vector<std::string> smartShelfIds() {
        std::vector<std::string> ids;
        for (const auto& product : smartShelf()) ids.push_back(product.productId());
        return ids;
    }
};

// The three forms the screens hand over, each as the carousel will show it.
TEST_F(ShelfDataManager, EachFormBecomesTheCarouselsProducts) {
    struct Case {
        const char* name;
        std::function<ShelfProducts()> products;
        Kind kind;
        std::vector<std::string> shown;
        std::vector<std::string> ids;
    };
    const std::vector<std::string> catalogueOrder{"100003", "100007", "100011"};
    const std::vector<Case> cases{
        {"result set, in its order", [&] { return ShelfProducts(resultOf({"100011", "100003", "100007"})); },
         Kind::realmResults, catalogueOrder, catalogueOrder},
        {"array, as given", [&] { return ShelfProducts(arrayOf({"100011", "100003"})); }, Kind::array,
         {"100011", "100003"}, {"100011", "100003"}},
        {"ids, in the list's order", [] { return ShelfProducts(std::vector<std::string>{"100011", "100003", "100007"}); },
         Kind::stringArray, {"100011", "100003", "100007"}, {"100011", "100003", "100007"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ShelfViewControllerDataManager::resetShared();
        EXPECT_TRUE(manager().setProducts(provider(c.products()), false));
        EXPECT_EQ(manager().currentDataType().kind(), c.kind);
        EXPECT_EQ(idsOf(manager().products), c.shown);
        EXPECT_EQ(manager().cachedSortedProductsIds(), c.ids);
        EXPECT_EQ(manager().itemsCount(), static_cast<std::int64_t>(c.shown.size()));
        EXPECT_EQ(manager().getProductID(1), c.shown[1]);
        EXPECT_EQ(manager().indexOfProductWithPrdID(c.shown[1]), 1);
    }
}

// A fresh start forgets the last shelf's content: a screen shown after it (the next test, the
// gallery's next drawing) must not take that shelf's provider and products for its own.
TEST_F(ShelfDataManager, AFreshStartForgetsTheLastShelfsContent) {
    ASSERT_TRUE(manager().setProducts(provider(std::vector<std::string>{"100011", "100003"}), false));
    ASSERT_NE(manager().shelfProvider(), nullptr);
    foundation::resetSharedInstances();
    EXPECT_EQ(ShelfViewControllerDataManager::shared().shelfProvider(), nullptr);
    EXPECT_EQ(ShelfViewControllerDataManager::shared().itemsCount(), 0);
}

// A focus computed on a padded id list (blank tiles at both ends) must centre that product.
TEST_F(ShelfDataManager, IdListsKeepTheirOrderAndTheirBlankTiles) {
    const std::vector<std::string> padded{std::string(emptyStringID), "100050", "100004", "no-such-product", "100020",
                                          std::string(emptyStringID)};
    const std::int64_t focus = 2;  // "100004" in the list as the caller built it
    ASSERT_TRUE(manager().setProducts(provider(padded), false));

    ASSERT_TRUE(manager().products);
    ASSERT_EQ(manager().itemsCount(), 5);  // the unknown id goes, the pads stay
    EXPECT_FALSE((*manager().products)[0].isManaged());
    EXPECT_FALSE((*manager().products)[4].isManaged());
    EXPECT_EQ(manager().getProductID(focus), "100004");
    EXPECT_EQ(manager().cachedSortedProductsIds(),
              (std::vector<std::string>{"-999", "100050", "100004", "100020", "-999"}));
    // Indexes of the list are those of the resolved products.
    EXPECT_EQ(ShelfViewControllerDataManager::indexOfProductWithPrdID("100020", padded), 3);
    EXPECT_EQ(ShelfViewControllerDataManager::getProductIndex(padded, std::string("100020")), 3);
}

TEST_F(ShelfDataManager, ChangeIsReportedOnlyForOtherData) {
    auto set = resultOf({"100001", "100002"});
    EXPECT_TRUE(manager().setProducts(provider(set), false));
    EXPECT_FALSE(manager().setProducts(provider(set), false)) << "the same result set";
    EXPECT_TRUE(manager().setProducts(provider(resultOf({"100001", "100002"})), false)) << "a fresh query";
    const std::vector<std::string> ids{"100001"};
    EXPECT_TRUE(manager().setProducts(provider(ids), false));
    EXPECT_FALSE(manager().setProducts(provider(ids), false));
    EXPECT_TRUE(manager().setProducts(provider(ShelfProducts{}), false));
    EXPECT_TRUE(manager().setProducts(provider(ShelfProducts{}), false)) << "empty never equals empty";
}

TEST_F(ShelfDataManager, EmptyContents) {
    manager().setProducts(provider(std::vector<Product>{}), false);
    EXPECT_FALSE(manager().products) << "an empty array gives no products";
    manager().setProducts(provider(resultOf({"nothing"})), false);
    ASSERT_TRUE(manager().products) << "an empty result set gives an empty list";
    EXPECT_TRUE(manager().products->empty());
    EXPECT_EQ(manager().getProductID(-1), "-999");
    EXPECT_EQ(manager().getProductID(0), "-999");
    EXPECT_FALSE(manager().getProduct(0).isManaged());
    EXPECT_EQ(manager().indexOfProductWithPrdID("100001"), -1);
    EXPECT_FALSE(manager().productsContaince("100001"));
}

TEST_F(ShelfDataManager, CentreIndexOfACollection) {
    const std::vector<std::string> ids{"100009", "100001", "100005"};
    struct Case {
        const char* name;
        ShelfProducts products;
        std::optional<std::string> id;
        std::int64_t expected;
    };
    const std::vector<Case> cases{
        {"no id", ids, std::nullopt, 1},
        {"id of a list", ids, std::string("100005"), 2},
        {"absent id", ids, std::string("100002"), 1},
        {"result set", resultOf(ids), std::string("100009"), 2},
        {"array", arrayOf(ids), std::string("100009"), 0},
        {"inventory rows", db().objects<Inventory>(), std::string("100001"), 1},
        {"nothing", ShelfProducts{}, std::string("100001"), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShelfViewControllerDataManager::getProductIndex(c.products, c.id), c.expected);
    }
    EXPECT_EQ(ShelfViewControllerDataManager::checkItemsCount(ids), 3);
    EXPECT_EQ(ShelfViewControllerDataManager::checkItemsCount(db().objects<Inventory>()), 0);
}

TEST_F(ShelfDataManager, InventoryRowsShowTheirProducts) {
    auto rows = db().objects<Inventory>().filter("inventoryProductVariant.productVariantId BEGINSWITH %@", "100002");
    ASSERT_GT(rows.count(), 0u);
    manager().setProducts(provider(rows), false);
    EXPECT_EQ(manager().currentDataType().kind(), Kind::inventoryResults);
    EXPECT_EQ(idsOf(manager().products), (std::vector<std::string>{"100002"}));
    EXPECT_EQ(ShelfViewControllerDataManager::indexOfProductWithPrdID("100002", rows), 0);
}

// The smart shelf hands over every available product of the catalogue as a result set: opening
// it reads the tiles the carousel shows, not every record, and shows what the set holds.
TEST_F(ShelfDataManager, AResultSetIsReadWhereTheCarouselLooks) {
    const auto expected = smartShelfIds();
    const auto set = smartShelf();
    ASSERT_GT(expected.size(), 100u) << "a shelf larger than a few pages of rows";

    const auto before = db::recordsReadOnThisThread();
    ASSERT_TRUE(manager().setProducts(provider(set), false));
    ASSERT_EQ(manager().itemsCount(), static_cast<std::int64_t>(expected.size()));
    // The tiles around the centre the strip lays out first.
    for (std::int64_t i = 0; i < 3; ++i) EXPECT_EQ(manager().getProductID(i), expected[static_cast<std::size_t>(i)]);
    const auto opened = db::recordsReadOnThisThread() - before;
    EXPECT_LE(opened, 40u) << "opening the shelf read " << opened << " records of " << expected.size();

    // Deeper in the strip: one more page, still not the whole set.
    const auto deep = expected.size() - 5;
    EXPECT_EQ(manager().getProduct(static_cast<std::int64_t>(deep)).productId(), expected[deep]);
    EXPECT_LE(db::recordsReadOnThisThread() - before, 80u);

    // The same products, in the same order, through every question the shelf asks.
    EXPECT_EQ(manager().cachedSortedProductsIds(), expected);
    EXPECT_EQ(idsOf(manager().products), expected);
    EXPECT_EQ(manager().indexOfProductWithPrdID(expected[deep]), static_cast<std::int64_t>(deep));
    EXPECT_EQ(manager().indexOfProductWithPrdID("no-such-product"), -1);
    EXPECT_EQ(manager().getProductID(static_cast<std::int64_t>(expected.size())), "-999");
    EXPECT_EQ(ShelfViewControllerDataManager::getProductsAsIds(set), expected);
}

// The whole set's ids are read off the main thread once the first drag asks for them; until they
// arrive a tile the strip has laid out is found among the rows it read. Ids of a content the
// shelf has left are dropped.
TEST_F(ShelfDataManager, AResultSetsIdsAreReadOffTheMainThread) {
    const auto expected = smartShelfIds();
    ASSERT_GT(expected.size(), 100u);

    ASSERT_TRUE(manager().setProducts(provider(smartShelf()), false));
    EXPECT_FALSE(manager().productIdsRead()) << "nothing read on the main thread yet";
    // A tile on screen while the ids are on their way: no statement beyond its own look-up.
    EXPECT_EQ(manager().getProductID(2), expected[2]);
    auto before = db::statementsRunOnThisThread();
    EXPECT_EQ(manager().indexOfProductWithPrdID(expected[2]), 2);
    EXPECT_LE(db::statementsRunOnThisThread() - before, 2u);
    // A stored product the set leaves out, and whether one deep in it is there, are told by their
    // own rows, without the set's ids.
    const auto left = db().objects<Product>().filter("NOT (anyVariantAvailable == true AND productIsActive == true)").first();
    ASSERT_TRUE(left.has_value()) << "the catalogue holds a product the smart shelf leaves out";
    before = db::statementsRunOnThisThread();
    EXPECT_EQ(manager().indexOfProductWithPrdID(left->productId()), -1);
    EXPECT_FALSE(manager().productsContaince(left->productId()));
    EXPECT_TRUE(manager().productsContaince(expected[expected.size() - 3]));
    EXPECT_FALSE(manager().productsContaince("no-such-product"));
    EXPECT_LE(db::statementsRunOnThisThread() - before, 8u);
    EXPECT_FALSE(manager().productIdsRead()) << "the set's ids are still on their way";

    before = db::statementsRunOnThisThread();
    manager().readProductIdsSoon();
    ASSERT_TRUE(runUntil([this] { return manager().productIdsRead(); }));
    const auto deep = expected.size() - 5;
    EXPECT_EQ(manager().indexOfProductWithPrdID(expected[deep]), static_cast<std::int64_t>(deep));
    EXPECT_EQ(manager().indexOfProductWithPrdID("no-such-product"), -1);
    EXPECT_EQ(manager().cachedSortedProductsIds(), expected);
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u) << "the main thread read no id of the set";

    // Another content before the first one's ids arrive: they do not become its ids.
    ShelfViewControllerDataManager::resetShared();
    ASSERT_TRUE(manager().setProducts(provider(smartShelf()), false));
    manager().readProductIdsSoon();
    const std::vector<std::string> few{"100011", "100003", "100007"};
    ASSERT_TRUE(manager().setProducts(provider(resultOf(few)), false));
    manager().readProductIdsSoon();
    ASSERT_TRUE(runUntil([this] { return manager().productIdsRead(); }));
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(10));
    drain();
    EXPECT_EQ(manager().cachedSortedProductsIds(), (std::vector<std::string>{"100003", "100007", "100011"}));
    EXPECT_EQ(manager().indexOfProductWithPrdID(expected[deep]), -1);
}

// A shelf that is never dragged leaves its set's ids unread, whatever it shows, counts or
// follows; the first drag reads them off the main thread, once however often it asks.
TEST_F(ShelfDataManager, AResultSetsIdsWaitForTheFirstDrag) {
    const auto expected = smartShelfIds();
    ASSERT_TRUE(manager().setProducts(provider(smartShelf()), false));
    EXPECT_EQ(manager().itemsCount(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(manager().getProductID(1), expected[1]);
    EXPECT_EQ(manager().indexOfProductWithPrdID(expected[1]), 1);
    EXPECT_TRUE(manager().productsContaince(expected[expected.size() - 3]));
    // A catalogue commit the shelf follows.
    const auto first = *db().objects<Product>().filter("productId == %@", expected.front()).first();
    ASSERT_FALSE(db().write([&] {
        auto product = first;
        product.set("productName", std::string("Renamed before a drag"));
    }));
    EXPECT_TRUE(manager().followCatalogueCommits());
    ASSERT_TRUE(dispatch::waitUntilBackgroundIdle(10));
    drain();
    EXPECT_FALSE(manager().productIdsRead());
    EXPECT_EQ(manager().productIdReadsStarted(), 0u) << "a shelf never dragged reads no ids";

    const auto before = db::statementsRunOnThisThread();
    manager().readProductIdsSoon();
    manager().readProductIdsSoon();
    ASSERT_TRUE(runUntil([this] { return manager().productIdsRead(); }));
    EXPECT_EQ(manager().productIdReadsStarted(), 1u);
    EXPECT_EQ(manager().cachedSortedProductsIds(), expected);
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u) << "the main thread read no id of the set";
}

// A tap that needs a product deep in the set (past the rows the strip read) is answered once the
// ids have been read elsewhere, not on the main thread; one the strip read, or one outside the
// set, is answered at once. A content set meanwhile gets the question instead.
TEST_F(ShelfDataManager, AnIndexDeepInTheSetIsAnsweredOnceItsIdsArrive) {
    const auto expected = smartShelfIds();
    ASSERT_GT(expected.size(), 150u);
    const auto deep = expected.size() - 40;
    ASSERT_TRUE(manager().setProducts(provider(smartShelf()), false));
    EXPECT_EQ(manager().getProductID(2), expected[2]);

    struct Case {
        const char* name;
        std::string id;
        std::int64_t index;
        bool atOnce;
    };
    const std::vector<Case> cases{
        {"a tile the strip read", expected[2], 2, true},
        {"no product", "no-such-product", -1, true},
        {"deep in the set", expected[deep], static_cast<std::int64_t>(deep), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::int64_t> answer;
        const auto before = db::statementsRunOnThisThread();
        manager().indexOfProductWhenKnown(c.id, [&answer](std::int64_t index) { answer = index; });
        EXPECT_EQ(answer.has_value(), c.atOnce);
        EXPECT_LE(db::statementsRunOnThisThread() - before, 3u) << "the set's ids are not read here";
        ASSERT_TRUE(runUntil([&answer] { return answer.has_value(); }));
        EXPECT_EQ(*answer, c.index);
    }
    EXPECT_EQ(manager().productIdReadsStarted(), 1u);

    // Another content before the ids arrive: the question is answered on it.
    ShelfViewControllerDataManager::resetShared();
    ASSERT_TRUE(manager().setProducts(provider(smartShelf()), false));
    std::optional<std::int64_t> answer;
    manager().indexOfProductWhenKnown(expected[deep], [&answer](std::int64_t index) { answer = index; });
    ASSERT_FALSE(answer);
    ASSERT_TRUE(manager().setProducts(provider(std::vector<std::string>{"100011", expected[deep]}), false));
    ASSERT_TRUE(runUntil([&answer] { return answer.has_value(); }));
    EXPECT_EQ(*answer, 1);
}

// The strip and the labels ask for the same tiles many times while a shelf opens: a product is
// loaded once while the catalogue sees no commit, and a commit's change shows at once.
TEST_F(ShelfDataManager, AResultSetsProductIsLoadedOnceUntilTheNextCommit) {
    const auto set = db().objects<Product>().filter("productIsActive == true").sorted({{"productRank", false}});
    ASSERT_TRUE(manager().setProducts(provider(set), false));
    const auto first = manager().getProduct(0);
    const auto id = first.productId();
    const auto before = db::recordsReadOnThisThread();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(manager().getProduct(0).productId(), id);
    EXPECT_EQ(db::recordsReadOnThisThread() - before, 0u);

    db().write([&] {
        auto product = first;
        product.set("productName", std::string("Renamed on the shelf"));
        // Inside a write each ask loads the product again.
        EXPECT_EQ(manager().getProduct(0).productName(), "Renamed on the shelf");
    });
    EXPECT_EQ(manager().getProduct(0).productName(), "Renamed on the shelf");
    EXPECT_EQ(manager().getProduct(0).productId(), id);
}

// A search or a filter hands over an id list as long as what it found: opening it reads the
// tiles the carousel shows, and shows what resolving every id showed (ids of no product gone,
// blank tiles kept, the list's own order).
TEST_F(ShelfDataManager, AnIdListIsReadWhereTheCarouselLooks) {
    std::vector<std::string> ids;
    for (const auto& product : db().objects<Product>().sorted({{"productName", true}})) ids.push_back(product.productId());
    ASSERT_GT(ids.size(), 150u) << "a shelf larger than a few pages of rows";
    ids.insert(ids.begin(), std::string(emptyStringID));
    ids.insert(ids.begin() + 40, "no-such-product");
    ids.push_back(std::string(emptyStringID));
    std::vector<std::string> expected;
    const auto resolved = ShelfDataType::detectType(ids).productsArray();
    ASSERT_TRUE(resolved);
    for (const auto& product : *resolved) {
        expected.push_back(product.isManaged() ? product.productId() : std::string(emptyStringID));
    }
    ASSERT_EQ(expected.size(), ids.size() - 1);

    const auto before = db::recordsReadOnThisThread();
    ASSERT_TRUE(manager().setProducts(provider(ids), false));
    ASSERT_EQ(manager().itemsCount(), static_cast<std::int64_t>(expected.size()));
    const auto shownId = [](const Product& product) {
        return product.isManaged() ? product.productId() : std::string(emptyStringID);
    };
    for (std::int64_t i = 0; i < 3; ++i) EXPECT_EQ(shownId(manager().getProduct(i)), expected[static_cast<std::size_t>(i)]);
    const auto opened = db::recordsReadOnThisThread() - before;
    EXPECT_LE(opened, 40u) << "opening the shelf read " << opened << " records of " << expected.size();
    const auto deep = expected.size() - 5;
    EXPECT_EQ(manager().getProductID(static_cast<std::int64_t>(deep)), expected[deep]);
    EXPECT_EQ(manager().indexOfProductWithPrdID(expected[deep]), static_cast<std::int64_t>(deep));
    EXPECT_LE(db::recordsReadOnThisThread() - before, 80u);

    EXPECT_EQ(manager().cachedSortedProductsIds(), expected);
    std::vector<std::string> shown;
    for (const auto& product : *manager().products) shown.push_back(shownId(product));
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ShelfViewControllerDataManager::indexOfProductWithPrdID(expected[deep], ids),
              static_cast<std::int64_t>(deep));
    EXPECT_EQ(ShelfViewControllerDataManager::indexOfProductWithPrdID("no-such-product", ids), -1);
}

// An id list read off the main thread (a barcode's companions, a stacked row) is set with the
// catalogue as it was read: nothing is looked up while the catalogue is still so, and after a
// commit to its products the list is looked up again, a product gone since dropped.
TEST_F(ShelfDataManager, AnIdListReadElsewhereIsSetWithoutLookingItUp) {
    std::vector<std::string> ids;
    for (const auto& product : db().objects<Product>().sorted({{"productRank", false}})) ids.push_back(product.productId());
    ASSERT_GT(ids.size(), 100u);
    ids.insert(ids.begin(), std::string(emptyStringID));
    ids.push_back(std::string(emptyStringID));
    const auto readAt = Manager::catalogueStamp(db());

    auto read = provider(ids);
    read->idsReadAt = readAt;
    const auto before = db::statementsRunOnThisThread();
    ASSERT_TRUE(manager().setProducts(read, false));
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u) << "no id of the list looked up";
    EXPECT_EQ(manager().itemsCount(), static_cast<std::int64_t>(ids.size()));
    EXPECT_EQ(manager().cachedSortedProductsIds(), ids);
    EXPECT_EQ(manager().getProductID(1), ids[1]);
    EXPECT_FALSE((*manager().products)[0].isManaged()) << "the pads stay blank tiles";

    // A commit to another type leaves the products as they were read.
    ASSERT_FALSE(db().write([&] { db().create("Attribute", Json{{"attributeId", "a-new"}}, db::UpdatePolicy::modified); }));
    EXPECT_EQ(Manager::catalogueStamp(db()), readAt);

    const auto gone = ids[5];
    ASSERT_FALSE(db().write([&] { db().remove(*db().object<Product>(db::Value(gone))); }));
    EXPECT_NE(Manager::catalogueStamp(db()), readAt);
    ShelfViewControllerDataManager::resetShared();
    auto stale = provider(ids);
    stale->idsReadAt = readAt;
    ASSERT_TRUE(manager().setProducts(stale, false));
    auto expected = ids;
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(manager().cachedSortedProductsIds(), expected);
    EXPECT_EQ(manager().itemsCount(), static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(manager().indexOfProductWithPrdID(gone), -1);
}

// --- Providers -------------------------------------------------------------------------------

TEST_F(ShelfDataManager, ProviderEquality) {
    auto searchFor = [](const std::string& text) {
        return provider(ShelfProducts{}, ShelfProviderType::Search, std::nullopt, text);
    };
    const std::vector<std::string> ids{"100001", "100002"};
    auto withNode = [&](ShelfProducts products, const std::string& node) {
        auto made = provider(std::move(products), ShelfProviderType::Category, std::string("c1"));
        made->categoryViewProtocol = std::make_shared<ShelfTestCategory>(node);
        return made;
    };
    struct Case {
        const char* name;
        std::shared_ptr<ShelfProvider> lhs, rhs;
        bool equal;
    };
    const std::vector<Case> cases{
        // The left text contains the right one: the newer, longer search goes left.
        {"search text extended by 2", searchFor("milk 1"), searchFor("milk"), true},
        {"the same two swapped", searchFor("milk"), searchFor("milk 1"), false},
        {"search text extended by 5", searchFor("milk whole"), searchFor("milk"), false},
        {"contained but not at the start", searchFor("a tea"), searchFor("tea"), true},
        {"extended by 2 letters of two bytes", searchFor("milkשש"), searchFor("milk"), true},
        {"equal search texts", searchFor("tea"), searchFor("tea"), true},
        {"same node, other products", withNode(ids, "c1"), withNode(std::vector<std::string>{"100003"}, "c1"), true},
        {"other nodes", withNode(ids, "c1"), withNode(ids, "c2"), false},
        {"no nodes, same ids", provider(ids), provider(ids), true},
        {"no nodes, other ids", provider(ids), provider(std::vector<std::string>{"100002", "100001"}), false},
        {"other types", provider(ids), provider(ids, ShelfProviderType::Basket), false},
        {"other category ids", provider(ids, ShelfProviderType::Category, std::string("a")),
         provider(ids, ShelfProviderType::Category, std::string("b")), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(*c.lhs == *c.rhs, c.equal);
    }
}

TEST_F(ShelfDataManager, RootShelf) {
    const auto rootId = Manager::DBGetRootCategory().categoryId();
    EXPECT_TRUE(provider(ShelfProducts{}, ShelfProviderType::SmartShelf)->isRootShelf());
    EXPECT_TRUE(provider(ShelfProducts{}, ShelfProviderType::Category, rootId)->isRootShelf());
    EXPECT_FALSE(provider(ShelfProducts{}, ShelfProviderType::Category, std::string("c1-1"))->isRootShelf());
    EXPECT_FALSE(provider(ShelfProducts{}, ShelfProviderType::Category)->isRootShelf());
    auto rootNode = provider(ShelfProducts{}, ShelfProviderType::Category, std::string("c1-1"));
    rootNode->categoryViewProtocol = std::make_shared<ShelfTestCategory>("c1-1", true);
    EXPECT_TRUE(rootNode->isRootShelf()) << "on the main thread the node answers";
}

}  // namespace
}  // namespace kartova::test
