#include "ui/controls/VisualEffectView.hpp"

namespace kartova::ui {

VisualEffectView::VisualEffectView(std::optional<BlurStyle> effect) : View(Rect{}) {
    tint_ = View::make<View>();
    tint_->setUserInteractionEnabled(false);
    content_ = View::make<View>();
    addSubview(tint_);
    addSubview(content_);
    setEffect(effect);
}

void VisualEffectView::setEffect(std::optional<BlurStyle> effect) {
    effect_ = effect;
    std::optional<Color> color;
    if (effect) {
        switch (*effect) {
            case BlurStyle::extraLight: color = Color::white(0.97, 0.8); break;
            case BlurStyle::light: color = Color::white(0.97, 0.6); break;
            case BlurStyle::dark: color = Color::white(0.11, 0.73); break;
            case BlurStyle::regular: color = Color::white(0.97, 0.7); break;
            case BlurStyle::prominent: color = Color::white(0.97, 0.9); break;
        }
    }
    tint_->setBackgroundColor(color);
}

void VisualEffectView::layoutSubviews() {
    View::layoutSubviews();
    tint_->setFrame(bounds());
    content_->setFrame(bounds());
}

}  // namespace kartova::ui
