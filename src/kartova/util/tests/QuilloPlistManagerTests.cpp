#include "kartova/util/QuilloPlistManager.hpp"

#include "kartova/util/PlistValue.hpp"

#include "LogCapture.hpp"

#include "foundation/FileLocations.hpp"
#include "support/KartovaTest.hpp"

#include <gmock/gmock.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/stat.h>

namespace kartova {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using Error = QuilloPlistManagerError;

constexpr const char* kDataTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>config</key>
	<dict>
		<key>currency</key>
		<string>EUR</string>
	</dict>
	<key>count</key>
	<integer>3</integer>
	<key>title</key>
	<string>Fresh</string>
</dict>
</plist>
)";

constexpr const char* kEmptyTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict/>
</plist>
)";

class QuilloPlistManagerTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        bundle_ = makeTempDir("bundle");
        foundation::FileLocations::setBundleResources(bundle_);
        writeText(bundle_ / "Data.plist", kDataTemplate);
        for (const char* name : {"StaticData", "Downloaded", "Platform"}) {
            writeText(bundle_ / (std::string(name) + ".plist"), kEmptyTemplate);
        }
    }

    static void writeText(const fs::path& path, std::string_view text) { std::ofstream(path) << text; }
    static std::string readText(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    static fs::path copyOf(std::string_view name) {
        return foundation::FileLocations::documents() / "Other" / (std::string(name) + ".plist");
    }

    // Runs a writing operation and gives what its callback reported.
    template <class Operation>
    static std::optional<Error> report(Operation operation) {
        int calls = 0;
        std::optional<Error> result;
        operation([&](std::optional<Error> error) {
            ++calls;
            result = error;
        });
        EXPECT_EQ(calls, 1) << "the callback runs exactly once, before the call returns";
        return result;
    }

    QuilloPlistManager& store = QuilloPlistManager::shared();
    fs::path bundle_;
};

TEST_F(QuilloPlistManagerTest, StartCopiesTheNamedTemplatesAndLeavesOthersForFirstUse) {
    store.start({"Data", "StaticData", "Platform"}, false);
    EXPECT_TRUE(fs::exists(copyOf("Data")));
    EXPECT_TRUE(fs::exists(copyOf("StaticData")));
    EXPECT_TRUE(fs::exists(copyOf("Platform")));
    EXPECT_FALSE(fs::exists(copyOf("Downloaded")));

    EXPECT_EQ(store.getValue("anything", "Downloaded"), std::nullopt);
    EXPECT_TRUE(fs::exists(copyOf("Downloaded")));
}

TEST_F(QuilloPlistManagerTest, TheWritableCopyIsNeverReplacedFromTheBundle) {
    store.start({"Data"}, false);
    writeText(bundle_ / "Data.plist", kEmptyTemplate);
    store.start({"Data"}, false);
    EXPECT_EQ(store.getValue("title", "Data"), Json("Fresh"));
}

TEST_F(QuilloPlistManagerTest, GetValueWalksDottedPathsAndCallsBackOnlyWhenTheListIsUnavailable) {
    int callbacks = 0;
    auto callback = [&](std::optional<Json>, std::optional<Error>) { ++callbacks; };
    EXPECT_EQ(store.getValue("config.currency", "Data", callback), Json("EUR"));
    EXPECT_EQ(store.getValue("config.missing", "Data", callback), std::nullopt);
    EXPECT_EQ(callbacks, 0);

    std::optional<Error> reported;
    EXPECT_EQ(store.getValue("a", "NoTemplate", [&](std::optional<Json> value, std::optional<Error> error) {
        EXPECT_FALSE(value);
        reported = error;
    }),
              std::nullopt);
    EXPECT_EQ(reported, Error::fileUnavailable);
}

TEST_F(QuilloPlistManagerTest, AddNewAddsATopLevelEntryOnlyOnce) {
    store.start({"Data"}, false);
    const auto before = readText(copyOf("Data"));
    EXPECT_EQ(report([&](auto cb) { store.addNew(99, "count", "Data", cb); }), Error::keyValuePairAlreadyExists);
    EXPECT_EQ(readText(copyOf("Data")), before);
    EXPECT_EQ(store.getValue("count", "Data"), Json(3));
}

