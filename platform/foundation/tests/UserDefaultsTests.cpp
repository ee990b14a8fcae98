#include "foundation/UserDefaults.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/Log.hpp"
#include "foundation/SharedInstances.hpp"

#include "TestFolder.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

namespace kartova::foundation {
namespace {

namespace fs = std::filesystem;
using Kind = UserDefaults::Kind;

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](LogLevel level, std::string_view message) {
            std::lock_guard lock(logMutex);
            logged.emplace_back(level, std::string(message));
        });
    }
    void TearDown() override { setLogSink(nullptr); }

    std::size_t logCount() {
        std::lock_guard lock(logMutex);
        return logged.size();
    }

    fs::path file = freshTestFolder() / "prefs" / "store.json";
    std::mutex logMutex;
    std::vector<std::pair<LogLevel, std::string>> logged;
};

TEST_F(UserDefaultsTest, EveryKindReadsBackAsStoredAfterReopen) {
    const UserDefaults::Data bytes{0x00, 0xff, 0x10, 0x7f, 0x80};
    const Json document = Json::parse(R"({"list":[1,"a",{"b":null}],"n":2.5})");
    {
        UserDefaults defaults(file);
        defaults.setBool("flag", true);
        defaults.setBool("off", false);
        defaults.setInteger("count", -9007199254740993);  // not exact as a double
        defaults.setDouble("ratio", 0.1);
        defaults.setString("name", "Grüße \"quoted\"");
        defaults.setString("emptyText", "");
        defaults.setData("blob", bytes);
        defaults.setData("emptyBlob", {});
        defaults.setJson("doc", document);
    }  // destroying the store writes it

    const UserDefaults reopened(file);
    struct Case {
        const char* key;
        Kind kind;
    };
    const Case kinds[] = {
        {"flag", Kind::boolean}, {"off", Kind::boolean},  {"count", Kind::integer},
        {"ratio", Kind::real},   {"name", Kind::string},  {"emptyText", Kind::string},
        {"blob", Kind::data},    {"emptyBlob", Kind::data}, {"doc", Kind::json},
        {"missing", Kind::absent},
    };
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(reopened.kindForKey(c.key), c.kind);
    }
    EXPECT_TRUE(reopened.boolForKey("flag"));
    EXPECT_FALSE(reopened.boolForKey("off"));
    EXPECT_EQ(reopened.integerForKey("count"), -9007199254740993);
    EXPECT_EQ(reopened.doubleForKey("ratio"), 0.1);
    EXPECT_EQ(reopened.stringForKey("name"), "Grüße \"quoted\"");
    EXPECT_EQ(reopened.stringForKey("emptyText"), "");
    EXPECT_EQ(reopened.dataForKey("blob"), bytes);
    EXPECT_EQ(reopened.dataForKey("emptyBlob"), UserDefaults::Data{});
    EXPECT_EQ(reopened.jsonForKey("doc"), document);
    EXPECT_EQ(reopened.keys().size(), 9u);
}

