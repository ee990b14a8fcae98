#include "foundation/Bundle.hpp"
#include "foundation/Device.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"

#include "TestFolder.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <regex>
#include <set>
#include <vector>

namespace kartova::foundation {
namespace {

namespace fs = std::filesystem;

const std::regex kCanonical("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = freshTestFolder();
        useRoot("first");
    }
    void TearDown() override { resetSharedInstances(); }

    void useRoot(const char* name) {
        FileLocations::setRoot(folder_ / name);
        resetSharedInstances();
    }
    fs::path vendorFile() const { return FileLocations::library() / "Device" / "identifierForVendor"; }

    fs::path folder_;
};

TEST_F(DeviceTest, DefaultProfileIsSettableAndResets) {
    const DeviceProfile standard = Device::profile();
    EXPECT_EQ(standard.screenWidth, 375);
    EXPECT_EQ(standard.screenHeight, 667);
    EXPECT_EQ(standard.scale, 2);
    EXPECT_FALSE(standard.modelIdentifier.empty());

    Device::setProfile({"iPhone10,6", 375, 812, 3});
    EXPECT_EQ(Device::profile().screenHeight, 812);
    EXPECT_EQ(Device::profile().modelIdentifier, "iPhone10,6");

    resetSharedInstances();
    EXPECT_EQ(Device::profile(), standard);
}

TEST_F(DeviceTest, SystemMajorVersionIsTheLeadingNumberOfTheVersion) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"10.0", 10}, {"10.3.1", 10}, {"9.3.5", 9}, {"14", 14}, {"", 0}, {"beta", 0},
    };
    for (const auto& [version, major] : cases) {
        auto profile = Device::profile();
        profile.systemVersion = version;
        Device::setProfile(profile);
        EXPECT_EQ(Device::systemMajorVersion(), major) << version;
    }
}

TEST_F(DeviceTest, VendorIdentifierIsMadeOnceAndKept) {
    const std::string id = Device::identifierForVendor();
    EXPECT_TRUE(std::regex_match(id, kCanonical)) << id;
    EXPECT_EQ(Device::identifierForVendor(), id);

    // Dropping the in-memory copy reads it back from the library folder.
    resetSharedInstances();
    EXPECT_EQ(Device::identifierForVendor(), id);

    // Another installation (a fresh root) gets another identifier.
    useRoot("second");
    EXPECT_NE(Device::identifierForVendor(), id);
}

TEST_F(DeviceTest, UnreadableStoredIdentifierIsReplaced) {
    ASSERT_FALSE(writeFileAtomically(vendorFile(), "not-a-uuid\n"));
    const std::string id = Device::identifierForVendor();
    EXPECT_TRUE(std::regex_match(id, kCanonical)) << id;
    resetSharedInstances();
    EXPECT_EQ(Device::identifierForVendor(), id);
}

TEST_F(DeviceTest, ChangeIsSavedAndAnnounced) {
    const std::string before = Device::identifierForVendor();
    std::vector<std::string> announced;
    auto token = NotificationCenter::defaultCenter().addObserver(
        Device::identifierForVendorDidChangeNotification, [&](const Notification& note) {
            announced.push_back(note.userInfo().value("identifierForVendor", std::string()));
            EXPECT_EQ(std::any_cast<std::string>(note.payload()), announced.back());
            EXPECT_EQ(Device::identifierForVendor(), announced.back());  // already current
        });

    const std::string next = "0f8fad5b-d9cb-469f-a165-70867728950e";
    EXPECT_TRUE(Device::setIdentifierForVendor(next));
    EXPECT_TRUE(Device::setIdentifierForVendor(next));  // same value: no second announcement
    EXPECT_FALSE(Device::setIdentifierForVendor("0f8fad5b-d9cb-469f-a165"));
    EXPECT_EQ(announced, std::vector<std::string>{"0F8FAD5B-D9CB-469F-A165-70867728950E"});
    EXPECT_NE(before, announced.front());

    token.remove();
    resetSharedInstances();
    EXPECT_EQ(Device::identifierForVendor(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
}

TEST(DeviceUUID, CanonicalForm) {
    struct Case {
        const char* text;
        std::optional<std::string> canonical;
    };
    const Case cases[] = {
        {"0f8fad5b-d9cb-469f-a165-70867728950e", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {"0F8FAD5B-D9CB-469F-A165-70867728950E", "0F8FAD5B-D9CB-469F-A165-70867728950E"},
        {"0f8fad5bd9cb469fa16570867728950e", std::nullopt},
        {"0f8fad5b-d9cb-469f-a165-70867728950", std::nullopt},
        {"0f8fad5b-d9cb-469f-a165-70867728950g", std::nullopt},
        {"0f8fad5b_d9cb-469f-a165-70867728950e", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Device::canonicalUUID(c.text), c.canonical);
    }

    std::set<std::string> made;
    for (int i = 0; i < 100; ++i) {
        const std::string uuid = Device::makeUUID();
        EXPECT_TRUE(std::regex_match(uuid, kCanonical)) << uuid;
        made.insert(uuid);
    }
    EXPECT_EQ(made.size(), 100u);
}

TEST(Bundle, VersionAndBuildComeFromTheBuild) {
    EXPECT_EQ(Bundle::shortVersion(), KARTOVA_EXPECTED_SHORT_VERSION);
    EXPECT_EQ(Bundle::buildNumber(), KARTOVA_EXPECTED_BUILD_NUMBER);
    EXPECT_TRUE(std::regex_match(Bundle::shortVersion(), std::regex("[0-9]+(\\.[0-9]+)*")));
}

TEST_F(DeviceTest, TurningTheDeviceAnnouncesEachNewOrientationOnceAndAResetStandsItUp) {
    EXPECT_EQ(Device::orientation(), DeviceOrientation::portrait);
    std::vector<DeviceOrientation> announced;
    auto token = NotificationCenter::defaultCenter().addObserver(
        Device::orientationDidChangeNotification, [&](const Notification& note) {
            announced.push_back(std::any_cast<DeviceOrientation>(note.payload()));
            EXPECT_EQ(Device::orientation(), announced.back());  // already current
        });
    Device::setOrientation(DeviceOrientation::landscapeLeft);
    Device::setOrientation(DeviceOrientation::landscapeLeft);  // no turn: no second announcement
    Device::setOrientation(DeviceOrientation::portrait);
    EXPECT_EQ(announced, (std::vector<DeviceOrientation>{DeviceOrientation::landscapeLeft, DeviceOrientation::portrait}));
    token.remove();

    Device::setOrientation(DeviceOrientation::landscapeRight);
    resetSharedInstances();
    EXPECT_EQ(Device::orientation(), DeviceOrientation::portrait);
}

}  // namespace
}  // namespace kartova::foundation
