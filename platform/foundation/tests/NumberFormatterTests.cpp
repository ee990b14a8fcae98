#include "foundation/NumberFormatter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova::foundation {
namespace {

TEST(NumberFormatterTest, StylesFractionDigitsAndLocales) {
    struct Case {
        NumberFormatter::Style style;
        std::optional<int> maximumFractionDigits;  // none: the style's default
        const char* locale;
        double value;
        std::optional<std::string> text;
    };
    using S = NumberFormatter::Style;
    const std::vector<Case> cases = {
        {S::none, std::nullopt, "en_US", 1234.5, "1234"},  // whole, half to even, no grouping
        {S::none, std::nullopt, "en_US", 1235.5, "1236"},
        {S::decimal, std::nullopt, "en_US", 1234.56789, "1,234.568"},
        {S::decimal, std::nullopt, "en_US", 2.0, "2"},  // no trailing zeros
        {S::decimal, 0, "en_US", 12.6, "13"},
        {S::decimal, 0, "en_US", -2.5, "-2"},
        {S::decimal, 1, "en_US", 1234567.25, "1,234,567.2"},
        {S::decimal, -2, "en_US", 7.7, "8"},  // a negative count counts as none
        {S::decimal, 2, "de_DE", 1234.5, "1.234,5"},
        {S::decimal, 0, "en_US", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {S::decimal, 0, "en_US", 1e21, "1,000,000,000,000,000,000,000"},
    };
    for (const auto& c : cases) {
        NumberFormatter formatter(c.locale);
        formatter.setNumberStyle(c.style);
        if (c.maximumFractionDigits) formatter.setMaximumFractionDigits(*c.maximumFractionDigits);
        EXPECT_EQ(formatter.string(c.value), c.text) << c.value << " in " << c.locale;
    }
    NumberFormatter plain;
    EXPECT_EQ(plain.numberStyle(), S::none);
    EXPECT_EQ(plain.maximumFractionDigits(), 0);
    plain.setNumberStyle(S::decimal);
    EXPECT_EQ(plain.maximumFractionDigits(), 3);
}

// A formatter keeps what it opened for its numbers: a setting changed after one was written
// holds for the next.
TEST(NumberFormatterTest, ASettingChangedAfterANumberHoldsForTheNext) {
    NumberFormatter formatter;
    formatter.setNumberStyle(NumberFormatter::Style::decimal);
    EXPECT_EQ(formatter.string(1234.5678), "1,234.568");
    EXPECT_EQ(formatter.string(0.5), "0.5");
    formatter.setMaximumFractionDigits(1);
    EXPECT_EQ(formatter.string(1234.5678), "1,234.6");
    formatter.setNumberStyle(NumberFormatter::Style::none);
    EXPECT_EQ(formatter.string(1234.5678), "1235");
    NumberFormatter moved = std::move(formatter);
    EXPECT_EQ(moved.string(99.5), "100");
}

}  // namespace
}  // namespace kartova::foundation
