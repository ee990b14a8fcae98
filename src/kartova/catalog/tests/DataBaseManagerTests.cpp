#include "kartova/storage/tests/EmptySettingsBundle.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/storage/ProductFilterData.hpp"
#include "kartova/storage/CatalogFilesRemover.hpp"
#include "kartova/storage/CatalogueSearchFile.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "support/KartovaTest.hpp"
#include "support/LoopbackServer.hpp"

#include "CatalogGenerator.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/NotificationCenter.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/List.hpp"
#include "objectdb/Results.hpp"
#include "objectdb/SearchFile.hpp"
#include "services/PushMessagingClient.hpp"
#include "ui/app/Application.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::test {
namespace {

namespace gen = catalog_generator;
using State = DefaultDataBaseManager::DataBaseState;
using ::testing::HasSubstr;

constexpr double kWait = 60;  // real seconds: sanitized processes share the machine

/// The manager of the active layer against a loopback backend serving generated catalogues:
/// application 42, folders "db", "stores", "updates", default store "1", delta limit 10.
class DataBaseManagerTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        previousDatabase_ = db::Configuration::defaultConfiguration();
        installEmptySettingsBundle(makeTempDir("bundle"));
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        platform(Platform::Data::K_Platform_ID, Json(42));
        platform(Platform::Realm::K_db_folder, Json("db"));
        platform(Platform::Realm::K_stores_folder, Json("stores"));
        platform(Platform::Realm::K_updates_folder, Json("updates"));
        platform(Platform::Realm::K_default_store_id, Json("1"));
        platform(Platform::Realm::K_limit, Json(10));
        platform(Platform::Realm::K_base_url, Json(server_.url("")));
        platform(Platform::Realm::K_realm_link, Json("{base_url}/{db_folder}/{realm_version}/{last_db_version}.zip"));
        platform(Platform::Realm::K_update_link, Json("{base_url}/{updates_folder}/"));
        platform(Platform::Realm::K_inventory_link, Json("{base_url}/{stores_folder}/{store_id}/{last_db_version}.zip"));
        platform(Platform::Realm::K_inventory_update_link, Json("{base_url}/{stores_folder}/{store_id}/{updates_folder}/"));
        platform(Platform::Realm::K_DB_topic, Json("catalog-v3"));
        remote(5);
        previousSink_ = Utilities::setPrintSink([this](std::string_view line) {
            std::lock_guard lock(mutex_);
            log_.append(line).append("\n");
        });
        progressObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
            DefaultDataBaseManager::DataBaseProgressUpdated, [this](const foundation::Notification& n) {
                std::lock_guard lock(mutex_);
                progress_.push_back(n.userInfo().at("progress").get<float>());
            });
        finishedObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
            DefaultDataBaseManager::DataBaseDownloadFinished, [this](const foundation::Notification&) { ++finished_; });
        manager_ = CustomizationLayer::current()->dataBaseManager();
    }
    void TearDown() override {
        progressObserver_.remove();
        finishedObserver_.remove();
        Utilities::setPrintSink(previousSink_);
        server_.stop();
        manager_.reset();
        KartovaTest::TearDown();
        db::Configuration::setDefaultConfiguration(previousDatabase_);
    }

    static void platform(std::string_view key, Json value) {
        Manager::defaultsSave(std::move(value), key, DataStorageIdentificators::platform);
    }
    static void remote(std::int64_t version) { platform(Platform::Realm::K_last_db_version(), Json(version)); }
    static std::string downloaded(const std::string& key) {
        return Manager::defaultsGetString(key, DataStorageIdentificators::downloaded, false);
    }

    void serveSnapshot(const gen::Catalog& catalog) {
        server_.on("GET", "/db/v3/" + std::to_string(catalog.version) + ".zip",
                   test::Reply{200, gen::snapshotZip(catalog, makeTempDir("scratch")), "application/zip"});
    }
    void serveInventory(const gen::Catalog& catalog, const std::string& store) {
        server_.on("GET", "/stores/" + store + "/" + std::to_string(catalog.version) + ".zip",
                   test::Reply{200, gen::zip({{"inventory.csv", gen::inventoryCsv(catalog, store)}}), "application/zip"});
    }

    /// Starts an update and waits until the manager is prepared and idle.
    void runToPrepared(const std::function<void()>& start) {
        const int before = finished_;
        start();
        ASSERT_TRUE(runUntil([&] { return finished_ > before && !manager_->isUpdateRunning(); }, kWait)) << log();
        EXPECT_EQ(manager_->dbState, State::prepared);
    }

    std::shared_ptr<db::Database> catalogue() {
        auto database = db::Database::open();
        database->refresh();
        return database;
    }
    std::vector<float> progress() {
        std::lock_guard lock(mutex_);
        return progress_;
    }
    std::string log() {
        std::lock_guard lock(mutex_);
        return log_;
    }

    LoopbackServer server_;
    std::shared_ptr<DefaultDataBaseManager> manager_;
    int finished_ = 0;
    gen::CatalogSpec spec_{.products = 30, .variantsPerProduct = 2, .stores = 3};

