#include "kartova/elements/base/SteppedProgressBar.hpp"

#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/images/Image.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/layers/Path.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kartova {

namespace {
constexpr const char* kSteppedProgressBarRevealKey = "progressAnimation";
}

SteppedProgressBar::SteppedProgressBar() : SteppedProgressBar(ui::Rect{}) {}

SteppedProgressBar::SteppedProgressBar(const ui::Rect& frame) : ui::View(frame) {
    commonInit();
    setBackgroundColor(ui::Color::clear());
}

void SteppedProgressBar::commonInit() {
    auto action = [this](ui::GestureRecognizer& recognizer) { gestureAction(recognizer); };
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(action));
    addGestureRecognizer(std::make_shared<ui::PanGestureRecognizer>(action));
    backgroundLayer_ = ui::ShapeLayer::create();
    progressLayer_ = ui::ShapeLayer::create();
    maskLayer_ = ui::ShapeLayer::create();
    layer().addSublayer(backgroundLayer_);
    layer().addSublayer(progressLayer_);
    progressLayer_->setMask(maskLayer_);
    setContentMode(ui::ContentMode::redraw);
}

void SteppedProgressBar::markNeedsRedraw() {
    needsRedraw_ = true;
    setNeedsDisplay();
}

void SteppedProgressBar::setNumberOfPoints(int points) {
    numberOfPoints_ = points;
    markNeedsRedraw();
}

void SteppedProgressBar::setLineHeight(ui::Float height) {
    lineHeight_ = height;
    markNeedsRedraw();
}

void SteppedProgressBar::setRadius(ui::Float radius) {
    radius_ = radius;
    markNeedsRedraw();
}

void SteppedProgressBar::setProgressRadius(ui::Float radius) {
    progressRadius_ = radius;
    maskLayer_->setCornerRadius(radius);
    markNeedsRedraw();
}

void SteppedProgressBar::setProgressLineHeight(ui::Float height) {
    progressLineHeight_ = height;
    markNeedsRedraw();
}

void SteppedProgressBar::setDisplayStepText(bool display) {
    displayStepText_ = display;
    markNeedsRedraw();
}

void SteppedProgressBar::setBackgroundShapeColor(ui::Color color) {
    backgroundShapeColor_ = color;
    markNeedsRedraw();
}

void SteppedProgressBar::setSelectedBackgoundColor(ui::Color color) {
    selectedBackgoundColor_ = color;
    markNeedsRedraw();
}

void SteppedProgressBar::setCurrentIndex(int index) {
    if (const auto owner = delegate.lock()) owner->progressBarWillSelectItemAtIndex(*this, index);
    currentIndex_ = index;
    animationRendering_ = true;
    setNeedsDisplay();
}

ui::Float SteppedProgressBar::effectiveRadius() const {
    const ui::Float half = bounds().size.height / 2;
    return radius_ != 0 && radius_ <= half ? radius_ : half;
}

ui::Float SteppedProgressBar::effectiveProgressRadius() const {
    const ui::Float half = bounds().size.height / 2;
    return progressRadius_ != 0 && progressRadius_ <= half ? progressRadius_ : half;
}

ui::Float SteppedProgressBar::effectiveLineHeight() const {
    const ui::Float height = bounds().size.height;
    return lineHeight_ != 0 && lineHeight_ <= height ? lineHeight_ : 0.4 * height;
}

ui::Float SteppedProgressBar::effectiveProgressLineHeight() const {
    const ui::Float line = effectiveLineHeight();
    return progressLineHeight_ != 0 && progressLineHeight_ <= line ? progressLineHeight_ : line;
}

std::shared_ptr<ui::Layer> SteppedProgressBar::textLayer(int index) const {
    const auto found = textLayers_.find(index);
    return found == textLayers_.end() ? nullptr : found->second;
}

