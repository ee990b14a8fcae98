#include "DeltaFixture.hpp"

#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kartova::test {
namespace {

using Store = DataStorageIdentificators;

class CatalogLinksTest : public DeltaTest {
protected:
    void SetUp() override {
        DeltaTest::SetUp();
        useEmptySettingsStores();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        put(Platform::Data::K_Platform_ID, 42);
        put(Platform::Config::activeLangCode, "EN", Store::data);
        put(Platform::Realm::K_base_url, "B");
        put(Platform::Realm::K_db_folder, "db");
        put(Platform::Realm::K_updates_folder, "upd");
        put(Platform::Realm::K_stores_folder, "st");
        put(Platform::Realm::K_retailer_id, 5);
        put(Platform::Realm::K_last_db_version(), 130);
    }
    static void put(std::string_view key, Json value, Store store = Store::platform) {
        Manager::defaultsSave(std::move(value), key, store);
    }
    DefaultDataBaseManager manager_;
};

TEST_F(CatalogLinksTest, TemplatesBecomeAddresses) {
    struct Case {
        const char* name;
        std::string_view templateKey;
        std::string templateText;
        std::function<std::string(const DefaultDataBaseManager&)> generate;
        std::string expected;
    };
    const auto full = [](const DefaultDataBaseManager& m) { return m.generateFullDataBaseLink(); };
    const auto update = [](const DefaultDataBaseManager& m) { return m.generateUpdateDataBaseLink(); };
    const auto inventory = [](const DefaultDataBaseManager& m) { return m.generateFullInventoryLink("7"); };
    const auto inventoryUpdate = [](const DefaultDataBaseManager& m) { return m.generateUpdateInventoryLink("7"); };
    const Case cases[] = {
        {"full snapshot", Platform::Realm::K_realm_link,
         "{base_url}/{db_folder}/{realm_version}/{languagd}/{last_db_version}.zip", full, "B/db/v3/en/130.zip"},
        {"full snapshot keeps foreign tokens", Platform::Realm::K_realm_link, "{base_url}/{store_id}/{application_id}",
         full, "B/{store_id}/42"},
        {"repeated token", Platform::Realm::K_realm_link, "{db_folder}-{db_folder}", full, "db-db"},
        {"update before the first install", Platform::Realm::K_update_link, "U/{updates_folder}/", update,
         "U/upd/_130.zip"},
        {"full inventory", Platform::Realm::K_inventory_link, "{base_url}/{stores_folder}/{retailer_id}/{store_id}.zip",
         inventory, "B/st/5/7.zip"},
        {"inventory update", Platform::Realm::K_inventory_update_link, "{base_url}/{store_id}/{updates_folder}/",
         inventoryUpdate, "B/7/upd/_130.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.templateKey, c.templateText);
        EXPECT_EQ(c.generate(manager_), c.expected);
    }
}

TEST_F(CatalogLinksTest, UpdateArchivesAreNamedAfterTheSpanTheyCover) {
    put(Platform::Realm::K_update_link, "U/{updates_folder}/");
    put(Platform::Realm::K_inventory_update_link, "I/");
    put("42_dbLastVersion", "120", Store::downloaded);
    put("42inventoryLastVersion_7", "128", Store::downloaded);
    EXPECT_EQ(manager_.generateUpdateDataBaseLink(), "U/upd/120_130.zip");
    EXPECT_EQ(manager_.generateUpdateInventoryLink("7"), "I/128_130.zip");
}

TEST_F(CatalogLinksTest, VersionDecision) {
    using Update = PlatfromDataBaseUpdateType;
    struct Case {
        std::optional<std::string> stored;  // last version on the device
        std::int64_t remote;
        std::optional<std::int64_t> limit;
        Update expected;
    };
    const Case cases[] = {
        {std::nullopt, 130, 10, Update::fullDataBase}, {"", 130, 10, Update::fullDataBase},
        {"12a", 130, 10, Update::fullDataBase},        {"120", 125, 10, Update::deltaUpdate},
        {"120", 130, 10, Update::deltaUpdate},         {"120", 131, 10, Update::fullDataBase},
        {"120", 120, 10, Update::sameVersion},         {"120", 119, 10, Update::fullDataBase},
        {"120", 121, std::nullopt, Update::fullDataBase}, {"120", 121, 0, Update::fullDataBase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)") + " -> " + std::to_string(c.remote));
        if (c.stored) put("42_dbLastVersion", *c.stored, Store::downloaded);
        put(Platform::Realm::K_last_db_version(), c.remote);
        put(Platform::Realm::K_limit, c.limit ? Json(*c.limit) : Json("none"));
        EXPECT_EQ(manager_.checkIfNeedUpdatedForCatalog(), c.expected);
    }
}

TEST_F(CatalogLinksTest, InventoryVersionDecision) {
    using Update = PlatfromDataBaseUpdateType;
    seed([](db::Database& d) {
        d.create("Store", {{"storeId", "7"}});
        d.create("Store", {{"storeId", "8"}});
        d.create("Inventory", {{"inventoryId", "p_7"}, {"inventoryStore", {{"storeId", "7"}}}}, db::UpdatePolicy::all);
    });
    put(Platform::Realm::K_limit, 10);
    struct Case {
        std::string store;
        std::optional<std::string> stored;
        std::int64_t remote;
        Update expected;
    };
    const Case cases[] = {
        {"7", std::nullopt, 130, Update::fullDataBase}, {"7", "125", 130, Update::deltaUpdate},
        {"7", "130", 130, Update::sameVersion},         {"7", "119", 130, Update::fullDataBase},
        {"7", "135", 130, Update::fullDataBase},  // stored ahead of the server
        {"8", "125", 130, Update::fullDataBase},  // no inventory of store 8 in the catalogue
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store + ": " + c.stored.value_or("(none)") + " -> " + std::to_string(c.remote));
        if (c.stored) put("42inventoryLastVersion_" + c.store, *c.stored, Store::downloaded);
        put(Platform::Realm::K_last_db_version(), c.remote);
        EXPECT_EQ(manager_.checkIfNeedUpdatedForInventory(c.store), c.expected);
    }
}

TEST_F(CatalogLinksTest, PushedVersionIsTakenOnlyWhenItMovesForward) {
    // Known: stored last version 120, server version 130 (from SetUp).
    put("42_dbLastVersion", "120", Store::downloaded);
    struct Case {
        std::string pushed;
        bool taken;
        std::int64_t remoteAfter;
    };
    const Case cases[] = {
        {"abc", false, 130}, {"", false, 130},    {"130", false, 130},   {"125", false, 130},
        {"-5", false, 130},  {"100131", false, 130}, {"131", true, 131}, {"131", false, 131},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("<" + c.pushed + ">");
        EXPECT_EQ(manager_.storePushedVersion(c.pushed), c.taken);
        EXPECT_EQ(manager_.lastDBVersion(), c.remoteAfter);
    }
    EXPECT_THAT(logText(), ::testing::HasSubstr("can\\'t cast string version abc to int"));
    EXPECT_THAT(logText(), ::testing::HasSubstr("ignores version 125"));
}

class CatalogLinksWithoutSettings : public DeltaTest {
protected:
    void SetUp() override {
        DeltaTest::SetUp();
        useEmptySettingsStores();
        ExtractedLogic::setPlatformID(PlatformId::unknown);
    }
};

TEST_F(CatalogLinksWithoutSettings, MissingSettingsReadAsMinus999) {
    Manager::defaultsSave("{application_id}/{last_db_version}/{retailer_id}", Platform::Realm::K_realm_link,
                          Store::platform);
    DefaultDataBaseManager manager;
    EXPECT_EQ(manager.generateFullDataBaseLink(), "-999/-999/{retailer_id}");
    EXPECT_EQ(manager.updateLimit(), -999);
    EXPECT_EQ(manager.getCatalogFolder().parent_path().parent_path().filename(), "-999");
}

}  // namespace
}  // namespace kartova::test
