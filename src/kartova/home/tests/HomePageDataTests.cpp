#include "kartova/home/HomePageData.hpp"

#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova::test {
namespace {

class HomePageDataTest : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        registerHomePageSections();
    }

    static HomePageData decode(const std::string& sections) {
        return HomePageData::decode(Json::parse(R"({"homepage": [)" + sections + "]}"));
    }
};

TEST_F(HomePageDataTest, EachSectionDecodesOrIsSkippedAlone) {
    struct Case {
        const char* name;
        std::string section;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"banners with data", R"({"id": "1", "sectionType": "banners", "sectionData": {"auto_scroll": "true", "data": [{"image_url": "a.png", "strip_id": 7}]}})", true},
        {"empty settings", R"({"id": "1", "sectionType": "banners", "sectionData": {}})", true},
        {"nulls are absent", R"({"id": "1", "sectionType": "share", "sectionData": {"image_url": null, "data": null}})", true},
        {"unknown keys ignored", R"({"id": "1", "sectionType": "shelf", "sectionData": {"Title": 3, "data": [{"other": []}]}})", true},
        {"foreign type, any data", R"({"id": "1", "sectionType": "poster", "sectionData": 5})", true},
        {"maintenance without data", R"({"id": "1", "sectionType": "maintenance"})", true},
        {"id as a number", R"({"id": 1, "sectionType": "banners", "sectionData": {}})", false},
        {"no id", R"({"sectionType": "banners", "sectionData": {}})", false},
        {"no type", R"({"id": "1", "sectionData": {}})", false},
        {"registered type without data", R"({"id": "1", "sectionType": "banners"})", false},
        {"registered type with null data", R"({"id": "1", "sectionType": "banners", "sectionData": null})", false},
        {"settings not an object", R"({"id": "1", "sectionType": "banners", "sectionData": []})", false},
        {"strip id as text", R"({"id": "1", "sectionType": "banners", "sectionData": {"strip_id": "7"}})", false},
        {"strip id with a fraction", R"({"id": "1", "sectionType": "banners", "sectionData": {"strip_id": 7.5}})", false},
        {"switch as a Boolean", R"({"id": "1", "sectionType": "banners", "sectionData": {"auto_scroll": true}})", false},
        {"ratio as a number", R"({"id": "1", "sectionType": "banners", "sectionData": {"ratio": 1.5}})", false},
        {"one bad item", R"({"id": "1", "sectionType": "banners", "sectionData": {"data": [{}, {"strip_id": "7"}]}})", false},
        {"item not an object", R"({"id": "1", "sectionType": "banners", "sectionData": {"data": [3]}})", false},
        {"service phone as a number", R"({"id": "1", "sectionType": "header", "sectionData": {"phone": 5551234}})", false},
        {"section not an object", R"("banners")", false},
    };
    const std::string good = R"({"id": "good", "sectionType": "store", "sectionData": {}})";
    for (const auto& c : cases) {
        // The page around the section always survives; only the section itself may go.
        const auto page = decode(good + "," + c.section + "," + good);
        ASSERT_EQ(page.homepage.size(), c.kept ? 3u : 2u) << c.name;
        EXPECT_EQ(page.skippedSections, c.kept ? 0u : 1u) << c.name;
        EXPECT_EQ(page.homepage.front().id, "good") << c.name;
        EXPECT_EQ(page.homepage.back().id, "good") << c.name;
    }
}

TEST_F(HomePageDataTest, TheDocumentItselfMustHoldAList) {
    EXPECT_TRUE(HomePageData::decode(Json::parse(R"({"homepage": []})")).homepage.empty());
    for (const auto* text : {R"({})", R"({"homepage": null})", R"({"homepage": {}})", R"([])"}) {
        EXPECT_THROW(HomePageData::decode(Json::parse(text)), HomePageDecodingError) << text;
    }
}

TEST_F(HomePageDataTest, SectionTypesMatchTheirExactRawValues) {
    const std::vector<std::pair<std::string, SectionTypes>> cases = {
        {"welcome_message", SectionTypes::greetings}, {"daily_deals", SectionTypes::dailyDeals},
        {"time_slots", SectionTypes::timeSlots},       {"video_banners", SectionTypes::videoBanners},
        {"external_url", SectionTypes::externalUrl},   {"Banners", SectionTypes::unsupported},
        {"greetings", SectionTypes::unsupported},      {" banners", SectionTypes::unsupported},
        {"unsupported", SectionTypes::unsupported},
    };
    for (const auto& [raw, type] : cases) EXPECT_EQ(sectionTypesFromRawValue(raw), type) << raw;
    EXPECT_EQ(allSectionTypes().size(), 17u);
}

