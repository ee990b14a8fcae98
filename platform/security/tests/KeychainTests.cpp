#include "security/Keychain.hpp"

#include "foundation/Json.hpp"

#include "SecurityTestSupport.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <thread>

namespace kartova::security {
namespace {

using testing::LogCapture;
using testing::modeOf;
using testing::readRaw;
using testing::writeRaw;
namespace fs = std::filesystem;

Keychain::Data bytes(std::string_view text) { return {text.begin(), text.end()}; }

class KeychainTest : public testing::StoreFolderTest {
protected:
    fs::path file() const { return folder_ / "items.cbor"; }
};

struct TextCase {
    const char* name;
    std::string value;
};

TEST_F(KeychainTest, TextValuesRoundTripInMemoryAndAcrossInstances) {
    const std::vector<TextCase> cases{
        {"plain", "eyJhbGciOi.token.value"},
        {"empty", ""},
        {"unicode", "pässwörd-\xF0\x9F\x94\x91"},
        {"embedded nul", std::string("a\0b", 3)},
        {"long", std::string(100000, 'x')},
    };
    {
        Keychain keychain(folder_);
        for (const auto& c : cases) EXPECT_TRUE(keychain.set(c.value, c.name)) << c.name;
        for (const auto& c : cases) EXPECT_EQ(keychain.get(c.name), c.value) << c.name;
    }
    Keychain reopened(folder_);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reopened.get(c.name), c.value);
        EXPECT_EQ(reopened.getData(c.name), bytes(c.value));
        EXPECT_FALSE(reopened.attributes(c.name)->isData);
    }
}

TEST_F(KeychainTest, DataValuesKeepEveryByte) {
    Keychain::Data binary;
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<std::uint8_t>(i));
    {
        Keychain keychain(folder_);
        EXPECT_TRUE(keychain.setData(binary, "blob"));
        EXPECT_TRUE(keychain.setData(bytes("abc"), "utf8"));
    }
    Keychain reopened(folder_);
    EXPECT_EQ(reopened.getData("blob"), binary);
    EXPECT_TRUE(reopened.attributes("blob")->isData);
    // Text reads give back data only when it is valid UTF-8.
    EXPECT_EQ(reopened.get("blob"), std::nullopt);
    EXPECT_EQ(reopened.get("utf8"), "abc");
}

TEST_F(KeychainTest, TextReadsAcceptOnlyWellFormedUtf8) {
    struct Case {
        std::string value;
        bool text;
    };
    const std::vector<Case> cases = {
        {"", true},
        {"token-123", true},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", true},   // Hebrew
        {"\xF0\x9F\x87\xAE\xF0\x9F\x87\xB1", true},   // a flag: two four-byte code points
        {std::string("a\0b", 3), true},
        {"\xC0\xAF", false},                               // overlong "/"
        {"\xE0\x80\xAF", false},                           // overlong, three bytes
        {"\xED\xA0\x80", false},                           // a surrogate
        {"\xF4\x90\x80\x80", false},                       // beyond U+10FFFF
        {"\xE2\x82", false},                               // cut short
        {"abc\x80", false},                                 // a lone continuation byte
        {"\xFF", false},
    };
    Keychain keychain(folder_);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto name = "k" + std::to_string(i);
        ASSERT_TRUE(keychain.setData(bytes(cases[i].value), name));
        EXPECT_EQ(keychain.get(name), cases[i].text ? std::optional<std::string>(cases[i].value) : std::nullopt) << i;
    }
}

TEST_F(KeychainTest, MissingKeysReadAsNothing) {
    Keychain keychain(folder_);
    EXPECT_EQ(keychain.get("userToken"), std::nullopt);
    EXPECT_EQ(keychain.getData("userToken"), std::nullopt);
    EXPECT_EQ(keychain.attributes("userToken"), std::nullopt);
    EXPECT_FALSE(fs::exists(file()));  // reading alone writes nothing
}

TEST_F(KeychainTest, SetReplacesValueKindAndAccessibility) {
    Keychain keychain(folder_);
    keychain.setData(bytes("old"), "k", Accessibility::always);
    keychain.set("new", "k", Accessibility::afterFirstUnlockThisDeviceOnly);
    EXPECT_EQ(keychain.get("k"), "new");
    const auto attributes = keychain.attributes("k");
    ASSERT_TRUE(attributes);
    EXPECT_FALSE(attributes->isData);
    EXPECT_EQ(attributes->accessibility, Accessibility::afterFirstUnlockThisDeviceOnly);
}

TEST_F(KeychainTest, RemoveDeletesOneItemDurably) {
    {
        Keychain keychain(folder_);
        keychain.set("token", "userToken");
        keychain.set("code", "secretCode");
        EXPECT_TRUE(keychain.remove("secretCode"));
        EXPECT_FALSE(keychain.remove("secretCode"));
        EXPECT_FALSE(keychain.remove("neverThere"));
        EXPECT_EQ(keychain.get("secretCode"), std::nullopt);
    }
    Keychain reopened(folder_);
    EXPECT_EQ(reopened.get("secretCode"), std::nullopt);
    EXPECT_EQ(reopened.get("userToken"), "token");
}

