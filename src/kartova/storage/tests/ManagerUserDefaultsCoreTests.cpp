#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "kartova/storage/CatalogFilesRemover.hpp"

#include "StorageTest.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

namespace kartova {
namespace {

using D = DataStorageIdentificators;
using ::testing::HasSubstr;
using test::LogLines;

class SettingsStoreTest : public test::StorageTest {
protected:
    PrecachedData& cache() { return Manager::precachedData(); }
    std::optional<Json> cached(std::string_view key) {
        const auto found = cache().find(key);
        return found ? std::optional<Json>(*found) : std::nullopt;
    }
};

// --- Saving ---------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, SaveWritesTopLevelAndNestedKeys) {
    struct Case {
        const char* name;
        Json before;
        const char* key;
        Json value;
        Json after;
    };
    const std::vector<Case> cases{
        {"new top-level entry", Json::object(), "k", "v", {{"k", "v"}}},
        {"top-level entry overwritten, others kept", {{"k", 1}, {"o", 2}}, "k", "x", {{"k", "x"}, {"o", 2}}},
        {"nested levels made in an empty list", Json::object(), "a.b.c", 5, {{"a", {{"b", {{"c", 5}}}}}}},
        {"second nested save keeps its sibling", {{"a", {{"b", {{"c", 5}}}}}}, "a.b.d", 6,
         {{"a", {{"b", {{"c", 5}, {"d", 6}}}}}}},
        {"missing middle level made", {{"a", {{"x", 1}}}}, "a.b.c", 5, {{"a", {{"x", 1}, {"b", {{"c", 5}}}}}}},
        {"top level that is no dictionary replaced", {{"a", "text"}}, "a.b", true, {{"a", {{"b", true}}}}},
        {"middle level that is no dictionary replaced", {{"a", {{"b", "text"}, {"y", 2}}}}, "a.b.c", 5,
         {{"a", {{"b", {{"c", 5}}}, {"y", 2}}}}},
        {"nested value of another kind replaced", {{"a", {{"b", 1}}}}, "a.b", {{"x", {1, 2}}},
         {{"a", {{"b", {{"x", {1, 2}}}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeInFile(D::data, c.before);
        cache().removeAll();

        Manager::defaultsSave(c.value, c.key, D::data);

        EXPECT_EQ(stored(D::data), c.after);
        EXPECT_EQ(cached(c.key), c.value);
    }
}

TEST_F(SettingsStoreTest, SaveWritesOnlyTheNamedList) {
    Manager::defaultsSave("v", "section.k", D::platform);
    EXPECT_EQ(stored(D::platform), Json({{"section", {{"k", "v"}}}}));
    for (const auto other : {D::data, D::staticData, D::downloaded}) EXPECT_EQ(stored(other), Json::object());
}

// --- Reading: sentinels and cache rules -----------------------------------------------------

TEST_F(SettingsStoreTest, NeverSavedKeysReadAsTheSentinels) {
    EXPECT_EQ(Manager::defaultsGetInt("never.int", D::data), -999);
    EXPECT_EQ(cached("never.int"), std::nullopt) << "a missing integer leaves no entry";

    EXPECT_EQ(Manager::defaultsGetString("never.text", D::data, false), "");
    EXPECT_EQ(cached("never.text"), Json("")) << "a missing text is cached as empty";

    EXPECT_FALSE(Manager::defaultsGetBool("never.flag", D::data, true));
    EXPECT_EQ(cached("never.flag"), Json(false));

    EXPECT_EQ(Manager::defaultsGetAny("never.any", D::data), std::nullopt);
    EXPECT_EQ(cached("never.any"), std::nullopt);
}

TEST_F(SettingsStoreTest, ValuesReadFromTheListAreCachedUnderTheWholeKey) {
    storeInFile(D::platform, {{"config", {{"name", "Fresh"}, {"count", 7}, {"on", true}, {"list", {1, 2}}}}});
    EXPECT_EQ(Manager::defaultsGetString("config.name", D::platform, false), "Fresh");
    EXPECT_EQ(Manager::defaultsGetInt("config.count", D::platform), 7);
    EXPECT_TRUE(Manager::defaultsGetBool("config.on", D::platform, false));
    EXPECT_EQ(Manager::defaultsGetAny("config.list", D::platform), Json({1, 2}));

    // Changed behind the store's back: the cached values still answer.
    storeInFile(D::platform, {{"config", {{"name", "Other"}, {"count", 8}, {"on", false}, {"list", {3}}}}});
    EXPECT_EQ(Manager::defaultsGetString("config.name", D::platform, false), "Fresh");
    EXPECT_EQ(Manager::defaultsGetInt("config.count", D::platform), 7);
    EXPECT_TRUE(Manager::defaultsGetBool("config.on", D::platform, false));
    EXPECT_EQ(Manager::defaultsGetAny("config.list", D::platform), Json({1, 2}));
}

TEST_F(SettingsStoreTest, StringCacheRules) {
    // A cached empty text is read again.
    EXPECT_EQ(Manager::defaultsGetString("late", D::data, false), "");
    storeInFile(D::data, {{"late", "arrived"}, {"number", 5}});
    EXPECT_EQ(Manager::defaultsGetString("late", D::data, false), "arrived");

    // A stored non-text is read as, and cached as, the empty text.
    EXPECT_EQ(Manager::defaultsGetString("number", D::data, false), "");
    EXPECT_EQ(cached("number"), Json(""));

    // A cached non-text answers the empty text without reading.
    Manager::defaultsSave(42, "saved", D::data);
    EXPECT_EQ(Manager::defaultsGetString("saved", D::data, false), "");
    EXPECT_EQ(cached("saved"), Json(42));
}

TEST_F(SettingsStoreTest, StringReadPassesItsDebugFlagToTheWalk) {
    for (const bool debugPrint : {false, true}) {
        cache().removeAll();
        LogLines log;
        Manager::defaultsGetString("nowhere.key", D::data, debugPrint);
        const auto lines = log.lines();
        if (debugPrint) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_THAT(lines[0], HasSubstr("find element with keys nowhere.key"));
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
}

TEST_F(SettingsStoreTest, IntCacheRules) {
    // A cached -999 is read again.
    Manager::defaultsSave(-999, "n", D::data);
    storeInFile(D::data, {{"n", 3}});
    EXPECT_EQ(Manager::defaultsGetInt("n", D::data), 3);
    EXPECT_EQ(cached("n"), Json(3));

    // Read again and finding no integer: the entry goes.
    Manager::defaultsSave(-999, "n", D::data);
    storeInFile(D::data, {{"n", "three"}});
    EXPECT_EQ(Manager::defaultsGetInt("n", D::data), -999);
    EXPECT_EQ(cached("n"), std::nullopt);

    // A cached non-integer is not read again.
    Manager::defaultsSave("text", "m", D::data);
    storeInFile(D::data, {{"m", 4}});
    EXPECT_EQ(Manager::defaultsGetInt("m", D::data), -999);
    EXPECT_EQ(cached("m"), Json("text"));
}

TEST_F(SettingsStoreTest, BoolCacheRules) {
    // A stored non-Boolean is read as false and cached so.
    storeInFile(D::data, {{"f", "yes"}});
    EXPECT_FALSE(Manager::defaultsGetBool("f", D::data, true));
    EXPECT_EQ(cached("f"), Json(false));

    // A cached non-Boolean answers returnTrueAsError, without reading.
    storeInFile(D::data, {{"g", true}});
    Manager::defaultsSave("yes", "g", D::staticData);
    EXPECT_TRUE(Manager::defaultsGetBool("g", D::data, true));
    EXPECT_FALSE(Manager::defaultsGetBool("g", D::data, false));
}

TEST_F(SettingsStoreTest, IntegersAndBooleansReadAsEachOther) {
    storeInFile(D::data, {{"one", 1}, {"two", 2}, {"yes", true}, {"whole", 4.0}, {"half", 4.5}});
    EXPECT_TRUE(Manager::defaultsGetBool("one", D::data, false));
    EXPECT_FALSE(Manager::defaultsGetBool("two", D::data, true));
    EXPECT_EQ(Manager::defaultsGetInt("yes", D::data), 1);
    EXPECT_EQ(Manager::defaultsGetInt("whole", D::data), 4);
    EXPECT_EQ(Manager::defaultsGetInt("half", D::data), -999);
}

TEST_F(SettingsStoreTest, OneCacheEntryServesTheSameKeyOfEveryStore) {
    Manager::defaultsSave("from data", "shared.key", D::data);
    EXPECT_EQ(Manager::defaultsGetString("shared.key", D::platform, false), "from data");
    EXPECT_EQ(Manager::defaultsGetAny("shared.key", D::downloaded), Json("from data"));
    EXPECT_EQ(stored(D::platform), Json::object());
}

// --- Incrementing ---------------------------------------------------------------------------

TEST_F(SettingsStoreTest, AddOneToInt) {
    struct Case {
        const char* name;
        Json file;
        std::optional<Json> cachedBefore;
        const char* key;
        std::int64_t expected;
    };
    const std::vector<Case> cases{
        {"never saved", Json::object(), std::nullopt, "count", 1},
        {"stored only", {{"count", 41}}, std::nullopt, "count", 42},
        {"cached wins over stored", {{"count", 41}}, Json(9), "count", 10},
        {"cached non-integer falls back to stored", {{"count", 5}}, Json("x"), "count", 6},
        {"stored non-integer counts as none", {{"count", "x"}}, std::nullopt, "count", 1},
        {"nested key", Json::object(), std::nullopt, "counters.launch", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storeInFile(D::data, c.file);
        cache().removeAll();
        if (c.cachedBefore) cache().set(c.key, *c.cachedBefore);

        Manager::defaultsAddOneToInt(c.key, D::data);

        EXPECT_EQ(cached(c.key), Json(c.expected));
        cache().removeAll();
        EXPECT_EQ(Manager::defaultsGetInt(c.key, D::data), c.expected) << "saved to the list";
    }
}

TEST_F(SettingsStoreTest, AddOneToIntCounts) {
    for (int i = 0; i < 3; ++i) Manager::defaultsAddOneToInt("launches", D::staticData);
    EXPECT_EQ(stored(D::staticData), Json({{"launches", 3}}));
}

// --- Removing -------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, RemoveTakesTopLevelEntriesOnly) {
    Manager::defaultsSave("v", "k", D::data);
    Manager::defaultsSave(1, "a.b", D::data);

    Manager::defaultsRemove("k", D::data);
    EXPECT_EQ(cached("k"), std::nullopt);
    EXPECT_EQ(stored(D::data), Json({{"a", {{"b", 1}}}}));

    Manager::defaultsRemove("a.b", D::data);
    EXPECT_EQ(cached("a.b"), std::nullopt);
    EXPECT_EQ(stored(D::data), Json({{"a", {{"b", 1}}}})) << "no nested value leaves the file";
    EXPECT_EQ(Manager::defaultsGetInt("a.b", D::data), 1) << "so the next read finds it again";

    Manager::defaultsRemove("a", D::data);
    EXPECT_EQ(stored(D::data), Json::object());
}

// --- Clearing -------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, ClearPlatformDefaultsKeepsTheRightLists) {
    for (const bool removeDataBaseInfo : {false, true}) {
        SCOPED_TRACE(removeDataBaseInfo ? "with database info" : "without database info");
        int removals = 0;
        setCatalogFilesRemover([&removals] { ++removals; });
        Manager::defaultsSave("d", "session.id", D::data);
        Manager::defaultsSave(true, "LaunchedBefore", D::staticData);
        Manager::defaultsSave(12, "dbBasedVersion", D::downloaded);
        Manager::defaultsSave("p", "platformData.name", D::platform);

        Manager::clearPlatformDefaults(removeDataBaseInfo);

        EXPECT_EQ(stored(D::data), Json::object());
        EXPECT_EQ(cache().size(), 0u);
        EXPECT_EQ(stored(D::staticData), Json({{"LaunchedBefore", true}}));
        EXPECT_EQ(stored(D::platform), Json({{"platformData", {{"name", "p"}}}}));
        EXPECT_EQ(stored(D::downloaded),
                  removeDataBaseInfo ? Json::object() : Json({{"dbBasedVersion", 12}}));
        EXPECT_EQ(removals, removeDataBaseInfo ? 1 : 0);
        EXPECT_EQ(Manager::defaultsGetString("session.id", D::data, false), "");
    }
}

TEST_F(SettingsStoreTest, ClearWithDatabaseInfoAndNoRemoverLogsAndStillEmptiesDownloaded) {
    Manager::defaultsSave(12, "dbBasedVersion", D::downloaded);
    LogLines log;
    Manager::clearPlatformDefaults(true);
    EXPECT_EQ(stored(D::downloaded), Json::object());
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("catalogue") != std::string::npos; }),
              1);
}

// --- Failed writes --------------------------------------------------------------------------

TEST_F(SettingsStoreTest, AFailedWriteLeavesTheCacheAsItWas) {
    struct Case {
        const char* name;
        std::optional<Json> file;  // none: the list is unreadable
        const char* key;
        Json value;  // null is no property-list value
        std::optional<Json> cachedBefore;
        std::vector<std::string> logged;  // fragments of the one expected line; empty: no line
    };
    const std::vector<Case> cases{
        {"overwrite with a value no list holds", Json({{"k", "old"}}), "k", nullptr, Json("old"), {"Remove for Data"}},
        {"nested overwrite with a value no list holds", Json({{"a", {{"b", 0}}}}), "a.b", nullptr, Json(0),
         {"Remove for Data"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file) {
            storeInFile(D::data, *c.file);
        } else {
            breakList(D::data);
        }
        cache().removeAll();
        if (c.cachedBefore) cache().set(c.key, *c.cachedBefore);

        LogLines log;
        Manager::defaultsSave(c.value, c.key, D::data);

        EXPECT_EQ(cached(c.key), c.cachedBefore);
        const auto lines = log.lines();
        if (c.logged.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            for (const auto& fragment : c.logged) EXPECT_THAT(lines[0], HasSubstr(fragment));
        }
        if (c.file) {
            EXPECT_EQ(stored(D::data), *c.file) << "the list is unchanged";
        }
    }
}

// A list that cannot be opened at all (missing from the bundle, no copy in the documents folder)
// takes no write; the value saved still holds for this run, whichever way it is read back.
TEST_F(SettingsStoreTest, AStorableValueTheListCannotTakeStillHoldsForThisRun) {
    struct Case {
        const char* name;
        const char* key;
        Json value;
        std::optional<Json> cachedBefore;
    };
    const std::vector<Case> cases{
        {"add a text", "k", "he", Json("en")},
        {"add a text, nothing cached", "k", "he", std::nullopt},
        {"add a number over a cached one", "n", 7, Json(3)},
        {"add a flag", "f", true, Json(false)},
        {"nested add", "a.b", "he", Json("en")},
    };
    const auto name = std::string(toString(D::data));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(*Plist::open(name)->destinationPath());
        std::filesystem::remove(foundation::FileLocations::bundleResources() / (name + ".plist"));
        cache().removeAll();
        if (c.cachedBefore) cache().set(c.key, *c.cachedBefore);

        LogLines log;
        Manager::defaultsSave(c.value, c.key, D::data);

        EXPECT_EQ(Manager::defaultsGetAny(c.key, D::data), std::optional<Json>(c.value));
        if (c.value.is_string()) {
            EXPECT_EQ(Manager::defaultsGetString(c.key, D::data, false), c.value.get<std::string>());
        } else if (c.value.is_boolean()) {
            EXPECT_EQ(Manager::defaultsGetBool(c.key, D::data, false), c.value.get<bool>());
        } else {
            EXPECT_EQ(Manager::defaultsGetInt(c.key, D::data), c.value.get<std::int64_t>());
        }
        EXPECT_THAT(log.lines(), testing::Contains(HasSubstr("defaultsSave object key")))
            << "the failed write is logged";
        EXPECT_EQ(stored(D::data), nullptr) << "nothing was written";
        test::installEmptySettingsBundle(foundation::FileLocations::bundleResources());
    }
}

// An unreadable copy of a list is replaced from the bundle, so a write to it is not lost.
TEST_F(SettingsStoreTest, AWriteToAnUnreadableListGoesIntoAFreshCopy) {
    struct Case {
        const char* name;
        const char* key;
        Json value;
        std::optional<Json> cachedBefore;
    };
    const std::vector<Case> cases{
        {"add", "k", "new", Json("old")},
        {"add, nothing cached", "k", "new", std::nullopt},
        {"nested add", "a.b", 1, Json(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        breakList(D::data);
        cache().removeAll();
        if (c.cachedBefore) cache().set(c.key, *c.cachedBefore);

        LogLines log;
        Manager::defaultsSave(c.value, c.key, D::data);

        EXPECT_EQ(cached(c.key), std::optional<Json>(c.value));
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr("cannot be read; copying it again"));
        cache().removeAll();
        EXPECT_EQ(Manager::defaultsGetAny(c.key, D::data), std::optional<Json>(c.value)) << "the fresh copy holds the write";
    }
}

// --- Threads --------------------------------------------------------------------------------

TEST_F(SettingsStoreTest, SavesAndReadsFromSeveralThreadsWhileTheCacheIsEmptied) {
    static constexpr int kThreads = 3;
    static constexpr int kRounds = 20;
    std::atomic<bool> done{false};
    std::thread emptier([&] {
        while (!done.load()) cache().removeAll();
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            const std::string key = "thread" + std::to_string(t) + ".count";
            for (int i = 1; i <= kRounds; ++i) {
                Manager::defaultsSave(i, key, D::data);
                const auto seen = Manager::defaultsGetInt(key, D::data);
                EXPECT_GE(seen, i) << "a reader sees the value saved or a later one";
            }
        });
    }
    for (auto& writer : writers) writer.join();
    done.store(true);
    emptier.join();

    Json expected = Json::object();
    for (int t = 0; t < kThreads; ++t) expected["thread" + std::to_string(t)] = {{"count", kRounds}};
    EXPECT_EQ(stored(D::data), expected);
}

}  // namespace
}  // namespace kartova
