#include "InventoryFixture.hpp"

#include "objectdb/List.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova::test {
namespace {

using ::testing::HasSubstr;

class InventoryFileTest : public InventoryTest {
protected:
    void writeStoreFile(const std::string& storeId, bool update, const std::string& text) {
        std::ofstream(storeFolder(storeId, update) / "inventory.csv", std::ios::binary) << text;
    }

    std::optional<bool> run(bool update, const std::string& storeId) {
        std::optional<bool> result;
        auto done = [&result](bool success) { result = success; };
        if (update) {
            UpdateManager::shared().updateInventoryStore(storeId, done);
        } else {
            UpdateManager::shared().insertInventory(storeId, done);
        }
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }, kBackgroundWait));
        return result;
    }

    std::vector<std::string> promotionIds(const std::string& id) {
        std::vector<std::string> ids;
        const db::ListCore list = inventory(id).listCore("inventoryPromotions");
        for (std::size_t i = 0; i < list.count(); ++i) ids.push_back(list.objectAt(i).value("promotionId").asString());
        return ids;
    }
};

TEST_F(InventoryFileTest, FullFileKeepsStoredValuesUnderTheSkipMarker) {
    writeStoreFile("s1", false,
                   "inventoryId,inventoryProductVariant,inventoryStore,inventoryPrice,inventoryIsAvailable,"
                   "inventoryPromotions\n"
                   "p1_s0,v1,s0,#,false,#\n"
                   "p1_s1,v2,s1,3.5,true,[P2]\n"
                   ",,,,,\n"
                   "p1_s1,#,#,4.5,#,#\n");
    EXPECT_EQ(run(false, "s1"), true);
    EXPECT_EQ(inventory("p1_s0").value("inventoryPrice"), db::Value(9.5));
    EXPECT_EQ(inventory("p1_s0").value("inventoryIsAvailable"), db::Value(false));
    EXPECT_EQ(promotionIds("p1_s0"), std::vector<std::string>{"P1"});
    EXPECT_EQ(inventory("p1_s1").value("inventoryPrice"), db::Value(4.5));
    EXPECT_EQ(inventory("p1_s1").value("inventoryIsAvailable"), db::Value(true));
    EXPECT_EQ(inventory("p1_s1").linkedObject("inventoryStore").value("storeId"), db::Value("s1"));
    EXPECT_EQ(promotionIds("p1_s1"), std::vector<std::string>{"P2"});
    EXPECT_EQ(realm().objects("Inventory").count(), 2u);
    EXPECT_EQ(variant("v1").value("productVariantIsUpdated"), db::Value(false));
    EXPECT_EQ(variant("v2").value("productVariantIsUpdated"), db::Value(false));
    EXPECT_TRUE(UpdateManager::shared().isInventoryExist("s1"));
    EXPECT_FALSE(UpdateManager::shared().isInventoryExist("s9"));
}

TEST_F(InventoryFileTest, FullFileRowsOfOneKeyFillOneRecord) {
    // A later row of a key the file added already writes over it; rows whose key cell is the
    // skip marker share one record, with the type's blank key.
    writeStoreFile("s1", false,
                   "inventoryId,inventoryProductVariant,inventoryStore,inventoryPrice,inventoryIsAvailable,"
                   "inventoryPromotions\n"
                   "p2_s1,v2,s1,1.5,true,[P1]\n"
                   "#,v1,s1,2.0,true,[]\n"
                   "p2_s1,#,#,2.5,false,[P2]\n"
                   "#,#,#,3.0,#,#\n");
    EXPECT_EQ(run(false, "s1"), true);
    ASSERT_FALSE(inventory("p2_s1").isNull());
    ASSERT_FALSE(inventory("").isNull());
    EXPECT_EQ(inventory("p2_s1").value("inventoryPrice"), db::Value(2.5));
    EXPECT_EQ(inventory("p2_s1").value("inventoryIsAvailable"), db::Value(false));
    EXPECT_EQ(inventory("p2_s1").linkedObject("inventoryProductVariant").value("productVariantId"), db::Value("v2"));
    EXPECT_EQ(promotionIds("p2_s1"), std::vector<std::string>{"P2"});
    EXPECT_EQ(inventory("p2_s1").value("inventoryPromotionCount"), db::Value(std::int64_t{1}));
    EXPECT_EQ(inventory("").value("inventoryPrice"), db::Value(3.0));
    ASSERT_FALSE(inventory("").linkedObject("inventoryProductVariant").isNull());
    EXPECT_EQ(inventory("").linkedObject("inventoryProductVariant").value("productVariantId"), db::Value("v1"));
    EXPECT_EQ(realm().objects("Inventory").count(), 3u);
    EXPECT_EQ(variant("v1").value("productVariantIsUpdated"), db::Value(false));
    EXPECT_EQ(variant("v2").value("productVariantIsUpdated"), db::Value(false));
}

