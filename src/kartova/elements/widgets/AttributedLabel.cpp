#include "kartova/elements/widgets/AttributedLabel.hpp"

namespace kartova {

ui::AttributedString AttributedLabel::textToDraw() const {
    auto text = attributedText.value_or(ui::AttributedString{});
    ui::TextAttributes own;
    own.font = font;
    if (textColor) own.foregroundColor = *textColor;
    if (paragraphStyle) own.paragraphStyle = *paragraphStyle;
    if (shadow) own.shadow = *shadow;
    text.addAttributes(own, {0, text.length()});
    return text;
}

void AttributedLabel::setNeedsDisplay() {
    ++displayRequests_;
    View::setNeedsDisplay();
}

}  // namespace kartova