TEST_F(KeychainTest, ClearEmptiesEverythingDurably) {
    {
        Keychain keychain(folder_);
        keychain.set("token", "userToken");
        keychain.setData(bytes("pw"), "card-1");
        EXPECT_TRUE(keychain.clear());
        EXPECT_EQ(keychain.get("userToken"), std::nullopt);
        EXPECT_EQ(keychain.getData("card-1"), std::nullopt);
        EXPECT_TRUE(keychain.clear());  // clearing an empty keychain is fine
    }
    Keychain reopened(folder_);
    EXPECT_EQ(reopened.get("userToken"), std::nullopt);
    EXPECT_EQ(reopened.getData("card-1"), std::nullopt);
    EXPECT_TRUE(reopened.set("again", "userToken"));
}

TEST_F(KeychainTest, AccessibilityIsKeptWithEachItem) {
    const std::vector<Accessibility> levels{
        Accessibility::whenUnlocked,
        Accessibility::afterFirstUnlock,
        Accessibility::always,
        Accessibility::whenPasscodeSetThisDeviceOnly,
        Accessibility::whenUnlockedThisDeviceOnly,
        Accessibility::afterFirstUnlockThisDeviceOnly,
        Accessibility::alwaysThisDeviceOnly,
    };
    {
        Keychain keychain(folder_);
        for (auto level : levels) keychain.set("v", std::string(toString(level)), level);
        keychain.set("v", "default");
    }
    Keychain reopened(folder_);
    for (auto level : levels) {
        SCOPED_TRACE(std::string(toString(level)));
        const auto attributes = reopened.attributes(toString(level));
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->accessibility, level);
        EXPECT_EQ(accessibilityFromString(toString(level)), level);
    }
    EXPECT_EQ(reopened.attributes("default")->accessibility, Accessibility::whenUnlocked);
    EXPECT_EQ(accessibilityFromString("WhenUnlocked"), std::nullopt);
    EXPECT_EQ(accessibilityFromString(""), std::nullopt);
}

TEST_F(KeychainTest, ItemsAreNotSynchronizableUnlessAsked) {
    {
        Keychain keychain(folder_);
        EXPECT_FALSE(keychain.synchronizable());
        EXPECT_EQ(keychain.accessGroup(), std::nullopt);
        keychain.set("t", "userToken");

        keychain.setSynchronizable(true);
        keychain.setAccessGroup("group.shared");
        keychain.set("c", "shared");
    }
    Keychain reopened(folder_);
    EXPECT_EQ(reopened.attributes("userToken"),
              (KeychainItemAttributes{Accessibility::whenUnlocked, false, false, std::nullopt}));
    EXPECT_EQ(reopened.attributes("shared"),
              (KeychainItemAttributes{Accessibility::whenUnlocked, false, true, "group.shared"}));
}

TEST_F(KeychainTest, FolderAndFileAreOwnerOnly) {
    Keychain keychain(folder_);
    EXPECT_EQ(modeOf(folder_), 0700u);
    ASSERT_TRUE(keychain.set("token", "userToken"));
    EXPECT_EQ(modeOf(file()), 0600u);
    ASSERT_TRUE(keychain.set("token2", "userToken"));
    EXPECT_EQ(modeOf(file()), 0600u);
    // No temporary files are left beside the item file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(KeychainTest, LooserExistingPermissionsAreTightened) {
    fs::create_directories(folder_);
    fs::permissions(folder_, static_cast<fs::perms>(0755));
    {
        Keychain keychain(folder_);
        EXPECT_EQ(modeOf(folder_), 0700u);
        keychain.set("token", "userToken");
    }
    fs::permissions(file(), static_cast<fs::perms>(0644));
    fs::permissions(folder_, static_cast<fs::perms>(0777));
    Keychain reopened(folder_);
    EXPECT_EQ(modeOf(folder_), 0700u);
    EXPECT_EQ(modeOf(file()), 0600u);
    EXPECT_EQ(reopened.get("userToken"), "token");
}

TEST_F(KeychainTest, FolderRemovedWhileRunningIsRecreatedPrivate) {
    Keychain keychain(folder_);
    fs::remove_all(folder_);
    ASSERT_TRUE(keychain.set("token", "userToken"));
    EXPECT_EQ(modeOf(folder_), 0700u);
    EXPECT_EQ(modeOf(file()), 0600u);
}

TEST_F(KeychainTest, SymbolicLinksAreNotFollowed) {
    const auto elsewhere = base_ / "elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, static_cast<fs::perms>(0755));
    fs::create_directory_symlink(elsewhere, folder_);

    Keychain keychain(folder_);
    EXPECT_FALSE(keychain.set("token", "userToken"));
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_EQ(modeOf(elsewhere), 0755u);
}

