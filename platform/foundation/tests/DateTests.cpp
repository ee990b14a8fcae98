#include "foundation/Date.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kartova::foundation {
namespace {

constexpr double kNewYear2026 = 1767225600.0;  // 2026-01-01T00:00:00Z, a Thursday
constexpr double kDay = 86400.0;

TimeZone zone(const char* id) {
    auto named = TimeZone::named(id);
    EXPECT_TRUE(named) << id;
    return named.value_or(TimeZone::utc());
}

TEST(DateFormatter, RoundTripsWireFormats) {
    struct Case {
        const char* pattern;
        const char* zone;
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {DateFormats::iso8601, "UTC", kNewYear2026, "2026-01-01T00:00:00Z"},
        {DateFormats::iso8601, "GMT+02:00", kNewYear2026, "2026-01-01T02:00:00+02:00"},
        {DateFormats::iso8601, "America/New_York", kNewYear2026 + 0.0, "2025-12-31T19:00:00-05:00"},
        {DateFormats::iso8601Milliseconds, "UTC", kNewYear2026 + 0.678, "2026-01-01T00:00:00.678Z"},
        {DateFormats::iso8601Milliseconds, "Asia/Kolkata", kNewYear2026 + 0.05, "2026-01-01T05:30:00.050+05:30"},
        {DateFormats::iso8601Basic, "GMT-05:30", kNewYear2026, "2025-12-31T18:30:00-0530"},
        {DateFormats::iso8601Basic, "UTC", kNewYear2026, "2026-01-01T00:00:00+0000"},
        {DateFormats::dateOnly, "UTC", kNewYear2026 + 31 * kDay, "2026-02-01"},
        {DateFormats::dateTime, "UTC", kNewYear2026 + 3723, "2026-01-01 01:02:03"},
        {DateFormats::dayMonthYear, "UTC", kNewYear2026 + 40 * kDay, "10/02/2026"},
        {DateFormats::hourMinute, "UTC", 13 * 3600 + 45 * 60, "13:45"},
        {"yyyy-MM-dd HH:mm:ss.SSSSSS", "UTC", kNewYear2026 + 0.25, "2026-01-01 00:00:00.250000"},
        {"E MMM dd HH:mm:ss z yyyy", "UTC", kNewYear2026 + 3 * kDay, "Sun Jan 04 00:00:00 UTC 2026"},
        {"dd.MM.yy", "UTC", kNewYear2026, "01.01.26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.zone);
        const DateFormatter formatter(c.pattern, zone(c.zone));
        EXPECT_EQ(formatter.format(Date{c.seconds}), c.text);
        const auto parsed = formatter.parse(c.text);
        ASSERT_TRUE(parsed);
        EXPECT_NEAR(parsed->secondsSince1970, c.seconds, 1e-6);
    }
}

TEST(DateFormatter, OffsetInTheTextWinsOverTheFormatterZone) {
    const DateFormatter utc(DateFormats::iso8601);
    EXPECT_EQ(utc.parse("2026-01-01T02:00:00+02:00"), Date{kNewYear2026});
    EXPECT_EQ(utc.parse("2025-12-31T19:00:00-05:00"), Date{kNewYear2026});
}

TEST(DateFormatter, RejectsTextThatDoesNotMatch) {
    const DateFormatter formatter(DateFormats::iso8601);
    const char* texts[] = {
        "",
        "garbage",
        "2026-01-01",
        "2026-01-01T00:00:00",           // no zone
        "2026-01-01T00:00:00Z trailing",
        "2026-13-01T00:00:00Z",
        "2026-02-30T00:00:00Z",
        "2026-01-01T25:00:00Z",
        "2026-01-01 00:00:00Z",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(formatter.parse(text), std::nullopt);
    }
}

TEST(DateFormatter, UnusablePatternFormatsAndParsesNothing) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-MM-dd pp", "2026-01-01 pp"},  // 'p' is no pattern letter
        {"yyyy-MM-dd'T", "2026-01-01T"},     // open quote
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const DateFormatter broken(c.pattern, TimeZone::utc());
        EXPECT_EQ(broken.format(Date{kNewYear2026}), "");
        EXPECT_EQ(broken.parse(c.text), std::nullopt);
    }
    // Quoted letters and doubled quotes are fine.
    EXPECT_EQ(DateFormatter("yyyy 'year' ''yy").format(Date{kNewYear2026}), "2026 year '26");
}

