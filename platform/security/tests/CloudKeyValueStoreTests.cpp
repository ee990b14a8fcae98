#include "security/CloudKeyValueStore.hpp"

#include "SecurityTestSupport.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <limits>
#include <thread>

namespace kartova::security {
namespace {

using testing::LogCapture;
using testing::modeOf;
using testing::writeRaw;
namespace fs = std::filesystem;

class CloudKeyValueStoreTest : public testing::StoreFolderTest {
protected:
    fs::path file() const { return folder_ / "values.cbor"; }
};

// Reads each kind back through its own getter, both from memory and after a save and reload, so a
// kind lost in the file format shows up.
TEST_F(CloudKeyValueStoreTest, EveryKindRoundTripsThroughSynchronize) {
    const CloudKeyValueStore::Data blob{0, 1, 2, 0xFF, 0};
    const Json object = {{"prefix", "+44"}, {"numbers", {1, 2.5, "three"}}};
    auto check = [&](const CloudKeyValueStore& store) {
        EXPECT_EQ(store.getString("PhonePrefixiCloud"), "+44");
        EXPECT_EQ(store.getString("empty"), "");
        EXPECT_DOUBLE_EQ(store.getDouble("ratio"), 0.1);
        EXPECT_EQ(store.getLongLong("big"), std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(store.getLongLong("count"), 42);
        EXPECT_TRUE(store.getBool("flag"));
        EXPECT_EQ(store.getData("blob"), blob);
        EXPECT_EQ(store.getObject("object"), object);
    };
    {
        CloudKeyValueStore store(folder_);
        store.setString("+44", "PhonePrefixiCloud");
        store.setString("", "empty");
        store.setDouble(0.1, "ratio");
        store.setLongLong(std::numeric_limits<std::int64_t>::min(), "big");
        store.setLongLong(42, "count");
        store.setBool(true, "flag");
        store.setData(blob, "blob");
        store.setObject(object, "object");
        check(store);
        EXPECT_TRUE(store.synchronize());
    }
    CloudKeyValueStore reopened(folder_);
    check(reopened);
}

TEST_F(CloudKeyValueStoreTest, GettersOfAnotherKindConvertOrReadAsNothing) {
    CloudKeyValueStore store(folder_);
    store.setString("12", "text");
    store.setDouble(2.75, "double");
    store.setLongLong(0, "zero");
    store.setBool(true, "bool");
    store.setData(std::vector<std::uint8_t>{'h', 'i'}, "data");

    EXPECT_EQ(store.getString("double"), std::nullopt);
    EXPECT_EQ(store.getString("data"), std::nullopt);
    EXPECT_EQ(store.getData("text"), std::nullopt);
    EXPECT_EQ(store.getLongLong("double"), 2);
    EXPECT_EQ(store.getLongLong("bool"), 1);
    EXPECT_EQ(store.getLongLong("text"), 0);
    EXPECT_DOUBLE_EQ(store.getDouble("bool"), 1.0);
    EXPECT_DOUBLE_EQ(store.getDouble("text"), 0.0);
    EXPECT_TRUE(store.getBool("double"));
    EXPECT_FALSE(store.getBool("zero"));
    EXPECT_FALSE(store.getBool("text"));
    EXPECT_FALSE(store.getBool("missing"));
    EXPECT_TRUE(store.getObject("missing").is_null());
}

TEST_F(CloudKeyValueStoreTest, RemovingAndSettingNullDeleteDurably) {
    {
        CloudKeyValueStore store(folder_);
        store.setString("a", "PhoneCountryNameISO3iCloud");
        store.setString("b", "PhoneNumberiCloudWithoutCodeAndPrefix");
        store.setString("c", "PhonePrefixiCloud");
        ASSERT_TRUE(store.synchronize());
        store.removeObject("PhoneCountryNameISO3iCloud");
        store.setObject(Json(), "PhonePrefixiCloud");
        store.removeObject("missing");
        EXPECT_EQ(store.getString("PhonePrefixiCloud"), std::nullopt);
        ASSERT_TRUE(store.synchronize());
    }
    CloudKeyValueStore reopened(folder_);
    EXPECT_EQ(reopened.getString("PhoneCountryNameISO3iCloud"), std::nullopt);
    EXPECT_EQ(reopened.getString("PhoneNumberiCloudWithoutCodeAndPrefix"), "b");
    EXPECT_EQ(reopened.getString("PhonePrefixiCloud"), std::nullopt);
}

TEST_F(CloudKeyValueStoreTest, ChangesWaitForSynchronizeButAreSavedOnDestruction) {
    {
        CloudKeyValueStore store(folder_);
        store.setString("first", "k");
        EXPECT_FALSE(fs::exists(file()));
        EXPECT_TRUE(store.synchronize());
        EXPECT_EQ(CloudKeyValueStore(folder_).getString("k"), "first");

        store.setString("second", "k");
        EXPECT_EQ(CloudKeyValueStore(folder_).getString("k"), "first");
    }
    EXPECT_EQ(CloudKeyValueStore(folder_).getString("k"), "second");
}

TEST_F(CloudKeyValueStoreTest, SynchronizeReportsFailure) {
    writeRaw(folder_, "a file where the folder should be");
    LogCapture log;
    CloudKeyValueStore store(folder_);
    store.setString("+44", "PhonePrefixiCloud");
    EXPECT_FALSE(store.synchronize());
    EXPECT_FALSE(store.synchronize());  // still pending

    fs::remove(folder_);
    EXPECT_TRUE(store.synchronize());
    EXPECT_TRUE(store.synchronize());  // nothing pending
    EXPECT_EQ(CloudKeyValueStore(folder_).getString("PhonePrefixiCloud"), "+44");
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("+44"), std::string::npos) << line;
}

TEST_F(CloudKeyValueStoreTest, FolderAndFileAreOwnerOnly) {
    fs::create_directories(folder_);
    fs::permissions(folder_, static_cast<fs::perms>(0755));
    CloudKeyValueStore store(folder_);
    EXPECT_EQ(modeOf(folder_), 0700u);
    store.setString("v", "k");
    ASSERT_TRUE(store.synchronize());
    EXPECT_EQ(modeOf(file()), 0600u);
}

TEST_F(CloudKeyValueStoreTest, DamagedFileStartsEmptyWithOneLogLine) {
    const std::string secret = "0791234567";
    const std::vector<std::pair<const char*, std::string>> cases{
        {"text instead of cbor", R"({"format":1,"values":{"PhonePrefixiCloud":")" + secret + "\"}}"},
        {"empty", ""},
        {"values not an object", [&] {
             const auto encoded = Json::to_cbor(Json{{"format", 1}, {"values", {secret}}});
             return std::string(encoded.begin(), encoded.end());
         }()},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeRaw(file(), content);

        LogCapture log;
        CloudKeyValueStore store(folder_);
        EXPECT_EQ(store.getString("PhonePrefixiCloud"), std::nullopt);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].find(secret), std::string::npos) << lines[0];

