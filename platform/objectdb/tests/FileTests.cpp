#include "TestRecords.hpp"

#include "objectdb/Internal.hpp"
#include "objectdb/MigrationObjects.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kartova::db::test {
namespace {

// The same class name with one more property: what a newer app version declares.
const ObjectSchema& storeV2() {
    static const ObjectSchema s = ObjectSchema::Builder("Store")
                                      .integer("storeId").primaryKey()
                                      .string("storeName")
                                      .floating("storeRating")
                                      .optionalDate("storeOpenedAt")
                                      .optionalData("storeLogo")
                                      .integerList("storeZones")
                                      .string("storeCity").defaultValue("Haifa")
                                      .build();
    return s;
}

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = configurationAt("stores.kdb", recordTypes<Store>(), 1);
        Database::deleteFiles(config.file);
    }

    void addStores(const Configuration& c, int count) {
        auto db = Database::open(c);
        ASSERT_NE(db, nullptr);
        ASSERT_FALSE(db->write([&] {
            for (int i = 1; i <= count; ++i) {
                Store s;
                s.set("storeId", i);
                s.set("storeName", "store " + std::to_string(i) + std::string(200, 'x'));
                db->add(s);
            }
        }));
    }

    Configuration config;
};

TEST_F(FileTest, TheFileIsAPlainSqliteFileWithItsSchemaVersion) {
    addStores(config, 2);
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(config.file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT count(*) FROM Store", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 2);
    sqlite3_finalize(s);
    sqlite3_close(raw);

    auto db = Database::open(config);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->schemaVersion(), 1u);
    EXPECT_EQ(Database::open(config), db);  // one connection per thread and file
}

// A count of every allocation would be one lock for all connections: the main thread's reads
// would wait on every worker's. Run in a process of its own, where nothing started SQLite before.
TEST_F(FileTest, SqliteKeepsNoProcessWideCountOfItsAllocations) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto db = Database::open(config);
            const bool read = db && !db->write([&] {
                Store store;
                store.set("storeId", 1);
                db->add(store);
            }) && db->objects<Store>().count() == 1;
            std::exit(read && sqlite3_memory_used() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FileTest, ThreadsOpeningTheSameNewFileAtOnceAllSucceed) {
    // Each round starts from no file; the threads are released together to race the set-up.
    for (int round = 0; round < 5; ++round) {
        Database::deleteFiles(config.file);
        constexpr int kThreads = 6;
        std::atomic<int> ready = 0;
        std::atomic<int> opened = 0;
        std::vector<std::string> errors(kThreads);
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                ++ready;
                while (ready < kThreads) std::this_thread::yield();
                if (auto db = Database::open(config, &errors[i])) {
                    if (!db->write([&] {
                            Store s;
                            s.set("storeId", i + 1);
                            db->add(s);
                        })) {
                        ++opened;
                    }
                }
            });
        }
        for (auto& thread : threads) thread.join();
        for (const auto& error : errors) EXPECT_EQ(error, "") << "round " << round;
        EXPECT_EQ(opened, kThreads) << "round " << round;
        auto db = Database::open(config);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(db->objects<Store>().count(), static_cast<std::size_t>(kThreads));
    }
}

