#include "kartova/elements/widgets/FadeScrollView.hpp"

#include "ui/layers/ShapeLayers.hpp"

namespace kartova {

namespace {
constexpr ui::Color kFadeScrollViewOpaque = ui::Color::black();
}

FadeScrollView::FadeScrollView() : FadeScrollView(ui::Rect{}) {}

FadeScrollView::FadeScrollView(const ui::Rect& frame) : ui::ScrollView(frame), gradientLayer_(ui::GradientLayer::create()) {}

ui::Color FadeScrollView::topOpacity() const {
    const bool fits = contentSize().height <= frame().size.height;
    const bool atTop = contentOffset().y <= 0;
    return ui::Color::black().withAlpha(fits || atTop ? 1 : 0);
}

ui::Color FadeScrollView::bottomOpacity() const {
    const double height = frame().size.height;
    const bool fits = contentSize().height <= height;
    const bool atEnd = contentSize().height <= height + contentOffset().y;
    return ui::Color::black().withAlpha(fits || atEnd ? 1 : 0);
}

void FadeScrollView::layoutSubviews() {
    ui::ScrollView::layoutSubviews();
    const auto b = bounds();
    auto mask = ui::Layer::create();
    mask->setFrame(b);
    gradientLayer_->removeFromSuperlayer();
    gradientLayer_->setFrame({b.origin.x, 0, b.size.width, b.size.height});
    gradientLayer_->setColors({topOpacity(), kFadeScrollViewOpaque, kFadeScrollViewOpaque, bottomOpacity()});
    gradientLayer_->setLocations({0, fadePercentage, 1 - fadePercentage, 1});
    mask->addSublayer(gradientLayer_);
    layer().setMask(mask);
}

void FadeScrollView::didScroll() {
    ui::ScrollView::didScroll();
    gradientLayer_->setColors({topOpacity(), kFadeScrollViewOpaque, kFadeScrollViewOpaque, bottomOpacity()});
}

}  // namespace kartova
