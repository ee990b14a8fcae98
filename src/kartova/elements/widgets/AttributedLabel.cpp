#include "kartova/elements/widgets/AttributedLabel.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/core/GraphicsContext.hpp"
#include "ui/text/TextLayout.hpp"

#include <cmath>
#include <limits>

namespace kartova {

std::optional<ContentAlignment> contentAlignmentFromRaw(int rawValue) {
    if (rawValue < 0 || rawValue > 8) return std::nullopt;
    return static_cast<ContentAlignment>(rawValue);
}

ui::Point alignOffset(ContentAlignment alignment, ui::Size viewSize, ui::Size containerSize) {
    const auto clamp = [](ui::Float v) { return v > 0 ? v : 0; };
    const ui::Float dx = viewSize.width - containerSize.width;
    const ui::Float dy = viewSize.height - containerSize.height;
    const bool rtl = Utilities::isRTL();
    // The side the text starts on: the leading one, mirrored right to left.
    const ui::Float start = rtl ? clamp(dx) : 0;
    const ui::Float end = rtl ? 0 : clamp(dx);
    switch (alignment) {
        case ContentAlignment::center: return {clamp(dx / 2), clamp(dy / 2)};
        case ContentAlignment::top: return {clamp(dx / 2), 0};
        case ContentAlignment::bottom: return {clamp(dx / 2), clamp(dy)};
        case ContentAlignment::left: return {start, clamp(dy / 2)};
        case ContentAlignment::right: return {end, clamp(dy / 2)};
        case ContentAlignment::topLeft: return {start, 0};
        case ContentAlignment::topRight: return {end, 0};
        case ContentAlignment::bottomLeft: return {start, clamp(dy)};
        case ContentAlignment::bottomRight: return {end, clamp(dy)};
    }
    return {0, 0};
}

AttributedLabel::AttributedLabel() : AttributedLabel(ui::Rect{}) {}

AttributedLabel::AttributedLabel(const ui::Rect& frame) : ui::View(frame) {
    setContentMode(ui::ContentMode::redraw);
}

void AttributedLabel::setContentAlignment(ContentAlignment alignment) {
    contentAlignment_ = alignment;
    setNeedsDisplay();
}

void AttributedLabel::setFont(ui::Font font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void AttributedLabel::setTextColor(std::optional<ui::Color> color) {
    textColor_ = color;
    setNeedsDisplay();
}

void AttributedLabel::setParagraphStyle(std::optional<ui::ParagraphStyle> style) {
    paragraphStyle_ = std::move(style);
}

void AttributedLabel::setShadow(std::optional<ui::TextShadow> shadow) {
    shadow_ = std::move(shadow);
    setNeedsDisplay();
}

void AttributedLabel::setAttributedText(std::optional<ui::AttributedString> text) {
    attributedText_ = std::move(text);
    setNeedsDisplay();
}

std::optional<std::string> AttributedLabel::text() const {
    if (!attributedText_) return std::nullopt;
    return attributedText_->string();
}

void AttributedLabel::setText(std::optional<std::string> text) {
    if (text) {
        attributedText_ = ui::AttributedString(std::move(*text));
    } else {
        attributedText_.reset();
    }
    setNeedsDisplay();
}

void AttributedLabel::setNumberOfLines(int lines) {
    numberOfLines_ = lines < 0 ? 0 : lines;
    setNeedsDisplay();
}

void AttributedLabel::setPadding(ui::Float padding) {
    padding_ = padding;
    setNeedsDisplay();
}

void AttributedLabel::setLineBreakMode(ui::LineBreakMode mode) {
    lineBreakMode_ = mode;
    setNeedsDisplay();
}

ui::AttributedString AttributedLabel::textToDraw() const {
    auto text = attributedText_.value_or(ui::AttributedString{});
    // Each default goes only where the text has no value of its own.
    const auto runs = text.runs();
    for (const auto& run : runs) {
        ui::TextAttributes filled = run.attributes;
        if (!filled.font) filled.font = font_;
        if (textColor_ && !filled.foregroundColor) filled.foregroundColor = textColor_;
        if (paragraphStyle_ && !filled.paragraphStyle) filled.paragraphStyle = paragraphStyle_;
        if (shadow_ && !filled.shadow) filled.shadow = shadow_;
        text.setAttributes(filled, run.range);
    }
    return text;
}

ui::Rect AttributedLabel::usedRect(ui::Size size) const {
    ui::TextLayoutStyle style;
    style.font = font_;
    style.alignment = Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left;
    style.lineBreakMode = lineBreakMode_;
    style.numberOfLines = numberOfLines_;
    const ui::Size container{std::max<ui::Float>(0, size.width - 2 * padding_), size.height};
    const ui::TextLayout layout(textToDraw(), style, container);
    const ui::Rect used = layout.usedRect();
    if (used.isNull() || used.isEmpty()) return {0, 0, 0, 0};
    const ui::Float left = std::floor(used.minX()), top = std::floor(used.minY());
    return {left, top, std::ceil(used.maxX() + 2 * padding_) - left, std::ceil(used.maxY()) - top};
}

void AttributedLabel::setNeedsDisplay() {
    if (!dispatch::isMainThread()) {
        // A redraw asked for elsewhere is not lost: it happens on the main queue.
        std::weak_ptr<ui::View> weak = weak_from_this();
        dispatch::MainQueue::shared().async([weak] {
            if (auto view = weak.lock()) static_cast<AttributedLabel&>(*view).setNeedsDisplay();
        });
        return;
    }
    ++displayRequests_;
    View::setNeedsDisplay();
}

void AttributedLabel::draw(const ui::Rect& rect) {
    if (!attributedText_) return;
    ui::GraphicsContext* context = ui::GraphicsContext::current();
    if (!context) return;
    const ui::Rect used = usedRect(rect.size);
    const ui::Point origin = alignOffset(contentAlignment_, rect.size, used.size);
    ui::TextDrawStyle style;
    style.font = font_;
    style.lineBreakMode = lineBreakMode_;
    style.numberOfLines = numberOfLines_;
    style.rightToLeft = Utilities::isRTL();
    style.centerVertically = false;
    const ui::Rect block{rect.origin.x + origin.x + padding_, rect.origin.y + origin.y,
                         std::max<ui::Float>(0, used.width() - 2 * padding_), used.height()};
    context->drawText(textToDraw(), block, style);
}

ui::Size AttributedLabel::sizeThatFits(const ui::Size& size) const {
    if (!attributedText_) return View::sizeThatFits(size);
    return usedRect(size).size;
}

void AttributedLabel::sizeToFit() {
    View::sizeToFit();
    const ui::Rect f = frame();
    const ui::Size fits = sizeThatFits({bounds().width(), std::numeric_limits<ui::Float>::max()});
    setFrame({f.origin, fits});
}

}  // namespace kartova
