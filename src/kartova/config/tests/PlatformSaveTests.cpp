#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformDefaults.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/config/tests/ConfigTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/images/Image.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace kartova::test {
namespace {

using Store = DataStorageIdentificators;

class PlatformSave : public ConfigTest {};

// What an empty document stores, field by field (null: no entry).
struct StoredCase {
    const char* key;
    Json expected;
};

class PlatformSaveDefaults : public ConfigTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(PlatformSaveDefaults, EmptyDocumentStoresEachFieldsDefault) {
    save(Json::object());
    EXPECT_EQ(storedPlatform(GetParam().key), GetParam().expected) << GetParam().key;
}

INSTANTIATE_TEST_SUITE_P(
    Config, PlatformSaveDefaults,
    ::testing::Values(
        StoredCase{"languages", ""}, StoredCase{"additionalLanguages", ""}, StoredCase{"platformName", ""},
        StoredCase{"subscriptions", Json::array()}, StoredCase{"supportedStoreTypes", Json::array()},
        StoredCase{"settingsData", Json::array()}, StoredCase{"platformData.platform_id", -999},
        StoredCase{"platformData.realm_server_url", ""}, StoredCase{"platformData.root_category_id", -999},
        StoredCase{"platformData.state_two_category", -999}, StoredCase{"platformData.state_two_deep", -999},
        StoredCase{"platformData.phone_step", -1}, StoredCase{"platformData.version", ""},
        StoredCase{"platformData.filter_types", nullptr}, StoredCase{"platformData.analytics", nullptr},
        StoredCase{"platformData.info_page_meta", nullptr}, StoredCase{"platformData.startDate", ""},
        StoredCase{"platformData.endDate", ""}, StoredCase{"platformData.imageUrl", ""},
        StoredCase{"platformData.special_banner", nullptr},
        StoredCase{"platformData.maintenance", Json::parse(R"({"enabled":false,"message":""})")},
        StoredCase{"platformData.overload", Json::parse(R"({"enabled":false,"message":""})")},
        StoredCase{"platformData.special_promo_type", Json::parse(R"({"types":[],"name":"","color":""})")},
        StoredCase{"mandatory",
                   Json::parse(R"({"topic":"","mandatory":false,"messages":{"title":"","message":"","cta":""}})")},
        StoredCase{"modules.barcode_support", false}, StoredCase{"modules.multi_shelf_type", ""},
        StoredCase{"modules.multi_shelf_promotions", Json::array()}, StoredCase{"modules.mandatory_field_symbol", ""},
        StoredCase{"modules.promo_category_support", nullptr}, StoredCase{"images.product_placeholder_url", ""},
        StoredCase{"images.base_image_url", std::string(PlatformDefaults::productImageBaseUrl)},
        StoredCase{"config.themes", Json::parse(R"(["Standart"])")}, StoredCase{"config.share_product_link", ""},
        StoredCase{"config.duration_of_shelf_promo", nullptr}, StoredCase{"config.duration_of_info_message", nullptr},
        StoredCase{"config.duration_of_sharing_message", nullptr},
        StoredCase{"config.price_block", Json::parse(R"({"enabled":false,"price":0.0,"from":"","to":""})")},
        StoredCase{"realm.limit", -999}, StoredCase{"realm.retailer_id", -999}, StoredCase{"realm.v3", -999},
        StoredCase{"realm.default_store_id", "-999"}, StoredCase{"realm.update_link", ""},
        StoredCase{"realm.topic_ios", ""}, StoredCase{"analytics_ios", Json::object()},
        StoredCase{"product_panorama.videos_cache_size_megas", 50},
        StoredCase{"product_panorama.videos_url_template", std::string(PlatformDefaults::panoramaVideosUrlTemplate)},
        StoredCase{"edit_profile_config",
                   Json::parse(R"({"user_id_support":false,"birthdate_support":false,"gender_support":false})")}),
    [](const auto& info) {
        std::string name = info.param.key;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

TEST_F(PlatformSave, ModulesAlwaysHoldAllFortySwitches) {
    save(Json::object());
    const auto modules = storedPlatform("modules");
    ASSERT_TRUE(modules.is_object());
    EXPECT_EQ(modules.size(), 40u);
    int booleans = 0;
    for (const auto& [name, value] : modules.items()) {
        if (value.is_boolean()) {
            ++booleans;
            EXPECT_FALSE(value.get<bool>()) << name;
        }
    }
    EXPECT_EQ(booleans, 37);
}

// One document member and what it stores: each row is a value of a kind, present, of the
// wrong kind or null.
struct MemberCase {
    const char* name;
    const char* document;
    const char* key;
    Json expected;  // null: no entry
};

class PlatformSaveMembers : public ConfigTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(PlatformSaveMembers, StoresTheValueOnlyWhenOfItsKind) {
    save(Json::parse(GetParam().document));
    EXPECT_EQ(storedPlatform(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Config, PlatformSaveMembers,
    ::testing::Values(
        MemberCase{"languagesText", R"({"languages":"he,en"})", "languages", "he,en"},
        MemberCase{"languagesNumber", R"({"languages":5})", "languages", ""},
        MemberCase{"subscriptionsKeepElements", R"({"subscriptions":["a",1,{"b":2}]})", "subscriptions",
                   Json::parse(R"(["a",1,{"b":2}])")},
        MemberCase{"subscriptionsNotList", R"({"subscriptions":"a"})", "subscriptions", Json::array()},
        MemberCase{"platformIdInteger", R"({"platformData":{"platform_id":10042}})", "platformData.platform_id", 10042},
        MemberCase{"platformIdDigitsText", R"({"platformData":{"platform_id":"10042"}})", "platformData.platform_id",
                   -999},
        MemberCase{"platformIdNull", R"({"platformData":{"platform_id":null}})", "platformData.platform_id", -999},
        MemberCase{"phoneStepFraction", R"({"platformData":{"phone_step":1.5}})", "platformData.phone_step", -1},
        MemberCase{"versionText", R"({"platformData":{"version":""}})", "platformData.version", ""},
        MemberCase{"filterTypesRaw", R"({"platformData":{"filter_types":{"x":[1]}}})", "platformData.filter_types",
                   Json::parse(R"({"x":[1]})")},
        MemberCase{"filterTypesNull", R"({"platformData":{"filter_types":null}})", "platformData.filter_types",
                   nullptr},
        MemberCase{"bannerStoredFlat", R"({"platformData":{"special_banner":{"imageUrl":"https://b/x.png"}}})",
                   "platformData.imageUrl", "https://b/x.png"},
        MemberCase{"maintenanceDefaultMessage",
                   R"({"platformData":{"maintenance":{"enabled":true,"message":{"default":"Back soon","he":"x"}}}})",
                   "platformData.maintenance", Json::parse(R"({"enabled":true,"message":"Back soon"})")},
        MemberCase{"maintenancePlainMessage", R"({"platformData":{"maintenance":{"enabled":1,"message":"Back soon"}}})",
                   "platformData.maintenance", Json::parse(R"({"enabled":true,"message":""})")},
        MemberCase{"overloadEnabledText", R"({"platformData":{"overload":{"enabled":"true"}}})",
                   "platformData.overload.enabled", false},
        MemberCase{"promoTypesIntegers", R"({"platformData":{"special_promo_type":{"types":[3,7]}}})",
                   "platformData.special_promo_type.types", Json::parse("[3,7]")},
        MemberCase{"promoTypesMixed", R"({"platformData":{"special_promo_type":{"types":[3,"7"]}}})",
                   "platformData.special_promo_type.types", Json::array()},
        MemberCase{"barcodeTrue", R"({"modules":{"barcode_support":true}})", "modules.barcode_support", true},
        MemberCase{"barcodeOne", R"({"modules":{"barcode_support":1}})", "modules.barcode_support", true},
        MemberCase{"barcodeTwo", R"({"modules":{"barcode_support":2}})", "modules.barcode_support", false},
        MemberCase{"barcodeText", R"({"modules":{"barcode_support":"true"}})", "modules.barcode_support", false},
        MemberCase{"barcodeNull", R"({"modules":{"barcode_support":null}})", "modules.barcode_support", false},
        MemberCase{"promoCategoryIgnored", R"({"modules":{"promo_category_support":true}})",
                   "modules.promo_category_support", nullptr},
        MemberCase{"multiShelfPromotionsMixed", R"({"modules":{"multi_shelf_promotions":[1,2.5]}})",
                   "modules.multi_shelf_promotions", Json::array()},
        MemberCase{"mandatoryTitle", R"({"mandatory":{"messages":{"title":"Update"},"mandatory":true}})", "mandatory",
                   Json::parse(R"({"topic":"","mandatory":true,"messages":{"title":"Update","message":"","cta":""}})")},
        MemberCase{"baseImageEmpty", R"({"images":{"base_image_url":""}})", "images.base_image_url",
                   std::string(PlatformDefaults::productImageBaseUrl)},
        MemberCase{"baseImageGiven", R"({"images":{"base_image_url":"https://i/img/"}})", "images.base_image_url",
                   "https://i/img/"},
        MemberCase{"themesSplitKeepsBlank", R"({"config":{"themes":"Dark, Light,"}})", "config.themes",
                   Json::parse(R"(["Dark"," Light",""])")},
        MemberCase{"themesNotText", R"({"config":{"themes":["Dark"]}})", "config.themes",
                   Json::parse(R"(["Standart"])")},
        MemberCase{"durationNumber", R"({"config":{"duration_of_shelf_promo":2.5}})", "config.duration_of_shelf_promo",
                   2.5},
        MemberCase{"durationText", R"({"config":{"duration_of_shelf_promo":"2"}})", "config.duration_of_shelf_promo",
                   nullptr},
        MemberCase{"priceBlockPrice", R"({"config":{"price_block":{"price":9.9}}})", "config.price_block.price", 9.9},
        MemberCase{"defaultStoreText", R"({"realm":{"default_store_id":"17"}})", "realm.default_store_id", "17"},
        MemberCase{"defaultStoreNumber", R"({"realm":{"default_store_id":17}})", "realm.default_store_id", "-999"},
        MemberCase{"realmOnlyRunningFormat", R"({"realm":{"v2":40,"v3":41}})", "realm.v3", 41},
        MemberCase{"realmOtherFormatNotStored", R"({"realm":{"v2":40,"v3":41}})", "realm.v2", nullptr},
        MemberCase{"thresholdFraction", R"({"analytics_ios":{"threshold":12.5}})", "analytics_ios.threshold", nullptr},
        MemberCase{"thresholdIntegral", R"({"analytics_ios":{"threshold":12}})", "analytics_ios.threshold", 12},
        MemberCase{"timeoutNumber", R"({"analytics_ios":{"timeout":30.5}})", "analytics_ios.timeout", 30.5},
        MemberCase{"hubEnabledFalse", R"({"analytics_ios":{"is_hub_enable":false}})", "analytics_ios.is_hub_enable",
                   false},
        MemberCase{"panoramaEmptyTemplateKept", R"({"product_panorama":{"videos_url_template":""}})",
                   "product_panorama.videos_url_template", ""},
        MemberCase{"panoramaSizeText", R"({"product_panorama":{"videos_cache_size_megas":"80"}})",
                   "product_panorama.videos_cache_size_megas", 50},
        MemberCase{"genderSupport", R"({"edit_profile_config":{"gender_support":true}})",
                   "edit_profile_config.gender_support", true},
        // A section that is not an object leaves every field missing.
        MemberCase{"sectionText", R"({"modules":"barcode_support"})", "modules.barcode_support", false},
        MemberCase{"sectionTextList", R"({"realm":["limit"]})", "realm.limit", -999},
        // A section that is an array of objects is read from its first object.
        MemberCase{"sectionArrayOfObjects", R"({"realm":[{"limit":5},{"limit":6}]})", "realm.limit", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformSave, MissingMembersAreLoggedButWrongKindsAreNot) {
    save(Json::parse(R"({"modules":{"barcode_support":"true"}})"));
    // The log escapes the apostrophe of "Couldn't".
    EXPECT_TRUE(logged("find element with keys modules.comments_support"));
    EXPECT_FALSE(logged("modules.barcode_support"));
}

TEST_F(PlatformSave, LaterDocumentReplacesWholeSections) {
    save(Json::parse(R"({"platformData":{"platform_id":10042,"version":"7"},"languages":"he"})"));
    // The database manager writes into the stored section between saves.
    Manager::defaultsSave(true, Platform::Realm::K_did_db_update, Store::platform);
    ASSERT_EQ(storedPlatform("realm.did_db_update"), true);

    save(Json::object());
    EXPECT_EQ(storedPlatform("platformData.platform_id"), -999);
    EXPECT_EQ(storedPlatform("platformData.version"), "");
    EXPECT_EQ(storedPlatform("languages"), "");
    EXPECT_EQ(storedPlatform("realm.did_db_update"), nullptr);
}

TEST_F(PlatformSave, ReadersSeeTheNewValueAfterASave) {
    save(Json::parse(R"({"modules":{"barcode_support":true}})"));
    ASSERT_TRUE(Manager::defaultsGetBool(Platform::Modules::K_Barcode_Support, Store::platform, false));
    save(Json::parse(R"({"modules":{"barcode_support":false}})"));
    EXPECT_EQ(Manager::precachedData().size(), 0u);
    EXPECT_FALSE(Manager::defaultsGetBool(Platform::Modules::K_Barcode_Support, Store::platform, false));
}

TEST_F(PlatformSave, PostsBothNotificationsOnTheMainQueueAfterEverythingIsStored) {
    std::vector<std::string> posted;
    bool barcodeSeen = false;
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto version = center.addObserver(std::string(versionServiceCheck),
                                      [&](const foundation::Notification& n) { posted.push_back(n.name()); });
    auto updated = center.addObserver(std::string(PlatformConfigUpdated), [&](const foundation::Notification& n) {
        posted.push_back(n.name());
        EXPECT_TRUE(mainQueue().isMainThread());
        EXPECT_EQ(n.object(), nullptr);
        barcodeSeen = Manager::defaultsGetBool(Platform::Modules::K_Barcode_Support, Store::platform, false);
    });

    save(Json::parse(R"({"modules":{"barcode_support":true}})"));
    EXPECT_TRUE(posted.empty()) << "posted asynchronously";
    drain();
    EXPECT_EQ(posted,
              (std::vector<std::string>{"VersionServiceCheckVersionChangedNotificationName", "PlatformConfigUpdated"}));
    EXPECT_TRUE(barcodeSeen);
}

TEST_F(PlatformSave, HandsTheMetadataOnHalfASecondLaterOnTheCalculateQueue) {
    std::mutex mutex;
    std::vector<Json> handed;
    std::vector<std::string> queues;
    PlatformHooks::setMetaDataHandler([&](const Json& metaData) {
        std::lock_guard lock(mutex);
        handed.push_back(metaData);
        queues.push_back(dispatch::DispatchQueue::current() ? dispatch::DispatchQueue::current()->label() : "");
    });
    const auto count = [&] {
        std::lock_guard lock(mutex);
        return handed.size();
    };

    save(Json::parse(R"({"platformData":{"info_page_meta":[{"name":"fat"},{"name":"salt"}]}})"));
    save(Json::object());
    drain();
    advance(0.4);
    EXPECT_FALSE(runUntil([&] { return count() > 0; }, 0.2));
    advance(0.1);
    ASSERT_TRUE(runUntil([&] { return count() == 2; }));

    std::lock_guard lock(mutex);
    // Concurrent queue: the two hand-offs may finish in either order.
    EXPECT_TRUE(std::find(handed.begin(), handed.end(), Json::parse(R"([{"name":"fat"},{"name":"salt"}])")) !=
                handed.end());
    EXPECT_TRUE(std::find(handed.begin(), handed.end(), Json::array()) != handed.end());
    EXPECT_EQ(queues, (std::vector<std::string>{"calculate_queue", "calculate_queue"}));
}

TEST_F(PlatformSave, HandsTheAnalyticsTextToTheEventManagerWithoutStoringIt) {
    std::vector<std::string> texts;
    PlatformHooks::setAnalyticConfigHandler([&](const std::string& text) { texts.push_back(text); });
    save(Json::parse(R"({"platformData":{"analytics":"{\"routes\":[]}"}})"));
    save(Json::parse(R"({"platformData":{"analytics":42}})"));
    EXPECT_EQ(texts, (std::vector<std::string>{R"({"routes":[]})", ""}));
    EXPECT_EQ(storedPlatform("platformData.analytics"), nullptr);
}

TEST_F(PlatformSave, CatalogueFormatOfTheDatabaseManagerNamesTheVersionKey) {
    PlatformHooks::setCatalogFormatProvider([] { return std::string("v4"); });
    save(Json::parse(R"({"realm":{"v3":41,"v4":52}})"));
    EXPECT_EQ(Platform::Realm::K_last_db_version(), "realm.v4");
    EXPECT_EQ(storedPlatform("realm.v4"), 52);
    EXPECT_EQ(storedPlatform("realm.v3"), nullptr);

    // Fixed at its first use.
    PlatformHooks::setCatalogFormatProvider([] { return std::string("v5"); });
    EXPECT_EQ(Platform::Realm::K_last_db_version(), "realm.v4");
}

// Terms flags: stored addresses of the previous configuration against the new ones.
struct TermsCase {
    const char* name;
    const char* first;  // none: no earlier configuration
    const char* second;
    bool flagsWritten;
};

class PlatformSaveTerms : public ConfigTest, public ::testing::WithParamInterface<TermsCase> {};

TEST_P(PlatformSaveTerms, ChangedAddressesAskForTheTermsAgain) {
    const auto& c = GetParam();
    if (c.first) save(Json::parse(c.first));
    save(Json::parse(c.second));
    const auto data = stored(Store::data);
    if (c.flagsWritten) {
        EXPECT_EQ(data.value("licenceUpdated", Json()), true);
        EXPECT_EQ(data.value("licenceAprove", Json()), false);
    } else {
        EXPECT_FALSE(data.is_object() && data.contains("licenceUpdated"));
        EXPECT_FALSE(data.is_object() && data.contains("licenceAprove"));
    }
}

constexpr const char* kBoth = R"({"platformData":{"privacy_policy_url":"https://p/1","eula_url":"https://e/1"}})";

INSTANTIATE_TEST_SUITE_P(
    Config, PlatformSaveTerms,
    ::testing::Values(
        TermsCase{"firstConfiguration", nullptr, kBoth, false}, TermsCase{"unchanged", kBoth, kBoth, false},
        TermsCase{"newPrivacyPolicy", kBoth,
                  R"({"platformData":{"privacy_policy_url":"https://p/2","eula_url":"https://e/1"}})", true},
        TermsCase{"eulaDropped", kBoth, R"({"platformData":{"privacy_policy_url":"https://p/1"}})", true},
        TermsCase{"storedEulaEmpty", R"({"platformData":{"privacy_policy_url":"https://p/1"}})",
                  R"({"platformData":{"privacy_policy_url":"https://p/2","eula_url":"https://e/2"}})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformSave, PrefetchesOnlyPlaceholderAddresses) {
    std::vector<std::string> requested;
    std::vector<std::function<void(std::shared_ptr<const ui::Image>)>> pending;
    PlatformHooks::setImageDownloader(
        [&](const std::string& url, std::function<void(std::shared_ptr<const ui::Image>)> onImage) {
            requested.push_back(url);
            pending.push_back(std::move(onImage));
        });
    save(Json::parse(R"({"images":{"product_placeholder_url":"https://i/p.png",
                                   "product_placeholder_no_picture_url":"not an address",
                                   "logo_url":"https://i/logo.png"}})"));
    EXPECT_EQ(storedPlatform("images.product_placeholder_no_picture_url"), "not an address");
    save(Json::parse(R"({"images":{"product_placeholder_url":""}})"));
    EXPECT_EQ(requested, std::vector<std::string>{"https://i/p.png"});

    // A finished download replaces the kept placeholder, even after a later save.
    const auto image = ui::Image::filled(ui::Size(2, 2), ui::Color::redColor());
    pending.front()(image);
    EXPECT_EQ(Manager::getProductPlaceHolder(false), image);
}

TEST_F(PlatformSave, ConcurrentSavesNeverMixTheirSections) {
    // Two configuration loads finishing together on delivery threads: the second arrives while
    // the first is in the middle of its sections (held at its analytics hand-off).
    const auto a =
        Json::parse(R"({"platformData":{"platform_id":1,"analytics":"a"},"modules":{"barcode_support":true}})");
    const auto b =
        Json::parse(R"({"platformData":{"platform_id":2,"analytics":"b"},"modules":{"barcode_support":false}})");
    std::mutex mutex;
    std::condition_variable changed;
    bool aInside = false;
    bool bDone = false;
    PlatformHooks::setAnalyticConfigHandler([&](const std::string& text) {
        if (text != "a") return;
        std::unique_lock lock(mutex);
        aInside = true;
        changed.notify_all();
        // Gives the other save every chance to run now; it must wait for this one instead.
        changed.wait_for(lock, std::chrono::milliseconds(300), [&] { return bDone; });
    });
    std::thread first([&] { save(a); });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return aInside; });
    }
    std::thread second([&] {
        save(b);
        std::lock_guard lock(mutex);
        bDone = true;
        changed.notify_all();
    });
    first.join();
    second.join();

    EXPECT_EQ(storedPlatform("platformData.platform_id"), 2);
    EXPECT_EQ(storedPlatform("modules.barcode_support"), false) << "sections of two documents mixed";
}

}  // namespace
}  // namespace kartova::test
