#include "kartova/elements/extensions/CollectionExtensions.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/elements/extensions/ThreadExtensions.hpp"
#include "kartova/elements/extensions/URLExtensions.hpp"

#include "foundation/PreferredLanguages.hpp"
#include "support/KartovaTest.hpp"

#include <nlohmann/json.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kartova {
namespace {

class DateExtensionsTest : public test::KartovaTest {
protected:
    void TearDown() override {
        foundation::TimeZone::setCurrent(std::nullopt);
        foundation::setPreferredLanguages(std::nullopt);
        KartovaTest::TearDown();
    }
};

TEST_F(DateExtensionsTest, ServerUserDatesReadAsUtcOrWithTheirZone) {
    // The device's zone must not shift a server date.
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("America/New_York"));
    const auto plain = DateExtensions::parseServerDate("2026-03-01 10:20:30.123456");
    ASSERT_TRUE(plain);
    EXPECT_NEAR(plain->secondsSince1970, 1772360430.123, 1e-3);
    const auto zoned = DateExtensions::parseServerDate("2026-03-01T12:20:30.123+02:00");
    ASSERT_TRUE(zoned);
    EXPECT_NEAR(zoned->secondsSince1970, 1772360430.123, 1e-3);
    EXPECT_FALSE(DateExtensions::parseServerDate("01/03/2026"));

    EXPECT_EQ(DateExtensions::iso8601_v2().format(foundation::Date{1772360430.123}), "2026-03-01T10:20:30.123Z");
}

TEST_F(DateExtensionsTest, PatternsParseInTheDeviceZoneAndPrintInUtcByDefault) {
    foundation::TimeZone::setCurrent(foundation::TimeZone::named("Asia/Jerusalem"));
    EXPECT_FALSE(DateExtensions::dateFromString(std::nullopt, "yyyy-MM-dd"));
    const auto local = DateExtensions::dateFromString(std::string("2026-01-10 02:00"), "yyyy-MM-dd HH:mm");
    ASSERT_TRUE(local);
    EXPECT_EQ(DateExtensions::toString(*local, "yyyy-MM-dd HH:mm"), "2026-01-10 00:00");  // UTC+2 in winter
    EXPECT_EQ(DateExtensions::toString(*local, "HH:mm", foundation::TimeZone::current()), "02:00");
}

TEST_F(DateExtensionsTest, EachPatternZoneAndLanguageReadsAndPrintsItsOwnWayWhateverCameBefore) {
    const foundation::Date date{1768010400};  // 2026-01-10 02:00 UTC
    struct Case {
        const char* language;
        const char* zone;
        const char* pattern;
        const char* text;
    };
    const Case cases[] = {
        {"en-US", "UTC", "MMMM d yyyy, HH:mm", "January 10 2026, 02:00"},
        {"de-DE", "UTC", "MMMM d yyyy, HH:mm", "Januar 10 2026, 02:00"},
        {"en-US", "Asia/Jerusalem", "MMMM d yyyy, HH:mm", "January 10 2026, 04:00"},
        {"en-US", "UTC", "yyyy-MM-dd HH:mm", "2026-01-10 02:00"},
        {"en-US", "Asia/Jerusalem", "yyyy-MM-dd HH:mm", "2026-01-10 04:00"},
    };
    // Twice round, so each case also follows every other.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.language) + " " + c.zone + " " + c.pattern);
            foundation::setPreferredLanguages(std::vector<std::string>{c.language});
            foundation::TimeZone::setCurrent(foundation::TimeZone::named(c.zone));
            EXPECT_EQ(DateExtensions::toString(date, c.pattern, foundation::TimeZone::current()), c.text);
            const auto read = DateExtensions::dateFromString(std::string(c.text), c.pattern);
            ASSERT_TRUE(read);
            EXPECT_EQ(DateExtensions::toString(*read, "yyyy-MM-dd HH:mm"), "2026-01-10 02:00");
        }
    }
}

