#include "kartova/resources/CalendarService.hpp"
#include "kartova/util/WorkingDayDetails.hpp"

#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "support/KartovaTest.hpp"

namespace kartova {
namespace {

using foundation::Calendar;
using foundation::Date;
using foundation::TimeZone;

constexpr double kDay = 86400;
constexpr double kThursday20260101 = 1767225600;  // 2026-01-01T00:00:00Z

class CalendarServiceTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        TimeZone::setCurrent(TimeZone::utc());
    }
    void TearDown() override {
        TimeZone::setCurrent(std::nullopt);
        KartovaTest::TearDown();
    }
    void setNow(double secondsSince1970) { clock().setWallTime(secondsSince1970); }
};

TEST(CalendarServiceNames, WeekdayNumberMatchesExactEnglishNames) {
    EXPECT_EQ(CalendarService::weekdayNumber("Sunday"), 1);
    EXPECT_EQ(CalendarService::weekdayNumber("Wednesday"), 4);
    EXPECT_EQ(CalendarService::weekdayNumber("Saturday"), 7);
    EXPECT_EQ(CalendarService::weekdayNumber("sunday"), std::nullopt);
    EXPECT_EQ(CalendarService::weekdayNumber("Sunday "), std::nullopt);
    EXPECT_EQ(CalendarService::weekdayNumber(""), std::nullopt);
}

TEST_F(CalendarServiceTest, DayNumbersStartOnSundayWhateverTheFirstWeekday) {
    struct Case {
        double at;
        int expected;
    };
    const Case cases[] = {{kThursday20260101 + 3 * kDay + 600, 1},     // Sunday
                          {kThursday20260101 + 4 * kDay + 600, 2},     // Monday
                          {kThursday20260101 + 6 * kDay + 43200, 4},   // Wednesday noon
                          {kThursday20260101 + 9 * kDay + 86000, 7}};  // Saturday, late
    for (const auto& c : cases) {
        setNow(c.at);
        EXPECT_EQ(CalendarService::currentDayNumber(Calendar(TimeZone::utc(), 1)), c.expected) << c.at;
        EXPECT_EQ(CalendarService::currentDayNumber(Calendar(TimeZone::utc(), 2)), c.expected)
            << "Monday-first calendar at " << c.at;
    }
}

TEST_F(CalendarServiceTest, TodayFollowsTheCalendarsZone) {
    setNow(kThursday20260101 + 6 * kDay + 23 * 3600);  // Wednesday 23:00 UTC
    EXPECT_EQ(CalendarService::currentDayNumber(Calendar(TimeZone::utc(), 2)), 4);
    EXPECT_EQ(CalendarService::currentDayNumber(Calendar(TimeZone::fixed(2 * 3600), 2)), 5);
}

TEST_F(CalendarServiceTest, TimeTextIsTwoDigitHourAndMinuteAroundTheDelimiter) {
    const Date midnight{kThursday20260101};
    EXPECT_EQ(getCurrentTimeString(midnight.addingTimeInterval(9 * 3600 + 5 * 60), ":"), "09:05");
    EXPECT_EQ(getCurrentTimeString(midnight, ":"), "00:00");
    EXPECT_EQ(getCurrentTimeString(midnight.addingTimeInterval(23 * 3600 + 59 * 60 + 59), ":"), "23:59");
    EXPECT_EQ(getCurrentTimeString(midnight.addingTimeInterval(9 * 3600 + 5 * 60), ""), "0905");
    TimeZone::setCurrent(TimeZone::fixed(3 * 3600));
    EXPECT_EQ(getCurrentTimeString(midnight, " h "), "03 h 00");
}

TEST_F(CalendarServiceTest, HebrewDayAndMonthNames) {
    const Date sunday{kThursday20260101 + 3 * kDay + 3600};
    EXPECT_EQ(dayOfWeekIsrael(sunday), "יום ראשון");
    EXPECT_EQ(dayOfWeekIsrael(sunday.addingTimeInterval(kDay)), "יום שני");
    EXPECT_EQ(getMonthIsrael(Date{kThursday20260101 - 10 * kDay}), "דצמבר");
    EXPECT_EQ(getMonthIsrael(Date{kThursday20260101}), "ינואר");
}

// --- Working hours --------------------------------------------------------------------------

TEST(WorkingDayDetailsDecoding, PresentMissingAndNullMembers) {
    const auto onlyName = WorkingDayDetails::fromJson(Json::parse(R"({"name":"Monday"})"));
    EXPECT_EQ(onlyName, (WorkingDayDetails{"Monday", std::nullopt, std::nullopt, std::nullopt}));

    const auto full = WorkingDayDetails::fromJson(Json::parse(
        R"({"name":"Friday","weekDay":6,"hours":[{"open":"08:00","close":"14:00"},{"open":"16:00"}],
            "additionalText":"Holiday eve","unknown":true})"));
    EXPECT_EQ(full.weekDay, 6);
    ASSERT_TRUE(full.hours);
    ASSERT_EQ(full.hours->size(), 2u);
    EXPECT_EQ((*full.hours)[0], (WorkingHours{"08:00", "14:00"}));
    EXPECT_EQ((*full.hours)[1], (WorkingHours{"16:00", std::nullopt}));
    EXPECT_EQ(full.additionalText, "Holiday eve");

    const auto nulls = WorkingDayDetails::fromJson(Json::parse(R"({"name":null,"weekDay":null,"hours":null})"));
    EXPECT_EQ(nulls, WorkingDayDetails{});

    const auto empty = WorkingDayDetails::fromJson(Json::parse(R"({"hours":[]})"));
    ASSERT_TRUE(empty.hours) << "an empty list is a list, not absent";
    EXPECT_TRUE(empty.hours->empty());
}