private:
    db::Configuration previousDatabase_;
    Utilities::PrintSink previousSink_;
    foundation::NotificationObserver progressObserver_;
    foundation::NotificationObserver finishedObserver_;
    std::mutex mutex_;
    std::vector<float> progress_;
    std::string log_;
};

TEST_F(DataBaseManagerTest, FirstStartDownloadsTheSnapshotAndBecomesReady) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });

    EXPECT_EQ(downloaded("42_dbLastVersion"), "5");
    EXPECT_EQ(downloaded("42dbBasedVersion"), "5");
    EXPECT_EQ(finished_, 1);
    EXPECT_TRUE(manager_->isDataBaseUpdated);
    EXPECT_EQ(catalogue()->objects("Product").count(), catalog.products.size());
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "1");
    EXPECT_EQ(services::PushMessagingClient::shared()->subscribedTopics(), std::set<std::string>{"catalog-v3"});

    // Progress only moves forward and the default store's snapshot is the whole bar.
    const auto posted = progress();
    ASSERT_FALSE(posted.empty());
    EXPECT_TRUE(std::is_sorted(posted.begin(), posted.end()));
    EXPECT_FLOAT_EQ(posted.back(), 1.0f);

    // A second start with nothing new downloads nothing and asks for the topic no more.
    runToPrepared([&] { manager_->startUpdate(); });
    EXPECT_EQ(server_.count("/db/v3/5.zip"), 1u);
    EXPECT_EQ(services::PushMessagingClient::shared()->subscribeRequests().size(), 1u);
}

TEST_F(DataBaseManagerTest, DeltaUpdateEndToEndReadsBackTheNewCatalogue) {
    const gen::Catalog before = gen::generate(spec_, 5);
    serveSnapshot(before);
    runToPrepared([&] { manager_->startUpdate(); });

    const gen::Delta delta = gen::evolve(before, gen::DeltaSpec{.updatedProducts = 8, .insertedProducts = 3,
                                                                .deletedProducts = 2, .updatedVariants = 4},
                                         6);
    server_.on("GET", "/updates/5_6.zip", test::Reply{200, gen::zip(delta.files), "application/zip"});
    runToPrepared([&] { manager_->updateDataBase("6"); });

    EXPECT_EQ(downloaded("42_dbLastVersion"), "6");
    EXPECT_EQ(downloaded("42dbBasedVersion"), "5");
    EXPECT_EQ(server_.count("/db/v3/6.zip"), 0u);
    auto database = catalogue();
    const auto products = database->objects("Product");
    ASSERT_EQ(products.count(), delta.to.products.size());
    for (const auto& expected : delta.to.products) {
        SCOPED_TRACE(expected.id);
        const db::Object product = database->object("Product", db::Value(expected.id));
        ASSERT_FALSE(product.isNull());
        EXPECT_EQ(product.value("productName"), db::Value(expected.name));
        const db::ListCore variants = product.listCore("productVariants");
        ASSERT_EQ(variants.count(), expected.variants.size());
        for (std::size_t i = 0; i < variants.count(); ++i) {
            EXPECT_EQ(variants.objectAt(i).value("productVariantId"), db::Value(expected.variants[i].id));
        }
    }
    // The update's own write left the filter tree's packed product data to the store pass after
    // it: every product's is current again, as its records hold it.
    products.loadAll();
    const auto rows = db::rowIds(products);
    const auto packed = ProductFilterData::readPacked(*database, rows);
    const auto records = ProductFilterData::readRecords(*database, rows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(packed[i].has_value()) << rows[i];
        EXPECT_TRUE(*packed[i] == records[i]) << rows[i];
    }
    const auto& last = delta.to.categories.back();
    const db::ListCore listed = database->object("Categories", db::Value(last.id)).listCore("categoryProducts");
    ASSERT_EQ(listed.count(), last.productIds.size());
    for (std::size_t i = 0; i < listed.count(); ++i) {
        EXPECT_EQ(listed.objectAt(i).value("productId"), db::Value(last.productIds[i]));
    }
}

