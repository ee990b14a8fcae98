#include "InventoryFixture.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/List.hpp"
#include "objectdb/Schema.hpp"

#include <cstddef>
#include <cstdint>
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

// A full file's new rows take the values a record filled from them takes: the same cells
// again, with a column the catalogue lacks holding "@" (which has each row filled as a record),
// give records equal to the first ones in every value, link and list.
TEST_F(InventoryFileTest, FullFileNewRowsTakeTheValuesOfRecordsFilledFromThem) {
    // Cells of every kind: blank, odd and unknown values, a key given twice, and a short row
    // (the same on both sides: its cells past the end are none, where "@" would need one).
    const std::vector<std::vector<std::string>> rows = {
        {"1", "v1", "s1", "3.5", "true", "[P1,P2]"}, {"2", "v2", "s1", "", "maybe", "[]"},
        {"3", "v9", "s9", "abc", "false", "[P9,P1]"}, {"4", "v1"},
        {"5", "", "", "1", "TRUE", "[\"P2\"]"},     {"6", "v2", "s0", "2", "", "[P2]"},
        {"1", "v2", "s1", "4.0", "false", "[]"},      {"7", "v1", "s1", "-0.5", "false", "P1"}};
    const auto quoted = [](const std::string& cell) {
        std::string text = "\"";
        for (const char c : cell) text += c == '"' ? std::string("\"\"") : std::string(1, c);
        return text + "\"";
    };
    const auto file = [&](const std::string& prefix, bool asRecords) {
        std::string text = "inventoryId,inventoryProductVariant,inventoryStore,inventoryPrice,inventoryIsAvailable,"
                           "inventoryPromotions" + std::string(asRecords ? ",unused" : "") + "\n";
        for (const auto& row : rows) {
            std::vector<std::string> cells = row;
            cells.front() = prefix + cells.front();
            if (asRecords && cells.size() == 6) cells.push_back("@");
            for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + quoted(cells[i]);
            text += "\n";
        }
        return text;
    };
    writeStoreFile("s1", false, file("rows", false));
    EXPECT_EQ(run(false, "s1"), true);
    writeStoreFile("s1", false, file("records", true));
    EXPECT_EQ(run(false, "s1"), true);

    ASSERT_EQ(realm().objects("Inventory").count(), 1u + 2 * 7);
    const db::ObjectSchema& schema = inventory("rows1").objectSchema();
    for (const char* key : {"1", "2", "3", "5", "6", "7"}) {
        SCOPED_TRACE(key);
        const db::Object row = inventory(std::string("rows") + key);
        const db::Object record = inventory(std::string("records") + key);
        ASSERT_FALSE(row.isNull());
        ASSERT_FALSE(record.isNull());
        for (const db::Property& property : schema.properties()) {
            SCOPED_TRACE(property.name);
            if (property.primaryKey) continue;
            if (property.type == db::PropertyType::link) {
                EXPECT_EQ(db::rowIdOf(row.linkedObject(property.name)), db::rowIdOf(record.linkedObject(property.name)));
            } else if (property.type == db::PropertyType::linkList) {
                const db::ListCore rowList = row.listCore(property.name);
                const db::ListCore recordList = record.listCore(property.name);
                ASSERT_EQ(rowList.count(), recordList.count());
                for (std::size_t i = 0; i < rowList.count(); ++i) {
                    EXPECT_EQ(db::rowIdOf(rowList.objectAt(i)), db::rowIdOf(recordList.objectAt(i)));
                }
            } else if (property.isScalar()) {
                EXPECT_EQ(row.value(property.name), record.value(property.name));
            }
        }
    }
    // The cells themselves, where a slip would leave both sides alike.
    EXPECT_EQ(inventory("rows1").value("inventoryPrice"), db::Value(4.0));
    EXPECT_EQ(inventory("rows2").value("inventoryPrice"), db::Value());
    EXPECT_EQ(promotionIds("rows3"), std::vector<std::string>{"P1"});
    EXPECT_EQ(inventory("rows3").value("inventoryPromotionCount"), db::Value(std::int64_t{1}));
    EXPECT_EQ(promotionIds("rows5"), std::vector<std::string>{"P2"});
    EXPECT_EQ(promotionIds("rows7"), std::vector<std::string>{"P1"});
    EXPECT_EQ(inventory("rows6").linkedObject("inventoryStore").value("storeId"), db::Value("s0"));
    EXPECT_TRUE(inventory("rows3").linkedObject("inventoryProductVariant").isNull());
    EXPECT_EQ(inventory("rows4").linkedObject("inventoryProductVariant").value("productVariantId"), db::Value("v1"));
    EXPECT_TRUE(inventory("rows4").linkedObject("inventoryStore").isNull());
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
