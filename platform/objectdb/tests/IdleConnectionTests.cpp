// A worker thread's connection, once let go, serves the next thread that opens the same file the
// same way (seeing every commit made since), and never one that would read another file, a file
// whose tables changed, or another configuration.
#include "TestRecords.hpp"

#include "dispatch/Sync.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

namespace kartova::db::test {
namespace {

class IdleConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatch::DispatchQueue::main().bindToCurrentThread();
        config = configurationAt("stores.kdb", recordTypes<Store>(), 1);
        Database::deleteFiles(config.file);
    }
    void TearDown() override {
        closeIdleConnections();
        dispatch::DispatchQueue::main().reset();
    }

    void addStores(Database& db, int from, int to) {
        ASSERT_FALSE(db.write([&] {
            for (int i = from; i <= to; ++i) {
                Store s;
                s.set("storeId", i);
                s.set("storeName", "store " + std::to_string(i));
                db.add(s);
            }
        }));
    }

    // Runs `work` with the connection a new worker thread opens, as a query thread does, and
    // lets it go when the thread ends.
    void onWorker(const Configuration& c, const std::function<void(Database&)>& work) {
        dispatch::Thread worker("worker", [&](dispatch::Thread&) {
            std::string error;
            auto db = Database::open(c, &error);
            ASSERT_NE(db, nullptr) << error;
            work(*db);
        });
        worker.start();
        worker.join();
    }

    // A temporary table lives in one connection only: it tells a kept connection from a new one.
    static void mark(Database& db) {
        ASSERT_EQ(sqlite3_exec(db.impl().connection.handle(), "CREATE TEMP TABLE marker (x)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    static bool marked(Database& db) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.impl().connection.handle(), "SELECT 1 FROM temp.sqlite_master WHERE name = 'marker'", -1,
                           &s, nullptr);
        const bool found = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        return found;
    }
    static std::size_t stores(Database& db) { return db.objects<Store>().count(); }
    // How much of the file the connection reads through a mapping of it.
    static std::int64_t mappedBytes(Database& db) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db.impl().connection.handle(), "PRAGMA mmap_size", -1, &s, nullptr);
        const std::int64_t bytes = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return bytes;
    }

    Configuration config;
};

TEST_F(IdleConnectionTest, AWorkerThreadsConnectionServesTheNextThreadAndSeesLaterCommits) {
    auto main = Database::open(config);
    ASSERT_NE(main, nullptr);
    addStores(*main, 1, 2);
    onWorker(config, [&](Database& db) {
        EXPECT_EQ(stores(db), 2u);
        mark(db);
    });
    EXPECT_EQ(idleConnectionCount(), 1u);

    addStores(*main, 3, 3);
    onWorker(config, [&](Database& db) {
        EXPECT_TRUE(marked(db));
        EXPECT_EQ(idleConnectionCount(), 0u);
        // What the main thread committed while it waited, and writes of its new thread.
        EXPECT_EQ(stores(db), 3u);
        addStores(db, 4, 4);
    });
    EXPECT_EQ(stores(*main), 4u);
    EXPECT_EQ(idleConnectionCount(), 1u);

    // The main thread's connection closes when let go; closing the kept ones leaves none.
    main.reset();
    EXPECT_EQ(idleConnectionCount(), 1u);
    closeIdleConnections();
    EXPECT_EQ(idleConnectionCount(), 0u);
    onWorker(config, [&](Database& db) { EXPECT_FALSE(marked(db)); });
}

// A fresh mapping costs a page fault for each page first read, more than reading it: a query
// thread's new connection reads without one, and maps the file once idle, where the mapping
// outlives commits for the threads that take it after.
TEST_F(IdleConnectionTest, AWorkerThreadsNewConnectionReadsUnmappedAndMapsTheFileOnceIdle) {
    auto main = Database::open(config);
    ASSERT_NE(main, nullptr);
    addStores(*main, 1, 2);
    EXPECT_GT(mappedBytes(*main), 0);
    onWorker(config, [&](Database& db) {
        EXPECT_EQ(mappedBytes(db), 0);
        EXPECT_EQ(stores(db), 2u);
        mark(db);
    });
    addStores(*main, 3, 3);
    onWorker(config, [&](Database& db) {
        EXPECT_TRUE(marked(db));
        EXPECT_EQ(mappedBytes(db), mappedBytes(*main));
        EXPECT_EQ(stores(db), 3u);
    });
}

TEST_F(IdleConnectionTest, AnotherFileAtThePathOrChangedTablesTakeANewConnection) {
    onWorker(config, [&](Database& db) {
        addStores(db, 1, 3);
        mark(db);
    });
    // Deleted through the database: the kept connection closes with it.
    Database::deleteFiles(config.file);
    EXPECT_EQ(idleConnectionCount(), 0u);
    onWorker(config, [&](Database& db) {
        EXPECT_EQ(stores(db), 0u);
        addStores(db, 1, 2);
        mark(db);
    });

    // Replaced behind the database's back: the kept connection still reads the old file.
    std::filesystem::remove(config.file);
    std::filesystem::remove(config.file.string() + "-wal");
    std::filesystem::remove(config.file.string() + "-shm");
    onWorker(config, [&](Database& db) {
        EXPECT_FALSE(marked(db));
        EXPECT_EQ(stores(db), 0u);
        addStores(db, 1, 1);
        mark(db);
    });

    // Another program adds a table: the file is set up again by a new connection.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(config.file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE other (x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
    onWorker(config, [&](Database& db) {
        EXPECT_FALSE(marked(db));
        EXPECT_EQ(stores(db), 1u);
    });
}

TEST_F(IdleConnectionTest, OnlyTheSameConfigurationIsServedAndAFailedOpenIsNotKept) {
    onWorker(config, [&](Database& db) {
        addStores(db, 1, 1);
        mark(db);
    });
    auto readOnly = config;
    readOnly.readOnly = true;
    onWorker(readOnly, [&](Database& db) {
        EXPECT_FALSE(marked(db));
        EXPECT_EQ(stores(db), 1u);
    });
    EXPECT_EQ(idleConnectionCount(), 2u);

    // An older version than the file's fails to open and leaves nothing behind.
    closeIdleConnections();
    onWorker(configurationAt("stores.kdb", recordTypes<Store>(), 2), [](Database&) {});
    closeIdleConnections();
    dispatch::Thread failing("failing", [&](dispatch::Thread&) {
        std::string error;
        EXPECT_EQ(Database::open(config, &error), nullptr);
        EXPECT_FALSE(error.empty());
    });
    failing.start();
    failing.join();
    EXPECT_EQ(idleConnectionCount(), 0u);
    // A plain thread's connection (not a worker's) closes when let go.
    std::thread([&] { EXPECT_NE(Database::open(configurationAt("stores.kdb", recordTypes<Store>(), 2)), nullptr); })
        .join();
    EXPECT_EQ(idleConnectionCount(), 0u);
    onWorker(configurationAt("stores.kdb", recordTypes<Store>(), 2), [&](Database& db) { EXPECT_EQ(stores(db), 1u); });
}

}  // namespace
}  // namespace kartova::db::test