TEST_F(DataBaseManagerTest, StoreSwitchTakesTheFullInventoryAndTurnsBackOnFailure) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    const double switchesBefore = Manager::storeSwitchCpuSeconds();
    runToPrepared([&] { manager_->startUpdate(); });
    // The download's passes are the catalogue's load, not a switch.
    EXPECT_EQ(Manager::storeSwitchCpuSeconds(), switchesBefore);
    serveInventory(catalog, "2");

    std::optional<bool> outcome;
    UpdateManager::shared().updateTo("2", false).start(rx::Observer<std::monostate, KovaError>(
        {.failed = [&](const KovaError&) { outcome = false; }, .completed = [&] { outcome = true; }}));
    ASSERT_TRUE(runUntil([&] { return outcome.has_value() && !manager_->isUpdateRunning(); }, kWait)) << log();
    ASSERT_TRUE(*outcome) << log();
    // Its passes count as the switch's.
    EXPECT_GT(Manager::storeSwitchCpuSeconds(), switchesBefore);
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "2");
    EXPECT_EQ(downloaded(std::string(Platform::InventoryStores::K_user_store_id)), "2");
    EXPECT_EQ(downloaded("42inventoryLastVersion_2"), "5");
    auto database = catalogue();
    const auto inventory = catalog.inventory("2");
    std::map<std::string, const gen::InventoryRow*> byVariant;
    for (const auto& row : inventory) {
        SCOPED_TRACE(row.id);
        byVariant[row.variantId] = &row;
        const db::Object variant = database->object("ProductVariant", db::Value(row.variantId));
        EXPECT_EQ(variant.value("productVariantInventoryPrice"), db::Value(row.price));
        EXPECT_EQ(variant.value("productVariantInventoryAvailable"), db::Value(row.available));
        EXPECT_EQ(variant.value("productVariantInventoryPromotionCount"),
                  db::Value(static_cast<std::int64_t>(row.promotionIds.size())));
        const db::ListCore promotions = variant.listCore("productVariantInventoryPromotions");
        std::vector<std::string> held;
        for (std::size_t i = 0; i < promotions.count(); ++i) {
            held.push_back(promotions.objectAt(i).value("promotionId").asString());
        }
        EXPECT_EQ(held, row.promotionIds);
        EXPECT_EQ(variant.value("productVariantIsUpdated"), db::Value(true));
    }
    // Each product's aggregates are its variants' in the new store.
    for (const auto& product : catalog.products) {
        SCOPED_TRACE(product.id);
        bool available = false;
        std::int64_t promotions = 0;
        for (const auto& variant : product.variants) {
            const auto row = byVariant.find(variant.id);
            ASSERT_NE(row, byVariant.end());
            available = available || row->second->available;
            promotions += static_cast<std::int64_t>(row->second->promotionIds.size());
        }
        const db::Object stored = database->object("Product", db::Value(product.id));
        EXPECT_EQ(stored.value("productInventoryAvailable"), db::Value(available));
        EXPECT_EQ(stored.value("productInventoryPromotionCount"), db::Value(promotions));
        // The kept flag the shelves filter on, as a query reads it.
        EXPECT_EQ(database->objects("Product").filter("productId == %@ AND anyVariantAvailable == true", product.id).count(),
                  available ? 1u : 0u);
    }

    // Store 3 has no inventory on the server: the switch fails and the shopper keeps store 2.
    server_.on("GET", "/stores/3/5.zip", test::Reply::text("not here", 404));
    outcome.reset();
    std::optional<KovaError> error;
    UpdateManager::shared().updateTo("3", false).start(rx::Observer<std::monostate, KovaError>(
        {.failed = [&](const KovaError& e) { error = e; outcome = false; }, .completed = [&] { outcome = true; }}));
    ASSERT_TRUE(runUntil([&] { return outcome.has_value() && !manager_->isUpdateRunning(); }, kWait)) << log();
    ASSERT_FALSE(*outcome);
    EXPECT_EQ(error->code, -2);
    EXPECT_EQ(error->title, "Database Update Failed");
    EXPECT_EQ(downloaded(std::string(Platform::InventoryStores::K_user_store_id)), "2");
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "2");
    EXPECT_EQ(manager_->dbState, State::prepared);
}

TEST_F(DataBaseManagerTest, ASwitchStartedWhileAnotherRunsIsRefusedWithoutTurningBack) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });
    serveInventory(catalog, "2");
    serveInventory(catalog, "3");

    const auto observe = [](std::optional<bool>& outcome) {
        return rx::Observer<std::monostate, KovaError>(
            {.failed = [&](const KovaError&) { outcome = false; }, .completed = [&] { outcome = true; }});
    };
    std::optional<bool> first;
    std::optional<bool> second;
    UpdateManager::shared().updateTo("2", false).start(observe(first));
    UpdateManager::shared().updateTo("3", false).start(observe(second));
    ASSERT_TRUE(second.has_value());  // refused at once
    EXPECT_FALSE(*second);
    ASSERT_TRUE(runUntil([&] { return first.has_value() && !manager_->isUpdateRunning(); }, kWait)) << log();
    EXPECT_TRUE(*first) << log();
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "2");
    EXPECT_EQ(downloaded(std::string(Platform::InventoryStores::K_user_store_id)), "2");
    EXPECT_EQ(server_.count("/stores/3/5.zip"), 0u);

    // Once the first has ended the next one goes ahead.
    second.reset();
    UpdateManager::shared().updateTo("3", false).start(observe(second));
    ASSERT_TRUE(runUntil([&] { return second.has_value() && !manager_->isUpdateRunning(); }, kWait)) << log();
    EXPECT_TRUE(*second) << log();
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "3");
}

// Counts the statements the main thread runs on the catalogue file, on every connection opened
// while one lives (the catalogue is opened after it).
class MainThreadCatalogueStatements {
public:
    MainThreadCatalogueStatements() {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    }
    ~MainThreadCatalogueStatements() {
        counting_ = false;
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
    }
    MainThreadCatalogueStatements(const MainThreadCatalogueStatements&) = delete;
    MainThreadCatalogueStatements& operator=(const MainThreadCatalogueStatements&) = delete;

