#include "kartova/config/PlatformDefaults.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/config/tests/ConfigTest.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"

#include "objectdb/Database.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <thread>

namespace kartova::test {
namespace {

using Store = DataStorageIdentificators;

class PlatformGetters : public ConfigTest {
protected:
    static void put(std::string_view key, Json value, Store store = Store::platform) {
        Manager::defaultsSave(std::move(value), key, store);
    }
};

// Every getter with nothing stored, shown as JSON.
struct DefaultCase {
    const char* name;
    std::function<Json()> read;
    Json expected;
};

class PlatformGetterDefaults : public ConfigTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(PlatformGetterDefaults, NothingStoredGivesTheDefault) { EXPECT_EQ(GetParam().read(), GetParam().expected); }

Json languages(const std::vector<LanguageCodes>& codes) {
    Json out = Json::array();
    for (const auto code : codes) out.push_back(std::string(toString(code)));
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Config, PlatformGetterDefaults,
    ::testing::Values(
        DefaultCase{"supportedStoreTypes",
                    [] { return PlatformSupportedStoreTypes() ? Json(*PlatformSupportedStoreTypes()) : Json(); },
                    nullptr},
        DefaultCase{"additionalLanguages", [] { return Json(PlatformAdditionalLanguages()); }, Json::array()},
        DefaultCase{"languagesCodes", [] { return languages(PlatformLanguagesCodes()); }, Json::array()},
        DefaultCase{"activeDBLanguage", [] { return Json(PlatformActiveDBLanguageCode()); }, ""},
        DefaultCase{"activeUILanguage", [] { return Json(PlatformActiveUILanguageCode()); }, ""},
        DefaultCase{"priceBlockPrice", [] { return Json(PlatformPriceBlockPrice()); }, 0.0},
        DefaultCase{"hubEnabled", [] { return Json(PlatformIsAnalyticsHubEnabled()); }, true},
        DefaultCase{"analyticsTimeout", [] { return Json(PlatformAnalyticsTimeout()); }, 120},
        DefaultCase{"analyticsBulkSize", [] { return Json(PlatformAnalyticsBulkSize()); }, 100},
        DefaultCase{"analyticsThreshold", [] { return Json(PlatformAnalyticsThreshold()); }, 50},
        DefaultCase{"currencySymbol", [] { return Json(PlatformCurrencySymbol()); }, "$"},
        DefaultCase{"specialPromoTypes", [] { return Json(PlatformSpecialPromoTypes()); }, Json::array()},
        DefaultCase{"multiShelfPromotions", [] { return Json(PlatformMultiShelfPromotions()); }, Json::array()},
        DefaultCase{"userStoreID", [] { return Json(PlatformUserStoreID()); }, ""},
        DefaultCase{"panoramaTemplate", [] { return Json(PlatformPanoramaVideosUrlTemplate()); },
                    std::string(PlatformDefaults::panoramaVideosUrlTemplate)},
        DefaultCase{"profileEditFields",
                    [] {
                        const auto f = PlatfromProfileEditOptionalFields();
                        return Json::array({f.userIdSupport, f.birthdateSupport, f.genderSupport});
                    },
                    Json::array({false, false, false})},
        DefaultCase{"filters", [] { return Json(PlatformGetFilters().size()); }, 0},
        DefaultCase{"mandatoryTitle", [] { return Json(PlatformMandatoryUpdateTitle()); }, ""},
        DefaultCase{"applicationId", [] { return Json(PlatformApplicationId()); }, -999}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformGetters, DefaultsOfASavedEmptyDocument) {
    save(Json::object());
    EXPECT_EQ(PlatformUserStoreID(), "-999");
    EXPECT_TRUE(PlatformIsAnalyticsHubEnabled());
    EXPECT_EQ(PlatformAnalyticsTimeout(), 120);
    EXPECT_EQ(PlatformSupportedStoreTypes(), std::vector<std::int64_t>{});
    EXPECT_EQ(PlatformPanoramaVideosUrlTemplate(), PlatformDefaults::panoramaVideosUrlTemplate);
}

// The application id table and the three switches it decides.
struct AppIdCase {
    PlatformId platform;
    std::optional<std::int64_t> storedPlatformId;
    std::int64_t applicationId;
    bool categoriesFilter;
    bool promoCategory;
    bool shelfButtonRight;
};

class PlatformApplicationIds : public ConfigTest, public ::testing::WithParamInterface<AppIdCase> {};

TEST_P(PlatformApplicationIds, BuildDecidesTheIdAndItsSwitches) {
    const auto& c = GetParam();
    ExtractedLogic::setPlatformID(c.platform);
    if (c.storedPlatformId) save({{"platformData", {{"platform_id", *c.storedPlatformId}}}});
    EXPECT_EQ(PlatformApplicationId(), c.applicationId);
    EXPECT_EQ(PlatformSupportCategoriesFilter(), c.categoriesFilter);
    EXPECT_EQ(PlatformSupportPromoCategory(), c.promoCategory);
    EXPECT_EQ(PlatformLoadToShelfButtonRightSide(), c.shelfButtonRight);
}

INSTANTIATE_TEST_SUITE_P(Config, PlatformApplicationIds,
                         ::testing::Values(AppIdCase{PlatformId::vantrel, 55, 53, false, false, true},
                                           AppIdCase{PlatformId::pickorra, {}, 56, false, false, true},
                                           AppIdCase{PlatformId::pastiel, {}, 10600, false, false, true},
                                           AppIdCase{PlatformId::merivane, {}, 167, false, false, true},
                                           AppIdCase{PlatformId::velmstad, {}, 55, true, true, false},
                                           AppIdCase{PlatformId::brenmoor, {}, 10042, false, true, true},
                                           AppIdCase{PlatformId::dunholt, {}, 43, false, false, true},
                                           AppIdCase{PlatformId::halvessa, {}, 10197, false, false, true},
                                           AppIdCase{PlatformId::unknown, 55, 55, true, true, false},
                                           AppIdCase{PlatformId::unknown, 10042, 10042, false, true, true},
                                           AppIdCase{PlatformId::unknown, {}, -999, false, false, true}));

TEST_F(PlatformGetters, StoredPromoCategorySwitchWinsOverTheIdList) {
    ExtractedLogic::setPlatformID(PlatformId::dunholt);
    EXPECT_FALSE(PlatformSupportPromoCategory());
    put(Platform::Modules::K_Promo_Category_Support, true);
    EXPECT_TRUE(PlatformSupportPromoCategory());
}

struct LanguageCase {
    const char* name;
    std::string languages;
    std::optional<Json> dbChoice;  // "config.active_lang_code" in "Data"
    std::optional<Json> uiChoice;  // "config.active_ui_lang_code" in "Data"
    Json codes;
    std::string db;
    std::string ui;
};

class PlatformLanguages : public PlatformGetters, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(PlatformLanguages, ConfiguredAndChosenLanguages) {
    const auto& c = GetParam();
    put("languages", c.languages);
    if (c.dbChoice) put(Platform::Config::activeLangCode, *c.dbChoice, Store::data);
    if (c.uiChoice) put(Platform::Config::activeUILangCode, *c.uiChoice, Store::data);
    EXPECT_EQ(languages(PlatformLanguagesCodes()), c.codes);
    EXPECT_EQ(PlatformActiveDBLanguageCode(), c.db);
    EXPECT_EQ(PlatformActiveUILanguageCode(), c.ui);
}

INSTANTIATE_TEST_SUITE_P(
    Config, PlatformLanguages,
    ::testing::Values(LanguageCase{"unknownPieceDropped", "he,en,xx", {}, {}, Json::array({"he", "en"}), "he", "he"},
                      LanguageCase{"blankAfterComma", "he, en", {}, {}, Json::array({"he"}), "he", "he"},
                      LanguageCase{"duplicatesKept", "en,en", {}, {}, Json::array({"en", "en"}), "en", "en"},
                      LanguageCase{"upperCaseConfigured", "HE,en", {}, {}, Json::array({"en"}), "he", "he"},
                      LanguageCase{"uiChoiceLowered", "HE,en", {}, Json("EN"), Json::array({"en"}), "he", "en"},
                      LanguageCase{"blankUiChoice", "HE,en", {}, Json("  "), Json::array({"en"}), "he", "he"},
                      LanguageCase{"dbChoiceEvenEmpty", "he", Json(""), {}, Json::array({"he"}), "", "he"},
                      LanguageCase{"dbChoiceNotText", "he", Json(3), {}, Json::array({"he"}), "he", "he"},
                      LanguageCase{"dbChoiceLowered", "he", Json("RU"), {}, Json::array({"he"}), "ru", "he"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformGetters, AdditionalLanguagesDropEmptyPieces) {
    put("additionalLanguages", ",ru,,fr,");
    EXPECT_EQ(PlatformAdditionalLanguages(), (std::vector<std::string>{"ru", "fr"}));
    put("additionalLanguages", "ru, fr");
    EXPECT_EQ(PlatformAdditionalLanguages(), (std::vector<std::string>{"ru", " fr"}));
}

struct StoreIdCase {
    const char* name;
    std::optional<std::string> userStore;  // "Downloaded" store
    std::string expected;
};

class PlatformUserStore : public PlatformGetters, public ::testing::WithParamInterface<StoreIdCase> {};

TEST_P(PlatformUserStore, UserStoreWhenSetElseTheDefaultStore) {
    save({{"realm", {{"default_store_id", "201"}}}, {"product_panorama", {{"videos_url_template", "https://v/"}}}});
    if (GetParam().userStore) put(Platform::InventoryStores::K_user_store_id, *GetParam().userStore, Store::downloaded);
    EXPECT_EQ(PlatformUserStoreID(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Config, PlatformUserStore,
                         ::testing::Values(StoreIdCase{"none", {}, "201"}, StoreIdCase{"set", "17", "17"},
                                           StoreIdCase{"blanksKept", " 17 ", " 17 "},
                                           StoreIdCase{"noValueMarker", "-999", "201"},
                                           StoreIdCase{"blanksOnly", " \t", "201"}, StoreIdCase{"empty", "", "201"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformGetters, PanoramaTemplateFallsBackWhenBlankOrNoValue) {
    for (const auto& [stored, expected] : std::vector<std::pair<std::string, std::string>>{
             {"https://v/", "https://v/"},
             {" https://v/ ", " https://v/ "},
             {"", std::string(PlatformDefaults::panoramaVideosUrlTemplate)},
             {"-999", std::string(PlatformDefaults::panoramaVideosUrlTemplate)},
             {"  ", std::string(PlatformDefaults::panoramaVideosUrlTemplate)}}) {
        put(Platform::ProductPanorama::K_Url_Template, stored);
        EXPECT_EQ(PlatformPanoramaVideosUrlTemplate(), expected) << "stored '" << stored << "'";
    }
}

TEST_F(PlatformGetters, NumbersAndListsFromTheStore) {
    put(Platform::Analytics::timeout, 30.0);
    put(Platform::Analytics::maxBulkSize, 12.5);  // not integral: the default
    put(Platform::Analytics::threshold, "7");     // not a number: the default
    put(Platform::Analytics::isHubEnabled, false);
    put(Platform::Config::PriceBlock::price, 9.9);
    put("supportedStoreTypes", Json::array({1, "2"}));
    put(Platform::Modules::K_MULTI_SHELF_PROMOTIONS, Json::array({101, 102}));
    EXPECT_EQ(PlatformAnalyticsTimeout(), 30);
    EXPECT_EQ(PlatformAnalyticsBulkSize(), 100);
    EXPECT_EQ(PlatformAnalyticsThreshold(), 50);
    EXPECT_FALSE(PlatformIsAnalyticsHubEnabled());
    EXPECT_DOUBLE_EQ(PlatformPriceBlockPrice(), 9.9);
    EXPECT_EQ(PlatformSupportedStoreTypes(), std::nullopt);
    EXPECT_EQ(PlatformMultiShelfPromotions(), (std::vector<std::int64_t>{101, 102}));
}

TEST_F(PlatformGetters, MandatoryTextsFallBackToTheLanguageFile) {
    std::vector<std::string> asked;
    PlatformHooks::setLocalizedTextProvider([&](std::string_view key) {
        asked.emplace_back(key);
        return "text of " + std::string(key);
    });
    save({{"mandatory", {{"messages", {{"title", "Update"}, {"message", " "}}}}}});
    EXPECT_EQ(PlatformMandatoryUpdateTitle(), "Update");
    EXPECT_EQ(PlatformMandatoryUpdateMessage(), " ");  // blanks are a text
    EXPECT_EQ(PlatformMandatoryUpdateAction(), "text of MandatoryUpdate.Continue");
    save(Json::object());
    EXPECT_EQ(PlatformMandatoryUpdateTitle(), "text of MandatoryUpdate.Title");
    EXPECT_EQ(PlatformMandatoryUpdateMessage(), "text of MandatoryUpdate.Description");
    EXPECT_EQ(asked, (std::vector<std::string>{"MandatoryUpdate.Continue", "MandatoryUpdate.Title",
                                               "MandatoryUpdate.Description"}));
}

TEST_F(PlatformGetters, ProfileEditFieldsInTheirOrder) {
    save({{"edit_profile_config", {{"user_id_support", true}, {"gender_support", 1}}}});
    EXPECT_EQ(PlatfromProfileEditOptionalFields(), (ProfileEditOptionalFields{true, false, true}));
}

TEST_F(PlatformGetters, CurrencySymbolOfTheCatalogueRetailer) {
    Manager::platformRealmConfigurator(root() / "catalog.kdb");
    const auto catalogue = db::Database::open();
    ASSERT_NE(catalogue, nullptr);
    const auto setCurrency = [&](const std::string& code) {
        catalogue->write([&] {
            catalogue->create("Retailer", {{"retailerId", 7}, {"retailerCurrency", code}}, db::UpdatePolicy::modified);
        });
    };

    EXPECT_EQ(PlatformCurrencySymbol(), "$");  // no retailer yet: not kept
    setCurrency("NIS");
    EXPECT_EQ(PlatformCurrencySymbol(), "\u20AA");
    setCurrency("EUR");
    EXPECT_EQ(PlatformCurrencySymbol(), "\u20AA") << "kept for the process";
    resetPlatformCurrencySymbol();
    EXPECT_EQ(PlatformCurrencySymbol(), "\u20AC");
    for (const auto& [code, symbol] : std::vector<std::pair<std::string, std::string>>{
             {"nIs", "\u20AA"}, {"not a code", "$"}}) {
        setCurrency(code);
        resetPlatformCurrencySymbol();
        EXPECT_EQ(PlatformCurrencySymbol(), symbol) << code;
    }
}

TEST_F(PlatformGetters, CurrencyWithoutACatalogueIsTheDollar) {
    // The default database holds no catalogue types at all.
    EXPECT_EQ(PlatformCurrencySymbol(), "$");
}

const char* const kFilters = R"([
    {"name":"TWO_LEVELS","values":[{"type":"brands","order":2},{"type":"promotions","order":1},
                                   {"type":"colours","order":3},{"type":"brands"}]},
    {"name":"OTHER","values":[{"type":"brands","order":4}]},
    {"name":"SKIPPED","values":"brands"},
    {"values":[{"type":"brands","order":5}]}
])";

TEST_F(PlatformGetters, FilterTreeFromTheStoredList) {
    put(Platform::Data::Filters::path, Json::parse(kFilters));
    const auto filters = PlatformGetFilters();
    const PlatformFilters expected{
        {FilterType::grouping, {{1, FilterAttributeType::brand("")}}},
        {FilterType::simple, {{2, FilterAttributeType::rating(4.0, 4.0)}}},
        {FilterType::scale, {{3, FilterAttributeType::price(0.0, 0.0)}}},
        {FilterType::twoLevels, {{1, FilterAttributeType::promotion()}, {2, FilterAttributeType::brand("")}}},
        {FilterType::disabled, {{4, FilterAttributeType::brand("")}}},
    };
    EXPECT_EQ(filters, expected);
    EXPECT_TRUE(logged("Filter: brands order: 2"));

    // Built once for the process, even when the stored list changes.
    put(Platform::Data::Filters::path, Json::array());
    EXPECT_EQ(PlatformGetFilters(), expected);
}

TEST_F(PlatformGetters, MissingFilterListIsNotKept) {
    put(Platform::Data::Filters::path, Json::parse(R"({"name":"TWO_LEVELS"})"));
    EXPECT_TRUE(PlatformGetFilters().empty());
    put(Platform::Data::Filters::path, Json::array());
    EXPECT_EQ(PlatformGetFilters().size(), 3u);
}

TEST_F(PlatformGetters, ProcessCachesAreSoundUnderConcurrentUse) {
    put(Platform::Data::Filters::path, Json::parse(kFilters));
    Manager::platformRealmConfigurator(root() / "catalog.kdb");
    {
        const auto catalogue = db::Database::open();
        ASSERT_NE(catalogue, nullptr);
        catalogue->write([&] { catalogue->create("Retailer", {{"retailerId", 7}, {"retailerCurrency", "ILS"}}); });
    }
    const auto expectedFilters = PlatformGetFilters();
    resetPlatformCurrencySymbol();
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                if (t % 2 == 0 && i % 50 == 0) resetPlatformCurrencySymbol();
                EXPECT_EQ(PlatformCurrencySymbol(), "\u20AA");
                EXPECT_EQ(PlatformGetFilters(), expectedFilters);
            }
        });
    }
    for (auto& thread : threads) thread.join();
}

}  // namespace
}  // namespace kartova::test
