#include "foundation/Utf8.hpp"
#include "ui/text/TextLayout.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace kartova::ui {
namespace {

// Fixed metrics at 10 pt: every character 5 wide, lines 12 high, ascender 8.
const Font kFont = Font::system(10);

TextLayoutStyle style(LineBreakMode mode, int lines, TextAlignment alignment = TextAlignment::left) {
    TextLayoutStyle s;
    s.font = kFont;
    s.lineBreakMode = mode;
    s.numberOfLines = lines;
    s.alignment = alignment;
    return s;
}

std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines()) out.push_back(line.text);
    return out;
}

TEST(FixedMetricsTextMeasurer, MetricsAndAdvancesCountUtf16Units) {
    FixedMetricsTextMeasurer m;
    EXPECT_EQ(m.metrics(kFont), (FontMetrics{8, -2, 2, 12, 7, 5}));
    // The emoji is a surrogate pair: one advance, then 0 for the trailing unit.
    EXPECT_EQ(m.advances("a\xF0\x9F\x98\x80" "b", kFont), (std::vector<Float>{5, 5, 0, 5}));
    EXPECT_DOUBLE_EQ(m.width("\xC3\xA9t\xC3\xA9", kFont, 1), 18);
    EXPECT_DOUBLE_EQ(m.width("ab", Font::boldSystem(10)), 11);

    AttributedString text("ab");
    TextAttributes big;
    big.font = Font::system(20);
    text.addAttributes(big, {1, 1});
    EXPECT_EQ(m.measure(text, kFont), (Size{15, 24}));
    EXPECT_EQ(m.measure(AttributedString(), kFont), (Size{0, 12}));
}

class CountingMeasurer : public TextMeasurer {
public:
    FontMetrics metrics(const Font&) const override { return {10, -5, 0, 15, 7, 5}; }
    std::vector<Float> advances(std::string_view utf8, const Font&, Float) const override {
        return std::vector<Float>(utf16Length(utf8), 3);
    }
};

TEST(CurrentTextMeasurer, DefaultsToFixedMetricsAndCanBeReplacedAndRestored) {
    EXPECT_NE(dynamic_cast<const FixedMetricsTextMeasurer*>(currentTextMeasurer().get()), nullptr);
    setCurrentTextMeasurer(std::make_shared<CountingMeasurer>());
    const TextLayout layout(AttributedString("abcd"), style(LineBreakMode::byWordWrapping, 0), {100, 100});
    EXPECT_EQ(layout.usedRect(), (Rect{0, 0, 12, 15}));

    // Readers on other threads see one measurer or the other, never a torn pointer.
    std::thread reader([] {
        for (int i = 0; i < 1000; ++i) ASSERT_NE(currentTextMeasurer(), nullptr);
    });
    for (int i = 0; i < 100; ++i) setCurrentTextMeasurer(i % 2 ? nullptr : std::make_shared<CountingMeasurer>());
    reader.join();

    setCurrentTextMeasurer(nullptr);
    EXPECT_NE(dynamic_cast<const FixedMetricsTextMeasurer*>(currentTextMeasurer().get()), nullptr);
}

struct WrapCase {
    const char* name;
    std::string text;
    Size container;
    LineBreakMode mode;
    int numberOfLines;
    std::vector<std::string> lines;
    bool truncated;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutWrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutWrapping, SetsTheExpectedLines) {
    const auto& c = GetParam();
    const TextLayout layout(AttributedString(c.text), style(c.mode, c.numberOfLines), c.container);
    EXPECT_EQ(lineTexts(layout), c.lines);
    EXPECT_EQ(layout.isTruncated(), c.truncated);
}

constexpr Float kUnl = TextLayout::kUnlimited;
using LB = LineBreakMode;