    /// Counts from now, the file of the default configuration.
    void start() {
        catalogue_ = db::Configuration::defaultConfiguration().file.filename().string();
        count_ = 0;
        counting_ = true;
    }
    int count() const { return count_; }

private:
    static int traceConnection(sqlite3* connection, const char**, const sqlite3_api_routines*) {
        sqlite3_trace_v2(connection, SQLITE_TRACE_STMT, &onStatement, nullptr);
        return SQLITE_OK;
    }
    static int onStatement(unsigned, void*, void* statement, void*) {
        if (!counting_ || !dispatch::isMainThread()) return 0;
        const char* file = sqlite3_db_filename(sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement)), "main");
        if (file && std::filesystem::path(file).filename() == catalogue_) ++count_;
        return 0;
    }
    static inline std::atomic<bool> counting_ = false;
    static inline std::atomic<int> count_ = 0;
    static inline std::string catalogue_;
};

// The switch's start reads the store the catalogue reflects on a background queue: on the main
// thread the catalogue's file is opened and queried for nothing while the shopper waits.
TEST_F(DataBaseManagerTest, ASwitchStartsWithoutQueryingTheCatalogueOnTheMainThread) {
    MainThreadCatalogueStatements statements;
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });
    serveInventory(catalog, "2");

    const auto observe = [](std::optional<bool>& outcome) {
        return rx::Observer<std::monostate, KovaError>(
            {.failed = [&](const KovaError&) { outcome = false; }, .completed = [&] { outcome = true; }});
    };
    // To another store, then to the one it is on already.
    for (const bool sameStore : {false, true}) {
        SCOPED_TRACE(sameStore ? "the same store" : "another store");
        std::optional<bool> outcome;
        statements.start();
        UpdateManager::shared().updateTo("2", false).start(observe(outcome));
        EXPECT_EQ(statements.count(), 0);
        EXPECT_FALSE(outcome.has_value());
        ASSERT_TRUE(runUntil([&] { return outcome.has_value() && !manager_->isUpdateRunning(); }, kWait)) << log();
        EXPECT_TRUE(*outcome) << log();
        EXPECT_EQ(UpdateManager::shared().selectedStore(), "2");
    }
}

// Nor does any later pass of a switch: to a new store (its inventory downloaded), back to the
// default store, and again to the store whose inventory the catalogue holds already.
TEST_F(DataBaseManagerTest, ASwitchQueriesTheCatalogueOnlyOffTheMainThread) {
    MainThreadCatalogueStatements statements;
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });
    serveInventory(catalog, "2");

    for (const std::string store : {"2", "1", "2"}) {
        SCOPED_TRACE("to store " + store);
        std::optional<bool> outcome;
        statements.start();
        UpdateManager::shared().updateTo(store, false).start(rx::Observer<std::monostate, KovaError>(
            {.failed = [&](const KovaError&) { outcome = false; }, .completed = [&] { outcome = true; }}));
        ASSERT_TRUE(runUntil([&] { return outcome.has_value() && !manager_->isUpdateRunning(); }, kWait)) << log();
        EXPECT_EQ(statements.count(), 0);
        EXPECT_TRUE(*outcome) << log();
        EXPECT_EQ(UpdateManager::shared().selectedStore(), store);
    }
}

// The connections that write the catalogue's records while one lives (INSERT, UPDATE or DELETE
// statements; the catalogue is opened after it), and which of them have closed.
class CatalogueWriters {
public:
    CatalogueWriters() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&traceConnection)); }
    ~CatalogueWriters() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&traceConnection));
        std::lock_guard lock(mutex_);
        counting_ = false;
    }
    CatalogueWriters(const CatalogueWriters&) = delete;
    CatalogueWriters& operator=(const CatalogueWriters&) = delete;

    /// Counts from now, the file of the default configuration.
    void start() {
        std::lock_guard lock(mutex_);
        catalogue_ = db::Configuration::defaultConfiguration().file.filename().string();
        writers_.clear();
        closed_.clear();
        counting_ = true;
    }
    std::size_t writers() const {
        std::lock_guard lock(mutex_);
        return writers_.size();
    }
    std::size_t writersClosed() const {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const auto serial : writers_) count += closed_.count(serial);
        return count;
    }

private:
    static int traceConnection(sqlite3* connection, const char**, const sqlite3_api_routines*) {
        {
            std::lock_guard lock(mutex_);
            serials_[connection] = ++opened_;
        }
        sqlite3_trace_v2(connection, SQLITE_TRACE_STMT | SQLITE_TRACE_CLOSE, &onEvent, nullptr);
        return SQLITE_OK;
    }
    static int onEvent(unsigned event, void*, void* subject, void* text) {
        std::lock_guard lock(mutex_);
        if (event == SQLITE_TRACE_CLOSE) {
            const auto serial = serials_.find(static_cast<sqlite3*>(subject));
            if (serial == serials_.end()) return 0;
            if (counting_) closed_.insert(serial->second);
            serials_.erase(serial);
            return 0;
        }
        sqlite3* connection = sqlite3_db_handle(static_cast<sqlite3_stmt*>(subject));
        const char* file = sqlite3_db_filename(connection, "main");
        if (!counting_ || !file || std::filesystem::path(file).filename() != catalogue_) return 0;
        const std::string_view sql(static_cast<const char*>(text));
        const auto start = sql.find_first_not_of(" \n\t");
        if (start == std::string_view::npos) return 0;
        for (const std::string_view verb : {"INSERT", "UPDATE", "DELETE"}) {
            if (sql.substr(start, verb.size()) == verb) writers_.insert(serials_[connection]);
        }
        return 0;
    }
    static inline std::mutex mutex_;
    static inline bool counting_ = false;
    static inline std::string catalogue_;
    static inline std::uint64_t opened_ = 0;
    static inline std::map<sqlite3*, std::uint64_t> serials_;
    static inline std::set<std::uint64_t> writers_;
    static inline std::set<std::uint64_t> closed_;
};

