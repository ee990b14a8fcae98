#include "CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::ElementsAre;

class StoreRecordTest : public test::CatalogTest {};

TEST_F(StoreRecordTest, NewStoreAndInventoryDefaults) {
    const Store store;
    EXPECT_TRUE(store.storeIsActive());
    EXPECT_FALSE(store.storeIsSelected());
    EXPECT_EQ(store.storeData(), std::nullopt);

    const Inventory inventory;
    EXPECT_EQ(inventory.inventoryPrice(), std::nullopt);
    EXPECT_EQ(inventory.inventoryIsAvailable(), std::nullopt);
    EXPECT_EQ(inventory.inventoryPromotionCount(), std::nullopt);
    EXPECT_EQ(inventory.inventoryType(), std::nullopt);
    EXPECT_EQ(inventory.inventoryProductVariant(), std::nullopt);
    EXPECT_TRUE(inventory.inventoryPromotions().isEmpty());
}

TEST_F(StoreRecordTest, ServiceNotesOnlyFromATextMember) {
    struct Case {
        std::optional<std::string> data;
        std::optional<std::string> notes;
    };
    for (const auto& c : {Case{R"({"serviceNotes": "Closed on Fridays"})", "Closed on Fridays"},
                          Case{R"({"serviceNotes": 12})", std::nullopt}, Case{"", std::nullopt},
                          Case{"not json", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
        Store store;
        store.set("storeData", c.data);
        EXPECT_EQ(store.serviceNotes(), c.notes) << c.data.value_or("(absent)");
    }
}

TEST_F(StoreRecordTest, RetailerListsItsStores) {
    create("Retailer", {{"retailerId", 7}, {"retailerStores", {{{"storeId", "a"}, {"storeName", "Main"}},
                                                               {{"storeId", "b"}, {"storeName", "Main"}}}}});
    const auto store = *db().object<Store>(db::Value("b"));
    ASSERT_EQ(store.storeRetailer().count(), 1u);
    EXPECT_EQ(store.storeRetailer()[0].retailerId(), 7);
    EXPECT_EQ(db().object<Retailer>(db::Value(7))->retailerStores().count(), 2u);
}

// --- Contents -------------------------------------------------------------------------------

class ContentRecordTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        product("p1");
        product("p2");
        product("p3");
        product("out", {}, {{{"productVariantInventoryAvailable", false}}});
    }
    static Json entry(std::int64_t id, const char* productId, std::int64_t order) {
        return {{"contentProductId", id}, {"contentProduct", {{"productId", productId}}}, {"contentProductOrder", order}};
    }
    static Json moment(std::int64_t id, const char* productId, std::int64_t second) {
        Json m = {{"videoProductId", id}, {"productTime", second}};
        if (productId) m["product"] = {{"productId", productId}};
        return m;
    }
};

TEST_F(ContentRecordTest, ProductsComeByOrderWithoutUnavailableOnes) {
    auto content = Content(create("Content", {{"contentId", 1},
                                              {"contentProducts", {entry(1, "p3", 3), entry(2, "p1", 1),
                                                                   entry(3, "out", 0), entry(4, "p2", 2)}}}));
    EXPECT_THAT(idsOf(content.getProducts()), ElementsAre("p1", "p2", "p3"));
}

TEST_F(ContentRecordTest, ProductAtSecondUsesTheFirstVideoOnly) {
    auto content = Content(create(
        "Content", {{"contentId", 1},
                    {"contentVideos",
                     {{{"videoId", "a"}, {"videoProducts", {moment(1, "p1", 10), moment(2, "p2", 10), moment(3, "p3", 20),
                                                            moment(4, nullptr, 30)}}},
                      {{"videoId", "b"}, {"videoProducts", {moment(5, "p3", 40)}}}}}}));
    EXPECT_EQ(content.getProductAt(10), "p1");
    EXPECT_EQ(content.getProductAt(15), std::nullopt);
    EXPECT_EQ(content.getProductAt(20), "p3");
    EXPECT_EQ(content.getProductAt(30), std::nullopt);
    EXPECT_EQ(content.getProductAt(40), std::nullopt);

    db().write([&] { db().remove(content); });
    EXPECT_EQ(content.getProductAt(10), std::nullopt);
}

TEST_F(ContentRecordTest, ProductBacklinkReachesContents) {
    create("Content", {{"contentId", 1}, {"contentProducts", {entry(1, "p1", 0), entry(2, "p1", 1)}}});
    const auto p1 = *db().object<Product>(db::Value("p1"));
    EXPECT_EQ(p1.contentProducts().count(), 2u);
    EXPECT_EQ(p1.contentProducts()[0].richContents()[0].contentId(), 1);
}

}  // namespace
}  // namespace kartova
