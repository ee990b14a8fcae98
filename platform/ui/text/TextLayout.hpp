#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

/// How a block of text is set: the defaults for runs without their own attributes and the
/// limits of the container.
struct TextLayoutStyle {
    Font font = Font::system(17);
    TextAlignment alignment = TextAlignment::natural;
    LineBreakMode lineBreakMode = LineBreakMode::byTruncatingTail;
    /// 0: as many lines as the height allows.
    int numberOfLines = 1;
    Float lineSpacing = 0;
};

/// Lines of attributed text set in a container.
///
/// Choices:
///  - Text wraps at spaces (a word longer than the line breaks between characters); with
///    char wrapping, between any characters. Spaces at a wrap hang past the edge.
///  - When the line limit or the height cuts text off, the last line shown is set from its
///    start to the end of its paragraph: truncating modes put an ellipsis at the head, middle or
///    tail of it; the wrapping and clipping modes show it as wrapped. The first line is always
///    shown, even if taller than the container.
///  - Alignment uses the container width, or the widest line when the width is unlimited.
class TextLayout {
public:
    static constexpr Float kUnlimited = std::numeric_limits<Float>::max();
    static constexpr const char* kEllipsis = "\u2026";

    struct Line {
        /// Characters of the text on this line (trailing spaces included, the newline not).
        TextRange range;
        /// The part of `range` replaced by the ellipsis, if truncated.
        std::optional<TextRange> elided;
        Float ellipsisWidth = 0;
        /// Where the line's visible glyphs sit (x after alignment, without hanging spaces).
        Rect rect;
        Float baseline = 0;
        /// The text the line shows, ellipsis included.
        std::string text;
    };

    TextLayout(const AttributedString& text, const TextLayoutStyle& style, Size container,
               std::shared_ptr<const TextMeasurer> measurer = nullptr);

    const std::vector<Line>& lines() const { return lines_; }
    /// The rectangle the shown lines cover (origin at the first line's left edge).
    Rect usedRect() const { return usedRect_; }
    /// True when some text is not shown or replaced by an ellipsis.
    bool isTruncated() const { return truncated_; }
    /// Lines the text would take without a line or height limit.
    std::size_t unlimitedLineCount() const { return unlimitedLineCount_; }

    /// Union of the rectangles of the shown characters in `range` (Rect::null() if none shows).
    Rect boundingRectForRange(TextRange range) const;
    /// The character under `point`, or the nearest one on the nearest line.
    /// Returns the text length for empty text.
    std::size_t characterIndexAt(const Point& point) const;
    /// The caret position nearest to `point` (0...length).
    std::size_t caretIndexAt(const Point& point) const;
    /// The x of the caret before character `index` on its line, and that line.
    Point caretPosition(std::size_t index) const;

    /// The largest point size at or below `style.font`'s (on a 1/64 pt grid), but not below
    /// `minimumScaleFactor` of it, at which the text fits the container without truncation.
    /// Attributed fonts scale by the same factor. Returns the minimum when nothing fits.
    static Float fittingFontSize(const AttributedString& text, const TextLayoutStyle& style, Size container,
                                 Float minimumScaleFactor, std::shared_ptr<const TextMeasurer> measurer = nullptr);
    /// `text` with every font (and the default) scaled by `factor`.
    static AttributedString scaled(const AttributedString& text, Float factor);

private:
    struct Unit {
        Float advance;
        std::uint32_t run;
        char16_t code;
    };

    void build(const AttributedString& text);
    void layout(Size container);
    Float widthOf(std::size_t from, std::size_t to) const;
    const FontMetrics& metricsAt(std::size_t index) const;
    Line makeLine(std::size_t from, std::size_t to, Float y) const;
    void truncate(Line& line, std::size_t paragraphEnd, Float width) const;
    std::string textOf(std::size_t from, std::size_t to) const;
    const Line& lineAt(Float y) const;
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    std::size_t hitIndex(const Line& line, Float x, bool caret) const;

    TextLayoutStyle style_;
    std::shared_ptr<const TextMeasurer> measurer_;
    std::string utf8_;
    std::vector<Unit> units_;
    std::vector<Font> runFonts_;
    std::vector<FontMetrics> runMetrics_;
    FontMetrics defaultMetrics_;
    std::vector<Line> lines_;
    Rect usedRect_;
    bool truncated_ = false;
    std::size_t unlimitedLineCount_ = 0;
};

}  // namespace kartova::ui