// A switch's passes (the marking, the new store's inventory file, the reset) write through one
// connection to the catalogue, where each opened and closed its own; it is closed before the
// switch is heard to end, and the search file is current after it.
TEST_F(DataBaseManagerTest, ASwitchWritesThroughOneConnectionClosedBeforeItEnds) {
    CatalogueWriters writers;
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });
    serveInventory(catalog, "2");
    CatalogueSearchFile::waitUntilIdle();

    writers.start();
    std::optional<bool> outcome;
    std::size_t closedAtTheEnd = 0;
    UpdateManager::shared().updateTo("2", false).start(rx::Observer<std::monostate, KovaError>(
        {.failed = [&](const KovaError&) { outcome = false; },
         .completed =
             [&] {
                 closedAtTheEnd = writers.writersClosed();
                 outcome = true;
             }}));
    ASSERT_TRUE(runUntil([&] { return outcome.has_value() && !manager_->isUpdateRunning(); }, kWait)) << log();
    ASSERT_TRUE(*outcome) << log();
    EXPECT_EQ(writers.writers(), 1u);
    EXPECT_EQ(closedAtTheEnd, 1u);
    EXPECT_EQ(UpdateManager::shared().selectedStore(), "2");
    const db::Object variant = catalogue()->object("ProductVariant", db::Value(catalog.inventory("2").front().variantId));
    EXPECT_EQ(variant.value("productVariantInventoryPrice"), db::Value(catalog.inventory("2").front().price));
    CatalogueSearchFile::waitUntilIdle();
    EXPECT_TRUE(db::searchFileCurrent(db::Configuration::defaultConfiguration(), CatalogueSearchFile::layout()));
}

TEST_F(DataBaseManagerTest, ActiveAddressStoreBecomesTheCatalogueStore) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });
    serveInventory(catalog, "2");

    // Without a store on the active address nothing is switched.
    const auto storeUser = [&](Json address) {
        return localRealmWriterWithRealm([&](db::Database& users) {
            users.create("KartovaUser", Json{{"userID", 5}, {"activeAddress", std::move(address)}}, db::UpdatePolicy::all);
        });
    };
    // The first reads the user database on its own thread while this one creates it.
    UpdateManager::shared().downloadInventories();
    ASSERT_TRUE(storeUser(Json{{"addressId", 41}})) << log();
    UpdateManager::shared().downloadInventories();
    ASSERT_TRUE(storeUser(Json{{"addressId", 42}, {"storeId", ""}})) << log();
    UpdateManager::shared().downloadInventories();

    ASSERT_TRUE(storeUser(Json{{"addressId", 43}, {"storeId", "2"}})) << log();
    UpdateManager::shared().downloadInventories();
    ASSERT_TRUE(runUntil([&] { return UpdateManager::shared().selectedStore() == "2" && !manager_->isUpdateRunning(); },
                         kWait))
        << log();
    EXPECT_EQ(downloaded(std::string(Platform::InventoryStores::K_user_store_id)), "2");
    auto database = catalogue();
    for (const auto& row : catalog.inventory("2")) {
        SCOPED_TRACE(row.id);
        const db::Object variant = database->object("ProductVariant", db::Value(row.variantId));
        EXPECT_EQ(variant.value("productVariantInventoryPrice"), db::Value(row.price));
    }
    for (const auto& request : server_.requests()) {
        EXPECT_TRUE(request.path.find("/stores/") != 0 || request.path == "/stores/2/5.zip") << request.path;
    }
}

TEST_F(DataBaseManagerTest, AReturningUsersFullProfileSwitchesToTheActiveAddressStore) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });
    serveInventory(catalog, "2");
    ASSERT_TRUE(localRealmWriterWithRealm(
        [](db::Database& users) { users.create("KartovaUser", Json{{"userID", 5}}, db::UpdatePolicy::all); }))
        << log();
    Constants::setURL_API(server_.url("/api/"));
    const Json user{{"userID", 5}, {"activeAddress", {{"addressId", 43}, {"storeId", "2"}}}};
    server_.on("POST", "/api/profile/full",
               test::Reply::json(Json{{"responseType", "success"}, {"data", user}}.dump()));

    std::optional<bool> stored;
    CustomizationLayer::current()->apiCustomizationLayer()->profileAPILayer()->getUser(
        [&](bool success, std::optional<KartovaUser>, std::optional<PlatformError>) { stored = success; });
    ASSERT_TRUE(runUntil([&] { return stored.has_value(); }, kWait));
    EXPECT_TRUE(*stored);
    ASSERT_TRUE(runUntil([&] { return UpdateManager::shared().selectedStore() == "2" && !manager_->isUpdateRunning(); },
                         kWait))
        << log();
    EXPECT_EQ(downloaded(std::string(Platform::InventoryStores::K_user_store_id)), "2");
}

