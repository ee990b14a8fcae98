#include "kartova/elements/base/CheckMarkView.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/elements/widgets/ShapeUtility.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <algorithm>

namespace kartova {

namespace {

ui::Color themeColorOrClear(const char* keyPath) {
    const auto dict = ThemeManager::listDict();
    return ThemeManager::UIColorBy(keyPath, dict.get()).value_or(ui::Color::clear());
}

std::shared_ptr<ui::BasicAnimation> strokeAnimation(double duration, std::optional<double> currentStroke) {
    auto animation = ui::BasicAnimation::make("strokeEnd");
    animation->duration = duration;
    if (currentStroke) animation->fromValue = ui::AnimValue(*currentStroke);
    animation->toValue = ui::AnimValue(1.0);
    return animation;
}

}  // namespace

CheckMarkView::CheckMarkView() : CheckMarkView(ui::Rect{}) {}

CheckMarkView::CheckMarkView(const ui::Rect& frame)
    : ui::View(frame),
      backgroundColorForSuccess(themeColorOrClear(keys::theme::CheckMarkView::successBackgroundColor)),
      backgroundColorForWarning(themeColorOrClear(keys::theme::CheckMarkView::warningBackgroundColor)) {
    setUp();
}

void CheckMarkView::setUp() {
    // The binding needs the view's owner, which exists only after construction: the colour is
    // applied now and bound once the view is placed.
    setTintColor(ResourceManager::shared().UIColorBy(keys::theme::CheckMarkView::checkMarkColor));
    setUserInteractionEnabled(false);
}

void CheckMarkView::bindTint() {
    if (tintBound_ || weak_from_this().expired()) return;
    tintBound_ = true;
    ThemeBindings::set_tintColor(*this, std::string(keys::theme::CheckMarkView::checkMarkColor));
}

void CheckMarkView::didMoveToSuperview() {
    ui::View::didMoveToSuperview();
    bindTint();
}

void CheckMarkView::setState(CheckMarkState state) {
    const CheckMarkState old = state_;
    state_ = state;
    if (old == state) return;
    switch (state) {
    case CheckMarkState::success: setBackgroundColor(backgroundColorForSuccess); break;
    case CheckMarkState::warning: setBackgroundColor(backgroundColorForWarning); break;
    case CheckMarkState::empty: setBackgroundColor(ui::Color::clear()); break;
    }
    setNeedsLayout();
}

void CheckMarkView::set(CheckMarkState state, bool animated, std::function<void()> completion) {
    if (state_ == state) return;
    setState(state);
    if (animated) {
        if (state == CheckMarkState::empty)
            animateDeselection(animationDuration, std::move(completion));
        else
            animateSelection(animationDuration, std::move(completion));
    } else {
        if (state == CheckMarkState::empty) {
            layer().removeAllAnimations();
            setTransform(ui::AffineTransform::identity());
        } else {
            if (checkMarkLayer_) checkMarkLayer_->setStrokeEnd(1);
            // An earlier animated change to empty left the view transparent.
            setAlpha(1);
        }
        if (completion) completion();
    }
    layoutIfNeeded();
}

void CheckMarkView::animateSelection(double duration, std::function<void()> completion) {
    setTransform(ui::AffineTransform::scale(0.01, 0.01));
    setAlpha(1);
    layer().removeAllAnimations();
    if (checkMarkLayer_) checkMarkLayer_->setStrokeEnd(0);

    auto self = std::static_pointer_cast<CheckMarkView>(shared_from_this());
    ui::View::animateWithSpring(
        duration * 0.5, 0, 0.5, 0.5, ui::animationBeginFromCurrentState,
        [self] { self->setTransform(ui::AffineTransform::identity()); },
        [self](bool) {
            if (self->checkMarkLayer_) self->checkMarkLayer_->setStrokeEnd(1);
        });
    Utilities::delay(duration * 0.25, [self, duration] {
        if (auto layer = self->checkMarkLayer_) layer->addAnimation(*strokeAnimation(duration * 0.5, layer->strokeEnd()), "strokeEnd");
    });
    if (completion) Utilities::delay(duration, std::move(completion));
}

void CheckMarkView::animateDeselection(double duration, std::function<void()> completion) {
    layer().removeAllAnimations();
    auto self = std::static_pointer_cast<CheckMarkView>(shared_from_this());
    ui::View::animateWithSpring(
        duration, 0, 0.5, 0.5, ui::animationBeginFromCurrentState,
        [self] {
            self->setTransform(ui::AffineTransform::scale(0.01, 0.01));
            self->setAlpha(0.01);
        },
        [self, completion = std::move(completion)](bool) {
            self->setAlpha(0);
            self->setTransform(ui::AffineTransform::identity());
            if (self->checkMarkLayer_) self->checkMarkLayer_->setStrokeEnd(0);
            if (completion) completion();
        });
}

void CheckMarkView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float scale = std::clamp<ui::Float>(roundnessScale, 0, 1);
    layer().setCornerRadius(bounds().size.width * scale * 0.5);
    updateLayer(true);
}

void CheckMarkView::layoutSublayersOfLayer(ui::Layer& layer) {
    ui::View::layoutSublayersOfLayer(layer);
    if (&layer != &this->layer() || !checkMarkLayer_) return;
    checkMarkLayer_->setShouldRasterize(false);
    checkMarkLayer_->setFrame(bounds());
}

void CheckMarkView::updateLayer(bool /*isNewLayer*/) {
    const ui::Size size = bounds().size;
    if (size.width == 0 && size.height == 0) return;
    const ui::Float strokeWidth = 0.08 * size.width;
    const ui::Color stroke = tintColor();
    switch (state_) {
    case CheckMarkState::success:
        install(ShapeUtility::createCheckmarkLayer(size, padding, strokeWidth, stroke));
        break;
    case CheckMarkState::empty: install(nullptr); break;
    case CheckMarkState::warning: {
        // The exclamation mark shows one main-queue turn after the layout pass.
        auto layer = ShapeUtility::createExclamationMarkLayer(size, strokeWidth, stroke);
        auto self = std::static_pointer_cast<CheckMarkView>(shared_from_this());
        dispatch::MainQueue::shared().async([self, layer] { self->install(layer); });
        break;
    }
    }
}

void CheckMarkView::install(std::shared_ptr<ui::ShapeLayer> newLayer) {
    const auto sublayers = layer().sublayers();
    for (const auto& sublayer : sublayers) sublayer->removeFromSuperlayer();
    checkMarkLayer_ = std::move(newLayer);
    if (!checkMarkLayer_) return;
    layer().addSublayer(checkMarkLayer_);
    checkMarkLayer_->setLineWidth(lineWidth);
}

}  // namespace kartova
