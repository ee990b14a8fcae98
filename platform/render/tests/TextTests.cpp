#include "RenderTest.hpp"

#include "foundation/Utf8.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "render/detail/CairoSupport.hpp"
#include "render/detail/TextEngine.hpp"
#include "ui/text/Bidi.hpp"
#include "ui/layers/ShapeLayers.hpp"
#include "ui/text/Label.hpp"

#include <cairo.h>

#include <cmath>
#include <optional>
#include <thread>
#include <tuple>

namespace kartova::render::test {
namespace {

using ui::AttributedString;
using ui::Color;
using ui::LineBreakMode;
using ui::Rect;
using ui::TextAlignment;
using ui::TextDrawStyle;

constexpr const char* kSentence = "Fresh apples from the orchard down the road";

TextDrawStyle styled(int lines, LineBreakMode mode = LineBreakMode::byWordWrapping, double size = 16) {
    TextDrawStyle style;
    style.font = ui::Font::system(size);
    style.numberOfLines = lines;
    style.lineBreakMode = mode;
    return style;
}

/// The box of pixels with ink (alpha above a quarter).
Rect inkBounds(const ui::Image& image, const std::function<bool(const Color&)>& match = nullptr) {
    int x0 = image.pixelWidth(), y0 = image.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const Color c = image.pixel(x, y);
            if (c.alpha < 0.25 || (match && !match(c))) continue;
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    }
    return x1 < 0 ? Rect::null() : Rect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

/// Text drawn with the engine into a transparent image of `size` at scale 1.
std::shared_ptr<ui::Image> drawn(const AttributedString& text, ui::Size size, const TextDrawStyle& style) {
    detail::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(size.width), int(size.height)));
    detail::CairoPtr cr(cairo_create(surface.get()));
    detail::drawText(cr.get(), text, {0, 0, size.width, size.height}, style);
    cr.reset();
    return detail::imageFromSurface(surface.get(), 1);
}

using TextEngineTest = RenderTest;

TEST_F(TextEngineTest, WrapsAtTheWidthAndHonoursTheLineLimit) {
    const AttributedString text(kSentence);
    const auto oneLine = detail::layOutText(text, styled(0), 0);
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_FALSE(oneLine.truncated);

    const auto wrapped = detail::layOutText(text, styled(0), 120);
    EXPECT_GT(wrapped.lineCount, 2);
    EXPECT_LE(wrapped.size.width, 120);
    EXPECT_NEAR(wrapped.size.height, oneLine.size.height * wrapped.lineCount, 1);
    EXPECT_FALSE(wrapped.truncated);

    const auto limited = detail::layOutText(text, styled(2), 120);
    EXPECT_EQ(limited.lineCount, 2);
    EXPECT_TRUE(limited.truncated);
    EXPECT_NEAR(limited.size.height, oneLine.size.height * 2, 1);
}

// A kern is the space after its character, as a phone number's gap after its prefix: the
// characters before and the kerned one stay where they were, the ones after move by the kern,
// and the laid-out width grows by it.
TEST_F(TextEngineTest, AKernIsTheSpaceAfterItsCharacter) {
    const auto style = styled(1, LineBreakMode::byClipping, 20);
    const AttributedString plain("052");
    AttributedString kerned("052");
    ui::TextAttributes gap;
    gap.kern = 12;
    kerned.addAttributes(gap, {1, 1});  // after the 5
    const ui::Size size{120, 40};
    const auto columnsOf = [&](const AttributedString& text, std::size_t from, std::size_t to) {
        // The ink of the characters [from, to): the others drawn in the background's colour.
        AttributedString coloured = text;
        ui::TextAttributes hidden;
        hidden.foregroundColor = Color::clear();
        if (from > 0) coloured.addAttributes(hidden, {0, from});
        if (to < 3) coloured.addAttributes(hidden, {to, 3 - to});
        return inkBounds(*drawn(coloured, size, style));
    };
    for (const auto& [from, to, shift] : {std::tuple{std::size_t{0}, std::size_t{1}, 0.0},
                                          std::tuple{std::size_t{1}, std::size_t{2}, 0.0},
                                          std::tuple{std::size_t{2}, std::size_t{3}, 12.0}}) {
        SCOPED_TRACE(from);
        const auto before = columnsOf(plain, from, to);
        const auto after = columnsOf(kerned, from, to);
        ASSERT_FALSE(before.isNull());
        EXPECT_NEAR(after.minX() - before.minX(), shift, 1);
    }
    EXPECT_NEAR(detail::layOutText(kerned, style, 0).size.width - detail::layOutText(plain, style, 0).size.width, 12, 0.5);
}

