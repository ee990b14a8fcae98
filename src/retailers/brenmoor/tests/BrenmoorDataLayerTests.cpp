#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorDataCustomizationLayer.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/carts/ProgressOrder.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <thread>

namespace kartova {
namespace {

// The records as an older Brenmoor user database kept them: integer status codes and the
// catalogue and user data that version 3 no longer keeps.
const db::ObjectSchema& oldOrder() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Order")
                                          .string("orderId").primaryKey()
                                          .optionalString("externalOrderId")
                                          .optionalInteger("orderStatusID")
                                          .build();
    return s;
}
const db::ObjectSchema& oldProgressOrder() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ProgressOrder")
                                          .string("orderID").primaryKey()
                                          .optionalInteger("orderStatusID")
                                          .build();
    return s;
}
const db::ObjectSchema& oldProduct() {
    static const db::ObjectSchema s =
        db::ObjectSchema::Builder("Product").string("productId").primaryKey().build();
    return s;
}
// Files before version 3 kept the SDK's own user records; later ones keep the variant's.
const db::ObjectSchema& oldUser(std::uint64_t version) {
    static const db::ObjectSchema sdkUser =
        db::ObjectSchema::Builder("KartovaUser").integer("userID").primaryKey().boolean("anonymous").build();
    static const db::ObjectSchema variantUser =
        db::ObjectSchema::Builder("BrenmoorUser").integer("userID").primaryKey().boolean("anonymous").build();
    return version < 3 ? sdkUser : variantUser;
}

struct OldOrder {
    std::string id;
    std::optional<std::string> externalOrderId;
    std::optional<std::int64_t> statusCode;
};

class BrenmoorDataLayerTest : public test::KartovaTest {
protected:
    static std::filesystem::path userFile() { return foundation::FileLocations::documents() / "local.kdb"; }

    /// Writes a user database file at `version` with the given orders, processing records,
    /// products and users, as an older build left it.
    void writeOldFile(std::uint64_t version, const std::vector<OldOrder>& orders,
                      const std::vector<std::pair<std::string, std::int64_t>>& progress, int products, int users) {
        db::Configuration old;
        old.file = userFile();
        old.schemaVersion = version;
        old.objectTypes = {&oldOrder(), &oldProgressOrder(), &oldProduct(), &oldUser(version)};
        std::string error;
        auto database = db::Database::open(old, &error);
        ASSERT_NE(database, nullptr) << error;
        const auto failure = database->write([&] {
            for (const auto& order : orders) {
                db::Object record(oldOrder());
                record.setValue("orderId", db::Value(order.id));
                record.setValue("externalOrderId", db::Value(order.externalOrderId));
                record.setValue("orderStatusID", db::Value(order.statusCode));
                database->add(record);
            }
            for (const auto& [id, code] : progress) {
                db::Object record(oldProgressOrder());
                record.setValue("orderID", db::Value(id));
                record.setValue("orderStatusID", db::Value(code));
                database->add(record);
            }
            for (int i = 0; i < products; ++i) {
                db::Object record(oldProduct());
                record.setValue("productId", db::Value(std::to_string(i)));
                database->add(record);
            }
            for (int i = 1; i <= users; ++i) {
                db::Object record(oldUser(version));
                record.setValue("userID", db::Value(i));
                database->add(record);
            }
        });
        ASSERT_FALSE(failure);
    }

    std::shared_ptr<db::Database> openWithLayer() {
        std::string error;
        auto database = db::Database::open(*layer.getRealmConfig(false), &error);
        EXPECT_NE(database, nullptr) << error;
        return database;
    }

    static std::optional<std::string> orderStatus(db::Database& database, const std::string& id) {
        auto found = database.objects("Order").filter("orderId == %@", id);
        if (found.count() != 1) return "missing";
        const auto value = found.at(0).value("orderStatusName");
        if (value.isNull()) return std::nullopt;
        return value.asString();
    }

    BrenmoorDataCustomizationLayer layer;
};

TEST_F(BrenmoorDataLayerTest, TheConfigurationIsTheUserFileAtVersionFourWithTheUserTypeLast) {
    const auto config = layer.getRealmConfig(false);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->file, userFile());
    EXPECT_EQ(config->schemaVersion, 4u);
    EXPECT_FALSE(config->deleteIfMigrationNeeded);
    EXPECT_FALSE(config->readOnly);
    ASSERT_TRUE(config->migrationBlock);
    const auto& types = layer.allowedRealmLocalClasses();
    ASSERT_EQ(config->objectTypes.size(), types.size() + 1);
    EXPECT_TRUE(std::equal(types.begin(), types.end(), config->objectTypes.begin()));
    EXPECT_EQ(config->objectTypes.back(), &layer.getUserType());

    // Rebuilt as often as asked, the user type is listed once and the layer's own list is untouched.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(layer.getRealmConfig(true));
    const auto rebuilt = layer.getRealmConfig(false);
    EXPECT_EQ(std::count(rebuilt->objectTypes.begin(), rebuilt->objectTypes.end(), &layer.getUserType()), 1);
    EXPECT_EQ(rebuilt->objectTypes.size(), config->objectTypes.size());
    EXPECT_EQ(layer.allowedRealmLocalClasses().size(), types.size());

    EXPECT_TRUE(layer.defaultValueForAnonimus());
    EXPECT_EQ(layer.additionalTokenKey(), "userToken");
}