/// A full file's columns in some order: the key is wherever `inventoryId` stands.
struct KeyPlace {
    const char* name;
    std::vector<std::size_t> order;  // of the columns inventoryId, inventoryPrice, inventoryProductVariant
};

class FullFileKeyColumn : public InventoryFileTest, public ::testing::WithParamInterface<KeyPlace> {
protected:
    std::string fileText(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::vector<std::string>> lines{{"inventoryId", "inventoryPrice", "inventoryProductVariant"}};
        lines.insert(lines.end(), rows.begin(), rows.end());
        std::string text;
        for (const auto& line : lines) {
            for (std::size_t i = 0; i < GetParam().order.size(); ++i) {
                text += (i ? "," : "") + line[GetParam().order[i]];
            }
            text += "\n";
        }
        return text;
    }
};

TEST_P(FullFileKeyColumn, StoredAndRepeatedKeysTakeEveryOtherCell) {
    // The stored p1_s0 costs 9.5 with variant v1; p2_s1 comes twice.
    writeStoreFile("s1", false, fileText({{"p1_s0", "1.25", "v2"}, {"p2_s1", "2.0", "v1"}, {"p2_s1", "3.0", "v2"}}));
    EXPECT_EQ(run(false, "s1"), true);
    for (const char* id : {"p1_s0", "p2_s1"}) {
        SCOPED_TRACE(id);
        ASSERT_FALSE(inventory(id).isNull());
        EXPECT_EQ(inventory(id).linkedObject("inventoryProductVariant").value("productVariantId"), db::Value("v2"));
    }
    EXPECT_EQ(inventory("p1_s0").value("inventoryPrice"), db::Value(1.25));
    EXPECT_EQ(inventory("p2_s1").value("inventoryPrice"), db::Value(3.0));
    EXPECT_EQ(realm().objects("Inventory").count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Places, FullFileKeyColumn,
                         ::testing::Values(KeyPlace{"first", {0, 1, 2}}, KeyPlace{"middle", {1, 0, 2}},
                                           KeyPlace{"last", {2, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InventoryFileTest, UpdateFileUpsertsBeforeItDeletes) {
    writeStoreFile("s1", true,
                   "inventoryId,inventoryPrice,action\n"
                   "p1_s0,,DELETE\n"
                   "p1_s0,1.0,update\n"
                   "p2_s1,2.0,insert\n"
                   "p2_s1,#,update\n");
    EXPECT_EQ(run(true, "s1"), true);
    EXPECT_TRUE(inventory("p1_s0").isNull());
    EXPECT_EQ(variant("v1").value("productVariantIsUpdated"), db::Value(false));
    EXPECT_EQ(variant("v2").value("productVariantIsUpdated"), db::Value(true));
    EXPECT_EQ(inventory("p2_s1").value("inventoryPrice"), db::Value(2.0));
    EXPECT_FALSE(UpdateManager::shared().isInventoryExist("s0"));
}

TEST_F(InventoryFileTest, MissingFileCommitsNothingAndSucceeds) {
    EXPECT_EQ(run(false, "s1"), true);
    EXPECT_EQ(run(true, "s1"), true);
    EXPECT_EQ(realm().objects("Inventory").count(), 1u);
}

TEST_F(InventoryFileTest, UnopenableCatalogueFails) {
    writeStoreFile("s1", false, "inventoryId,inventoryPrice\np1_s1,1.0\n");
    std::ofstream(root() / "plain-file") << "x";
    db::Configuration configuration = db::Configuration::defaultConfiguration();
    configuration.file = root() / "plain-file" / "catalog.kdb";
    db::Configuration::setDefaultConfiguration(configuration);
    EXPECT_EQ(run(false, "s1"), false);
    EXPECT_THAT(logText(), HasSubstr("Failed to connect realm"));
    EXPECT_FALSE(UpdateManager::shared().isInventoryExist("s1"));
}

}  // namespace
}  // namespace kartova::test
