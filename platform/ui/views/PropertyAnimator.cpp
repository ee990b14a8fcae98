#include "ui/views/PropertyAnimator.hpp"

#include "dispatch/MainQueue.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/core/Runtime.hpp"
#include "ui/layers/Layer.hpp"
#include "ui/views/detail/AnimationContext.hpp"

#include <algorithm>

namespace kartova::ui {

namespace {

double clock() { return dispatch::MainQueue::shared().now(); }

}  // namespace

ViewPropertyAnimator::ViewPropertyAnimator(double duration, AnimationCurve curve, Block animations)
    : ViewPropertyAnimator(duration, timingFunctionFor(curve), std::move(animations)) {}

ViewPropertyAnimator::ViewPropertyAnimator(double duration, MediaTimingFunction timing, Block animations)
    : duration_(duration), timing_(timing) {
    if (animations) blocks_.push_back(std::move(animations));
}

ViewPropertyAnimator::ViewPropertyAnimator(double duration, double dampingRatio, Block animations)
    : duration_(duration), dampingRatio_(dampingRatio) {
    if (animations) blocks_.push_back(std::move(animations));
}

ViewPropertyAnimator::~ViewPropertyAnimator() = default;

std::shared_ptr<ViewPropertyAnimator> ViewPropertyAnimator::runningPropertyAnimator(double duration, double delay,
                                                                                   unsigned options, Block animations,
                                                                                   Completion completion) {
    auto animator = std::make_shared<ViewPropertyAnimator>(
        duration, static_cast<AnimationCurve>((options >> 16) & 3), std::move(animations));
    animator->setUserInteractionEnabled(options & animationAllowUserInteraction);
    if (completion) animator->addCompletion(std::move(completion));
    animator->startAnimationAfterDelay(delay);
    return animator;
}

void ViewPropertyAnimator::addAnimations(Block animations) {
    if (!animations) return;
    if (state_ == State::active) {
        // Joins the running animation for the time that is left.
        blocks_.clear();
        blocks_.push_back(std::move(animations));
        const double fraction = fractionComplete();
        runBlocks();
        if (running_) {
            runFrom(fraction);
        } else {
            freezeAt(fraction);
        }
        return;
    }
    blocks_.push_back(std::move(animations));
}

void ViewPropertyAnimator::addCompletion(Completion completion) {
    if (completion) completions_.push_back(std::move(completion));
}

void ViewPropertyAnimator::runBlocks() {
    std::vector<std::pair<std::weak_ptr<Layer>, std::string>> captured;
    detail::AnimationContext ctx;
    ctx.kind = dampingRatio_ ? detail::AnimationContext::Kind::spring : detail::AnimationContext::Kind::basic;
    ctx.duration = duration_;
    ctx.dampingRatio = dampingRatio_.value_or(1);
    ctx.customTiming = timing_;
    ctx.options = userInteractionEnabled_ ? unsigned(animationAllowUserInteraction) : 0u;
    ctx.capture = &captured;
    ctx.holdAtEnd = true;  // the animator decides when they go
    Transaction::begin();
    detail::animationContexts().push_back(ctx);
    for (const auto& block : std::exchange(blocks_, {})) block();
    detail::animationContexts().pop_back();
    Transaction::commit();
    for (auto& [weak, key] : captured) {
        auto layer = weak.lock();
        if (!layer) continue;
        auto animation = layer->animation(key);
        auto basic = std::dynamic_pointer_cast<BasicAnimation>(animation);
        if (!basic) continue;
        tracks_.push_back({weak, key, animation, basic->fromValue, basic->toValue});
    }
}

void ViewPropertyAnimator::freezeAt(double fraction) {
    for (auto& t : tracks_) {
        auto layer = t.layer.lock();
        if (!layer) continue;
        t.animation->speed = 0;
        t.animation->timeOffset = fraction * duration_;
        t.animation->beginTime = layer->currentTime();
    }
    generation_.reset();
    Runtime::shared().requestTurn();
}

void ViewPropertyAnimator::runFrom(double fraction) {
    for (auto& t : tracks_) {
        auto layer = t.layer.lock();
        if (!layer) continue;
        t.animation->speed = 1;
        t.animation->timeOffset = 0;
        t.animation->beginTime = layer->currentTime() - fraction * duration_;
    }
    startFraction_ = fraction;
    runStart_ = clock();
    running_ = true;
    generation_ = std::make_shared<int>(0);
    std::weak_ptr<int> token = generation_;
    std::weak_ptr<ViewPropertyAnimator> self = weak_from_this();
    dispatch::MainQueue::shared().asyncAfter((1 - fraction) * duration_, [token, self] {
        auto animator = self.lock();
        if (animator && !token.expired()) animator->reachedEnd();
    });
    Runtime::shared().requestTurn();
}

void ViewPropertyAnimator::startAnimation() {
    if (state_ == State::stopped) return;
    if (state_ == State::inactive) {
        state_ = State::active;
        runBlocks();
        runFrom(0);
        return;
    }
    if (!running_) runFrom(pausedFraction_);
}

void ViewPropertyAnimator::startAnimationAfterDelay(double delay) {
    if (delay <= 0) {
        startAnimation();
        return;
    }
    std::weak_ptr<ViewPropertyAnimator> self = weak_from_this();
    dispatch::MainQueue::shared().asyncAfter(delay, [self] {
        if (auto animator = self.lock()) animator->startAnimation();
    });
}

void ViewPropertyAnimator::pauseAnimation() {
    if (state_ == State::stopped) return;
    if (state_ == State::inactive) {
        state_ = State::active;
        runBlocks();
        pausedFraction_ = 0;
    } else if (running_) {
        pausedFraction_ = fractionComplete();
    } else {
        return;
    }
    running_ = false;
    freezeAt(pausedFraction_);
}

double ViewPropertyAnimator::fractionComplete() const {
    if (!running_) return pausedFraction_;
    if (duration_ <= 0) return 1;
    return std::clamp(startFraction_ + (clock() - runStart_) / duration_, 0.0, 1.0);
}

void ViewPropertyAnimator::setFractionComplete(double fraction) {
    if (state_ == State::stopped) return;
    if (state_ == State::inactive) pauseAnimation();
    if (running_) return;  // only a paused animator scrubs
    pausedFraction_ = std::clamp(fraction, 0.0, 1.0);
    freezeAt(pausedFraction_);
}

void ViewPropertyAnimator::stopAnimation(bool withoutFinishing) {
    if (state_ != State::active) return;
    Transaction::begin();
    Transaction::setDisableActions(true);
    for (auto& t : tracks_) {
        auto layer = t.layer.lock();
        if (!layer) continue;
        const AnimValue onScreen = layer->presentationValue(t.key);
        if (layer->animation(t.key) == t.animation) layer->removeAnimation(t.key);
        layer->setValue(t.key, onScreen);
    }
    Transaction::commit();
    running_ = false;
    generation_.reset();
    if (withoutFinishing) {
        state_ = State::inactive;
        tracks_.clear();
    } else {
        state_ = State::stopped;
    }
}

void ViewPropertyAnimator::finishAnimation(Position position) {
    if (state_ != State::stopped) return;
    Transaction::begin();
    Transaction::setDisableActions(true);
    for (auto& t : tracks_) {
        auto layer = t.layer.lock();
        if (!layer || position == Position::current) continue;
        layer->setValue(t.key, position == Position::end ? t.to : t.from);
    }
    Transaction::commit();
    tracks_.clear();
    state_ = State::inactive;
    runCompletions(position);
}

void ViewPropertyAnimator::reachedEnd() {
    const auto keep = shared_from_this();
    running_ = false;
    generation_.reset();
    if (pausesOnCompletion_) {
        pausedFraction_ = 1;
        freezeAt(1);
        return;
    }
    for (auto& t : tracks_) {
        auto layer = t.layer.lock();
        if (layer && layer->animation(t.key) == t.animation) layer->removeAnimation(t.key);
    }
    tracks_.clear();
    state_ = State::inactive;
    pausedFraction_ = 0;
    runCompletions(Position::end);
}

void ViewPropertyAnimator::runCompletions(Position position) {
    for (const auto& completion : std::exchange(completions_, {})) completion(position);
}

}  // namespace kartova::ui
