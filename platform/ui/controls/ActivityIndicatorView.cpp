#include "ui/controls/ActivityIndicatorView.hpp"

namespace kartova::ui {

ActivityIndicatorView::ActivityIndicatorView(Style style) : View(Rect{}), style_(style) {
    const Size s = intrinsicContentSize();
    setFrame({0, 0, s.width, s.height});
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setStyle(Style style) {
    style_ = style;
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides) {
    hidesWhenStopped_ = hides;
    if (!animating_) setHidden(hides);
}

Color ActivityIndicatorView::color() const {
    if (color_) return *color_;
    switch (style_) {
        case Style::white:
        case Style::whiteLarge: return Color::white();
        default: return Color::gray();
    }
}

Size ActivityIndicatorView::intrinsicContentSize() const {
    return style_ == Style::large || style_ == Style::whiteLarge ? Size{37, 37} : Size{20, 20};
}

}  // namespace kartova::ui
