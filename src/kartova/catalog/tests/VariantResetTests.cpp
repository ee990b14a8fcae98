#include "InventoryFixture.hpp"

#include "objectdb/List.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

using ::testing::HasSubstr;

class VariantResetTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        Manager::defaultsSave(Json("s1"), Platform::InventoryStores::K_user_store_id,
                              DataStorageIdentificators::downloaded);
    }

    /// Runs the reset; the events are the progress fractions and then "done:<result>".
    std::vector<std::string> reset() {
        std::vector<std::string> events;
        bool done = false;
        UpdateManager::shared().resetProductsAndVariants(
            [&](bool success) {
                events.push_back(std::string("done:") + (success ? "true" : "false"));
                done = true;
            },
            [&](std::optional<float> p) { events.push_back(std::to_string(p.value_or(-1))); });
        EXPECT_TRUE(runUntil([&] { return done; }, kBackgroundWait));
        return events;
    }

    std::vector<std::string> promotions(const db::Object& variant) {
        std::vector<std::string> ids;
        const db::ListCore list = variant.listCore("productVariantInventoryPromotions");
        for (std::size_t i = 0; i < list.count(); ++i) ids.push_back(list.objectAt(i).value("promotionId").asString());
        return ids;
    }
};

TEST_F(VariantResetTest, ShopperStoreWinsDefaultStoreFillsInAndTheRestIsReset) {
    seed([](db::Database& d) {
        d.create("ProductVariant", {{"productVariantId", "v3"},
                                    {"productVariantInventoryPrice", 5.0},
                                    {"productVariantInventoryPromotionCount", 2},
                                    {"productVariantInventoryPromotions", Json::array({{{"promotionId", "P1"}}})}},
                 db::UpdatePolicy::all);
        d.create("Product", {{"productId", "p2"}, {"productVariants", Json::array({{{"productVariantId", "v3"}}})}},
                 db::UpdatePolicy::all);
        // v1: in both stores, the shopper's store without a price; v2: only in the default store.
        d.create("Inventory",
                 {{"inventoryId", "p1_s1"},
                  {"inventoryProductVariant", {{"productVariantId", "v1"}}},
                  {"inventoryStore", {{"storeId", "s1"}}},
                  {"inventoryIsAvailable", false},
                  {"inventoryPromotions", Json::array({{{"promotionId", "P2"}}})}},
                 db::UpdatePolicy::all);
        d.create("Inventory",
                 {{"inventoryId", "v2_s0"},
                  {"inventoryProductVariant", {{"productVariantId", "v2"}}},
                  {"inventoryStore", {{"storeId", "s0"}}},
                  {"inventoryPrice", 3.0},
                  {"inventoryIsAvailable", true},
                  {"inventoryPromotionCount", 0}},
                 db::UpdatePolicy::all);
        d.objects("ProductVariant").setValue("productVariantIsUpdated", db::Value(false));
    });

    // The progress runs over both stores' inventories, the default store's first.
    EXPECT_EQ(reset(), (std::vector<std::string>{std::to_string(0.0f), std::to_string(1.0f / 3),
                                                 std::to_string(2.0f / 3), "done:true"}));

    const db::Object v1 = variant("v1");
    EXPECT_TRUE(v1.value("productVariantInventoryPrice").isNull());
    EXPECT_EQ(v1.value("productVariantInventoryAvailable"), db::Value(false));
    EXPECT_EQ(v1.value("productVariantInventoryPromotionCount"), db::Value(1));
    EXPECT_EQ(promotions(v1), std::vector<std::string>{"P2"});
    const db::Object v2 = variant("v2");
    EXPECT_EQ(v2.value("productVariantInventoryPrice"), db::Value(3.0));
    EXPECT_EQ(v2.value("productVariantInventoryAvailable"), db::Value(true));
    const db::Object v3 = variant("v3");
    EXPECT_TRUE(v3.value("productVariantInventoryPrice").isNull());
    EXPECT_EQ(v3.value("productVariantInventoryAvailable"), db::Value(false));
    EXPECT_EQ(v3.value("productVariantInventoryPromotionCount"), db::Value(0));
    EXPECT_TRUE(promotions(v3).empty());
    EXPECT_EQ(realm().objects("ProductVariant").filter("productVariantIsUpdated == false").count(), 0u);

    const db::Object p1 = realm().object("Product", db::Value("p1"));
    EXPECT_EQ(p1.value("productInventoryAvailable"), db::Value(true));
    EXPECT_EQ(p1.value("productInventoryPromotionCount"), db::Value(1));
    const db::Object p2 = realm().object("Product", db::Value("p2"));
    EXPECT_EQ(p2.value("productInventoryAvailable"), db::Value(false));
    EXPECT_EQ(p2.value("productInventoryPromotionCount"), db::Value(0));

    EXPECT_EQ(UpdateManager::shared().selectedStore(), "s1");
}