TEST_F(DateExtensionsTest, QuantitiesLoseTrailingZerosInTheDeviceLocale) {
    foundation::setPreferredLanguages(std::vector<std::string>{"en-US"});
    EXPECT_EQ(DateExtensions::removeZerosFromSuffix(2.0), "2");
    EXPECT_EQ(DateExtensions::removeZerosFromSuffix(1.50), "1.5");
    EXPECT_EQ(DateExtensions::removeZerosFromSuffix(0.25), "0.25");
    EXPECT_EQ(DateExtensions::removeZerosFromSuffix(12345.5), "12345.5");  // no grouping
    foundation::setPreferredLanguages(std::vector<std::string>{"de-DE"});
    EXPECT_EQ(DateExtensions::removeZerosFromSuffix(1.5), "1,5");
}

TEST(CollectionExtensions, ChunksOfGivenLengths) {
    const std::string digits = "1234567890";
    EXPECT_EQ(chunk(digits, {4, 4, 4}), (std::vector<std::string>{"1234", "5678", "90"}));
    EXPECT_EQ(chunk(digits, {3, 3}), (std::vector<std::string>{"123", "456"}));
    EXPECT_EQ(chunk(digits, {0, 2}), (std::vector<std::string>{"", "12"}));
    EXPECT_TRUE(chunk(std::string(), {1}).empty());
    EXPECT_TRUE(chunk(digits, {}).empty());
}

struct DatedPromotion {
    int id;
    int version;
    bool operator==(const DatedPromotion& other) const { return id == other.id; }  // the engine's equality
};

TEST(CollectionExtensions, RemovalDuplicatesAndIntersection) {
    std::vector<DatedPromotion> all{{1, 1}, {1, 2}, {1, 3}};
    const auto unique = removeDuplicates(all);
    ASSERT_EQ(unique.size(), 1u);
    EXPECT_EQ(unique[0].version, 1);  // the first one is kept
    removeObject(all, DatedPromotion{1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].version, 2);
    removeObject(all, DatedPromotion{7, 0});
    EXPECT_EQ(all.size(), 2u);

    EXPECT_TRUE(intersects(std::vector<std::string>{"a", "b"}, std::vector<std::string>{"c", "b"}));
    EXPECT_FALSE(intersects(std::vector<std::string>{"a"}, std::vector<std::string>{}));
    EXPECT_FALSE(intersects(std::vector<std::string>{}, std::vector<std::string>{"a"}));

    Json left{{"a", 1}, {"b", 2}};
    mergeInto(left, Json::object());
    EXPECT_EQ(left, (Json{{"a", 1}, {"b", 2}}));
    mergeInto(left, Json{{"b", 3}, {"c", 4}});
    EXPECT_EQ(left, (Json{{"a", 1}, {"b", 3}, {"c", 4}}));
}

TEST(URLExtensions, QueryParameters) {
    EXPECT_EQ(urlParams("https://x.example/s?a=1&a=2")->at("a"), "2");
    EXPECT_FALSE(urlParams("https://x.example/s?a=1&a")->contains("a"));
    EXPECT_TRUE(urlParams("https://x.example/s")->empty());
    EXPECT_EQ(urlParams("https://x.example/s?q=milk%20bread&b=1")->at("q"), "milk bread");
}

class ThreadExtensionsTest : public test::KartovaTest {};

TEST_F(ThreadExtensionsTest, HopsToTheMainThread) {
    bool ran = false;
    ThreadExtensions::asyncOnMain([&] { ran = true; });
    EXPECT_TRUE(ran);  // inline on the main thread

    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        ThreadExtensions::syncOnMain([&] { ranOnMain = dispatch::isMainThread(); });
        returned = true;  // only once the main thread ran it
    });
    ASSERT_TRUE(runUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);

    std::atomic<bool> queued{false};
    std::thread other([&] { ThreadExtensions::asyncOnMain([&] { queued = dispatch::isMainThread(); }); });
    other.join();
    EXPECT_FALSE(queued);
    drain();
    EXPECT_TRUE(queued);
}

}  // namespace
}  // namespace kartova
