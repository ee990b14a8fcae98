#include "kartova/util/ColorExtensions.hpp"
#include "kartova/resources/ThemeManager.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>

namespace kartova {
namespace {

using ui::Color;

std::optional<UIColorInputError> strictError(std::string_view text) {
    try {
        ColorExtensions::rgbaThrows(text);
    } catch (const ColorInputException& e) {
        return e.error();
    }
    return std::nullopt;
}

TEST(ColorExtensions, StrictParserTable) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Case accepted[] = {
        {"#FFF", Color::rgba(1, 1, 1)},
        {"#F00A", Color::rgba(1, 0, 0, 10.0 / 15)},
        {"#00FF00", Color::rgba(0, 1, 0)},
        {"#FFFFFF", Color::rgba(1, 1, 1)},
        {"#FF000080", Color::rgba(1, 0, 0, 128.0 / 255)},
        {"#FFFFFF80", Color::rgba(1, 1, 1, 128.0 / 255)},
        {"#ffffff", Color::rgba(1, 1, 1)},
        {"#888", Color::rgba(8.0 / 15, 8.0 / 15, 8.0 / 15)},  // a digit is not widened to a byte
        {"#12G", Color::rgba(0, 1.0 / 15, 2.0 / 15)},         // scanning stops at G, length still 3
    };
    for (const auto& c : accepted) {
        EXPECT_TRUE(ui::nearlyEqual(ColorExtensions::rgbaThrows(c.text), c.expected, 1e-9)) << c.text;
    }
    struct Refused {
        const char* text;
        UIColorInputError error;
    };
    const Refused refused[] = {
        {"FFFFFF", UIColorInputError::missingHashMarkAsPrefix},
        {" #FFF", UIColorInputError::missingHashMarkAsPrefix},
        {"", UIColorInputError::missingHashMarkAsPrefix},
        {"#GGG", UIColorInputError::unableToScanHexValue},
        {"#", UIColorInputError::unableToScanHexValue},
        {"#FFFFF", UIColorInputError::mismatchedHexStringLength},
        {"#FFFFFFF", UIColorInputError::mismatchedHexStringLength},
        {"#FF", UIColorInputError::mismatchedHexStringLength},
    };
    for (const auto& c : refused) EXPECT_EQ(strictError(c.text), c.error) << c.text;
}

TEST(ColorExtensions, WrapperFallsBackOnAnyRefusal) {
    EXPECT_EQ(ColorExtensions::fromText("red", Color::clear()), Color::clear());
    EXPECT_EQ(ColorExtensions::fromText("#FFFFF", Color::redColor()), Color::redColor());
    EXPECT_EQ(ColorExtensions::fromText("#0F0", Color::clear()), Color::greenColor());
}

TEST(ColorExtensions, LenientParserReadsTheShortAndAlphaFormsAsTheStrictOneDoes) {
    struct Case {
        const char* text;
        Color expected;
    };
    const Case cases[] = {
        {"  #ff8000 \n", Color::rgb255(255, 128, 0)},
        {"#FFF", Color::rgba(1, 1, 1)},  // not (0, 15/255, 1)
        {"FFF", Color::rgba(1, 1, 1)},
        {"#FFFFFF", Color::rgba(1, 1, 1)},
        {"#FFFFFF80", Color::rgba(1, 1, 1, 128.0 / 255)},
        {"#F00A", Color::rgba(1, 0, 0, 10.0 / 15)},
        {"#12345", Color::rgb255(0x01, 0x23, 0x45)},  // other lengths: the value as 0xRRGGBB
        {"#ABCDEF12345", Color::rgb255(0xFF, 0xFF, 0xFF)},  // too large for 32 bits
        {"xyz", Color::black()},
        {"", Color::black()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ui::nearlyEqual(ColorExtensions::fromHexString(c.text), c.expected, 1e-9)) << c.text;
    }
    // The theme's colour readers are the same parsers.
    EXPECT_EQ(colorFromHexString("#FFF"), Color::rgba(1, 1, 1));
    EXPECT_EQ(colorFromThemeText("#FFFFFF80", Color::clear()), Color::rgba(1, 1, 1, 128.0 / 255));
}

TEST(ColorExtensions, ThemeColourLookUpGivesNoneOnAMiss) {
    const Json theme = Json::parse(R"({"ColorTests": {"Tint": "#FFF"}})");
    EXPECT_EQ(ThemeManager::UIColorBy("ColorTests.Tint", &theme), Color::rgba(1, 1, 1));
    EXPECT_EQ(ThemeManager::UIColorBy("ColorTests.Missing", &theme), std::nullopt);  // callers pick their own fallback
}

TEST(ColorExtensions, PrintingTruncatesEachComponent) {
    EXPECT_EQ(ColorExtensions::hexString(Color::redColor(), false), "#FF0000");
    EXPECT_EQ(ColorExtensions::hexString(Color::redColor(), true), "#FF0000FF");
    EXPECT_EQ(ColorExtensions::hexString(Color::rgba(0.999, 0, 1.0 / 255, 0.5), true), "#FE00017F");
    // A printed colour reads back through the strict parser.
    const auto printed = ColorExtensions::hexString(Color::rgb255(18, 52, 86), false);
    EXPECT_EQ(printed, "#123456");
    EXPECT_EQ(ColorExtensions::hexString(ColorExtensions::rgbaThrows(printed), false), printed);
}

TEST(ColorExtensions, RandomColourAveragesEachComponentWithADraw) {
    const double draws[] = {0.0, 1.0, 0.5};
    int next = 0;
    const auto color =
        ColorExtensions::generateRandomColor(Color::rgba(1, 0, 0.5, 0.2), [&] { return draws[next++]; });
    EXPECT_EQ(next, 3);
    EXPECT_EQ(color, Color::rgba(0.5, 0.5, 0.5, 1));
    const auto random = ColorExtensions::generateRandomColor(Color::lightGray());
    for (double component : {random.red, random.green, random.blue}) {
        EXPECT_GE(component, Color::lightGray().red / 2);
        EXPECT_LE(component, (1 + Color::lightGray().red) / 2);
    }
}

}  // namespace
}  // namespace kartova
