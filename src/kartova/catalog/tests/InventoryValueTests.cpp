#include "InventoryFixture.hpp"

#include "objectdb/List.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova::test {
namespace {

using ::testing::HasSubstr;

std::vector<std::string> promotionIds(const db::Object& inventory) {
    std::vector<std::string> ids;
    const db::ListCore list = inventory.listCore("inventoryPromotions");
    for (std::size_t i = 0; i < list.count(); ++i) ids.push_back(list.objectAt(i).value("promotionId").asString());
    return ids;
}

TEST_F(InventoryTest, CellsConvertByFieldKind) {
    struct Case {
        std::string key;
        std::string cell;
        db::Value expected;
    };
    // Before each case: type 4, available false, price 2.5, data "d".
    const std::vector<Case> cases = {
        {"inventoryType", "12", db::Value(12)},
        {"inventoryType", "-12", db::Value(-12)},
        {"inventoryType", " 12", db::Value()},
        {"inventoryType", " \t", db::Value()},
        {"inventoryType", "1.5", db::Value()},
        {"inventoryIsAvailable", "true", db::Value(true)},
        {"inventoryIsAvailable", "TRUE", db::Value()},
        {"inventoryIsAvailable", "", db::Value()},
        {"inventoryPrice", "1.25", db::Value(1.25)},
        {"inventoryPrice", "1e2", db::Value(100.0)},
        {"inventoryPrice", "1,5", db::Value()},
        {"inventoryPrice", "nan", db::Value()},
        {"inventoryPrice", "infinity", db::Value()},
        {"inventoryPrice", "\xC2\xA0", db::Value()},  // a no-break space is blank
        {"inventoryData", "", db::Value("")},
        {"inventoryData", " x ", db::Value(" x ")},
        {"noSuchField", "7", db::Value(4)},  // read back from inventoryType: nothing changed
        {"inventoryPrice", "@", db::Value(9.5)},
        {"inventoryIsAvailable", "@", db::Value(true)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key + " <" + c.cell + ">");
        auto& d = realm();
        d.beginWrite();
        db::Object row = d.create("Inventory",
                                  {{"inventoryId", "p1_s1"},
                                   {"inventoryProductVariant", {{"productVariantId", "v1"}}},
                                   {"inventoryType", 4},
                                   {"inventoryIsAvailable", false},
                                   {"inventoryPrice", 2.5},
                                   {"inventoryData", "d"}},
                                  db::UpdatePolicy::all);
        UpdateManager::shared().setV(c.cell, c.key, row, d);
        const std::string read = c.key == "noSuchField" ? "inventoryType" : c.key;
        EXPECT_EQ(row.value(read), c.expected);
        d.cancelWrite();
    }
}

TEST_F(InventoryTest, LinksResolveByPrimaryKey) {
    auto& d = realm();
    d.beginWrite();
    db::Object row(*d.schemaFor("Inventory"));
    auto& manager = UpdateManager::shared();

    manager.setV("s1", "inventoryStore", row, d);
    EXPECT_EQ(row.linkedObject("inventoryStore").value("storeId"), db::Value("s1"));
    manager.setV("nowhere", "inventoryStore", row, d);  // an unknown store clears the link
    EXPECT_TRUE(row.linkedObject("inventoryStore").isNull());

    manager.setV("v2", "inventoryProductVariant", row, d);
    manager.setV("zz", "inventoryProductVariant", row, d);  // an unknown variant keeps the link
    EXPECT_EQ(row.linkedObject("inventoryProductVariant").value("productVariantId"), db::Value("v2"));
    EXPECT_THAT(logText(), HasSubstr("data out of bounds: Inventory"));
    manager.setV("  ", "inventoryProductVariant", row, d);
    EXPECT_TRUE(row.linkedObject("inventoryProductVariant").isNull());
    d.cancelWrite();
}

TEST_F(InventoryTest, PromotionListsAndTheirCount) {
    struct Case {
        std::string cell;
        std::vector<std::string> promotions;
        std::int64_t count;
    };
    const std::vector<Case> cases = {
        {"[P1,P2]", {"P1", "P2"}, 2},
        {"[\"P2\",\"P1\"]", {"P2", "P1"}, 2},
        {"[P1, P2]", {"P1"}, 1},  // the blank keeps " P2" from matching
        {"[P1,P9]", {"P1"}, 1},
        {"[]", {}, 0},
        {"", {}, 0},
        {"@", {"P1"}, 1},  // the default store's inventory of the same product
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("<" + c.cell + ">");
        auto& d = realm();
        d.beginWrite();
        db::Object row = d.create("Inventory",
                                  {{"inventoryId", "p1_s1"},
                                   {"inventoryProductVariant", {{"productVariantId", "v1"}}},
                                   {"inventoryPromotionCount", 5},
                                   {"inventoryPromotions", Json::array({{{"promotionId", "P2"}}})}},
                                  db::UpdatePolicy::all);
        UpdateManager::shared().setV(c.cell, "inventoryPromotions", row, d);
        EXPECT_EQ(promotionIds(row), c.promotions);
        EXPECT_EQ(row.value("inventoryPromotionCount"), db::Value(c.count));
        d.cancelWrite();
    }
    EXPECT_THAT(logText(), HasSubstr("can\\'t find object of inventoryPromotions with id  P2"));
}

TEST_F(InventoryTest, DefaultStoreCopyNeedsAVariantWithAProduct) {
    auto& d = realm();
    d.beginWrite();
    db::Object orphan(*d.schemaFor("Inventory"));
    UpdateManager::shared().setV("@", "inventoryPrice", orphan, d);
    EXPECT_TRUE(orphan.value("inventoryPrice").isNull());
    d.cancelWrite();
}

TEST_F(InventoryTest, CatalogueDeltaRowsOfTheInventoryTable) {
    seed([](db::Database& d) {
        d.create("Inventory", {{"inventoryId", "p1_s1"}, {"inventoryProductVariant", {{"productVariantId", "v2"}}},
                               {"inventoryPrice", 3.0}}, db::UpdatePolicy::all);
    });
    writeFile("Inventory.csv",
              "inventoryId,inventoryProductVariant,inventoryStore,inventoryPrice,action\n"
              "p1_s0,v1,s0,#,update\n"
              "p2_s1,v1,s1,4.5,insert\n"
              "p1_s1,,,,delete\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_TRUE(inventory("p1_s1").isNull());
    EXPECT_EQ(inventory("p1_s0").value("inventoryPrice"), db::Value(9.5));
    const db::Object added = inventory("p2_s1");
    ASSERT_FALSE(added.isNull());
    EXPECT_EQ(added.value("inventoryPrice"), db::Value(4.5));
    EXPECT_EQ(added.linkedObject("inventoryStore").value("storeId"), db::Value("s1"));
    // Both variants must take their store values again: v2 lost its inventory, v1 got one.
    EXPECT_EQ(variant("v1").value("productVariantIsUpdated"), db::Value(false));
    EXPECT_EQ(variant("v2").value("productVariantIsUpdated"), db::Value(false));
}

}  // namespace
}  // namespace kartova::test