TEST(DateFormatter, DeviceLocaleAndZoneDoNotLeakIn) {
    // A Thai device counts Buddhist years and a Tokyo device is nine hours ahead; neither may
    // show in wire formats. Set before anything in this process asks for defaults.
    ::setenv("LC_ALL", "th_TH.UTF-8", 1);
    ::setenv("LANG", "th_TH.UTF-8", 1);
    ::setenv("TZ", "Asia/Tokyo", 1);
    EXPECT_EQ(DateFormatter(DateFormats::iso8601).format(Date{kNewYear2026}), "2026-01-01T00:00:00Z");
    EXPECT_EQ(formatISO8601(Date{kNewYear2026}), "2026-01-01T00:00:00Z");
    EXPECT_EQ(DateFormatter("E MMM dd").format(Date{kNewYear2026}), "Thu Jan 01");
}

TEST(ISO8601, ParsesTheFormsServersSend) {
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"2026-01-01T00:00:00Z", kNewYear2026},
        {"2026-01-01T02:00:00+02:00", kNewYear2026},
        {"2026-01-01T02:00:00+0200", kNewYear2026},
        {"2025-12-31T19:00:00.250-05:00", kNewYear2026 + 0.25},
        {"2026-01-01T00:00:00.5Z", kNewYear2026 + 0.5},
        {"2026-01-01T00:00:00.123456Z", kNewYear2026 + 0.123},
        {"2026-01-01T00:00:00.Z", std::nullopt},
        {"2026-01-01T00:00:00", std::nullopt},
        {"2026-01-01", std::nullopt},
        {"not a date", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseISO8601(c.text);
        ASSERT_EQ(parsed.has_value(), c.seconds.has_value());
        if (parsed) {
            EXPECT_NEAR(parsed->secondsSince1970, *c.seconds, 1e-6);
        }
    }
}

TEST(ISO8601, FormatsInUtc) {
    EXPECT_EQ(formatISO8601(Date{kNewYear2026 + 0.5}), "2026-01-01T00:00:00Z");
    EXPECT_EQ(formatISO8601(Date{kNewYear2026 + 0.5}, true), "2026-01-01T00:00:00.500Z");
    EXPECT_EQ(formatISO8601(Date{-1.0}), "1969-12-31T23:59:59Z");
}

TEST(Calendar, WeekdaysAreSundayOneWhateverTheFirstWeekday) {
    const Calendar sundayFirst(TimeZone::utc(), 1);
    const Calendar mondayFirst(TimeZone::utc(), 2);
    // 2026-01-04 is a Sunday.
    for (int offset = 0; offset < 7; ++offset) {
        const Date noon{kNewYear2026 + (3 + offset) * kDay + 12 * 3600};
        SCOPED_TRACE(offset);
        EXPECT_EQ(sundayFirst.weekday(noon), offset + 1);
        EXPECT_EQ(mondayFirst.weekday(noon), offset + 1);
    }
}

TEST(Calendar, FirstWeekdayDecidesWhereTheWeekStarts) {
    const Date sunday{kNewYear2026 + 3 * kDay + 15 * 3600};
    const Date wednesday{kNewYear2026 + 6 * kDay + 15 * 3600};
    const Calendar sundayFirst(TimeZone::utc(), 1);
    const Calendar mondayFirst(TimeZone::utc(), 2);
    EXPECT_EQ(sundayFirst.startOfWeek(sunday), Date{kNewYear2026 + 3 * kDay});
    EXPECT_EQ(mondayFirst.startOfWeek(sunday), Date{kNewYear2026 - 3 * kDay});
    EXPECT_EQ(sundayFirst.startOfWeek(wednesday), Date{kNewYear2026 + 3 * kDay});
    EXPECT_EQ(mondayFirst.startOfWeek(wednesday), Date{kNewYear2026 + 4 * kDay});
}

