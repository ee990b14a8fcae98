#include "ui/text/Label.hpp"

#include <cmath>

namespace kartova::ui {

Label::Label() : Label(Rect{}) {}

Label::Label(const Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
}

Label::Label(std::shared_ptr<Layer> layer, const Rect& frame) : View(std::move(layer), frame) {
    setUserInteractionEnabled(false);
}

void Label::changed() {
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void Label::setText(std::string text) {
    text_ = AttributedString(std::move(text));
    changed();
}

void Label::setAttributedText(AttributedString text) {
    text_ = std::move(text);
    changed();
}

void Label::setFont(Font font) {
    font_ = std::move(font);
    changed();
}

void Label::setTextColor(Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = lines < 0 ? 0 : lines;
    changed();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreakMode_ = mode;
    changed();
}

void Label::setAdjustsFontSizeToFitWidth(bool adjusts) {
    adjustsFontSize_ = adjusts;
    setNeedsDisplay();
}

void Label::setMinimumScaleFactor(Float factor) {
    minimumScaleFactor_ = factor;
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<Color> color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(Size offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

void Label::setPreferredMaxLayoutWidth(Float width) {
    preferredMaxLayoutWidth_ = width;
    invalidateIntrinsicContentSize();
}

AttributedString Label::effectiveAttributedText() const {
    AttributedString out = text_;
    TextAttributes defaults;
    defaults.font = font_;
    defaults.foregroundColor = textColor_;
    if (shadowColor_) defaults.shadow = TextShadow{shadowOffset_, 0, shadowColor_};
    for (const auto& run : text_.runs()) {
        TextAttributes filled = defaults;
        filled.merge(run.attributes);
        out.setAttributes(filled, run.range);
    }
    return out;
}

TextLayoutStyle Label::layoutStyle(int numberOfLines) const {
    TextLayoutStyle s;
    s.font = font_;
    s.alignment = alignment_;
    if (alignment_ == TextAlignment::natural &&
        effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft) {
        s.alignment = TextAlignment::right;
    }
    s.lineBreakMode = lineBreakMode_;
    s.numberOfLines = numberOfLines;
    return s;
}

TextDrawStyle Label::drawStyle() const {
    TextDrawStyle s;
    s.font = font_;
    s.color = textColor_;
    s.alignment = alignment_;
    s.lineBreakMode = lineBreakMode_;
    s.numberOfLines = numberOfLines_;
    s.rightToLeft = effectiveUserInterfaceLayoutDirection() == LayoutDirection::rightToLeft;
    s.centerVertically = true;
    return s;
}

Rect Label::textRectForBounds(const Rect& bounds, int numberOfLines) const {
    if (text_.length() == 0) return {bounds.origin.x, bounds.origin.y, 0, 0};
    const TextLayout layout(effectiveAttributedText(), layoutStyle(numberOfLines), bounds.size);
    const Rect used = layout.usedRect();
    return {bounds.origin.x, bounds.origin.y, std::ceil(used.width()), std::ceil(used.height())};
}

std::pair<AttributedString, Float> Label::fittedText(Size size) const {
    AttributedString text = effectiveAttributedText();
    if (!adjustsFontSize_ || text.length() == 0 || size.width <= 0) return {std::move(text), font_.pointSize};
    const Size limit{size.width, numberOfLines_ == 1 ? TextLayout::kUnlimited : size.height};
    const Float fitted =
        TextLayout::fittingFontSize(text, layoutStyle(numberOfLines_), limit, minimumScaleFactor_);
    if (fitted >= font_.pointSize) return {std::move(text), font_.pointSize};
    return {TextLayout::scaled(text, fitted / font_.pointSize), fitted};
}

Float Label::effectiveFontSize() const { return fittedText(bounds().size).second; }

TextLayout Label::currentLayout() const {
    auto [text, size] = fittedText(bounds().size);
    TextLayoutStyle style = layoutStyle(numberOfLines_);
    style.font = font_.withSize(size);
    return TextLayout(text, style, bounds().size);
}

void Label::drawTextInRect(const Rect& rect) {
    GraphicsContext* context = GraphicsContext::current();
    if (!context || text_.length() == 0) return;
    auto [text, size] = fittedText(rect.size);
    TextDrawStyle style = drawStyle();
    style.font = font_.withSize(size);
    context->drawText(text, rect, style);
}

void Label::draw(const Rect& /*rect*/) { drawTextInRect(bounds()); }

Size Label::sizeThatFits(const Size& size) const {
    const Float width = size.width > 0 ? size.width : TextLayout::kUnlimited;
    return textRectForBounds({0, 0, width, TextLayout::kUnlimited}, numberOfLines_).size;
}

Size Label::intrinsicContentSize() const {
    const Float width =
        preferredMaxLayoutWidth_ > 0 && numberOfLines_ != 1 ? preferredMaxLayoutWidth_ : TextLayout::kUnlimited;
    return textRectForBounds({0, 0, width, TextLayout::kUnlimited}, numberOfLines_).size;
}

}  // namespace kartova::ui