/// A shopper of store 2 on catalogue 5 whose server now has catalogue 6.
class StoreInventoryUpdateTest : public DataBaseManagerTest {
protected:
    void SetUp() override {
        DataBaseManagerTest::SetUp();
        before_ = gen::generate(spec_, 5);
        serveSnapshot(before_);
        serveInventory(before_, "2");
        Manager::defaultsSave(Json("2"), Platform::InventoryStores::K_user_store_id,
                              DataStorageIdentificators::downloaded);
        runToPrepared([&] { manager_->startUpdate(); });
        ASSERT_EQ(downloaded("42inventoryLastVersion_2"), "5");
        delta_ = gen::evolve(before_, gen::DeltaSpec{.updatedProducts = 5, .insertedProducts = 2,
                                                     .deletedProducts = 1, .updatedVariants = 6},
                             6);
        server_.on("GET", "/updates/5_6.zip", test::Reply{200, gen::zip(delta_.files), "application/zip"});
    }

    void expectStoreTwoPrices(const gen::Catalog& catalog) {
        auto database = catalogue();
        for (const auto& row : catalog.inventory("2")) {
            SCOPED_TRACE(row.id);
            const db::Object variant = database->object("ProductVariant", db::Value(row.variantId));
            ASSERT_FALSE(variant.isNull());
            EXPECT_EQ(variant.value("productVariantInventoryPrice"), db::Value(row.price));
        }
        EXPECT_EQ(UpdateManager::shared().selectedStore(), "2");
    }

    gen::Catalog before_;
    gen::Delta delta_;
};

TEST_F(StoreInventoryUpdateTest, SmallUpdateArchiveIsAppliedAsAnUpdate) {
    const std::string update = gen::zip({{"inventory.csv", gen::inventoryUpdateCsv(before_, delta_.to, "2")}});
    ASSERT_LE(update.size(), 100000u);
    server_.on("GET", "/stores/2/updates/5_6.zip", test::Reply{200, update, "application/zip"});
    runToPrepared([&] { manager_->updateDataBase("6"); });

    EXPECT_EQ(server_.count("/stores/2/6.zip"), 0u);
    EXPECT_EQ(downloaded("42inventoryLastVersion_2"), "6");
    expectStoreTwoPrices(delta_.to);
}

TEST_F(StoreInventoryUpdateTest, FailedUpdateFallsBackToTheFullInventory) {
    server_.on("GET", "/stores/2/updates/5_6.zip", test::Reply::garbage(2000));
    serveInventory(delta_.to, "2");
    runToPrepared([&] { manager_->updateDataBase("6"); });

    EXPECT_EQ(server_.count("/stores/2/6.zip"), 1u);
    EXPECT_EQ(downloaded("42inventoryLastVersion_2"), "6");
    expectStoreTwoPrices(delta_.to);
}

TEST_F(StoreInventoryUpdateTest, LargeUpdateArchiveTakesTheFullInventory) {
    server_.on("GET", "/stores/2/updates/5_6.zip", test::Reply::garbage(150000));
    serveInventory(delta_.to, "2");
    runToPrepared([&] { manager_->updateDataBase("6"); });

    EXPECT_EQ(server_.count("/stores/2/6.zip"), 1u);
    for (const auto& request : server_.requests()) {
        if (request.path == "/stores/2/updates/5_6.zip") {
            EXPECT_EQ(request.method, "HEAD");
        }
    }
    expectStoreTwoPrices(delta_.to);
}

TEST_F(DataBaseManagerTest, SwitchRefusedWhileTheCatalogueIsNotPrepared) {
    std::optional<KovaError> error;
    UpdateManager::shared().updateTo("2", true).startWithFailed([&](const KovaError& e) { error = e; });
    // Refused once the selected store is read, off the main thread.
    ASSERT_TRUE(runUntil([&] { return error.has_value(); }, kWait)) << log();
    EXPECT_EQ(error->message, "Database failed to update");
    EXPECT_EQ(downloaded(std::string(Platform::InventoryStores::K_user_store_id)), "");
}

// The remote version is the one stored, but the file of that version went from the disk: the
// snapshot is downloaded again rather than a missing catalogue opened.
TEST_F(DataBaseManagerTest, TheStoredVersionWithoutItsFileDownloadsTheSnapshotAgain) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    serveInventory(catalog, "1");
    runToPrepared([&] { manager_->startUpdate(); });
    ASSERT_EQ(server_.count("/db/v3/5.zip"), 1u);
    const auto present = manager_->platformDataBasePresent("");
    ASSERT_TRUE(present.exist && present.path);
    ASSERT_EQ(downloaded("42_dbLastVersion"), "5");

    // The search file beside the catalogue is written in the background: let it end before the
    // folder goes, as it would have long before a shopper's files went.
    CatalogueSearchFile::waitUntilIdle();
    std::error_code error;
    std::filesystem::remove_all(present.path->parent_path(), error);
    ASSERT_FALSE(error) << error.message();
    ASSERT_FALSE(manager_->platformDataBasePresent("").exist);
    runToPrepared([&] { manager_->startUpdate(); });

    EXPECT_EQ(server_.count("/db/v3/5.zip"), 2u) << "the same version, fetched again";
    EXPECT_TRUE(manager_->platformDataBasePresent("").exist);
    EXPECT_TRUE(std::filesystem::exists(*present.path));
    EXPECT_EQ(downloaded("42dbBasedVersion"), "5");
    EXPECT_EQ(catalogue()->objects("Product").count(), catalog.products.size());
}

