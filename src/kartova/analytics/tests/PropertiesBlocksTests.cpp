#include "AnalyticsTestSupport.hpp"

#include "foundation/Bundle.hpp"
#include "foundation/Device.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "kartova/analytics/AnalyticsProperties.hpp"
#include "kartova/util/SdkBundleInfo.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using PropertiesBlocksTest = analyticstest::AnalyticsTest;

TEST_F(PropertiesBlocksTest, DeviceBlockTellsThePreferredLanguageAndTheSystemVersion) {
    struct Case {
        std::vector<std::string> languages;
        const char* expected;
    };
    const Case cases[] = {
        {{}, "en-US"},
        {{"he-IL", "en-US"}, "he-IL"},
        {{"nl"}, "nl"},
    };
    for (const auto& c : cases) {
        foundation::setPreferredLanguages(c.languages);
        EXPECT_EQ(DevicePoperties::current().toParameters().at("device_language"), c.expected);
    }
    auto profile = foundation::Device::profile();
    profile.systemVersion = "16.4.1";
    foundation::Device::setProfile(profile);
    EXPECT_EQ(DevicePoperties::current().toParameters().at("operating_system_version"), "16.4.1");
}

TEST_F(PropertiesBlocksTest, ApplicationBlockNamesTheBundleAndAManualInstallation) {
    const auto block = AppInfoPoperties::current().toParameters();
    EXPECT_FALSE(block.at("app_id").get<std::string>().empty());
    EXPECT_EQ(block.at("app_id"), foundation::Bundle::identifier());
    EXPECT_EQ(block.at("install_source"), "manual_install");  // the build has no store receipt
}

TEST_F(PropertiesBlocksTest, AStoreInstallationIsTheStoreSource) {
    sdkbundle::setStoreReceiptPath("/private/var/containers/Bundle/Application/X/App.app/StoreKit/receipt");
    EXPECT_EQ(AppInfoPoperties::current().toParameters().at("install_source"), "AppStore");
}

}  // namespace
}  // namespace kartova