TEST_F(FileTest, AHigherVersionAddsColumnsAndRunsTheMigrationBlock) {
    addStores(config, 3);
    Configuration next = configurationAt("stores.kdb", {&storeV2()}, 2);
    std::vector<std::uint64_t> oldVersions;
    next.migrationBlock = [&](Migration& migration, std::uint64_t oldVersion) {
        oldVersions.push_back(oldVersion);
        EXPECT_EQ(migration.oldSchemaVersion(), 1u);
        auto stores = migration.database().objects("Store");
        stores.filter("storeId == 2").setValue("storeCity", "Eilat");
    };
    std::string error;
    auto db = Database::open(next, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(oldVersions, std::vector<std::uint64_t>{1});
    EXPECT_EQ(db->schemaVersion(), 2u);
    auto stores = db->objects("Store");
    ASSERT_EQ(stores.count(), 3u);
    EXPECT_EQ(stores.at(0).value("storeCity"), Value("Haifa"));
    EXPECT_EQ(stores.at(1).value("storeCity"), Value("Eilat"));
    db.reset();

    // Opening again at the same version runs nothing.
    oldVersions.clear();
    ASSERT_NE(Database::open(next), nullptr);
    EXPECT_TRUE(oldVersions.empty());
}

TEST_F(FileTest, AMigrationDeletesTheDataOfATypeTheNewSchemaDropped) {
    addStores(config, 3);
    {
        auto db = Database::open(config);
        ASSERT_FALSE(db->write([&] { db->objects<Store>().first()->list<std::int64_t>("storeZones").append(4); }));
    }
    static const ObjectSchema shelf = ObjectSchema::Builder("Shelf").integer("shelfId").primaryKey().build();
    Configuration next = configurationAt("stores.kdb", {&shelf}, 2);
    std::vector<bool> deleted;
    next.migrationBlock = [&](Migration& migration, std::uint64_t) {
        deleted.push_back(migration.deleteData("Store"));
        deleted.push_back(migration.deleteData("Missing"));
        deleted.push_back(migration.deleteData("Shelf"));  // listed: its records go, its table stays
    };
    std::string error;
    ASSERT_NE(Database::open(next, &error), nullptr) << error;
    EXPECT_EQ(deleted, (std::vector<bool>{true, false, true}));

    // Nothing of the dropped type is left in the file, lists included.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(config.file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT group_concat(name) FROM sqlite_master WHERE type = 'table' AND name GLOB 'S*'",
                                 -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "Shelf");
    sqlite3_finalize(s);
    sqlite3_close(raw);

    // A later version that lists the type again starts it empty.
    auto again = Database::open(configurationAt("stores.kdb", {&Store::schema(), &shelf}, 3), &error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(again->objects<Store>().count(), 0u);
}

TEST_F(FileTest, AMigrationReadsTheOldValuesOfEveryRecordAndWritesTheNewOnes) {
    addStores(config, 2);
    // The next version renames "storeName" to "storeCity": the old column is read, the new written.
    static const ObjectSchema renamed = ObjectSchema::Builder("Store")
                                            .integer("storeId").primaryKey()
                                            .string("storeCity")
                                            .build();
    static const ObjectSchema shelf = ObjectSchema::Builder("Shelf").integer("shelfId").primaryKey().build();
    Configuration next = configurationAt("stores.kdb", {&renamed, &shelf}, 2);
    std::vector<std::string> seen;
    next.migrationBlock = [&](Migration& migration, std::uint64_t) {
        enumerateObjects(migration, "Store", [&](MigrationObject& store) {
            const auto name = store.oldValue("storeName");
            ASSERT_TRUE(name && name->is<std::string>());
            EXPECT_EQ(store.oldValue("storeId"), Value(std::int64_t(seen.size() + 1)));
            EXPECT_FALSE(store.oldValue("noSuchProperty"));
            ASSERT_FALSE(store.newObject.isNull());
            store.newObject.setValue("storeCity", Value(name->asString().substr(0, 7)));
            seen.push_back(name->asString().substr(0, 7));
        });
        // A type the file never held, and one it holds without records, visit nothing.
        enumerateObjects(migration, "Missing", [&](MigrationObject&) { ADD_FAILURE(); });
        enumerateObjects(migration, "Shelf", [&](MigrationObject&) { ADD_FAILURE(); });
    };
    std::string error;
    auto db = Database::open(next, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(seen, (std::vector<std::string>{"store 1", "store 2"}));
    auto stores = db->objects("Store");
    ASSERT_EQ(stores.count(), 2u);
    EXPECT_EQ(stores.at(1).value("storeCity"), Value("store 2"));
    db.reset();

    // A type the new schema dropped still shows its old values, with no new record.
    Configuration dropped = configurationAt("stores.kdb", {&shelf}, 3);
    int visits = 0;
    dropped.migrationBlock = [&](Migration& migration, std::uint64_t) {
        enumerateObjects(migration, "Store", [&](MigrationObject& store) {
            ++visits;
            EXPECT_TRUE(store.newObject.isNull());
            EXPECT_TRUE(store.oldValue("storeCity"));
        });
    };
    ASSERT_NE(Database::open(dropped, &error), nullptr) << error;
    EXPECT_EQ(visits, 2);
}

TEST_F(FileTest, AMigrationBlockThatFailsLeavesTheFileAsItWas) {
    addStores(config, 1);
    Configuration next = configurationAt("stores.kdb", {&storeV2()}, 2);
    next.migrationBlock = [](Migration&, std::uint64_t) { throw Error("cannot migrate"); };
    std::string error;
    EXPECT_EQ(Database::open(next, &error), nullptr);
    EXPECT_NE(error.find("cannot migrate"), std::string::npos) << error;
    auto db = Database::open(config);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->schemaVersion(), 1u);
    EXPECT_EQ(db->objects<Store>().count(), 1u);
}

TEST_F(FileTest, MismatchedSchemasAreRefusedOrDeletedAsConfigured) {
    addStores(config, 2);
    std::string error;
    Configuration sameVersion = configurationAt("stores.kdb", {&storeV2()}, 1);
    EXPECT_EQ(Database::open(sameVersion, &error), nullptr);
    EXPECT_NE(error.find("Migration is required"), std::string::npos) << error;

    Configuration older = configurationAt("stores.kdb", recordTypes<Store>(), 0);
    EXPECT_EQ(Database::open(older, &error), nullptr);
    EXPECT_NE(error.find("less than last set version"), std::string::npos) << error;

    Configuration lowerStoredVersion = configurationAt("stores.kdb", recordTypes<Store>(), 5);
    bool ran = false;
    lowerStoredVersion.migrationBlock = [&](Migration&, std::uint64_t) { ran = true; };
    auto db = Database::open(lowerStoredVersion, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_TRUE(ran);
    EXPECT_EQ(db->objects<Store>().count(), 2u);  // an empty block keeps everything
    db.reset();

    sameVersion.schemaVersion = 5;
    sameVersion.deleteIfMigrationNeeded = true;
    db = Database::open(sameVersion, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(db->objects("Store").count(), 0u);
    EXPECT_EQ(db->schemaFor("Store")->property("storeCity")->name, "storeCity");
}

TEST_F(FileTest, CompactionRuleIsAskedOnceAndCompactsWhenItSaysSo) {
    addStores(config, 400);
    {
        auto db = Database::open(config);
        ASSERT_FALSE(db->write([&] { db->deleteAll<Store>(); }));
    }
    const auto before = std::filesystem::file_size(config.file);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> asked;
    Configuration compacting = config;
    compacting.shouldCompactOnLaunch = [&](std::uint64_t total, std::uint64_t used) {
        asked.emplace_back(total, used);
        return total > 100 * 1024 * 1024 || static_cast<double>(used) / static_cast<double>(total) < 0.7;
    };
    { ASSERT_NE(Database::open(compacting), nullptr); }
    { ASSERT_NE(Database::open(compacting), nullptr); }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, before);
    EXPECT_LT(asked[0].second, asked[0].first);
    EXPECT_LT(std::filesystem::file_size(config.file), before);
}

TEST_F(FileTest, TheDefaultConfigurationCanBeReplaced) {
    Configuration::setDefaultConfiguration(config);
    addStores(Configuration::defaultConfiguration(), 1);
    auto db = Database::open();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->configuration().file, config.file);
    EXPECT_EQ(db->objects<Store>().count(), 1u);
    Configuration other = configurationAt("other.kdb", recordTypes<IntObject>(), 3);
    Configuration::setDefaultConfiguration(other);
    auto second = Database::open();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->schemaVersion(), 3u);
    EXPECT_EQ(second->schema().size(), 1u);
}