TEST_F(DataBaseManagerTest, TruncatedSnapshotsGiveUpOnTheCatalogueOnDisk) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });

    std::string archive = gen::snapshotZip(gen::generate(spec_, 20), makeTempDir("scratch20"));
    archive.resize(archive.size() / 2);
    server_.on("GET", "/db/v3/20.zip", test::Reply{200, archive, "application/zip"});
    remote(20);  // beyond the delta limit: a full snapshot
    runToPrepared([&] { manager_->startUpdate(); });

    EXPECT_EQ(server_.count("/db/v3/20.zip"), 4u);  // the first try and three repeats
    EXPECT_EQ(downloaded("42dbBasedVersion"), "5");
    EXPECT_EQ(catalogue()->objects("Product").count(), catalog.products.size());
    EXPECT_FALSE(std::filesystem::exists(foundation::FileLocations::documents() / "42/Catalog/db/20"));
}

TEST_F(DataBaseManagerTest, ZipSlipDeltaFallsBackToTheSnapshotAndWritesNothingOutside) {
    const gen::Catalog catalog = gen::generate(spec_, 5);
    serveSnapshot(catalog);
    runToPrepared([&] { manager_->startUpdate(); });

    server_.on("GET", "/updates/5_6.zip",
               test::Reply{200, gen::zip({{"Product.csv", "productId,action\n"}, {"../../escaped.csv", "x"}}),
                           "application/zip"});
    serveSnapshot(gen::generate(spec_, 6));
    runToPrepared([&] { manager_->updateDataBase("6"); });

    EXPECT_EQ(server_.count("/updates/5_6.zip"), 4u);
    EXPECT_EQ(server_.count("/db/v3/6.zip"), 1u);
    EXPECT_EQ(downloaded("42dbBasedVersion"), "6");
    EXPECT_EQ(manager_->retryCount, -1);
    EXPECT_FALSE(std::filesystem::exists(foundation::FileLocations::documents() / "42/escaped.csv"));
    EXPECT_FALSE(std::filesystem::exists(foundation::FileLocations::documents() / "42/Catalog/escaped.csv"));
}