TEST_F(QuilloPlistManagerTest, ADottedKeyIsOneTopLevelNameThatPathReadsDoNotFind) {
    EXPECT_EQ(report([&](auto cb) { store.addNew("+31 6 1234", "phone.number", "StaticData", cb); }), std::nullopt);
    EXPECT_EQ(store.getValue("phone.number", "StaticData"), std::nullopt);
    EXPECT_FALSE(store.keyAlreadyExists("phone.number", "StaticData"));
    // So a second add is not refused and replaces the entry.
    EXPECT_EQ(report([&](auto cb) { store.addNew("+31 6 9999", "phone.number", "StaticData", cb); }), std::nullopt);
    EXPECT_EQ(report([&](auto cb) { store.removeValueKeyPair("phone.number", "StaticData", cb); }),
              Error::keyValuePairDoesNotExist);
}

TEST_F(QuilloPlistManagerTest, SaveReplacesExistingEntriesOfAnyKindAndNeverCreatesOne) {
    EXPECT_EQ(report([&](auto cb) { store.save(42, "title", "Data", cb); }), std::nullopt);
    EXPECT_EQ(store.getValue("title", "Data"), Json(42));

    EXPECT_EQ(report([&](auto cb) { store.save("x", "absent", "Data", cb); }), std::nullopt);
    EXPECT_FALSE(store.keyAlreadyExists("absent", "Data"));
}