void SteppedProgressBar::draw(const ui::Rect& rect) {
    ui::View::draw(rect);
    const auto size = bounds().size;
    const int n = numberOfPoints_;
    centerPoints_.clear();
    if (n <= 1) {
        centerPoints_.push_back({size.width / 2, size.height / 2});
    } else {
        const ui::Float r = std::max(effectiveRadius(), effectiveProgressRadius());
        const ui::Float spacing = (size.width - 2 * n * r) / (n - 1);
        for (int k = 0; k < n; ++k) centerPoints_.push_back({r + k * (2 * r + spacing), size.height / 2});
    }
    // Nothing to draw without a size yet (the shapes' angles would divide by a zero radius);
    // the pass that gives the bar its size renders it.
    if (size.width <= 0 || size.height <= 0) return;

    // Render once per change (and per new size), not on every display cycle.
    if (size != renderedSize_) needsRedraw_ = true;
    if (needsRedraw_) {
        if (n >= 2) {
            backgroundLayer_->setPath(shapePath(effectiveRadius(), effectiveLineHeight()));
            backgroundLayer_->setFillColor(backgroundShapeColor_);
            progressLayer_->setPath(shapePath(effectiveProgressRadius(), effectiveProgressLineHeight()));
            progressLayer_->setFillColor(selectedBackgoundColor_);
        } else {
            backgroundLayer_->setPath(std::nullopt);
            progressLayer_->setPath(std::nullopt);
        }
        if (displayStepText_) renderTextIndexes();
        needsRedraw_ = false;
        renderedSize_ = size;
    }

    const int revealed = currentIndex_ < 0 ? 0 : std::min(currentIndex_ + 1, static_cast<int>(centerPoints_.size()));
    if (revealed > 0) {
        const ui::Path target = maskPath(centerPoints_[static_cast<std::size_t>(revealed - 1)]);
        // Steps past the last point draw as the last point: the reveal runs over the points shown.
        const int last = static_cast<int>(centerPoints_.size()) - 1;
        const double duration =
            stepAnimationDuration * std::abs(std::clamp(currentIndex_, 0, last) - std::clamp(previousIndex_, 0, last));
        const auto running = std::dynamic_pointer_cast<ui::BasicAnimation>(maskLayer_->animation(kSteppedProgressBarRevealKey));
        const bool sameReveal = running && running->toValue == ui::AnimValue{target};
        if (duration > 0 || !sameReveal) {
            ui::AnimValue from = maskLayer_->presentationValue("path");
            // A bar that never revealed anything starts from its first point: from an empty path
            // the reveal would show nothing until it ends.
            const auto* shownPath = std::get_if<ui::Path>(&from);
            if (!shownPath || shownPath->isEmpty()) from = maskPath(centerPoints_.front());
            ui::Transaction::begin();
            ui::Transaction::setDisableActions(true);
            std::weak_ptr<ui::View> weak = weak_from_this();
            ui::Transaction::setCompletion([weak](bool) {
                if (auto view = weak.lock()) static_cast<SteppedProgressBar&>(*view).selectionCompleted();
            });
            maskLayer_->setPath(target);
            if (duration > 0) {
                ui::BasicAnimation reveal("path");
                reveal.fromValue = from;
                reveal.toValue = target;
                reveal.duration = duration;
                reveal.timingFunction = ui::MediaTimingFunction::easeInEaseOut();
                reveal.removedOnCompletion = false;
                reveal.fillMode = ui::FillMode::forwards;
                maskLayer_->addAnimation(reveal, kSteppedProgressBarRevealKey);
            } else {
                // A finished reveal that would show an older path goes; the model path shows.
                maskLayer_->removeAnimation(kSteppedProgressBarRevealKey);
            }
            ui::Transaction::commit();
        }
    }
    previousIndex_ = currentIndex_;
}

void SteppedProgressBar::selectionCompleted() {
    if (!animationRendering_) return;
    animationRendering_ = false;
    if (const auto owner = delegate.lock()) owner->progressBarDidSelectItemAtIndex(*this, currentIndex_);
}