TEST_F(DataBaseManagerTest, ClearingPlatformDataRemovesTheCatalogueFiles) {
    serveSnapshot(gen::generate(spec_, 5));
    runToPrepared([&] { manager_->startUpdate(); });
    const auto folder = foundation::FileLocations::documents() / "42" / "Catalog";
    ASSERT_TRUE(std::filesystem::exists(folder / "db" / "5" / "catalog.realm"));
    EXPECT_TRUE(removeAllCatalogFiles());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(DataBaseManagerTest, OverlappingStartsRunOneAfterTheOther) {
    serveSnapshot(gen::generate(spec_, 5));
    manager_->startUpdate();
    manager_->startUpdate();  // while the snapshot downloads
    ASSERT_TRUE(runUntil([&] { return finished_ == 2 && !manager_->isUpdateRunning(); }, kWait)) << log();
    EXPECT_EQ(server_.count("/db/v3/5.zip"), 1u);
    EXPECT_EQ(manager_->dbState, State::prepared);
}

TEST_F(DataBaseManagerTest, NoSnapshotAddressAndNoShippedCatalogueFails) {
    platform(Platform::Realm::K_realm_link, Json(""));
    manager_->startUpdate();
    drain();
    EXPECT_EQ(manager_->dbState, State::failed);
    EXPECT_FALSE(manager_->isUpdateRunning());
    EXPECT_TRUE(server_.requests().empty());
    EXPECT_THAT(log(), HasSubstr("support new db struckure"));
    EXPECT_THAT(log(), HasSubstr("copyPreinstalledDB with error can"));
}

/// A catalogue shipped in the bundle resources under the name the manager looks for.
class ShippedCatalogueTest : public DataBaseManagerTest {
protected:
    void SetUp() override {
        DataBaseManagerTest::SetUp();
        platform("languages", Json("he,en"));
    }
    void ship(const gen::Catalog& catalog, const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << gen::snapshotZip(catalog, makeTempDir("shipped-scratch"));
    }
    static std::filesystem::path bundleArchive() {
        return foundation::FileLocations::bundleResources() / "he_261.realm.zip";
    }
    static std::filesystem::path installedFolder() {
        return foundation::FileLocations::documents() / "42" / "Catalog" / "db" / "261";
    }
    std::size_t count(std::string_view text) {
        const auto all = log();
        std::size_t n = 0;
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(ShippedCatalogueTest, WithoutAnySnapshotTheShippedCatalogueIsPreparedAndReused) {
    const gen::Catalog shipped = gen::generate(spec_, 261);
    ship(shipped, bundleArchive());
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::size_t snapshotRequests;
    };
    const Case cases[] = {
        // No snapshot address: the shipped catalogue at once.
        {"no address", [] { platform(Platform::Realm::K_realm_link, Json("")); }, 0},
        // The first try and three repeats fail, then the shipped catalogue.
        {"failing snapshots",
         [this] {
             platform(Platform::Realm::K_realm_link, Json("{base_url}/{db_folder}/{realm_version}/{last_db_version}.zip"));
             server_.on("GET", "/db/v3/5.zip", test::Reply::json(R"({"message":"down"})", 500));
         },
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(foundation::FileLocations::documents() / "42");
        Manager::defaultsRemove("42dbBasedVersion", DataStorageIdentificators::downloaded);
        Manager::defaultsRemove("42_dbLastVersion", DataStorageIdentificators::downloaded);
        manager_->retryCount = -1;
        c.arrange();
        const auto before = server_.count("/db/v3/5.zip");
        runToPrepared([&] { manager_->startUpdate(); });
        EXPECT_EQ(server_.count("/db/v3/5.zip") - before, c.snapshotRequests);
        EXPECT_EQ(downloaded("42dbBasedVersion"), "261");
        EXPECT_EQ(catalogue()->objects("Product").count(), shipped.products.size());
        EXPECT_TRUE(std::filesystem::is_regular_file(bundleArchive()));  // the bundle keeps its copy
        EXPECT_FALSE(std::filesystem::exists(installedFolder() / "he_261.realm.zip"));  // the copy is unzipped and gone
    }

    // A later start opens the installed catalogue again instead of unzipping the archive anew.
    const auto unzips = count("DataBase copyed!!!");
    runToPrepared([&] { manager_->startUpdate(); });
    EXPECT_EQ(count("DataBase copyed!!!"), unzips);
    EXPECT_EQ(catalogue()->objects("Product").count(), shipped.products.size());
}

TEST_F(ShippedCatalogueTest, AnArchiveAlreadyInPlaceIsInstalledInsteadOfTheBundlesCopy) {
    platform(Platform::Realm::K_realm_link, Json(""));
    ship(gen::generate(spec_, 261), bundleArchive());
    gen::CatalogSpec small = spec_;
    small.products = 7;
    const gen::Catalog inPlace = gen::generate(small, 261);
    ship(inPlace, installedFolder() / "he_261.realm.zip");
    runToPrepared([&] { manager_->startUpdate(); });
    EXPECT_EQ(catalogue()->objects("Product").count(), inPlace.products.size());
}

TEST_F(DataBaseManagerTest, ProgressByState) {
    struct Case {
        State state;
        std::string userStore;
        float progress;
        float expected;
    };
    const Case cases[] = {
        {State::loadingDB, "1", 0.5f, 0.5f},        {State::loadingDB, "7", 0.5f, 0.1f},
        {State::insertDelta, "7", 0.5f, 0.3f},      {State::downloadingInventory, "7", 1.0f, 0.4f},
        {State::insertInventory, "7", 0.5f, 0.7f},  {State::switchInventory, "7", 1.0f, 1.0f},
        {State::preparingDB, "7", 0.5f, 0.0f},      {State::prepared, "1", 0.9f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(toString(c.state)) + " store " + c.userStore);
        Manager::defaultsSave(Json(c.userStore), Platform::InventoryStores::K_user_store_id,
                              DataStorageIdentificators::downloaded);
        manager_->calculateProgress(c.state, c.progress);
        ASSERT_FALSE(progress().empty());
        EXPECT_FLOAT_EQ(progress().back(), c.expected);
        EXPECT_FLOAT_EQ(manager_->previousProgress, c.expected);
    }
}

TEST_F(DataBaseManagerTest, ReadinessWaitsForTheApplicationToBecomeActive) {
    ui::Application::shared().enterBackground();
    manager_->setDatabaseWasUpdated(true);
    drain();
    EXPECT_EQ(finished_, 0);
    EXPECT_TRUE(Manager::defaultsGetBool(Platform::Realm::K_did_db_update, DataStorageIdentificators::platform, false));

    ui::Application::shared().becomeActive();
    manager_->setDatabaseWasUpdated(false);
    manager_->setDatabaseWasUpdated(false);
    drain();
    EXPECT_EQ(finished_, 1);
    EXPECT_FALSE(Manager::defaultsGetBool(Platform::Realm::K_did_db_update, DataStorageIdentificators::platform, true));
}

TEST_F(DataBaseManagerTest, TopicSubscriptionIsRetriedUntilItSucceeds) {
    services::PushMessagingClient::shared()->failNextSubscriptions(1, "offline");
    manager_->subscribeToUpdateTopic();
    drain();
    EXPECT_FALSE(manager_->isSubscribeToTopic);
    EXPECT_THAT(log(), HasSubstr("Subscribing to topic catalog-v3"));
    manager_->subscribeToUpdateTopic();
    drain();
    EXPECT_TRUE(manager_->isSubscribeToTopic);
    manager_->subscribeToUpdateTopic();
    drain();
    EXPECT_EQ(services::PushMessagingClient::shared()->subscribeRequests().size(), 2u);

    platform(Platform::Realm::K_DB_topic, Json(" \t"));
    auto fresh = std::make_shared<DefaultDataBaseManager>();
    fresh->subscribeToUpdateTopic();
    EXPECT_EQ(services::PushMessagingClient::shared()->subscribeRequests().size(), 2u);
}

}  // namespace
}  // namespace kartova::test