// The products of the variants reset take their aggregates from every variant they list, and
// observers hear of each product whose aggregates changed, of those alone; a product of variants
// done already keeps what it holds.
TEST_F(VariantResetTest, ProductsTakeTheirVariantsAggregatesAndOnlyChangedOnesAreTold) {
    struct Case {
        std::string product;
        std::vector<std::string> variants;  // "<id>:<available>:<promotion count>", or "<id>" with no inventory
        bool done = false;                  // its variants done already
        bool storedAvailable = false;
        int storedPromotions = 0;
        bool available = false;
        int promotions = 0;
        std::vector<std::string> told;
    };
    const std::vector<Case> cases = {
        {"pBoth", {"a1:1:2", "a2", "a3:0:1"}, false, false, 0, true, 3,
         {"productInventoryAvailable", "productInventoryPromotionCount"}},
        {"pSame", {"b1:0:0", "b2:1:0"}, false, true, 0, true, 0, {}},
        {"pAvailable", {"c1:0:2"}, false, true, 2, false, 2, {"productInventoryAvailable"}},
        {"pPromotions", {"d1:1:1", "d2:1:1"}, false, true, 5, true, 2, {"productInventoryPromotionCount"}},
        {"pDone", {"e1:1:4"}, true, false, 0, false, 0, {}},
    };
    seed([&](db::Database& d) {
        for (const Case& c : cases) {
            Json listed = Json::array();
            for (const std::string& spec : c.variants) {
                const std::string id = spec.substr(0, spec.find(':'));
                listed.push_back({{"productVariantId", id}});
                d.create("ProductVariant", {{"productVariantId", id}, {"productVariantIsUpdated", c.done}},
                         db::UpdatePolicy::all);
                if (id == spec) continue;
                d.create("Inventory",
                         {{"inventoryId", id + "_s1"},
                          {"inventoryProductVariant", {{"productVariantId", id}}},
                          {"inventoryStore", {{"storeId", "s1"}}},
                          {"inventoryPrice", 1.0},
                          {"inventoryIsAvailable", spec[id.size() + 1] == '1'},
                          {"inventoryPromotionCount", std::stoi(spec.substr(id.size() + 3))}},
                         db::UpdatePolicy::all);
            }
            d.create("Product", {{"productId", c.product},
                                 {"productInventoryAvailable", c.storedAvailable},
                                 {"productInventoryPromotionCount", c.storedPromotions},
                                 {"productVariants", listed}},
                     db::UpdatePolicy::all);
        }
    });
    std::map<std::string, std::vector<std::vector<std::string>>> heard;
    std::vector<db::NotificationToken> tokens;
    for (const Case& c : cases) {
        tokens.push_back(realm().object("Product", db::Value(c.product)).observe([&heard, id = c.product](const db::ObjectChange& change) {
            heard[id].push_back(change.changedProperties);
        }));
    }
    EXPECT_EQ(reset().back(), "done:true");
    ASSERT_TRUE(runUntil([&] {
        realm();
        return heard.count("pBoth") && heard.count("pAvailable") && heard.count("pPromotions");
    }, kBackgroundWait));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const db::Object stored = realm().object("Product", db::Value(c.product));
        EXPECT_EQ(stored.value("productInventoryAvailable"), db::Value(c.available));
        EXPECT_EQ(stored.value("productInventoryPromotionCount"), db::Value(c.promotions));
        if (c.told.empty()) {
            EXPECT_EQ(heard.count(c.product), 0u);
            continue;
        }
        ASSERT_EQ(heard[c.product].size(), 1u);
        auto told = heard[c.product].front();
        std::sort(told.begin(), told.end());
        EXPECT_EQ(told, c.told);
    }
}

