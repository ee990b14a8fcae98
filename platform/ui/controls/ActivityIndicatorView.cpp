#include "ui/controls/ActivityIndicatorView.hpp"

#include "ui/core/GraphicsContext.hpp"
#include "ui/layers/Path.hpp"

#include <algorithm>
#include <numbers>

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

void ActivityIndicatorView::draw(const Rect& rect) {
    View::draw(rect);
    auto* context = GraphicsContext::current();
    if (!context) return;
    constexpr int kSpokes = 12;
    const Rect box = bounds();
    const Float radius = std::min(box.size.width, box.size.height) * 0.5;
    if (radius <= 0) return;
    // A spoke runs over the outer half of the radius, as thick as a twelfth of the circle allows.
    const Float length = radius * 0.5;
    const Float thickness = std::max<Float>(1.5, radius * 0.2);
    const Path spoke = Path::roundedRect({-thickness * 0.5, -radius, thickness, length}, thickness * 0.5);
    const Color tint = color();
    context->save();
    context->translate(box.midX(), box.midY());
    for (int i = 0; i < kSpokes; ++i) {
        const double alpha = 1.0 - 0.75 * i / (kSpokes - 1);
        const auto turn = AffineTransform::rotation(-2 * std::numbers::pi * i / kSpokes);
        context->fillPath(spoke.applying(turn), tint.withAlpha(tint.alpha * alpha));
    }
    context->restore();
}

Size ActivityIndicatorView::intrinsicContentSize() const {
    return style_ == Style::large || style_ == Style::whiteLarge ? Size{37, 37} : Size{20, 20};
}

}  // namespace kartova::ui
