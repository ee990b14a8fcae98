#include "kartova/util/TimeRangeText.hpp"

#include "kartova/resources/tests/ResourceTestSupport.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/text/TextLayout.hpp"

#include <gtest/gtest.h>
#include <unicode/ubidi.h>
#include <unicode/unistr.h>

#include <memory>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace kartova {
namespace {

class TimeRangeTextTest : public test::ResourceTest {
protected:
    static void speakRightToLeft(bool rightToLeft) {
        Manager::defaultsSave(true, "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(rightToLeft, "kartovaRTLNB", DataStorageIdentificators::data);
    }
};

// `text` as a line in the given direction shows it, left to right, its marks dropped.
std::string visualText(const std::string& text, bool rightToLeft) {
    const auto logical = icu::UnicodeString::fromUTF8(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UBiDi, decltype(&ubidi_close)> bidi(ubidi_open(), &ubidi_close);
    ubidi_setPara(bidi.get(), logical.getBuffer(), logical.length(), rightToLeft ? UBIDI_RTL : UBIDI_LTR, nullptr,
                  &status);
    std::vector<UChar> shown(static_cast<std::size_t>(logical.length()) + 1);
    const auto length = ubidi_writeReordered(bidi.get(), shown.data(), static_cast<int32_t>(shown.size()),
                                             UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::string utf8;
    icu::UnicodeString(shown.data(), U_SUCCESS(status) ? length : 0).toUTF8String(utf8);
    return utf8;
}

// A range reads from-to in both languages: the opening time left of the closing one, whatever
// stands before it on the line (the store's "open today", a slot's day).
TEST_F(TimeRangeTextTest, ARangeReadsFromToInEitherDirection) {
    struct Case {
        bool rightToLeft;
        std::string before;
        const char* from;
        const char* to;
    };
    const std::vector<Case> cases{
        {true, "פתוח היום ", "09:00", "22:00"},
        {true, "", "08:00", "10:00"},
        {true, "יום ראשון 25.12.26, ", "23:30", "01:30"},
        {true, "Erev Shabbat ", "08:00", "14:00"},
        {false, "Open today ", "09:00", "22:00"},
        {false, "", "08:00", "10:00"},
        {false, "Sunday 25.12.26, ", "23:30", "01:30"},
    };
    for (const auto& c : cases) {
        speakRightToLeft(c.rightToLeft);
        const auto shown = visualText(c.before + timeRangeText(c.from, c.to), c.rightToLeft);
        SCOPED_TRACE(shown);
        const auto from = shown.find(c.from);
        const auto to = shown.find(c.to);
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        EXPECT_LT(from, to) << (c.rightToLeft ? "right to left" : "left to right");
        EXPECT_NE(shown.find(std::string(c.from) + "\u00A0-\u2060\u00A0" + c.to), std::string::npos) << "one run, from-to";
    }
}

TEST_F(TimeRangeTextTest, JoinsTheTimesWithAHyphenThatKeepsThemTogether) {
    speakRightToLeft(false);
    struct Case {
        const char* from;
        const char* to;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"08:00", "10:00", "08:00\u00A0-\u2060\u00A010:00"},
        {"23:30", "01:30", "23:30\u00A0-\u2060\u00A001:30"},  // a slot past midnight keeps its order
        {"08:00", "", "08:00\u00A0-\u2060\u00A0"},            // a missing close
        {"", "20:00", "\u00A0-\u2060\u00A020:00"},            // a missing open
        {"", "", "\u00A0-\u2060\u00A0"},                      // a day with no hours at all
    };
    for (const auto& c : cases) EXPECT_EQ(timeRangeText(c.from, c.to), c.expected) << c.from << "|" << c.to;
}

// How many lines carry one of the two hours: 1 when the range never splits.
std::size_t linesWithHours(const std::string& text, ui::Float width) {
    ui::TextLayoutStyle style;
    style.font = ui::Font::system(15);
    style.numberOfLines = 0;
    style.lineBreakMode = ui::LineBreakMode::byWordWrapping;
    const ui::TextLayout layout(ui::AttributedString(text), style, {width, ui::TextLayout::kUnlimited});
    const std::regex hour("[0-9]{2}:[0-9]{2}");
    std::size_t lines = 0;
    for (const auto& line : layout.lines()) {
        if (std::sregex_iterator(line.text.begin(), line.text.end(), hour) != std::sregex_iterator()) ++lines;
    }
    return lines;
}

// A line that wraps in the middle of the range moves the whole range to the next line, in either
// script; the plain " - " at the same widths leaves "08:00 -" behind, so the widths do reach it.
TEST_F(TimeRangeTextTest, AWrappingLineMovesTheWholeRange) {
    speakRightToLeft(false);
    for (const std::string day : {"Wednesday 25/12/2026,", "יום רביעי 25/12/2026,"}) {
        SCOPED_TRACE(day);
        bool plainSplits = false;
        for (ui::Float width = 120; width <= 400; width += 2) {
            EXPECT_EQ(linesWithHours(day + " " + timeRangeText("08:00", "10:00"), width), 1u) << width;
            plainSplits = plainSplits || linesWithHours(day + " 08:00 - 10:00", width) > 1;
        }
        EXPECT_TRUE(plainSplits);
    }
}

}  // namespace
}  // namespace kartova