TEST_F(VariantResetTest, ShopperOfTheDefaultStoreCountsItsInventoriesOnce) {
    Manager::defaultsSave(Json("s0"), Platform::InventoryStores::K_user_store_id, DataStorageIdentificators::downloaded);
    seed([](db::Database& d) {
        for (int i = 2; i <= 4; ++i) {
            const std::string id = "w" + std::to_string(i);
            d.create("ProductVariant", {{"productVariantId", id}}, db::UpdatePolicy::all);
            d.create("Inventory",
                     {{"inventoryId", id + "_s0"},
                      {"inventoryProductVariant", {{"productVariantId", id}}},
                      {"inventoryStore", {{"storeId", "s0"}}},
                      {"inventoryPrice", 1.0 * i}},
                     db::UpdatePolicy::all);
        }
        d.objects("ProductVariant").setValue("productVariantIsUpdated", db::Value(false));
    });
    EXPECT_EQ(reset(), (std::vector<std::string>{std::to_string(0.0f), std::to_string(0.25f), std::to_string(0.5f),
                                                 std::to_string(0.75f), "done:true"}));
    EXPECT_EQ(variant("w3").value("productVariantInventoryPrice"), db::Value(3.0));
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "s0");
}

TEST_F(VariantResetTest, NothingToCopyStillResetsAndSelectsTheShoppersStore) {
    seed([](db::Database& d) {
        d.create("ProductVariant", {{"productVariantId", "v2"}, {"productVariantIsUpdated", false},
                                    {"productVariantInventoryPrice", 8.0}},
                 db::UpdatePolicy::all);
    });
    EXPECT_EQ(reset(), std::vector<std::string>{"done:true"});
    EXPECT_TRUE(variant("v2").value("productVariantInventoryPrice").isNull());
    EXPECT_EQ(variant("v2").value("productVariantIsUpdated"), db::Value(true));
    EXPECT_THAT(logText(), HasSubstr("No products to update"));
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "s1");
}

TEST_F(VariantResetTest, WithEveryVariantDoneTheResetChangesNothingAndKeepsTheCataloguesCaches) {
    // As every launch on the store already loaded finds it: the variants hold their values, and
    // an inventory that disagrees is not copied again.
    seed([](db::Database& d) {
        d.create("ProductVariant", {{"productVariantId", "v2"}, {"productVariantIsUpdated", true},
                                    {"productVariantInventoryPrice", 5.0}},
                 db::UpdatePolicy::all);
        d.create("Inventory",
                 {{"inventoryId", "v2_s1"},
                  {"inventoryProductVariant", {{"productVariantId", "v2"}}},
                  {"inventoryStore", {{"storeId", "s1"}}},
                  {"inventoryPrice", 8.0}},
                 db::UpdatePolicy::all);
    });
    const auto generation = Manager::catalogueGeneration();
    EXPECT_EQ(reset(), std::vector<std::string>{"done:true"});
    EXPECT_EQ(variant("v2").value("productVariantInventoryPrice"), db::Value(5.0));
    EXPECT_EQ(Manager::catalogueGeneration(), generation) << "search index and pictures stay valid";
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "s1");
}

TEST_F(VariantResetTest, SelectionMarkMovesBetweenStoredStores) {
    auto& manager = UpdateManager::shared();
    EXPECT_EQ(manager.selectedStore(), "s0");  // nothing marked: the default store
    manager.setSelected("nowhere");
    EXPECT_EQ(realm().objects("Store").filter("storeIsSelected == true").count(), 0u);
    manager.setSelected("s1");
    EXPECT_EQ(manager.selectedStore(), "s1");
    manager.setSelected("s0");
    EXPECT_EQ(manager.selectedStore(), "s0");
    EXPECT_EQ(realm().objects("Store").filter("storeIsSelected == true").count(), 1u);
}

TEST_F(VariantResetTest, UnopenableCatalogueReportsFalseAndKeepsTheSelection) {
    db::Configuration configuration = db::Configuration::defaultConfiguration();
    std::ofstream(root() / "plain-file") << "x";
    configuration.file = root() / "plain-file" / "catalog.kdb";
    db::Configuration::setDefaultConfiguration(configuration);
    EXPECT_EQ(reset(), std::vector<std::string>{"done:false"});
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "s0");
}

}  // namespace
}  // namespace kartova::test