TEST_F(TextEngineTest, TruncatingModesShortenTheLastLine) {
    const AttributedString text(kSentence);
    for (auto mode : {LineBreakMode::byTruncatingTail, LineBreakMode::byTruncatingHead,
                      LineBreakMode::byTruncatingMiddle}) {
        SCOPED_TRACE(int(mode));
        const auto single = detail::layOutText(text, styled(1, mode), 100);
        EXPECT_EQ(single.lineCount, 1);
        EXPECT_TRUE(single.truncated);
        EXPECT_LE(single.size.width, 100);
        // No line limit: the height decides how many lines show.
        const auto byHeight = detail::layOutText(text, styled(0, mode), 100, 40);
        EXPECT_EQ(byHeight.lineCount, 2);
        EXPECT_TRUE(byHeight.truncated);
    }
    EXPECT_FALSE(detail::layOutText(AttributedString("Pears"), styled(1, LineBreakMode::byTruncatingTail), 100).truncated);
}

TEST_F(TextEngineTest, OneClippedLineIsCutAtTheEdgeNotWrapped) {
    const AttributedString text(kSentence);
    auto image = drawn(text, {100, 30}, styled(1, LineBreakMode::byClipping));
    const Rect ink = inkBounds(*image);
    EXPECT_GT(ink.maxX(), 97);  // letters run to the edge
    auto wrapped = drawn(text, {100, 30}, styled(1, LineBreakMode::byWordWrapping));
    EXPECT_LT(inkBounds(*wrapped).maxX(), 95);  // whole words only
}

TEST_F(TextEngineTest, AlignsWithinTheRectangle) {
    struct Case {
        TextAlignment alignment;
        bool rightToLeft;
        LineBreakMode mode;
        const char* side;  // where the ink sits
    };
    const Case cases[] = {
        {TextAlignment::natural, false, LineBreakMode::byTruncatingTail, "left"},
        {TextAlignment::left, false, LineBreakMode::byTruncatingTail, "left"},
        {TextAlignment::center, false, LineBreakMode::byTruncatingTail, "center"},
        {TextAlignment::right, false, LineBreakMode::byTruncatingTail, "right"},
        {TextAlignment::natural, true, LineBreakMode::byTruncatingTail, "right"},
        {TextAlignment::left, true, LineBreakMode::byTruncatingTail, "left"},
        {TextAlignment::right, true, LineBreakMode::byTruncatingTail, "right"},
        {TextAlignment::right, false, LineBreakMode::byClipping, "right"},
        {TextAlignment::natural, true, LineBreakMode::byClipping, "right"},
        {TextAlignment::center, false, LineBreakMode::byClipping, "center"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.alignment) << " rtl " << c.rightToLeft << " mode " << int(c.mode));
        TextDrawStyle style = styled(1, c.mode);
        style.alignment = c.alignment;
        style.rightToLeft = c.rightToLeft;
        const Rect ink = inkBounds(*drawn(AttributedString("Plums"), {200, 30}, style));
        ASSERT_FALSE(ink.isNull());
        const std::string side = c.side;
        if (side == "left") {
            EXPECT_LT(ink.minX(), 5);
        } else if (side == "right") {
            EXPECT_GT(ink.maxX(), 195);
        } else {
            EXPECT_NEAR(ink.midX(), 100, 4);
        }
    }
}

TEST_F(TextEngineTest, RightToLeftTextStartsOnTheRight) {
    TextDrawStyle style = styled(1);
    style.rightToLeft = true;
    const Rect ink = inkBounds(*drawn(AttributedString("\u05E9\u05DC\u05D5\u05DD"), {200, 30}, style));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.maxX(), 195);
    EXPECT_GT(ink.minX(), 100);
}