TEST_F(BrenmoorDataLayerTest, AFreshInstallCreatesTheFileAtVersionFourWithoutMigrating) {
    ASSERT_FALSE(std::filesystem::exists(userFile()));
    const auto database = openWithLayer();
    ASSERT_NE(database, nullptr);
    EXPECT_TRUE(std::filesystem::exists(userFile()));
    EXPECT_EQ(database->schemaVersion(), 4u);
}

TEST_F(BrenmoorDataLayerTest, OldStatusCodesBecomeStatusTexts) {
    const std::vector<std::pair<std::int64_t, std::string>> table = {
        {1, "NEW"},          {2, "IN_PROGRESS"},      {3, "WAITING_FOR_PROCESSING"}, {4, "WAITING_FOR_DELIVERY"},
        {5, "IN_DELIVERY"},  {6, "PAYMENT_ERROR"},    {7, "CANCELED"},               {8, "PROVIDED_TO_CUSTOMER"},
        {9, "COLLECTION_PROCESS"}, {10, "UNDEFINED"}, {0, "UNDEFINED"},              {-3, "UNDEFINED"}};
    for (const auto& [code, text] : table) {
        EXPECT_EQ(BrenmoorDataCustomizationLayer::statusNameForOldCode(code), text) << code;
    }
}

TEST_F(BrenmoorDataLayerTest, VersionTwoDropsCatalogueAndUsersAndConvertsTheStatusCodes) {
    Manager::getKeychain().set("token-1", "userToken");
    writeOldFile(2,
                 {{"o-cancelled", "7", 7},
                  // The external order number is a number, not a status: the status comes from the code.
                  {"o-number-only", "5", std::nullopt},
                  {"o-text", "A-100", std::nullopt}},
                 {{"p-10", 10}, {"p-0", 0}, {"p-2", 2}}, 3, 1);

    const auto database = openWithLayer();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->schemaVersion(), 4u);
    EXPECT_EQ(orderStatus(*database, "o-cancelled"), "CANCELED");
    EXPECT_EQ(orderStatus(*database, "o-number-only"), std::nullopt);
    EXPECT_EQ(orderStatus(*database, "o-text"), std::nullopt);
    const auto progress = [&](const std::string& id) {
        return database->objects("ProgressOrder").filter("orderID == %@", id).at(0).value("status").asString();
    };
    EXPECT_EQ(progress("p-10"), "UNDEFINED");
    EXPECT_EQ(progress("p-0"), "UNDEFINED");
    EXPECT_EQ(progress("p-2"), "IN_PROGRESS");
    EXPECT_EQ(database->objects("KartovaUser").count(), 0u);

    // The dropped user leaves no session behind: the shopper signs in again.
    EXPECT_FALSE(Manager::getKeychain().get("userToken"));
}

TEST_F(BrenmoorDataLayerTest, VersionTwoLeavesNoCatalogueDataBehind) {
    writeOldFile(2, {}, {}, 3, 0);
    ASSERT_NE(openWithLayer(), nullptr);
    db::Configuration later;
    later.file = userFile();
    later.schemaVersion = 5;
    later.objectTypes = {&oldProduct()};
    std::string error;
    const auto database = db::Database::open(later, &error);
    ASSERT_NE(database, nullptr) << error;
    EXPECT_EQ(database->objects("Product").count(), 0u);
}

TEST_F(BrenmoorDataLayerTest, VersionThreeKeepsItsDataAndConvertsOnlyTheOrders) {
    Manager::getKeychain().set("token-1", "userToken");
    writeOldFile(3, {{"o-1", "9", 1}}, {{"p-9", 9}}, 2, 1);

    const auto database = openWithLayer();
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(orderStatus(*database, "o-1"), "NEW");
    EXPECT_EQ(database->objects("ProgressOrder").at(0).value("status").asString(), "COLLECTION_PROCESS");
    EXPECT_EQ(database->objects("BrenmoorUser").count(), 1u);
    EXPECT_EQ(Manager::getKeychain().get("userToken"), "token-1");
}

TEST_F(BrenmoorDataLayerTest, AVersionTwoFileWithoutUsersKeepsTheSession) {
    Manager::getKeychain().set("token-1", "userToken");
    writeOldFile(2, {}, {}, 1, 0);
    ASSERT_NE(openWithLayer(), nullptr);
    EXPECT_EQ(Manager::getKeychain().get("userToken"), "token-1");
}

TEST_F(BrenmoorDataLayerTest, BackgroundReadsMeetRebuildsWithoutHarm) {
    std::atomic<bool> stop = false;
    std::atomic<int> bad = 0;
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                const auto config = layer.getRealmConfig(false);
                if (!config || config->schemaVersion != 4 || config->objectTypes.back() != &layer.getUserType()) ++bad;
            }
        });
    }
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(layer.getRealmConfig(true));
    stop = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(bad, 0);
}

TEST_F(BrenmoorDataLayerTest, TheAnonymousUserOfTheVariantIsFlaggedAnonymous) {
    CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    const auto user = Manager::anonymousUser();
    ASSERT_TRUE(user);
    EXPECT_TRUE(user->anonymous());
    EXPECT_EQ(user->userID(), 1);
}

}  // namespace
}  // namespace kartova