ui::Path SteppedProgressBar::shapePath(ui::Float r, ui::Float h) const {
    using std::numbers::pi;
    ui::Path path;
    const auto& p = centerPoints_;
    const auto n = p.size();
    if (n < 2) return path;
    const ui::Float a = (h / 2) / r;
    const ui::Float d = p[1].x - p[0].x - 2 * r;

    ui::Float x = p[0].x;
    for (std::size_t k = 0; k < n; ++k) {
        const ui::Float start = k == 0 ? pi : pi + a;
        const ui::Float end = k + 1 < n ? -a : 0;
        path.addArc(p[k], r, start, end, true);
        if (k + 1 < n) {
            if (k > 0) x += r;
            x = x + d + r;
            path.lineTo({x, p[k].y - h / 2});
        }
    }
    x = p[n - 1].x;
    for (std::size_t j = n; j-- > 0;) {
        const ui::Float start = j == n - 1 ? 0 : a;
        const ui::Float end = j > 0 ? pi - a : pi;
        path.addArc(p[j], r, start, end, true);
        if (j > 0) {
            if (j < n - 1) x -= r;
            x = x - d - r;
            path.lineTo({x, p[j].y + h / 2});
        }
    }
    path.close();
    return path;
}

ui::Path SteppedProgressBar::maskPath(const ui::Point& c) const {
    const ui::Float rp = effectiveProgressRadius();
    const ui::Float hp = effectiveProgressLineHeight();
    const ui::Float height = bounds().size.height;
    const ui::Float a = (hp / 2) / rp;
    const ui::Float x = c.x + rp * std::cos(a);
    ui::Path path;
    path.moveTo({0, 0});
    path.lineTo({x, 0});
    path.lineTo({x, c.y - hp});
    path.addArc(c, rp, -a, a, true);
    path.lineTo({x, height});
    path.lineTo({0, height});
    path.close();
    return path;
}

void SteppedProgressBar::setRunsRightToLeft(bool rightToLeft) {
    isRTL = rightToLeft;
    setTransform(rightToLeft ? ui::AffineTransform::scale(-1, 1) : ui::AffineTransform::identity());
}

void SteppedProgressBar::renderTextIndexes() {
    const auto height = bounds().size.height;
    // The effective radius, so automatic sizes give the images a visible square too.
    const ui::Float side = effectiveRadius();
    for (int i = 0; i < numberOfPoints_ && i < static_cast<int>(centerPoints_.size()); ++i) {
        auto& slot = textLayers_[i];
        if (!slot) slot = ui::Layer::create();
        auto& step = *slot;
        layer().addSublayer(slot);
        if (!step.contents()) {
            step.setContentsScale(ui::Screen::main().scale());
            if (const auto owner = delegate.lock()) {
                if (auto image = owner->progressBarImageAtIndex(*this, i)) {
                    step.setContents(std::move(image));
                    if (isRTL) step.setTransform(step.transform().scaledBy(-1, 1, 1));
                }
            }
            step.setGeometryFlipped(true);
            step.setContentsGravity(ui::ContentsGravity::resizeAspect);
        }
        const auto center = centerPoints_[static_cast<std::size_t>(i)];
        const ui::Float squareSide = numberOfPoints_ < 2 ? height : side;
        step.setBounds({0, 0, squareSide, squareSide});
        step.setPosition(center);
    }
}

void SteppedProgressBar::gestureAction(ui::GestureRecognizer& recognizer) {
    using State = ui::GestureRecognizer::State;
    if (recognizer.state() != State::changed && recognizer.state() != State::ended) return;
    if (centerPoints_.empty()) return;
    const auto location = recognizer.locationIn(this);
    int nearest = 0;
    ui::Float best = location.distanceTo(centerPoints_.front());
    for (std::size_t i = 1; i < centerPoints_.size(); ++i) {
        const auto distance = location.distanceTo(centerPoints_[i]);
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    if (nearest == currentIndex_) return;
    const auto owner = delegate.lock();
    if (owner && !owner->progressBarCanSelectItemAtIndex(*this, nearest)) return;
    if (owner) owner->progressBarWillSelectItemAtIndex(*this, nearest);
    currentIndex_ = nearest;
    animationRendering_ = true;
    setNeedsDisplay();
}

}  // namespace kartova