TEST_F(HomePageDataTest, SettingsKeepTheirClassAndFields) {
    const auto page = decode(R"({"id": "b", "sectionType": "banners", "sectionData": {"title": "T", "auto_scroll": "True",
        "ratio": "1.5", "strip_id": 7, "data": [{"image_url": "i", "link": "l", "strip_id": 3, "content": "c",
        "video_id": "v", "sub_title": "s", "button_text": "b", "main_title": "m", "external_url": "e"}]}},
        {"id": "b", "sectionType": "video_banners", "sectionData": {"auto_play": "true", "ratio": "ignored", "data": []}},
        {"id": "u", "sectionType": "unsupported", "sectionData": {"title": "x"}})");
    ASSERT_EQ(page.homepage.size(), 3u);
    const auto banner = page.homepage[0].settingsAs<HPBannerSectionSettings>();
    ASSERT_TRUE(banner);
    EXPECT_FALSE(page.homepage[0].settingsAs<HPShelfSectionSettings>());
    EXPECT_EQ(banner->autoScroll, "True");
    EXPECT_EQ(banner->ratio, "1.5");
    EXPECT_EQ(banner->stripId, 7);
    ASSERT_EQ(banner->data->size(), 1u);
    const auto& item = *banner->data->front();
    EXPECT_EQ(item.imageURL, "i");
    EXPECT_EQ(item.stripId, 3);
    EXPECT_EQ(item.externalURL, "e");
    const auto video = page.homepage[1].settingsAs<HPVideoBannersSectionSettings>();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->autoPlay, "true");
    EXPECT_FALSE(video->ratio);  // not a key of this class
    ASSERT_TRUE(video->data);
    EXPECT_TRUE(video->data->empty());
    EXPECT_FALSE(page.homepage[2].sectionData);
    // Two sections with one id are both kept.
    EXPECT_EQ(page.homepage[0].id, page.homepage[1].id);
}

TEST_F(HomePageDataTest, WithoutRegistrationNoSectionCarriesSettings) {
    HomePageElement::clearRegistry();
    const auto page = decode(R"({"id": "1", "sectionType": "banners"}, {"id": "2", "sectionType": "header", "sectionData": 4})");
    ASSERT_EQ(page.homepage.size(), 2u);
    EXPECT_FALSE(page.homepage[0].sectionData);
    EXPECT_FALSE(page.homepage[1].sectionData);
}

TEST_F(HomePageDataTest, EncodingWritesPresentFieldsAndRefusesUnregisteredSettings) {
    const auto page = decode(R"({"id": "1", "sectionType": "share", "sectionData": {"image_url": "x", "data": [{"link": "l"}]}},
                                {"id": "2", "sectionType": "maintenance"})");
    EXPECT_EQ(page.encode(), Json::parse(R"({"homepage": [
        {"sectionType": "share", "id": "1", "sectionData": {"image_url": "x", "data": [{"link": "l"}]}},
        {"sectionType": "maintenance", "id": "2", "sectionData": null}]})"));
    const HomePageElement odd("0", SectionTypes::maintenance, std::make_shared<HPBannerSectionSettings>());
    try {
        odd.encode();
        FAIL() << "encoded settings without a registered class";
    } catch (const HomePageEncodingError& error) {
        EXPECT_STREQ(error.what(), "Invalid attachment: maintenance.");
    }
    // Settings of another class than the registered one are written as null.
    const HomePageElement mismatched("3", SectionTypes::banners, std::make_shared<HPShelfSectionSettings>());
    EXPECT_TRUE(mismatched.encode().at("sectionData").is_null());
}

TEST_F(HomePageDataTest, ServiceEntriesFollowThePresentContactFields) {
    struct Case {
        const char* name;
        const char* settings;
        std::vector<std::string> identifiers;
    };
    const std::vector<Case> cases = {
        {"all", R"({"whatsapp": "w", "chat": "c", "phone": "1", "faq": "f", "report": "r", "email": "e",
            "accessibility": "a", "termsAndConditions": "t"})",
         {"email_service_button", "report_service_button", "phone_service_button", "terms_and_conditions_service_button",
          "accessibility_service_button", "faq_service_button"}},
        {"empty e-mail still listed", R"({"email": ""})", {"email_service_button"}},
        {"empty phone dials nothing", R"({"phone": ""})", {}},
        {"null phone", R"({"phone": null})", {}},
        {"snake-case terms unknown", R"({"terms_and_conditions": "t"})", {}},
        {"only chat channels", R"({"whatsapp": "w", "chat": "c"})", {}},
    };
    for (const auto& c : cases) {
        HPServiceSectionSettings settings;
        settings.decode(Json::parse(c.settings));
        settings.prepareServiceItemArray();
        settings.prepareServiceItemArray();  // a second call never duplicates
        std::vector<std::string> identifiers;
        for (const auto& item : settings.serviceItemArray) identifiers.push_back(item.identifier);
        EXPECT_EQ(identifiers, c.identifiers) << c.name;
    }
    HPServiceSectionSettings faq;
    faq.decode(Json::parse(R"({"faq": "https://faq"})"));
    faq.prepareServiceItemArray();
    ASSERT_EQ(faq.serviceItemArray.size(), 1u);
    const auto& entry = faq.serviceItemArray.front();
    EXPECT_EQ(entry.type, HPServiceType::url);
    EXPECT_EQ(entry.titleKey, "HomePage.FAQ");
    EXPECT_EQ(entry.imageKey, "HomePage.ServiceView.FAQImage");
    EXPECT_EQ(entry.loadingTextKey, "HomePage.FAQChat.LoadingMessage");
    EXPECT_EQ(entry.data, "https://faq");
}

}  // namespace
}  // namespace kartova::test
