#include "ui/controllers/Transitioning.hpp"

#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/layers/Layer.hpp"

#include <algorithm>

namespace kartova::ui {

TransitionContext::TransitionContext(Setup setup)
    : s_(std::move(setup)), sentinel_(std::make_shared<BasicAnimation>("transition")) {
    // Open transactions wait for the whole transition, not just its animations: their
    // completions run after ours.
    Transaction::enroll(*sentinel_);
}

ViewController* TransitionContext::viewControllerForKey(TransitionKey key) const {
    return key == TransitionKey::from ? s_.from.get() : s_.to.get();
}

View* TransitionContext::viewForKey(TransitionKey key) const {
    return key == TransitionKey::from ? s_.fromView.get() : s_.toView.get();
}

Rect TransitionContext::initialFrameFor(const ViewController* c) const {
    if (c && c == s_.from.get()) return s_.fromInitial;
    if (c && c == s_.to.get()) return s_.toInitial;
    return Rect::zero();
}

Rect TransitionContext::finalFrameFor(const ViewController* c) const {
    if (c && c == s_.from.get()) return s_.fromFinal;
    if (c && c == s_.to.get()) return s_.toFinal;
    return Rect::zero();
}

void TransitionContext::updateInteractiveTransition(double percent) { percent_ = std::clamp(percent, 0.0, 1.0); }
void TransitionContext::finishInteractiveTransition() { cancelled_ = false; }
void TransitionContext::cancelInteractiveTransition() { cancelled_ = true; }

void TransitionContext::completeTransition(bool didComplete) {
    if (completed_) return;
    completed_ = true;
    if (!didComplete) cancelled_ = true;
    auto keepAlive = shared_from_this();
    if (auto done = std::move(s_.onComplete)) done(didComplete);
    if (s_.animator) s_.animator->animationEnded(didComplete);
    for (auto& group : sentinel_->runtime.groups) group->memberEnded(true);
    sentinel_->runtime.groups.clear();
}

// --- Interactive -------------------------------------------------------------------------

void PercentDrivenInteractiveTransition::startInteractiveTransition(TransitionContext& context) {
    context_ = context.shared_from_this();
    context_->setInteractive(true);
    duration_ = context.animator() ? context.animator()->transitionDuration(&context) : 0;
    percent_ = 0;
    Layer& layer = context.containerView().layer();
    layer.setSpeed(0);
    layer.setTimeOffset(0);
    if (context.animator()) context.animator()->animateTransition(context);
}

void PercentDrivenInteractiveTransition::updateInteractiveTransition(double percent) {
    if (!context_) return;
    percent_ = std::clamp(percent, 0.0, 1.0);
    context_->updateInteractiveTransition(percent_);
    context_->containerView().layer().setTimeOffset(percent_ * duration_);
}

void PercentDrivenInteractiveTransition::resume() {
    // The usual pause/resume of layer time: continue from the scrubbed offset.
    Layer& layer = context_->containerView().layer();
    const double paused = layer.timeOffset();
    layer.setSpeed(1);
    layer.setTimeOffset(0);
    layer.setBeginTime(0);
    // Now the layer's time is its parent's: start it `paused` seconds in.
    layer.setBeginTime(layer.currentTime() - paused);
}

void PercentDrivenInteractiveTransition::finishInteractiveTransition() {
    if (!context_) return;
    context_->finishInteractiveTransition();
    resume();
    context_.reset();
}

namespace {

void removeAnimationsBelow(Layer& layer) {
    layer.removeAllAnimations();
    for (const auto& sub : layer.sublayers()) removeAnimationsBelow(*sub);
}

}  // namespace

void PercentDrivenInteractiveTransition::cancelInteractiveTransition() {
    if (!context_) return;
    auto context = std::move(context_);
    context->cancelInteractiveTransition();
    Layer& layer = context->containerView().layer();
    layer.setSpeed(1);
    layer.setTimeOffset(0);
    layer.setBeginTime(0);
    // The animations stop unfinished; their completions see the cancel and complete the
    // transition as not done.
    removeAnimationsBelow(layer);
}

// --- Stock animators ---------------------------------------------------------------------

void StockAnimator::animateTransition(TransitionContext& ctx) {
    View& container = ctx.containerView();
    auto* fromC = ctx.viewControllerForKey(TransitionKey::from);
    auto* toC = ctx.viewControllerForKey(TransitionKey::to);
    View* fromV = ctx.viewForKey(TransitionKey::from);
    View* toV = ctx.viewForKey(TransitionKey::to);
    const Rect fromStart = ctx.initialFrameFor(fromC);
    const Rect toEnd = ctx.finalFrameFor(toC);
    const Float w = container.bounds().width();
    const Float h = container.bounds().height();
    std::shared_ptr<View> toShared = toV ? toV->shared_from_this() : nullptr;
    std::shared_ptr<View> fromShared = fromV ? fromV->shared_from_this() : nullptr;

    std::function<void()> changes;
    switch (kind_) {
        case Kind::push:
            if (toV) {
                toV->setFrame(toEnd.offsetBy(w, 0));
                container.addSubview(toShared);
            }
            changes = [=] {
                if (toV) toV->setFrame(toEnd);
                if (fromV) fromV->setFrame(fromStart.offsetBy(-w / 3, 0));
            };
            break;
        case Kind::pop:
            if (toV) {
                toV->setFrame(toEnd.offsetBy(-w / 3, 0));
                if (fromV && fromV->superview() == &container) {
                    container.insertSubviewBelow(toShared, fromV);
                } else {
                    container.addSubview(toShared);
                }
            }
            changes = [=] {
                if (toV) toV->setFrame(toEnd);
                if (fromV) fromV->setFrame(fromStart.offsetBy(w, 0));
            };
            break;
        case Kind::present:
            if (toV) {
                toV->setFrame(toEnd.offsetBy(0, h));
                container.addSubview(toShared);
            }
            changes = [=] {
                if (toV) toV->setFrame(toEnd);
            };
            break;
        case Kind::dismiss:
            changes = [=] {
                if (fromV) fromV->setFrame(fromStart.offsetBy(0, h));
            };
            break;
        case Kind::dissolve:
            if (toV) {
                toV->setFrame(toEnd);
                toV->setAlpha(0);
                container.addSubview(toShared);
            }
            changes = [=] {
                if (toV) {
                    toV->setAlpha(1);
                } else if (fromV) {
                    fromV->setAlpha(0);  // a dismissal fades out
                }
            };
            break;
    }
    auto context = ctx.shared_from_this();
    View::animate(duration_, 0, animationCurveEaseInOut, changes, [context, fromShared, fromStart, toShared](bool) {
        const bool cancelled = context->transitionWasCancelled();
        if (cancelled && fromShared) fromShared->setFrame(fromStart);  // the container drops the incoming one
        if (fromShared) fromShared->setAlpha(1);
        if (toShared) toShared->setAlpha(1);
        context->completeTransition(!cancelled);
    });
}

void runTransition(const std::shared_ptr<TransitionContext>& context,
                   const std::shared_ptr<ViewControllerInteractiveTransitioning>& interactor) {
    if (interactor && context->isAnimated()) {
        interactor->startInteractiveTransition(*context);
        return;
    }
    if (context->isAnimated() && context->animator()) {
        context->animator()->animateTransition(*context);
        return;
    }
    auto* toC = context->viewControllerForKey(TransitionKey::to);
    if (View* toV = context->viewForKey(TransitionKey::to)) {
        if (toV->superview() != &context->containerView()) context->containerView().addSubview(toV->shared_from_this());
        toV->setFrame(context->finalFrameFor(toC));
    }
    context->completeTransition(true);
}

}  // namespace kartova::ui
