#pragma once

#include "kartova/resources/ThemeBoundElement.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/views/View.hpp"

#include <optional>
#include <string>

namespace kartova {

/// Where an attributed label places its text block; the left and right forms mirror in a
/// right-to-left interface.
enum class ContentAlignment { center = 0, top = 1, bottom = 2, left = 3, right = 4, topLeft = 5, topRight = 6,
                              bottomLeft = 7, bottomRight = 8 };

/// None for a raw value outside 0 to 8.
std::optional<ContentAlignment> contentAlignmentFromRaw(int rawValue);
/// The origin of a text block of `containerSize` in a view of `viewSize` (never negative).
ui::Point alignOffset(ContentAlignment alignment, ui::Size viewSize, ui::Size containerSize);

/// A view that draws an attributed text itself, with nine-way content alignment. Its font,
/// colour, paragraph style and shadow are defaults: they fill only the ranges of the text that
/// have no value of their own. Main thread; a redraw asked for elsewhere is carried to it.
class AttributedLabel : public ui::View, public ThemeBoundElement {
public:
    AttributedLabel();
    explicit AttributedLabel(const ui::Rect& frame);

    const char* typeName() const override { return "AttributedLabel"; }
    /// Its own text colour and font bindings (below), at once.
    void reapplyThemes() override;

    ContentAlignment contentAlignment() const { return contentAlignment_; }
    void setContentAlignment(ContentAlignment alignment);
    const ui::Font& font() const { return font_; }
    void setFont(ui::Font font);
    const std::optional<ui::Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<ui::Color> color);
    const std::optional<ui::ParagraphStyle>& paragraphStyle() const { return paragraphStyle_; }
    void setParagraphStyle(std::optional<ui::ParagraphStyle> style);
    const std::optional<ui::TextShadow>& shadow() const { return shadow_; }
    void setShadow(std::optional<ui::TextShadow> shadow);
    const std::optional<ui::AttributedString>& attributedText() const { return attributedText_; }
    void setAttributedText(std::optional<ui::AttributedString> text);
    /// The text's characters, or none.
    std::optional<std::string> text() const;
    /// A plain text without attributes; none clears the text.
    void setText(std::optional<std::string> text);
    /// 0: no limit.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    /// Space kept free at both ends of every line.
    ui::Float padding() const { return padding_; }
    void setPadding(ui::Float padding);
    ui::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(ui::LineBreakMode mode);

    /// What the next draw shows: the text with the label's defaults filled in.
    ui::AttributedString textToDraw() const;
    /// The rectangle the text uses when set in `size`, rounded outward to whole points.
    ui::Rect usedRect(ui::Size size) const;

    /// How many redraws were asked for (tests read it to see that one was).
    int displayRequests() const { return displayRequests_; }
    /// From any thread: a call off the main thread is carried to the main queue.
    void setNeedsDisplay();

    void draw(const ui::Rect& rect) override;
    ui::Size sizeThatFits(const ui::Size& size) const override;
    /// The view's own fitting, then the text's size measured at the current width.
    void sizeToFit();
    std::string visibleText() const override { return text().value_or(""); }

private:
    ContentAlignment contentAlignment_ = ContentAlignment::left;
    ui::Font font_ = ui::Font::system(17);
    std::optional<ui::Color> textColor_;
    std::optional<ui::ParagraphStyle> paragraphStyle_;
    std::optional<ui::TextShadow> shadow_;
    std::optional<ui::AttributedString> attributedText_;
    int numberOfLines_ = 0;
    ui::Float padding_ = 0;
    ui::LineBreakMode lineBreakMode_ = ui::LineBreakMode::byTruncatingTail;
    int displayRequests_ = 0;
};

namespace ThemeBindings {
/// Bindings of the label's default text colour and font; a remote font is applied when it
/// arrives.
void set_textColor(AttributedLabel& label, std::optional<std::string> keyPath);
void set_font(AttributedLabel& label, std::optional<std::string> keyPath);
}  // namespace ThemeBindings

}  // namespace kartova