TEST_F(UserDefaultsTest, TypedReadsOfOtherKinds) {
    UserDefaults defaults(file);
    defaults.setBool("bool", true);
    defaults.setInteger("int", 7);
    defaults.setDouble("real", -2.75);
    defaults.setString("text", "12");
    defaults.setData("data", {1, 2});
    defaults.setJson("jsonNumber", Json(5));
    defaults.setJson("jsonText", Json("hi"));

    struct Case {
        const char* key;
        bool asBool;
        std::int64_t asInteger;
        double asDouble;
        std::optional<std::string> asString;
        std::optional<Json> asJson;
    };
    const Case cases[] = {
        {"bool", true, 1, 1.0, std::nullopt, Json(true)},
        {"int", true, 7, 7.0, std::nullopt, Json(7)},
        {"real", true, -2, -2.75, std::nullopt, Json(-2.75)},
        {"text", false, 0, 0.0, "12", Json("12")},  // a string is not a number
        {"data", false, 0, 0.0, std::nullopt, std::nullopt},
        {"jsonNumber", true, 5, 5.0, std::nullopt, Json(5)},
        {"jsonText", false, 0, 0.0, "hi", Json("hi")},
        {"missing", false, 0, 0.0, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(defaults.boolForKey(c.key), c.asBool);
        EXPECT_EQ(defaults.integerForKey(c.key), c.asInteger);
        EXPECT_EQ(defaults.doubleForKey(c.key), c.asDouble);
        EXPECT_EQ(defaults.stringForKey(c.key), c.asString);
        EXPECT_EQ(defaults.jsonForKey(c.key), c.asJson);
    }
    EXPECT_EQ(defaults.dataForKey("text"), std::nullopt);
}

TEST_F(UserDefaultsTest, OverwriteChangesKindAndRemovalPersists) {
    {
        UserDefaults defaults(file);
        defaults.setString("key", "text");
        defaults.setInteger("key", 3);
        defaults.setBool("gone", true);
        defaults.removeObjectForKey("gone");
        defaults.setString("nulled", "x");
        defaults.setJson("nulled", Json());  // null removes
        ASSERT_TRUE(defaults.synchronize());
    }
    const UserDefaults reopened(file);
    EXPECT_EQ(reopened.kindForKey("key"), Kind::integer);
    EXPECT_EQ(reopened.integerForKey("key"), 3);
    EXPECT_FALSE(reopened.contains("gone"));
    EXPECT_FALSE(reopened.contains("nulled"));
}

TEST_F(UserDefaultsTest, SynchronizeWritesWhileTheStoreStaysOpen) {
    UserDefaults defaults(file);
    defaults.setInteger("a", 1);
    ASSERT_TRUE(defaults.synchronize());
    defaults.setInteger("a", 2);
    ASSERT_TRUE(defaults.synchronize());

    const UserDefaults other(file);
    EXPECT_EQ(other.integerForKey("a"), 2);
}

TEST_F(UserDefaultsTest, WritesReachTheFileWithoutSynchronize) {
    UserDefaults defaults(file);
    defaults.setString("background", "saved");

    // The save runs on a background queue in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (fileText(file).find("background") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(UserDefaults(file).stringForKey("background"), "saved");
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmptyWithOneLogLineAndIsReplaced) {
    const char* contents[] = {"", "{", "[1,2]", R"({"values": 3})", "\x89PNG\r\n\x1a\n", "null"};
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        ASSERT_FALSE(writeFileAtomically(file, content));
        const std::size_t before = logCount();
        {
            UserDefaults defaults(file);
            EXPECT_TRUE(defaults.keys().empty());
            EXPECT_EQ(logCount(), before + 1);
            defaults.setBool("recovered", true);
        }
        EXPECT_TRUE(UserDefaults(file).boolForKey("recovered"));
    }
}

TEST_F(UserDefaultsTest, UnreadableEntriesAreSkippedAndTheRestKept) {
    ASSERT_FALSE(writeFileAtomically(file, R"({"format":1,"values":{
        "good": {"i": 4},
        "wrongTag": {"q": 1},
        "wrongType": {"b": "yes"},
        "badBase64": {"d": "@@@"},
        "notAnObject": 5,
        "alsoGood": {"s": "kept"}
    }})"));
    const UserDefaults defaults(file);
    EXPECT_EQ(defaults.keys(), (std::vector<std::string>{"alsoGood", "good"}));
    EXPECT_EQ(defaults.integerForKey("good"), 4);
    EXPECT_EQ(logCount(), 1u);
}

TEST_F(UserDefaultsTest, FailedWriteKeepsValuesInMemoryAndLogs) {
    const fs::path blocker = file.parent_path() / "blocker";
    ASSERT_FALSE(writeFileAtomically(blocker, "a file, not a folder"));
    UserDefaults defaults(blocker / "store.json");
    defaults.setInteger("kept", 5);
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(defaults.integerForKey("kept"), 5);
    EXPECT_GE(logCount(), 1u);
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    {
        UserDefaults defaults(file);
        std::vector<std::thread> writers;
        for (int t = 0; t < 4; ++t) {
            writers.emplace_back([&defaults, t] {
                for (int i = 0; i < 100; ++i) {
                    defaults.setInteger("t" + std::to_string(t) + "." + std::to_string(i), i);
                    (void)defaults.integerForKey("t0.0");
                }
            });
        }
        for (auto& writer : writers) writer.join();
    }
    const UserDefaults reopened(file);
    EXPECT_EQ(reopened.keys().size(), 400u);
    EXPECT_EQ(reopened.integerForKey("t3.99"), 99);
}

TEST_F(UserDefaultsTest, StandardLivesInTheLibraryAndReopensOnReset) {
    const fs::path home = file.parent_path();
    FileLocations::setRoot(home / "one");
    auto& standard = UserDefaults::standard();
    EXPECT_EQ(standard.file(), home / "one" / "Library" / "Preferences" / "standard.json");
    standard.setString("who", "one");

    FileLocations::setRoot(home / "two");
    resetSharedInstances();
    EXPECT_EQ(&UserDefaults::standard(), &standard);
    EXPECT_EQ(standard.file(), home / "two" / "Library" / "Preferences" / "standard.json");
    EXPECT_FALSE(standard.contains("who"));

    // The first root's value was flushed before the switch.
    EXPECT_EQ(UserDefaults(home / "one" / "Library" / "Preferences" / "standard.json").stringForKey("who"), "one");
}

}  // namespace
}  // namespace kartova::foundation