// A mixed line reads in the order of its own first letter, whichever direction its view has: a
// Hebrew hint with a Latin word keeps its first Hebrew word on the right even in a left-to-right
// view, and an English line in a right-to-left view keeps its first word on the left.
TEST_F(TextEngineTest, MixedLinesTakeTheirBaseDirectionFromTheirFirstLetter) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t lastWordStart;
        bool viewRightToLeft;
        bool firstWordOnTheRight;
    };
    const Case cases[] = {
        {"hebrew line, left-to-right view", "\u05E9\u05DC\u05D5\u05DD SMS \u05E2\u05D5\u05DC\u05DD", 9, false, true},
        {"hebrew line, right-to-left view", "\u05E9\u05DC\u05D5\u05DD SMS \u05E2\u05D5\u05DC\u05DD", 9, true, true},
        {"english line, right-to-left view", "Send \u05E9\u05DC\u05D5\u05DD code", 10, true, false},
        {"digits first, hebrew after", "4 \u05E9\u05DC\u05D5\u05DD SMS \u05E2\u05D5\u05DC", 11, false, true},
        // An explicit direction mark is the line's first strong character.
        {"left-to-right mark, hebrew after", "\u200E\u05E9\u05DC\u05D5\u05DD SMS \u05E2\u05D5\u05DC\u05DD", 10, true,
         false},
        {"right-to-left mark, english after", "\u200FSend \u05E9\u05DC\u05D5\u05DD code", 11, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString text(c.text);
        ui::TextAttributes redRun;
        redRun.foregroundColor = Color::redColor();
        const std::string_view start(c.text);
        const std::size_t firstWordStart = start.front() == '4' ? 2 : start.starts_with("\u200E") || start.starts_with("\u200F") ? 1 : 0;
        text.addAttributes(redRun, {firstWordStart, 4});
        ui::TextAttributes blueRun;
        blueRun.foregroundColor = Color::blueColor();
        text.addAttributes(blueRun, {c.lastWordStart, text.length() - c.lastWordStart});
        TextDrawStyle style = styled(1);
        style.rightToLeft = c.viewRightToLeft;
        style.alignment = TextAlignment::center;
        const auto image = drawn(text, {300, 30}, style);
        const Rect red = inkBounds(*image, [](const Color& k) { return k.red > 0.8 && k.blue < 0.2; });
        const Rect blue = inkBounds(*image, [](const Color& k) { return k.blue > 0.8 && k.red < 0.2; });
        ASSERT_FALSE(red.isNull());
        ASSERT_FALSE(blue.isNull());
        if (c.firstWordOnTheRight) {
            EXPECT_GT(red.minX(), blue.maxX());
        } else {
            EXPECT_LT(red.maxX(), blue.minX());
        }
    }
}

// A number of several groups inside a Hebrew line: plain, the line's direction swaps its groups;
// set apart as a left-to-right isolate they keep their order, and the marks take no room.
TEST_F(TextEngineTest, AnIsolatedNumberKeepsItsGroupsInOrderInARightToLeftLine) {
    for (const bool isolated : {false, true}) {
        SCOPED_TRACE(isolated ? "isolated" : "plain");
        const std::string caption = "\u05DB\u05E8\u05D8\u05D9\u05E1 ";
        const std::string number = isolated ? ui::leftToRightIsolate("6001 2345") : std::string("6001 2345");
        AttributedString text(caption + number);
        // "6001" red, "2345" blue, wherever the marks put them.
        const std::size_t first = text.string().find("6001"), second = text.string().find("2345");
        ui::TextAttributes red, blue;
        red.foregroundColor = Color::redColor();
        blue.foregroundColor = Color::blueColor();
        text.addAttributes(red, {AttributedString(text.string().substr(0, first)).length(), 4});
        text.addAttributes(blue, {AttributedString(text.string().substr(0, second)).length(), 4});
        TextDrawStyle style = styled(1);
        style.rightToLeft = true;
        const auto image = drawn(text, {300, 30}, style);
        const Rect r = inkBounds(*image, [](const Color& k) { return k.red > 0.8 && k.blue < 0.2; });
        const Rect b = inkBounds(*image, [](const Color& k) { return k.blue > 0.8 && k.red < 0.2; });
        ASSERT_FALSE(r.isNull());
        ASSERT_FALSE(b.isNull());
        EXPECT_EQ(r.maxX() < b.minX(), isolated) << "the first group reads first, on the left";
    }
    EXPECT_EQ(ui::leftToRightIsolate(""), "");
    // Measured as drawn: the marks add no width.
    const auto plainWidth = inkBounds(*drawn(AttributedString("6001 2345"), {300, 30}, styled(1))).width();
    const auto isolatedWidth = inkBounds(*drawn(AttributedString(ui::leftToRightIsolate("6001 2345")), {300, 30}, styled(1))).width();
    EXPECT_NEAR(isolatedWidth, plainWidth, 1);
}

