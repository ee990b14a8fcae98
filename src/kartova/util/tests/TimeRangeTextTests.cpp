#include "kartova/util/TimeRangeText.hpp"

#include "ui/text/TextLayout.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace kartova {
namespace {

TEST(TimeRangeText, JoinsTheTimesWithAHyphenThatKeepsThemTogether) {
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
TEST(TimeRangeText, AWrappingLineMovesTheWholeRange) {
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