TEST_F(KeychainTest, SymbolicLinkedItemFileIsIgnoredAndReplaced) {
    fs::create_directories(base_ / "real");
    {
        Keychain keychain(base_ / "real");
        keychain.set("planted", "userToken");
    }
    fs::create_directories(folder_);
    fs::create_symlink(base_ / "real" / "items.cbor", file());
    {
        LogCapture log;
        Keychain keychain(folder_);
        EXPECT_EQ(keychain.get("userToken"), std::nullopt);
        EXPECT_EQ(log.lines().size(), 1u);
        ASSERT_TRUE(keychain.set("mine", "userToken"));
    }
    EXPECT_FALSE(fs::is_symlink(file()));
    EXPECT_EQ(Keychain(base_ / "real").get("userToken"), "planted");
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

std::string cbor(const Json& value) {
    const auto encoded = Json::to_cbor(value);
    return {encoded.begin(), encoded.end()};
}

TEST_F(KeychainTest, DamagedFileStartsEmptyWithOneLogLine) {
    const std::string secret = "S3CRET-VALUE-IN-DAMAGED-FILE";
    const Json goodItem = {{"value", Json::binary(bytes(secret))}, {"accessibility", "always"}};
    auto withField = [&](const char* field, const Json& value) {
        Json item = goodItem;
        item[field] = value;
        return item;
    };
    const std::vector<CorruptCase> cases{
        {"empty file", ""},
        {"text instead of cbor", R"({"userToken": ")" + secret + "\"}"},
        {"truncated", cbor({{"format", 1}, {"items", {{"userToken", goodItem}}}}).substr(0, 40)},
        {"array root", cbor(Json::array({secret}))},
        {"other format", cbor({{"format", 2}, {"items", {{"userToken", goodItem}}}})},
        {"value not bytes", cbor({{"format", 1}, {"items", {{"userToken", withField("value", secret)}}}})},
        {"unknown accessibility", cbor({{"format", 1}, {"items", {{"userToken", withField("accessibility", "never")}}}})},
        {"flag of wrong type", cbor({{"format", 1}, {"items", {{"userToken", withField("data", secret)}}}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        writeRaw(file(), c.bytes);

        LogCapture log;
        Keychain keychain(folder_);
        EXPECT_EQ(keychain.get("userToken"), std::nullopt);
        const auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].find(secret), std::string::npos) << lines[0];

        // The next write replaces the damaged file.
        ASSERT_TRUE(keychain.set("fresh", "userToken"));
        EXPECT_EQ(Keychain(folder_).get("userToken"), "fresh");
    }

    // The undamaged form of the same file loads, so each case above fails for its own flaw.
    writeRaw(file(), cbor({{"format", 1}, {"items", {{"userToken", goodItem}}}}));
    Keychain intact(folder_);
    EXPECT_EQ(intact.get("userToken"), secret);
    EXPECT_EQ(intact.attributes("userToken")->accessibility, Accessibility::always);
}

TEST_F(KeychainTest, ConcurrentWritersLeaveDiskEqualToMemory) {
    constexpr int kThreads = 8;
    constexpr int kKeysPerThread = 12;  // every change is an fsync'd file write
    Keychain keychain(folder_);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kKeysPerThread; ++i) {
                const auto key = "k" + std::to_string(t) + "-" + std::to_string(i);
                EXPECT_TRUE(keychain.set("v" + std::to_string(i), key));
                // Every thread also fights over one shared key and reads while others write.
                keychain.set("thread" + std::to_string(t), "contended");
                EXPECT_TRUE(keychain.get("contended").has_value());
                if (i % 2 == 1) {
                    EXPECT_TRUE(keychain.remove(key));
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();

    Keychain reopened(folder_);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeysPerThread; ++i) {
            const auto key = "k" + std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(reopened.get(key), i % 2 == 1 ? std::nullopt : std::optional("v" + std::to_string(i))) << key;
        }
    }
    EXPECT_EQ(reopened.get("contended"), keychain.get("contended"));
}

TEST_F(KeychainTest, SharedInstanceFollowsTheLibraryFolderAcrossResets) {
    const auto previousRoot = foundation::FileLocations::root();
    foundation::FileLocations::setRoot(base_ / "root-a");
    Keychain::resetShared();
    auto& first = Keychain::shared();
    EXPECT_EQ(&first, &Keychain::shared());
    EXPECT_EQ(first.folder(), foundation::FileLocations::library() / "Keychain");
    EXPECT_EQ(modeOf(first.folder()), 0700u);
    first.set("token", "userToken");

    // The shared reset hook drops the instance, so the next one reads the new root.
    foundation::resetSharedInstances();
    foundation::FileLocations::setRoot(base_ / "root-b");
    EXPECT_EQ(Keychain::shared().folder(), base_ / "root-b" / "Library" / "Keychain");
    EXPECT_EQ(Keychain::shared().get("userToken"), std::nullopt);

    foundation::FileLocations::setRoot(base_ / "root-a");
    foundation::resetSharedInstances();
    EXPECT_EQ(Keychain::shared().get("userToken"), "token");
    Keychain::resetShared();
    foundation::FileLocations::setRoot(previousRoot);
}

}  // namespace
}  // namespace kartova::security