TEST_F(TextEngineTest, CentresVerticallyOnlyWhenAsked) {
    TextDrawStyle style = styled(1);
    const Rect centred = inkBounds(*drawn(AttributedString("Kiwi"), {100, 100}, style));
    EXPECT_NEAR(centred.midY(), 50, 6);
    style.centerVertically = false;
    EXPECT_LT(inkBounds(*drawn(AttributedString("Kiwi"), {100, 100}, style)).maxY(), 25);
}

TEST_F(TextEngineTest, AttributedRunsKeepTheirColoursAndFonts) {
    AttributedString text("RED BLUE");
    ui::TextAttributes redRun;
    redRun.foregroundColor = Color::redColor();
    text.addAttributes(redRun, {0, 3});
    ui::TextAttributes blueRun;
    blueRun.foregroundColor = Color::blueColor();
    text.addAttributes(blueRun, {4, 4});
    auto image = drawn(text, {200, 30}, styled(1));
    const Rect red = inkBounds(*image, [](const Color& c) { return c.red > 0.8 && c.blue < 0.2; });
    const Rect blue = inkBounds(*image, [](const Color& c) { return c.blue > 0.8 && c.red < 0.2; });
    ASSERT_FALSE(red.isNull());
    ASSERT_FALSE(blue.isNull());
    EXPECT_LT(red.maxX(), blue.minX());

    const double plain = detail::layOutText(text, styled(1), 0).size.height;
    ui::TextAttributes big;
    big.font = ui::Font::system(40);
    text.addAttributes(big, {4, 4});
    EXPECT_GT(detail::layOutText(text, styled(1), 0).size.height, plain * 2);
}