INSTANTIATE_TEST_SUITE_P(
    Table, TextLayoutWrapping,
    ::testing::Values(
        WrapCase{"fitsOnOneLine", "Hello world", {100, kUnl}, LB::byWordWrapping, 0, {"Hello world"}, false},
        WrapCase{"wrapsAtSpace", "Hello world", {40, kUnl}, LB::byWordWrapping, 0, {"Hello ", "world"}, false},
        WrapCase{"charWrap", "Hello world", {40, kUnl}, LB::byCharWrapping, 0, {"Hello wo", "rld"}, false},
        WrapCase{"longWordBreaksBetweenCharacters", "Supercalifragilistic", {30, kUnl}, LB::byWordWrapping, 0,
                 {"Superc", "alifra", "gilist", "ic"}, false},
        WrapCase{"newlinesMakeParagraphs", "a\n\nb", {kUnl, kUnl}, LB::byWordWrapping, 0, {"a", "", "b"}, false},
        WrapCase{"surrogatePairStaysWhole", "ab\xF0\x9F\x98\x80" "cd", {15, kUnl}, LB::byCharWrapping, 0,
                 {"ab\xF0\x9F\x98\x80", "cd"}, false},
        WrapCase{"tail", "Hello world", {40, kUnl}, LB::byTruncatingTail, 1, {"Hello w\u2026"}, true},
        WrapCase{"head", "Hello world", {40, kUnl}, LB::byTruncatingHead, 1, {"\u2026o world"}, true},
        WrapCase{"middle", "Hello world", {40, kUnl}, LB::byTruncatingMiddle, 1, {"Hel\u2026orld"}, true},
        WrapCase{"tailDropsSpacesBeforeEllipsis", "Hello world", {35, kUnl}, LB::byTruncatingTail, 1,
                 {"Hello\u2026"}, true},
        WrapCase{"clippingKeepsTheParagraph", "Hello world", {40, kUnl}, LB::byClipping, 1, {"Hello world"}, true},
        WrapCase{"wordWrapWithLimitJustStops", "Hello world", {40, kUnl}, LB::byWordWrapping, 1, {"Hello "}, true},
        WrapCase{"lastOfTwoLinesTruncated", "one two three", {20, kUnl}, LB::byTruncatingTail, 2,
                 {"one ", "two\u2026"}, true},
        WrapCase{"heightLimitsLines", "one two three", {20, 30}, LB::byTruncatingTail, 0, {"one ", "two\u2026"}, true},
        WrapCase{"firstLineShownEvenIfTooTall", "one", {100, 5}, LB::byTruncatingTail, 0, {"one"}, false},
        WrapCase{"laterParagraphCutGetsEllipsis", "ab\ncd", {100, kUnl}, LB::byTruncatingTail, 1, {"ab\u2026"}, true},
        WrapCase{"emptyText", "", {100, kUnl}, LB::byTruncatingTail, 1, {""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, LineGeometryFollowsAlignmentAndFonts) {
    const TextLayout centered(AttributedString("Hello world"), style(LB::byWordWrapping, 0, TextAlignment::center),
                              {100, kUnl});
    EXPECT_EQ(centered.usedRect(), (Rect{22.5, 0, 55, 12}));
    const TextLayout right(AttributedString("Hello world"), style(LB::byWordWrapping, 0, TextAlignment::right),
                           {40, kUnl});
    ASSERT_EQ(right.lines().size(), 2u);
    // Hanging spaces do not count for alignment.
    EXPECT_EQ(right.lines()[0].rect, (Rect{15, 0, 25, 12}));
    EXPECT_EQ(right.lines()[1].rect, (Rect{15, 12, 25, 12}));

    AttributedString mixed("ab");
    TextAttributes big;
    big.font = Font::system(20);
    mixed.addAttributes(big, {1, 1});
    const TextLayout tall(mixed, style(LB::byWordWrapping, 0), {kUnl, kUnl});
    EXPECT_EQ(tall.usedRect(), (Rect{0, 0, 15, 24}));
    EXPECT_DOUBLE_EQ(tall.lines()[0].baseline, 16);

    TextLayoutStyle spaced = style(LB::byWordWrapping, 0);
    spaced.lineSpacing = 3;
    const TextLayout twoLines(AttributedString("a\nb"), spaced, {kUnl, kUnl});
    EXPECT_EQ(twoLines.usedRect(), (Rect{0, 0, 5, 27}));
}

TEST(TextLayout, RectOfARangeSpansItsLines) {
    const TextLayout layout(AttributedString("Hello world"), style(LB::byWordWrapping, 0), {40, kUnl});
    EXPECT_EQ(layout.boundingRectForRange({1, 2}), (Rect{5, 0, 10, 12}));
    EXPECT_EQ(layout.boundingRectForRange({4, 3}), (Rect{0, 0, 30, 24}));
    EXPECT_TRUE(layout.boundingRectForRange({20, 2}).isNull());
    EXPECT_EQ(layout.caretPosition(6), (Point{0, 12}));
    EXPECT_EQ(layout.caretPosition(11), (Point{25, 12}));
}

struct PointCase {
    Point point;
    std::size_t character;
    std::size_t caret;
};

TEST(TextLayout, CharacterAndCaretAtPoint) {
    // "Hello " on the first line, "world" on the second.
    const TextLayout layout(AttributedString("Hello world"), style(LB::byWordWrapping, 0), {40, kUnl});
    const std::vector<PointCase> cases = {
        {{2, 1}, 0, 0},   {{3, 1}, 0, 1},    {{7, 1}, 1, 1},     {{200, 1}, 5, 5},
        {{-5, 13}, 6, 6}, {{12, 13}, 8, 8},  {{200, 100}, 10, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(layout.characterIndexAt(c.point), c.character);
        EXPECT_EQ(layout.caretIndexAt(c.point), c.caret);
    }

    // Points on the ellipsis land on the first hidden character.
    const TextLayout truncated(AttributedString("Hello world"), style(LB::byTruncatingTail, 1), {40, kUnl});
    EXPECT_EQ(truncated.characterIndexAt({37, 5}), 7u);
    EXPECT_EQ(truncated.characterIndexAt({33, 5}), 6u);
    EXPECT_EQ(TextLayout(AttributedString(""), style(LB::byTruncatingTail, 1), {40, kUnl}).characterIndexAt({1, 1}),
              0u);
}

struct FitCase {
    const char* name;
    std::string text;
    Size container;
    int numberOfLines;
    Float minimumScale;
    Float expected;
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutShrinkToFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(TextLayoutShrinkToFit, FindsTheLargestSizeThatFits) {
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(TextLayout::fittingFontSize(AttributedString(c.text), style(LB::byTruncatingTail, c.numberOfLines),
                                                 c.container, c.minimumScale),
                     c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextLayoutShrinkToFit,
    ::testing::Values(FitCase{"alreadyFits", "Hello", {100, kUnl}, 1, 0.5, 10},
                      FitCase{"shrinksToWidth", "Hello", {20, kUnl}, 1, 0.5, 8},
                      FitCase{"offGridRoundsDown", "Hello", {21, kUnl}, 1, 0.5, 8.390625},
                      FitCase{"stopsAtMinimumScale", "Hello", {20, kUnl}, 1, 0.9, 9},
                      FitCase{"nothingFitsGivesMinimum", "Hello", {10, kUnl}, 1, 0.5, 5},
                      FitCase{"multiLine", "aa bb", {8, kUnl}, 2, 0.1, 8},
                      FitCase{"heightBound", "aa bb", {100, 10}, 0, 0.1, 8.328125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, ShrinkScalesAttributedFontsToo) {
    AttributedString text("ab");
    TextAttributes big;
    big.font = Font::system(20);
    text.addAttributes(big, {1, 1});
    // Natural width 15 (5 + 10): 12 wide needs a scale of 0.8.
    EXPECT_DOUBLE_EQ(TextLayout::fittingFontSize(text, style(LB::byTruncatingTail, 1), {12, kUnl}, 0.5), 8);
    EXPECT_EQ(TextLayout::scaled(text, 0.5).attributesAt(1).font->pointSize, 10);
}

// One replacement character per maximal ill-formed subsequence, as the Unicode standard
// recommends; the attributed text holds the replaced form, so layout and measuring agree.
TEST(MalformedUtf8, EachIllFormedSubsequenceBecomesOneReplacementCharacter) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string r = "\xEF\xBF\xBD";
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"a\xFF" "b", "a" + r + "b"},
        {"\xE2\x82", r},                    // a cut sequence is one subsequence
        {"\xE2\x82" "A", r + "A"},
        {"\xF0\x9F\x98 x", r + " x"},
        {"\xED\xA0\x80", r + r + r},        // a surrogate is never a sequence
        {"\xC0\xAF", r + r},                // nor an overlong form
        {"\xF4\x90\x80\x80", r + r + r + r},  // nor past U+10FFFF
        {"\x80\x80", r + r},                // stray continuation bytes
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foundation::replacingMalformedUtf8(c.in), c.out) << testing::PrintToString(c.in);
        EXPECT_EQ(foundation::isValidUtf8(c.in), c.in == c.out);
        EXPECT_EQ(AttributedString(c.in).string(), c.out);
    }
    // Measured as it is laid out: the replacement characters, not the bytes.
    const FixedMetricsTextMeasurer measurer;
    EXPECT_EQ(measurer.width("a\xE2\x82" "A\xFF", kFont), measurer.width("a" + r + "A" + r, kFont));
}

}  // namespace
}  // namespace kartova::ui