TEST_F(FileTest, TwoFilesStayIndependentAndReadOnlyFilesRefuseWrites) {
    auto stores = Database::open(config);
    auto users = Database::open(configurationAt("users.kdb", recordTypes<IntObject>()));
    ASSERT_NE(stores, nullptr);
    ASSERT_NE(users, nullptr);
    ASSERT_FALSE(users->write([&] {
        IntObject i;
        users->add(i);
        EXPECT_FALSE(stores->isInWriteTransaction());
    }));
    EXPECT_EQ(users->objects<IntObject>().count(), 1u);
    EXPECT_EQ(stores->objects("IntObject").count(), 0u);  // not a type of that file
    stores.reset();
    addStores(config, 1);

    Configuration readOnly = config;
    readOnly.readOnly = true;
    auto reader = Database::open(readOnly);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->objects<Store>().count(), 1u);
    EXPECT_TRUE(reader->write([] {}).has_value());
}

// A file open in one configuration is found again while it is alive, also after the same file
// was opened and let go in another (a reader of its own): each lookup would else open the file anew.
TEST_F(FileTest, AConnectionStillHeldIsOpenedAgainAfterAnotherConfigurationOfItsFile) {
    addStores(config, 1);
    const auto held = Database::open(config);
    ASSERT_NE(held, nullptr);
    Configuration readOnly = config;
    readOnly.readOnly = true;
    {
        const auto reader = Database::open(readOnly);
        ASSERT_NE(reader, nullptr);
        EXPECT_NE(reader.get(), held.get());
        EXPECT_EQ(Database::open(config).get(), held.get()) << "while the reader is open";
    }
    EXPECT_EQ(Database::open(config).get(), held.get()) << "after the reader was let go";
    const auto reader = Database::open(readOnly);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Database::open(readOnly).get(), reader.get());
}