TEST_F(QuilloPlistManagerTest, ASaveOfWhatTheListHoldsLeavesTheFileAsItWas) {
    store.start({"Data"}, false);
    // A write replaces the copy with a new file, so the file's number tells whether one happened.
    const auto fileNumber = [] {
        struct stat info {};
        return ::stat(copyOf("Data").c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const auto before = fileNumber();
    const auto text = readText(copyOf("Data"));
    // The same text, and a number stored as a number: nothing to write. A whole number given
    // as a real is a change of kind and is written.
    EXPECT_EQ(report([&](auto cb) { store.save("Fresh", "title", "Data", cb); }), std::nullopt);
    EXPECT_EQ(report([&](auto cb) { store.save(3, "count", "Data", cb); }), std::nullopt);
    EXPECT_EQ(readText(copyOf("Data")), text);
    EXPECT_EQ(fileNumber(), before);
    EXPECT_EQ(report([&](auto cb) { store.save(3.0, "count", "Data", cb); }), std::nullopt);
    EXPECT_NE(readText(copyOf("Data")), text);
    EXPECT_TRUE(store.getValue("count", "Data")->is_number_float());
}

TEST_F(QuilloPlistManagerTest, ACopyChangedOnDiskIsReadAgainEvenAtTheSameSize) {
    store.start({"Data"}, false);
    ASSERT_EQ(store.getValue("title", "Data"), Json("Fresh"));
    // Rewritten in place by someone else, one letter changed: same size, same file.
    auto text = readText(copyOf("Data"));
    text.replace(text.find("Fresh"), 5, "Fresk");
    writeText(copyOf("Data"), text);
    EXPECT_EQ(store.getValue("title", "Data"), Json("Fresk"));
    EXPECT_EQ(report([&](auto cb) { store.save("Stale", "title", "Data", cb); }), std::nullopt);
    EXPECT_EQ(store.getValue("title", "Data"), Json("Stale"));
    EXPECT_EQ(store.getValue("config.currency", "Data"), Json("EUR"));
}

TEST_F(QuilloPlistManagerTest, ASettledCopyIsReadAgainWhenItsFileChanges) {
    store.start({"Data"}, false);
    // An hour on, every copy is old enough for its stamp to be trusted.
    QuilloPlistManager::setWallClock([] { return std::chrono::system_clock::now() + std::chrono::hours(1); });
    ASSERT_EQ(store.getValue("title", "Data"), Json("Fresh"));
    ASSERT_EQ(store.getValue("title", "Data"), Json("Fresh"));

    // Replaced by someone else at the same size.
    auto text = readText(copyOf("Data"));
    text.replace(text.find("Fresh"), 5, "Fresk");
    const auto replacement = copyOf("Data").string() + ".new";
    writeText(replacement, text);
    fs::rename(replacement, copyOf("Data"));
    EXPECT_EQ(store.getValue("title", "Data"), Json("Fresk"));

    EXPECT_EQ(report([&](auto cb) { store.save("Stale", "title", "Data", cb); }), std::nullopt);
    EXPECT_EQ(store.getValue("title", "Data"), Json("Stale"));
    EXPECT_TRUE(store.keyAlreadyExists("count", "Data"));

    // Gone, then damaged: the bundle's copy comes back each time.
    fs::remove(copyOf("Data"));
    EXPECT_EQ(store.getValue("title", "Data"), Json("Fresh"));
    EXPECT_EQ(report([&](auto cb) { store.save("Stale", "title", "Data", cb); }), std::nullopt);
    writeText(copyOf("Data"), "not a property list");
    EXPECT_EQ(store.getValue("title", "Data"), Json("Fresh"));
}

TEST_F(QuilloPlistManagerTest, SaveWarnsAboutAKindChangeWhenLogging) {
    store.start({"Data"}, true);
    LogCapture capture;
    store.save(7, "title", "Data", nullptr);
    const auto lines = capture.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines[0], ::testing::StartsWith(
                              "[QuilloPlistManager] WARNING: You are saving a 'Number' typed value into a 'String' "
                              "typed value. Best practice"));
    EXPECT_EQ(store.getValue("title", "Data"), Json(7));
}

TEST_F(QuilloPlistManagerTest, KeyExistsReadsPathsButRemoveTakesTheWholeTextAsATopLevelName) {
    EXPECT_TRUE(store.keyAlreadyExists("config.currency", "Data"));
    EXPECT_TRUE(store.keyAlreadyExists("nowhere.count", "Data")) << "a missing step stays at the top";
    EXPECT_FALSE(store.keyAlreadyExists("config.rate", "Data"));

    EXPECT_EQ(report([&](auto cb) { store.removeValueKeyPair("config.currency", "Data", cb); }), std::nullopt);
    EXPECT_EQ(store.getValue("config.currency", "Data"), Json("EUR"));

    EXPECT_EQ(report([&](auto cb) { store.removeValueKeyPair("count", "Data", cb); }), std::nullopt);
    EXPECT_FALSE(store.keyAlreadyExists("count", "Data"));
    EXPECT_EQ(report([&](auto cb) { store.removeValueKeyPair("count", "Data", cb); }),
              Error::keyValuePairDoesNotExist);
}

TEST_F(QuilloPlistManagerTest, RemoveAllEmptiesOnceThenReportsAlreadyEmpty) {
    EXPECT_EQ(report([&](auto cb) { store.removeAllKeyValuePairs("Data", cb); }), std::nullopt);
    EXPECT_FALSE(store.keyAlreadyExists("title", "Data"));
    EXPECT_EQ(report([&](auto cb) { store.removeAllKeyValuePairs("Data", cb); }), Error::fileAlreadyEmpty);
}

TEST_F(QuilloPlistManagerTest, AListWithoutTemplateCannotBeUsedEvenWithACopyInPlace) {
    fs::create_directories(copyOf("Orphan").parent_path());
    writeText(copyOf("Orphan"), kDataTemplate);
    EXPECT_EQ(store.getValue("title", "Orphan"), std::nullopt);
    EXPECT_EQ(report([&](auto cb) { store.addNew(1, "k", "Orphan", cb); }), Error::fileUnavailable);
    EXPECT_EQ(report([&](auto cb) { store.save(1, "title", "Orphan", cb); }), Error::fileUnavailable);
    EXPECT_EQ(report([&](auto cb) { store.removeAllKeyValuePairs("Orphan", cb); }), Error::fileUnavailable);
    EXPECT_EQ(report([&](auto cb) { store.removeValueKeyPair("title", "Orphan", cb); }),
              Error::keyValuePairDoesNotExist);
}

TEST_F(QuilloPlistManagerTest, AnUnreadableCopyIsReplacedFromTheBundle) {
    const std::vector<std::string> damaged = {
        "not a property list",
        "",
        "<plist><array><string>x</string></array></plist>",
        "<plist><dict><key>title</key><string>cut",
    };
    for (const auto& text : damaged) {
        SCOPED_TRACE(text);
        store.start({"Data"}, false);
        writeText(copyOf("Data"), text);
        LogCapture log;
        EXPECT_EQ(report([&](auto cb) { store.addNew(1, "k", "Data", cb); }), std::nullopt);
        EXPECT_EQ(store.getValue("title", "Data"), Json("Fresh"));
        EXPECT_EQ(store.getValue("k", "Data"), Json(1));
        EXPECT_THAT(log.lines(), testing::Contains(testing::HasSubstr("Data.plist in the documents folder cannot be read")));
        fs::remove(copyOf("Data"));
    }
}

TEST_F(QuilloPlistManagerTest, NulBytesInStringsAndKeysAreReadWithoutAborting) {
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"a NUL in an XML string", std::string("<dict><key></key><string>\0</string></dict>", 42)},
        // Binary, with the key "\u00e9\0" in UTF-16 and the value "x".
        {"a NUL in a binary key",
         std::string("bplist00\xd1\x01\x02\x62\x00\xe9\x00\x00\x51\x78\x08\x0b\x10\x00\x00\x00\x00\x00\x00"
                     "\x01\x01\x00\x00\x00\x00\x00\x00\x00\x03\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                     "\x00\x00\x00\x00\x00\x12",
                     53)},
    };
    for (const auto& [what, bytes] : lists) {
        SCOPED_TRACE(what);
        store.start({"Data"}, false);
        writeText(copyOf("Data"), bytes);
        EXPECT_EQ(report([&](auto cb) { store.addNew(1, "k", "Data", cb); }), std::nullopt);
        EXPECT_EQ(store.getValue("k", "Data"), Json(1));
        EXPECT_EQ(store.getValue("title", "Data"), std::nullopt);  // the list was read, not replaced
        fs::remove(copyOf("Data"));
    }
}