        store.setString("+44", "PhonePrefixiCloud");
        ASSERT_TRUE(store.synchronize());
        EXPECT_EQ(CloudKeyValueStore(folder_).getString("PhonePrefixiCloud"), "+44");
    }
}

TEST_F(CloudKeyValueStoreTest, ConcurrentWritersAndSynchronizersAgree) {
    constexpr int kThreads = 8;
    constexpr int kKeysPerThread = 40;
    CloudKeyValueStore store(folder_);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kKeysPerThread; ++i) {
                store.setLongLong(t * 1000 + i, "k" + std::to_string(t) + "-" + std::to_string(i));
                store.setLongLong(t, "contended");
                if (i % 5 == 0) {
                    EXPECT_TRUE(store.synchronize());
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(store.synchronize());

    CloudKeyValueStore reopened(folder_);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeysPerThread; ++i) {
            EXPECT_EQ(reopened.getLongLong("k" + std::to_string(t) + "-" + std::to_string(i)), t * 1000 + i);
        }
    }
    EXPECT_EQ(reopened.getLongLong("contended"), store.getLongLong("contended"));
}

TEST_F(CloudKeyValueStoreTest, SharedInstanceFollowsTheLibraryFolderAcrossResets) {
    const auto previousRoot = foundation::FileLocations::root();
    foundation::FileLocations::setRoot(base_ / "root-a");
    CloudKeyValueStore::resetShared();
    auto& first = CloudKeyValueStore::shared();
    EXPECT_EQ(&first, &CloudKeyValueStore::shared());
    EXPECT_EQ(first.folder(), foundation::FileLocations::library() / "CloudKeyValue");
    EXPECT_EQ(modeOf(first.folder()), 0700u);
    first.setString("+44", "PhonePrefixiCloud");

    // The shared reset hook drops the instance, so the next one reads the new root.
    foundation::resetSharedInstances();
    foundation::FileLocations::setRoot(base_ / "root-b");
    EXPECT_EQ(CloudKeyValueStore::shared().folder(), base_ / "root-b" / "Library" / "CloudKeyValue");
    EXPECT_EQ(CloudKeyValueStore::shared().getString("PhonePrefixiCloud"), std::nullopt);

    foundation::FileLocations::setRoot(base_ / "root-a");
    foundation::resetSharedInstances();
    EXPECT_EQ(CloudKeyValueStore::shared().getString("PhonePrefixiCloud"), "+44");
    CloudKeyValueStore::resetShared();
    foundation::FileLocations::setRoot(previousRoot);
}

}  // namespace
}  // namespace kartova::security
