#include "kartova/elements/base/SteppedProgressBar.hpp"

#include "ui/layers/Layer.hpp"

#include <algorithm>

namespace kartova {

SteppedProgressBar::SteppedProgressBar() = default;

void SteppedProgressBar::markNeedsRedraw() {
    needsRedraw_ = true;
    setNeedsLayout();
    setNeedsDisplay();
}

void SteppedProgressBar::setBackgroundShapeColor(ui::Color color) {
    backgroundShapeColor_ = color;
    markNeedsRedraw();
}

void SteppedProgressBar::setSelectedBackgoundColor(ui::Color color) {
    selectedBackgoundColor_ = color;
    markNeedsRedraw();
}

void SteppedProgressBar::setNumberOfPoints(int points) {
    numberOfPoints_ = std::max(0, points);
    markNeedsRedraw();
}

void SteppedProgressBar::setCurrentIndex(int index) {
    currentIndex_ = std::clamp(index, 0, numberOfPoints_);
    markNeedsRedraw();
}

void SteppedProgressBar::layoutSubviews() {
    View::layoutSubviews();
    if (needsRedraw_) rebuild();
}

void SteppedProgressBar::rebuild() {
    for (auto& step : steps_) step->removeFromSuperlayer();
    steps_.clear();
    const auto b = bounds();
    const double size = std::min<double>(b.size.height, 16);
    const double gap = numberOfPoints_ > 1 ? (b.size.width - size) / (numberOfPoints_ - 1) : 0;
    for (int i = 0; i < numberOfPoints_; ++i) {
        auto step = std::make_shared<ui::Layer>();
        step->setFrame({gap * i, (b.size.height - size) / 2, size, size});
        step->setCornerRadius(size / 2);
        step->setBackgroundColor(i < currentIndex_ ? selectedBackgoundColor_ : backgroundShapeColor_);
        layer().addSublayer(step);
        steps_.push_back(std::move(step));
    }
    needsRedraw_ = false;
}

}  // namespace kartova