// A struck price is crossed through the middle of its digits (not at the font's strikeout offset
// near the baseline), over the struck characters only, in the strike's colour or else the text's.
TEST_F(TextEngineTest, StrikethroughCrossesTheMiddleOfTheDigits) {
    struct Case {
        const char* name;
        std::optional<Color> strikeColour;
        std::size_t from;  // the struck characters: from .. end of "12.90 5.79"
    };
    const Case cases[] = {{"whole text, own colour", Color::redColor(), 0}, {"second price, text colour", std::nullopt, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString plain("12.90 5.79");
        const auto style = styled(1, LineBreakMode::byClipping, 60);
        AttributedString struck = plain;
        ui::TextAttributes strike;
        strike.strikethroughStyle = ui::UnderlineStyle::single;
        strike.strikethroughColor = c.strikeColour;
        struck.addAttributes(strike, {c.from, plain.length() - c.from});
        const ui::Size size{400, 100};
        const auto before = drawn(plain, size, style);
        const auto after = drawn(struck, size, style);
        // The struck part's digits, and the rows the strike added across its whole width.
        const double startX = c.from == 0 ? 0 : std::ceil(detail::layOutText(AttributedString("12.90 "), style, 0).size.width);
        const Rect digits = inkBounds(*before, nullptr).intersection({startX, 0, size.width, size.height});
        ASSERT_FALSE(digits.isNull());
        int top = -1, bottom = -1;
        for (int y = 0; y < after->pixelHeight(); ++y) {
            int inked = 0;
            for (int x = int(digits.minX()); x < int(digits.maxX()); ++x) inked += after->pixel(x, y).alpha > 0.5;
            if (inked >= 0.95 * digits.width()) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        ASSERT_GE(top, 0) << "no strike across the digits";
        EXPECT_NEAR((top + bottom + 1) / 2.0, digits.midY(), 0.05 * digits.height());
        EXPECT_LT(bottom - top + 1, 0.2 * digits.height());  // a line, not a block
        const Color line = after->pixel(int(digits.midX()), (top + bottom) / 2);
        if (c.strikeColour) {
            EXPECT_GT(line.red, 0.8);
            EXPECT_LT(line.green, 0.2);
        } else {
            EXPECT_LT(line.red, 0.2);
        }
        // Nothing is struck before the struck characters.
        if (startX > 0) {
            for (int x = 0; x < int(startX) - 1; ++x) {
                for (int y = top; y <= bottom; ++y) {
                    EXPECT_EQ(after->pixel(x, y).alpha, before->pixel(x, y).alpha) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(TextEngineTest, TextShadowIsTheGlyphsOffsetInTheShadowColour) {
    AttributedString text("Pear");
    const Rect plain = inkBounds(*drawn(text, {100, 40}, styled(1)));
    ui::TextAttributes shadowed;
    shadowed.shadow = ui::TextShadow{{4, 6}, 0, Color::redColor()};
    text.addAttributes(shadowed, {0, 4});
    auto image = drawn(text, {100, 40}, styled(1));
    const Rect shadow = inkBounds(*image, [](const Color& c) { return c.red > 0.8 && c.green < 0.2; });
    ASSERT_FALSE(shadow.isNull());
    EXPECT_NEAR(shadow.minX(), plain.minX() + 4, 1);
    EXPECT_NEAR(shadow.maxY(), plain.maxY() + 6, 1);
    // The text itself stays on top, black.
    const Rect glyphs = inkBounds(*image, [](const Color& c) { return c.red < 0.2; });
    EXPECT_TRUE(ui::nearlyEqual(glyphs, plain, 1.01)) << glyphs << " vs " << plain;

    // Blurred, the shadow covers more pixels, each fainter.
    const auto tinted = [](const ui::Image& image) {
        int count = 0;
        for (int y = 0; y < image.pixelHeight(); ++y) {
            for (int x = 0; x < image.pixelWidth(); ++x) {
                const Color c = image.pixel(x, y);
                if (c.alpha > 0.02 && c.red > 0.5 && c.green < 0.2) ++count;
            }
        }
        return count;
    };
    shadowed.shadow->blurRadius = 4;
    text.addAttributes(shadowed, {0, 4});
    EXPECT_GT(tinted(*drawn(text, {100, 40}, styled(1))), tinted(*image) * 3 / 2);
}

TEST_F(TextEngineTest, ParagraphStyleOfTheTextWinsOverTheDefaults) {
    AttributedString text("Figs");
    ui::TextAttributes centred;
    centred.paragraphStyle = ui::ParagraphStyle{};
    centred.paragraphStyle->alignment = TextAlignment::right;
    text.addAttributes(centred, {0, 4});
    EXPECT_GT(inkBounds(*drawn(text, {200, 30}, styled(1))).maxX(), 195);
}

TEST_F(TextEngineTest, TextLayerDrawsItsStringFromTheTop) {
    auto root = box({0, 0, 200, 100});
    auto layer = ui::TextLayer::create();
    layer->setFrame({0, 0, 200, 100});
    layer->setString(kSentence);
    layer->setFont(ui::Font::system(16));
    layer->setForegroundColor(Color::black());
    root->addSublayer(layer);
    const Rect single = inkBounds(*render(*root));
    EXPECT_LT(single.minY(), 8);
    EXPECT_LT(single.maxY(), 25);

    layer->setWrapped(true);
    layer->setFrame({0, 0, 100, 100});
    EXPECT_GT(inkBounds(*render(*root)).maxY(), 40);
}

TEST_F(TextEngineTest, LabelsDrawThroughTheRenderer) {
    auto root = ui::View::make(Rect{0, 0, 200, 40});
    auto label = ui::View::make<ui::Label>(Rect{0, 0, 200, 40});
    label->setText("Bananas");
    label->setTextColor(Color::blueColor());
    label->setTextAlignment(TextAlignment::center);
    root->addSubview(label);
    auto image = renderView(*root, {.scale = 1});
    const Rect ink = inkBounds(*image, [](const Color& c) { return c.blue > 0.8; });
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.midX(), 100, 4);
    EXPECT_NEAR(ink.midY(), 20, 5);
}

using PangoMeasurerTest = RenderTest;

TEST_F(PangoMeasurerTest, MetricsAreTheFontsOwn) {
    const PangoTextMeasurer measurer;
    const auto m = measurer.metrics(ui::Font::system(20));
    EXPECT_GT(m.ascender, 14);
    EXPECT_LT(m.descender, -2);
    EXPECT_NEAR(m.lineHeight, m.ascender - m.descender + m.leading, 1e-9);
    EXPECT_GT(m.capHeight, 10);
    EXPECT_LT(m.xHeight, m.capHeight);
    EXPECT_LT(m.capHeight, m.ascender);
    EXPECT_EQ(measurer.metrics(ui::Font::system(20)), m);  // cached, same answer
    EXPECT_NEAR(measurer.metrics(ui::Font::system(40)).ascender, 2 * m.ascender, 0.1);
}

// The sizes a label tries while fitting its text, between half points, measure as the face's own
// at that size: in proportion to the sizes around them, for every face and style.
TEST_F(PangoMeasurerTest, SizesBetweenHalfPointsMeasureInProportion) {
    const PangoTextMeasurer measurer;
    for (const ui::Font& base : {ui::Font::system(12), ui::Font::named("DejaVu Serif", 12).withWeight(ui::FontWeight::bold),
                                 ui::Font::italicSystem(12)}) {
        for (const double size : {8.015625, 13.390625, 16.984375, 31.5078125}) {
            const auto below = measurer.metrics(base.withSize(std::floor(size * 2) / 2));
            const auto above = measurer.metrics(base.withSize(std::ceil(size * 2) / 2));
            const auto between = measurer.metrics(base.withSize(size));
            const double t = (size - std::floor(size * 2) / 2) * 2;
            SCOPED_TRACE(base.family + " at " + std::to_string(size));
            EXPECT_NEAR(between.ascender, below.ascender + t * (above.ascender - below.ascender), 0.01);
            EXPECT_NEAR(between.descender, below.descender + t * (above.descender - below.descender), 0.01);
            EXPECT_NEAR(between.lineHeight, below.lineHeight + t * (above.lineHeight - below.lineHeight), 0.01);
            EXPECT_NEAR(between.capHeight, below.capHeight + t * (above.capHeight - below.capHeight), 0.01);
            EXPECT_NEAR(between.xHeight, below.xHeight + t * (above.xHeight - below.xHeight), 0.01);
            EXPECT_NEAR(between.lineHeight, between.ascender - between.descender + between.leading, 1e-9);
        }
    }
}

TEST_F(PangoMeasurerTest, AdvancesBetweenHalfPointsAreInProportionWithTheKernOnClusterStarts) {
    const PangoTextMeasurer measurer;
    const std::string text = "Wa\xF0\x9F\x8D\x8E" "fi office \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";  // red apple, a ligature, Hebrew
    for (const ui::Font& base : {ui::Font::system(12), ui::Font::named("DejaVu Serif", 12).withWeight(ui::FontWeight::bold)}) {
        for (const double size : {9.015625, 14.984375}) {
            const auto below = measurer.advances(text, base.withSize(std::floor(size * 2) / 2));
            const auto above = measurer.advances(text, base.withSize(std::ceil(size * 2) / 2));
            const auto between = measurer.advances(text, base.withSize(size), 1.5);
            const double t = (size - std::floor(size * 2) / 2) * 2;
            SCOPED_TRACE(base.family + " at " + std::to_string(size));
            ASSERT_EQ(between.size(), below.size());
            ASSERT_EQ(between.size(), above.size());
            for (std::size_t i = 0; i < between.size(); ++i) {
                if (below[i] == 0 && above[i] == 0) {
                    EXPECT_TRUE(between[i] == 0 || between[i] == 1.5) << "unit " << i;
                    continue;
                }
                EXPECT_NEAR(between[i] - 1.5, below[i] + t * (above[i] - below[i]), 0.01) << "unit " << i;
            }
        }
    }
}

TEST_F(PangoMeasurerTest, AdvancesFollowUtf16UnitsAndKern) {
    const PangoTextMeasurer measurer;
    const ui::Font font = ui::Font::system(20);
    const auto plain = measurer.advances("a\xF0\x9F\x8D\x8E" "b", font);  // a, red apple (a surrogate pair), b
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_GT(plain[0], 0);
    EXPECT_EQ(plain[2], 0);  // the pair's trailing unit
    EXPECT_GT(plain[3], 0);

    const auto narrow = measurer.advances("il", font);
    const auto wide = measurer.advances("WM", font);
    EXPECT_LT(narrow[0] + narrow[1], wide[0] + wide[1]);  // proportional, unlike fixed metrics

    const auto kerned = measurer.advances("il", font, 2);
    EXPECT_NEAR(kerned[0] + kerned[1], narrow[0] + narrow[1] + 4, 1e-6);
    EXPECT_GT(measurer.width("Melon", font.withWeight(ui::FontWeight::bold)), measurer.width("Melon", font));
    EXPECT_TRUE(measurer.advances("", font).empty());
}

TEST_F(PangoMeasurerTest, MeasuresWhatIsDrawn) {
    const PangoTextMeasurer measurer;
    const AttributedString text(kSentence);
    const ui::Size measured = measurer.measure(text, ui::Font::system(16));
    const auto drawnBlock = detail::layOutText(text, styled(1), 0);
    EXPECT_NEAR(measured.width, drawnBlock.size.width, 0.01);
    EXPECT_NEAR(measurer.width(kSentence, ui::Font::system(16)), measured.width, 1);
    EXPECT_NEAR(measurer.measure(AttributedString(), ui::Font::system(16)).height,
                measurer.metrics(ui::Font::system(16)).lineHeight, 1);
}

TEST_F(PangoMeasurerTest, InstalledMeasurerSizesLabels) {
    auto label = ui::View::make<ui::Label>();
    label->setFont(ui::Font::system(20));
    label->setText("iiii");
    const double fixedWidth = label->sizeThatFits({0, 0}).width;
    PangoTextMeasurer::install();
    const double pangoWidth = label->sizeThatFits({0, 0}).width;
    ui::setCurrentTextMeasurer(nullptr);
    EXPECT_LT(pangoWidth, fixedWidth);  // narrow letters measure narrow
    EXPECT_NEAR(pangoWidth, std::ceil(PangoTextMeasurer().width("iiii", ui::Font::system(20))), 1);
}

TEST_F(PangoMeasurerTest, ViewLayoutBreaksLinesAsPangoDraws) {
    const auto measurer = std::make_shared<PangoTextMeasurer>();
    const AttributedString text(kSentence);
    for (double width : {90.0, 130.0, 200.0, 330.0}) {
        SCOPED_TRACE(width);
        ui::TextLayoutStyle style;
        style.font = ui::Font::system(16);
        style.numberOfLines = 0;
        style.lineBreakMode = LineBreakMode::byWordWrapping;
        const ui::TextLayout layout(text, style, {width, ui::TextLayout::kUnlimited}, measurer);
        const auto drawnBlock = detail::layOutText(text, styled(0), width);
        EXPECT_EQ(int(layout.lines().size()), drawnBlock.lineCount);
        EXPECT_NEAR(layout.usedRect().height(), drawnBlock.size.height, drawnBlock.lineCount * 0.5);
    }
}

// Text with malformed UTF-8 is laid out, measured and drawn as its replacement characters:
// the lines of a 320-point label stay within it (they were measured up to 816 wide).
TEST_F(PangoMeasurerTest, MalformedTextStaysWithinItsLabel) {
    const auto measurer = std::make_shared<PangoTextMeasurer>();
    const auto font = ui::Font::system(16);
    std::string malformed;
    for (int i = 0; i < 30; ++i) malformed += "\xFF\xFE word \xE2\x82 \xC3 fresh \xF0\x9F\x98 ";
    const std::string replaced = foundation::replacingMalformedUtf8(malformed);
    EXPECT_DOUBLE_EQ(measurer->width(malformed, font), measurer->width(replaced, font));

    const AttributedString text(malformed);
    EXPECT_EQ(text.string(), replaced);
    ui::TextLayoutStyle style;
    style.font = font;
    style.numberOfLines = 0;
    style.lineBreakMode = LineBreakMode::byWordWrapping;
    const ui::TextLayout layout(text, style, {320, ui::TextLayout::kUnlimited}, measurer);
    const auto drawnBlock = detail::layOutText(text, styled(0), 320);
    EXPECT_LE(layout.usedRect().width(), 320);
    EXPECT_LE(drawnBlock.size.width, 320);
    EXPECT_EQ(int(layout.lines().size()), drawnBlock.lineCount);
    EXPECT_NEAR(layout.usedRect().height(), drawnBlock.size.height, drawnBlock.lineCount * 0.5);
}

TEST_F(PangoMeasurerTest, SafeFromSeveralThreads) {
    const PangoTextMeasurer measurer;
    const double expected = measurer.width(kSentence, ui::Font::system(15));
    std::vector<std::thread> threads;
    std::atomic<int> mismatches{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                if (measurer.width(kSentence, ui::Font::system(15)) != expected) ++mismatches;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace kartova::render::test