TEST(WorkingDayDetailsDecoding, WrongTypesFail) {
    for (const char* text : {R"({"weekDay":"2"})", R"({"weekDay":2.5})", R"({"weekDay":true})", R"({"name":5})",
                             R"({"hours":{"open":"8"}})", R"({"hours":[{"open":8}]})", R"(["Monday"])"}) {
        EXPECT_THROW(WorkingDayDetails::fromJson(Json::parse(text)), DecodingError) << text;
    }
    EXPECT_EQ(WorkingDayDetails::fromJson(Json::parse(R"({"weekDay":3.0})")).weekDay, 3);
}

TEST(WorkingDayDetailsDecoding, OneBadRecordLosesTheWholeList) {
    const Json good = Json::parse(R"([{"name":"Sunday","weekDay":1},{"name":"Monday","weekDay":2}])");
    const auto days = WorkingDayDetails::decodeList(good);
    ASSERT_TRUE(days);
    EXPECT_EQ(days->size(), 2u);

    const Json bad = Json::parse(R"([{"name":"Sunday","weekDay":1},{"name":"Monday","weekDay":"2"}])");
    EXPECT_EQ(WorkingDayDetails::decodeList(bad), std::nullopt);
    EXPECT_EQ(WorkingDayDetails::decodeList(Json::object()), std::nullopt);
}

TEST(WorkingDayDetailsEncoding, WritesOnlyPresentFieldsAndRoundTrips) {
    const WorkingDayDetails day{"Sunday", 1, std::vector<WorkingHours>{{"09:00", std::nullopt}}, std::nullopt};
    const Json json = day.toJson();
    EXPECT_EQ(json, Json::parse(R"({"name":"Sunday","weekDay":1,"hours":[{"open":"09:00"}]})"));
    EXPECT_EQ(WorkingDayDetails::fromJson(json), day);
    EXPECT_EQ(WorkingDayDetails{}.toJson(), Json::object());
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

class WeekNamesTest : public test::ResourceTest {};

TEST_F(WeekNamesTest, NamesComeFromTheLanguageActiveAtFirstUseAndAreKept) {
    test::writeDocument(ResourceDirectories::languages, "Shop-he", R"({"HomePage": {"NewShopDescrView": {
        "Sunday": "ראשון", "Monday": "שני", "Tuesday": "שלישי", "Wednesday": "רביעי",
        "Thursday": "חמישי", "Friday": "שישי", "Saturday": "שבת"}}})");
    ResourceManager::shared().registerAndAddLanguage("Shop-he", 0);

    const auto& names = CalendarService::weekNames();
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.at(1), "ראשון");
    EXPECT_EQ(names.at(6), "שישי");
    EXPECT_EQ(names.at(7), "שבת");

    test::writeDocument(ResourceDirectories::languages, "Shop-en", R"({"HomePage": {"NewShopDescrView": {
        "Sunday": "Sunday"}}})");
    ResourceManager::shared().registerAndAddLanguage("Shop-en", 0);
    EXPECT_EQ(CalendarService::weekNames().at(1), "ראשון");
}

// The store hours' day names follow the shopper's switch of language, both ways.
TEST_F(WeekNamesTest, NamesFollowASwitchOfLanguage) {
    test::writeDocument(ResourceDirectories::languages, "Shop-en", R"({"HomePage": {"NewShopDescrView": {
        "Sunday": "Sunday", "Monday": "Monday", "Tuesday": "Tuesday", "Wednesday": "Wednesday",
        "Thursday": "Thursday", "Friday": "Friday", "Saturday": "Saturday"}}})");
    test::writeDocument(ResourceDirectories::languages, "Shop-he", R"({"HomePage": {"NewShopDescrView": {
        "Sunday": "ראשון", "Monday": "שני", "Tuesday": "שלישי", "Wednesday": "רביעי",
        "Thursday": "חמישי", "Friday": "שישי", "Saturday": "שבת"}}})");
    ResourceManager::shared().registerAndAddLanguage("Shop-en", 0);
    ResourceManager::shared().registerAndAddLanguage("Shop-he", 1);
    auto switchTo = [](const char* file) {
        const auto language = RegisteredLanguages::getLanguage(file);
        ASSERT_TRUE(language) << file;
        LocalizeManager::switchLanguage(*language, true);
    };

    switchTo("Shop-en");
    EXPECT_EQ(CalendarService::weekNames().at(1), "Sunday");
    switchTo("Shop-he");
    const auto& hebrew = CalendarService::weekNames();
    ASSERT_EQ(hebrew.size(), 7u);
    EXPECT_EQ(hebrew.at(1), "ראשון");
    EXPECT_EQ(hebrew.at(7), "שבת");
    switchTo("Shop-en");
    EXPECT_EQ(CalendarService::weekNames().at(7), "Saturday");
}

}  // namespace
}  // namespace kartova
