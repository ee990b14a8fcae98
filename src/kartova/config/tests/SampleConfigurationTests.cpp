#include "support/SourceDir.hpp"
#include "kartova/analytics/AnalyticsRouting.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/config/tests/ConfigTest.hpp"

#include "foundation/NotificationCenter.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace kartova::test {
namespace {

using Store = DataStorageIdentificators;

// The Brenmoor configuration the demo backend serves, saved and read back as the SDK does.
class SampleConfiguration : public ConfigTest {
protected:
    static Json document() {
        const auto path = kartova::test::sourceDir() /
                          "tools/demo-backend/fixtures/brenmoor-platform-config.json";
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return Json::parse(text.str());
    }
};

TEST_F(SampleConfiguration, BrenmoorDocumentEndToEnd) {
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    std::string analytics;
    std::vector<std::string> prefetched;
    std::atomic<int> metaDataEntries{-1};
    PlatformHooks::setAnalyticConfigHandler([&](const std::string& text) { analytics = text; });
    PlatformHooks::setImageDownloader([&](const std::string& url, const auto&) { prefetched.push_back(url); });
    PlatformHooks::setMetaDataHandler([&](const Json& list) { metaDataEntries = static_cast<int>(list.size()); });
    int updates = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(PlatformConfigUpdated), [&](const foundation::Notification&) { ++updates; });

    save(document());
    drain();
    advance(0.5);
    ASSERT_TRUE(runUntil([&] { return metaDataEntries.load() >= 0; }));

    EXPECT_EQ(updates, 1);
    EXPECT_EQ(metaDataEntries.load(), 4);  // three groups and the extras
    // The routing list reads as the analytics routing reads it.
    AnalyticConfigList routing;
    AnalyticsRouting::parseAnalyticsData(Json::parse(analytics), routing);
    ASSERT_EQ(routing.size(), 2u);
    EXPECT_EQ(routing[0].eventName, "add_to_cart");
    EXPECT_TRUE(routing[0].toProvider);
    EXPECT_FALSE(routing[1].toProvider);
    EXPECT_TRUE(routing[1].toLegacyProvider);
    EXPECT_EQ(prefetched, (std::vector<std::string>{"https://cdn.brenmoor.example/app/placeholder.png",
                                                    "https://cdn.brenmoor.example/app/no-picture.png"}));

    // Stored sections.
    EXPECT_EQ(storedPlatform("platformName"), "Brenmoor");
    EXPECT_EQ(storedPlatform("platformData.platform_id"), 10042);
    EXPECT_EQ(storedPlatform("platformData.maintenance"),
              Json::parse(R"({"enabled":false,"message":"We are improving the shop and will be back shortly."})"));
    EXPECT_EQ(storedPlatform("platformData.startDate"), "2026-12-01T00:00:00+02:00");
    EXPECT_EQ(storedPlatform("platformData.info_page_meta"), nullptr);
    EXPECT_EQ(storedPlatform("modules").size(), 40u);
    EXPECT_EQ(storedPlatform("modules.cancel_order_enable"), true);
    EXPECT_EQ(storedPlatform("config.themes"), Json::parse(R"(["Brenmoor","BrenmoorDark"])"));
    EXPECT_EQ(storedPlatform("config.duration_of_info_message"), 2.5);
    EXPECT_EQ(storedPlatform("realm.v3"), 214);
    EXPECT_EQ(storedPlatform("realm.v2"), nullptr);
    EXPECT_EQ(storedPlatform("mandatory.messages.cta"), "Update now");

    // The getters.
    EXPECT_EQ(PlatformApplicationId(), 10042);
    EXPECT_EQ(PlatformLanguagesCodes(), (std::vector<LanguageCodes>{LanguageCodes::Hebrew, LanguageCodes::English}));
    EXPECT_EQ(PlatformActiveUILanguageCode(), "he");
    EXPECT_EQ(PlatformAdditionalLanguages(), (std::vector<std::string>{"ru", "fr"}));
    EXPECT_EQ(PlatformSupportedStoreTypes(), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(PlatformSpecialPromoTypes(), (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(PlatformMultiShelfPromotions(), (std::vector<std::int64_t>{101, 102, 117}));
    EXPECT_DOUBLE_EQ(PlatformPriceBlockPrice(), 49.9);
    EXPECT_EQ(PlatformAnalyticsTimeout(), 90);
    EXPECT_EQ(PlatformAnalyticsBulkSize(), 200);
    EXPECT_EQ(PlatformAnalyticsThreshold(), 25);
    EXPECT_TRUE(PlatformIsAnalyticsHubEnabled());
    EXPECT_EQ(PlatformUserStoreID(), "201");
    EXPECT_EQ(PlatformPanoramaVideosUrlTemplate(), "https://media.brenmoor.example/catalog/products/");
    EXPECT_EQ(PlatfromProfileEditOptionalFields(), (ProfileEditOptionalFields{true, true, false}));
    EXPECT_EQ(PlatformMandatoryUpdateTitle(), "A new version is here");
    EXPECT_TRUE(PlatformSupportPromoCategory());
    EXPECT_FALSE(PlatformSupportCategoriesFilter());
    EXPECT_TRUE(PlatformLoadToShelfButtonRightSide());
    const auto filters = PlatformGetFilters();
    EXPECT_EQ(filters.at(FilterType::twoLevels).at(1), FilterAttributeType::promotion());
    EXPECT_EQ(filters.at(FilterType::disabled).at(1), FilterAttributeType::brand(""));
    EXPECT_TRUE(Manager::defaultsGetBool(Platform::Modules::K_Barcode_Support, Store::platform, false));
}

}  // namespace
}  // namespace kartova::test
