#pragma once

#include "ui/core/AttributedString.hpp"
#include "ui/core/Color.hpp"
#include "ui/core/Font.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/text/TextLayout.hpp"
#include "ui/views/View.hpp"

#include <optional>
#include <string>

namespace kartova::ui {

/// Read-only text. Plain text takes the label's font, colour, alignment and shadow; attributed
/// text keeps its own attributes, and the label's settings fill only what its runs leave unset.
///
/// Subclasses adjust the text area by overriding textRectForBounds (sizing) and drawTextInRect
/// (drawing), as on the phone, and may take over the text setters (a label that hands its text to
/// an inner label). Sizes are rounded up to whole points.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    const char* typeName() const override { return "Label"; }

    const std::string& text() const { return text_.string(); }
    /// Drops any attributes of earlier attributed text.
    virtual void setText(std::string text);
    /// The text with its own attributes (plain text has none).
    const AttributedString& attributedText() const { return text_; }
    virtual void setAttributedText(AttributedString text);
    /// The text as drawn: the label's font, colour and shadow under every run that lacks them.
    AttributedString effectiveAttributedText() const;

    const Font& font() const { return font_; }
    virtual void setFont(Font font);
    const Color& textColor() const { return textColor_; }
    virtual void setTextColor(Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    /// 0: as many as needed.
    int numberOfLines() const { return numberOfLines_; }
    virtual void setNumberOfLines(int lines);
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    virtual void setAdjustsFontSizeToFitWidth(bool adjusts);
    Float minimumScaleFactor() const { return minimumScaleFactor_; }
    virtual void setMinimumScaleFactor(Float factor);
    const std::optional<Color>& shadowColor() const { return shadowColor_; }
    virtual void setShadowColor(std::optional<Color> color);
    Size shadowOffset() const { return shadowOffset_; }
    virtual void setShadowOffset(Size offset);
    /// The width multi-line text wraps at for the intrinsic size (0: unlimited).
    Float preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(Float width);

    /// Where text drawn in `bounds` sits, limited to `numberOfLines` (0: any).
    virtual Rect textRectForBounds(const Rect& bounds, int numberOfLines) const;
    /// Draws the text into `rect` (vertically centred) in the current graphics context.
    virtual void drawTextInRect(const Rect& rect);

    void draw(const Rect& rect) override;
    Size sizeThatFits(const Size& size) const override;
    Size intrinsicContentSize() const override;
    std::string visibleText() const override { return text(); }

    /// The font size the text is drawn at in the current bounds (smaller than the font's when
    /// shrink-to-fit applies).
    Float effectiveFontSize() const;
    /// The layout of the text drawn in the current bounds (after shrink-to-fit).
    TextLayout currentLayout() const;
    /// How the label's own settings lay out text.
    TextLayoutStyle layoutStyle(int numberOfLines) const;
    TextDrawStyle drawStyle() const;

protected:
    /// Subclasses with another layer kind pass it here.
    Label(std::shared_ptr<Layer> layer, const Rect& frame);

private:
    void changed();
    /// The text at the shrink-to-fit size for `size`, and that size.
    std::pair<AttributedString, Float> fittedText(Size size) const;

    AttributedString text_;
    Font font_ = Font::system(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
    bool adjustsFontSize_ = false;
    Float minimumScaleFactor_ = 0;
    std::optional<Color> shadowColor_;
    Size shadowOffset_{0, -1};
    Float preferredMaxLayoutWidth_ = 0;
};

}  // namespace kartova::ui
