#include "kartova/carts/Address.hpp"
#include "kartova/user/Children.hpp"

#include "foundation/Date.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using foundation::TimeZone;

class ChildrenTest : public test::KartovaTest {
protected:
    static Children child(std::optional<std::string> year, std::optional<std::string> month,
                          std::optional<std::string> day) {
        Children record;
        record.set("yearOfBirth", year);
        record.set("monthOfBirth", month);
        record.set("dayOfBirth", day);
        return record;
    }
    static foundation::Date localMidnight(int year, int month, int day) {
        return *foundation::Calendar(TimeZone::current()).date({.year = year, .month = month, .day = day});
    }
};

TEST_F(ChildrenTest, StoredPartsReadAsLocalMidnight) {
    TimeZone::setCurrent(TimeZone::fixed(2 * 3600));
    const auto boy = child("2015", "3", "7");
    EXPECT_EQ(boy.getBirthDateString(), "2015-3-7");
    EXPECT_EQ(boy.birthDate(), localMidnight(2015, 3, 7));

    struct Case {
        std::optional<std::string> year, month, day;
        const char* text;
    };
    for (const auto& c : std::vector<Case>{{std::nullopt, "3", "7", ""},
                                           {"2015", std::nullopt, "7", ""},
                                           {"2015", "3", std::nullopt, ""},
                                           {"2015", "13", "7", "2015-13-7"},
                                           {"year", "3", "7", "year-3-7"}}) {
        const auto record = child(c.year, c.month, c.day);
        EXPECT_EQ(record.getBirthDateString(), c.text);
        EXPECT_FALSE(record.birthDate()) << c.text;
    }
}

TEST_F(ChildrenTest, AWrittenDayReadsBackInEveryZone) {
    for (const int hours : {2, 14, 0, -5, -11}) {
        SCOPED_TRACE(hours);
        TimeZone::setCurrent(TimeZone::fixed(hours * 3600));
        const auto midnight = localMidnight(2015, 3, 7);
        for (const auto written : {midnight, midnight.addingTimeInterval(23 * 3600 + 59 * 60)}) {
            Children record;
            record.setBirthDate(written);
            EXPECT_EQ(record.yearOfBirth(), "2015");
            EXPECT_EQ(record.monthOfBirth(), "03");
            EXPECT_EQ(record.dayOfBirth(), "07");
            EXPECT_EQ(record.birthDate(), midnight);
        }
    }
}

TEST_F(ChildrenTest, WritingNoDateKeepsTheStoredParts) {
    auto record = child("2015", "3", "7");
    record.setBirthDate(std::nullopt);
    EXPECT_EQ(record.getBirthDateString(), "2015-3-7");
}

TEST(AddressTest, ReadFromJsonText) {
    struct Case {
        const char* json;
        Address expected;
    };
    const std::vector<Case> cases = {
        {R"({"city":"Haifa","street":12})", {"Haifa", "12", std::nullopt, std::nullopt, std::nullopt}},
        {R"({"city":"Haifa","street":"Herzl","house":"4","apartment":"9","zipCode":"3303"})",
         {"Haifa", "Herzl", "4", "9", "3303"}},
        {R"({"city":true,"street":1.5,"house":4,"apartment":null,"zipCode":["1"]})",
         {"true", "1.5", std::nullopt, std::nullopt, std::nullopt}},
        {R"({"city":null,"street":{"name":"x"}})", {}},
        {"Herzl 4, Haifa", {}},
        {"", {}},
        {R"(["Haifa"])", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Address::fromJsonString(c.json), c.expected) << c.json;
    }
}

}  // namespace
}  // namespace kartova
