#include "kartova/elements/base/DotsIndicatorView.hpp"

#include "ui/animation/Animation.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kartova {

DotsIndicatorView::DotsIndicatorView() = default;

DotsIndicatorView::DotsIndicatorView(const ui::Rect& frame) : ui::View(frame) {
    setAlpha(0);
}

void DotsIndicatorView::startAnimating() {
    ui::View::animate(0.25, [this] { setAlpha(1); });
    isAnimating_ = true;
    layer().setSpeed(1);
    setUpAnimation();
}

void DotsIndicatorView::stopAnimating() {
    ui::View::animate(0.25, [this] { setAlpha(0); });
    isAnimating_ = false;
    removeDots();
}

void DotsIndicatorView::tintColorDidChange() {
    ui::View::tintColorDidChange();
    color = tintColor();
}

void DotsIndicatorView::layoutSubviews() {
    ui::View::layoutSubviews();
    // A new size while running redraws the dots for it.
    if (isAnimating_ && bounds().size != builtFor_) setUpAnimation();
}

void DotsIndicatorView::removeDots() {
    const auto sublayers = layer().sublayers();
    for (const auto& sublayer : sublayers) sublayer->removeFromSuperlayer();
}

void DotsIndicatorView::setUpAnimation() {
    const ui::Rect inset = frame().inset({padding, padding, padding, padding});
    const ui::Float side = std::min(inset.size.width, inset.size.height);
    builtFor_ = bounds().size;
    removeDots();
    setUpDotsAnimation(layer(), {side, side}, color);
}

void DotsIndicatorView::setUpDotsAnimation(ui::Layer& target, const ui::Size& size, const ui::Color& fill) {
    constexpr double kSpacing = 2;
    const double side = size.width;
    const double diameter = (side - 2 * kSpacing) / 3;
    const double x0 = (target.bounds().size.width - side) / 2;
    const double y = (target.bounds().size.height - diameter) / 2;
    const double start = target.currentTime();
    constexpr double kOffsets[] = {0.12, 0.24, 0.36};

    ui::KeyframeAnimation pulse("transform.scale");
    const ui::MediaTimingFunction curve(0.2F, 0.68F, 0.18F, 1.08F);
    pulse.values = {ui::AnimValue(1.0), ui::AnimValue(0.3), ui::AnimValue(1.0)};
    pulse.keyTimes = {0, 0.3, 1};
    pulse.timingFunctions = {curve, curve};
    pulse.duration = 0.75;
    pulse.repeatCount = std::numeric_limits<float>::max();
    pulse.removedOnCompletion = false;

    for (int i = 0; i < 3; ++i) {
        auto dot = ui::ShapeLayer::create();
        dot->setFrame({0, 0, diameter, diameter});
        dot->setPath(ui::Path::arc({diameter / 2, diameter / 2}, diameter / 2, 0, 2 * std::numbers::pi, true));
        dot->setFillColor(fill);
        dot->setBackgroundColor(std::nullopt);
        pulse.beginTime = start + kOffsets[i];
        dot->setFrame({x0 + i * diameter + kSpacing * i, y, diameter, diameter});
        dot->addAnimation(pulse, "animation");
        target.addSublayer(dot);
    }
}

}  // namespace kartova