TEST(Calendar, TheZoneDecidesTheDay) {
    const Date instant{kNewYear2026 + 12 * 3600};  // Thursday noon in UTC
    struct Case {
        const char* zone;
        int weekday;
        int day;
        double startOfDay;
    };
    const Case cases[] = {
        {"UTC", 5, 1, kNewYear2026},
        {"Pacific/Kiritimati", 6, 2, kNewYear2026 + kDay - 14 * 3600},  // UTC+14: already Friday
        {"Pacific/Pago_Pago", 5, 1, kNewYear2026 + 11 * 3600},         // UTC-11
        {"Europe/Paris", 5, 1, kNewYear2026 - 3600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const Calendar calendar(zone(c.zone));
        EXPECT_EQ(calendar.weekday(instant), c.weekday);
        EXPECT_EQ(calendar.components(instant).day, c.day);
        EXPECT_EQ(calendar.startOfDay(instant), Date{c.startOfDay});
    }
}

TEST(Calendar, AddingDaysKeepsTheWallClockAcrossDaylightSaving) {
    const Calendar paris(zone("Europe/Paris"));
    // 2026-03-28 12:00 in Paris (+01:00); summer time starts the next night.
    const auto before = paris.date({2026, 3, 28, 12, 0, 0});
    ASSERT_TRUE(before);
    const Date after = paris.addingDays(*before, 1);
    EXPECT_EQ(after.timeIntervalSince(*before), 23 * 3600.0);
    EXPECT_EQ(paris.components(after), (DateComponents{2026, 3, 29, 12, 0, 0, 0, 1}));
    EXPECT_EQ(paris.addingDays(after, -1), *before);
}

TEST(Calendar, ComponentsRoundTripAndInvalidFieldsGiveNone) {
    const Calendar calendar(TimeZone::fixed(-3 * 3600));
    const DateComponents fields{2024, 2, 29, 23, 59, 58, 500, 0};
    const auto date = calendar.date(fields);
    ASSERT_TRUE(date);
    auto back = calendar.components(*date);
    EXPECT_EQ(back.weekday, 5);  // a Thursday
    back.weekday = 0;
    EXPECT_EQ(back, fields);

    EXPECT_EQ(calendar.date({2026, 13, 1}), std::nullopt);
    EXPECT_EQ(calendar.date({2026, 2, 29}), std::nullopt);
    EXPECT_EQ(calendar.date({2026, 1, 1, 24}), std::nullopt);
}

TEST(TimeZone, IdentifiersOffsetsAndTheInjectableCurrentZone) {
    EXPECT_EQ(TimeZone::named("Not/AZone"), std::nullopt);
    EXPECT_EQ(TimeZone::named(""), std::nullopt);
    EXPECT_EQ(TimeZone::fixed(0), TimeZone::utc());
    EXPECT_EQ(TimeZone::fixed(5 * 3600 + 1800).identifier(), "GMT+05:30");
    EXPECT_EQ(TimeZone::fixed(-3600).secondsFromGMT(Date{kNewYear2026}), -3600);

    const TimeZone paris = zone("Europe/Paris");
    EXPECT_EQ(paris.secondsFromGMT(Date{kNewYear2026}), 3600);
    EXPECT_EQ(paris.secondsFromGMT(Date{kNewYear2026 + 180 * kDay}), 7200);

    TimeZone::setCurrent(paris);
    EXPECT_EQ(TimeZone::current(), paris);
    EXPECT_EQ(Calendar().timeZone(), paris);
    resetSharedInstances();  // tests must not leak a device zone into the next
    EXPECT_NE(TimeZone::current(), paris);
    EXPECT_NE(TimeZone::current().identifier(), "");
}

TEST(Date, NowReadsTheMainQueueClock) {
    auto clock = std::make_shared<dispatch::ManualClock>(kNewYear2026);
    dispatch::DispatchQueue::main().setClock(clock);
    EXPECT_EQ(Date::now(), Date{kNewYear2026});
    clock->advance(90);
    EXPECT_EQ(Date::now(), Date{kNewYear2026 + 90});
    dispatch::DispatchQueue::main().reset();
}

}  // namespace
}  // namespace kartova::foundation