TEST_F(QuilloPlistManagerTest, PropertyListKindsSurviveARewrite) {
    const Json bytes = Json::binary({0x00, 0xff, 0x10});
    const Json date = plist::makeDate(1767225600.0);
    const Json nested = {{"list", {1, -5, 2.5, true, "t"}}, {"empty", Json::object()}};
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"negative", -12}, {"real", 0.1}, {"flag", false}, {"bytes", bytes}, {"date", date}, {"nested", nested}}) {
        EXPECT_EQ(report([&](auto cb) { store.addNew(value, key, "Platform", cb); }), std::nullopt) << key;
    }
    EXPECT_EQ(store.getValue("negative", "Platform"), Json(-12));
    EXPECT_EQ(store.getValue("real", "Platform"), Json(0.1));
    EXPECT_EQ(store.getValue("flag", "Platform"), Json(false));
    EXPECT_EQ(store.getValue("bytes", "Platform"), bytes);
    const auto readDate = store.getValue("date", "Platform");
    ASSERT_TRUE(readDate);
    EXPECT_EQ(plist::dateValue(*readDate), 1767225600.0);
    EXPECT_EQ(store.getValue("nested", "Platform"), nested);
}

TEST_F(QuilloPlistManagerTest, AValueAPropertyListCannotHoldIsNotWrittenAndLeavesTheFile) {
    store.start({"Data"}, false);
    const auto before = readText(copyOf("Data"));
    EXPECT_EQ(report([&](auto cb) { store.addNew(Json{{"x", nullptr}}, "bad", "Data", cb); }), Error::fileNotWritten);
    EXPECT_EQ(readText(copyOf("Data")), before);
}

TEST_F(QuilloPlistManagerTest, WritesLeaveNoTemporaryFilesBehind) {
    for (int i = 0; i < 5; ++i) store.addNew(i, "k" + std::to_string(i), "Data", nullptr);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(copyOf("Data").parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_THAT(names, ::testing::ElementsAre("Data.plist"));
}

TEST_F(QuilloPlistManagerTest, ConcurrentWritersOfOneListLoseNothing) {
    store.start({"StaticData"}, false);
    constexpr int kThreads = 6;
    constexpr int kKeys = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kKeys; ++i) {
                store.addNew(i, "t" + std::to_string(t) + "-" + std::to_string(i), "StaticData", nullptr);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    int present = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeys; ++i) {
            present += store.keyAlreadyExists("t" + std::to_string(t) + "-" + std::to_string(i), "StaticData");
        }
    }
    EXPECT_EQ(present, kThreads * kKeys);
}

TEST_F(QuilloPlistManagerTest, LogsTheStepsOfAnAddWhenLoggingIsOn) {
    LogCapture capture;
    store.start({"StaticData"}, true);
    store.addNew("v", "k", "StaticData", nullptr);
    EXPECT_THAT(capture.lines(),
                ::testing::ElementsAre("[QuilloPlistManager] Starting QuilloPlistManager . . .",
                                       "[QuilloPlistManager] Initialized 'StaticData.plist'",
                                       "[QuilloPlistManager] Initialization complete.",
                                       "[QuilloPlistManager] Starting to add value 'v' for key 'k' to 'StaticData.plist' . . .",
                                       "[QuilloPlistManager] An Action has been performed. You can check if it went ok by "
                                       "taking a look at the current content of the 'StaticData.plist' file: ",
                                       R"([QuilloPlistManager] ["k": "v"])"));
}

TEST_F(QuilloPlistManagerTest, NothingIsLoggedWhenLoggingIsOff) {
    LogCapture capture;
    store.start({"Data"}, false);
    store.addNew(1, "title", "Data", nullptr);
    store.removeValueKeyPair("absent", "Data", nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(QuilloPlistManagerTest, ListNamesThatLeaveTheFolderAreRefused) {
    writeText(root() / "Evil.plist", kDataTemplate);
    EXPECT_EQ(store.getValue("title", "../../Evil"), std::nullopt);
    EXPECT_EQ(report([&](auto cb) { store.addNew(1, "k", "../Evil", cb); }), Error::fileUnavailable);
}

}  // namespace
}  // namespace kartova