TEST_F(FileTest, OpeningFailsCleanlyForBadConfigurations) {
    std::string error;
    Configuration missingTarget = configurationAt("bad.kdb", recordTypes<Product>());
    EXPECT_EQ(Database::open(missingTarget, &error), nullptr);
    EXPECT_NE(error.find("ProductVariant"), std::string::npos) << error;

    Configuration noFile;
    EXPECT_EQ(Database::open(noFile, &error), nullptr);

    const auto foreign = foundation::FileLocations::documents() / "foreign.sqlite";
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &raw), SQLITE_OK);
    sqlite3_exec(raw, "CREATE TABLE t (x)", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    Configuration c = configurationAt("foreign.sqlite", recordTypes<Store>());
    EXPECT_EQ(Database::open(c, &error), nullptr);
    EXPECT_NE(error.find("not an object database"), std::string::npos) << error;
}

TEST_F(FileTest, AStatementReturnsToItsConnectionsCacheOrIsFinalizedOnceItClosed) {
    detail::Connection connection;
    ASSERT_EQ(connection.open(config.file.string(), false), "");
    const std::string sql = "SELECT ?1 + 1";
    {
        detail::Stmt outer = connection.prepare(sql);
        // In use, so a nested read of the same text gets a statement of its own.
        detail::Stmt inner = connection.prepare(sql);
        EXPECT_NE(inner.handle(), outer.handle());
        inner.bindInt(1, 2);
        ASSERT_TRUE(inner.step());
        EXPECT_EQ(inner.int64(0), 3);
    }
    {
        // One of the two given back, reset and unbound.
        detail::Stmt again = connection.prepare(sql);
        ASSERT_TRUE(again.step());
        EXPECT_TRUE(again.isNull(0));
    }
    // Borrowed across a close and given back once the connection opened again and holds the
    // text anew: it is finalized, not taken among the new connection's statements.
    auto borrowed = std::make_unique<detail::Stmt>(connection.prepare(sql));
    connection.close();
    ASSERT_EQ(connection.open(config.file.string(), false), "");
    { detail::Stmt warm = connection.prepare(sql); }
    borrowed.reset();
    detail::Stmt fresh = connection.prepare(sql);
    detail::Stmt second = connection.prepare(sql);
    EXPECT_EQ(sqlite3_db_handle(fresh.handle()), connection.handle());
    EXPECT_EQ(sqlite3_db_handle(second.handle()), connection.handle());
    fresh.bindInt(1, 41);
    ASSERT_TRUE(fresh.step());
    EXPECT_EQ(fresh.int64(0), 42);
}

}  // namespace
}  // namespace kartova::db::test
