#pragma once

#include "ui/core/Geometry.hpp"

#include <functional>
#include <memory>

namespace kartova::ui {

class Animation;
class View;
class ViewController;
class ViewControllerAnimatedTransitioning;

enum class TransitionKey { from, to };

/// What an animator gets for one transition between two controllers: the container to animate
/// in, the controllers and their views with start and end frames, and the call that ends it.
/// Made by the container running the transition (navigation, presentation).
class TransitionContext : public std::enable_shared_from_this<TransitionContext> {
public:
    struct Setup {
        std::shared_ptr<View> container;
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
        /// nullptr when that controller's view takes no part (the presenting view of a
        /// presentation that keeps it on screen).
        std::shared_ptr<View> fromView;
        std::shared_ptr<View> toView;
        Rect fromInitial, fromFinal, toInitial, toFinal;
        bool animated = true;
        std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
        /// Runs once, from completeTransition.
        std::function<void(bool didComplete)> onComplete;
    };

    explicit TransitionContext(Setup setup);

    View& containerView() const { return *s_.container; }
    ViewController* viewControllerForKey(TransitionKey key) const;
    View* viewForKey(TransitionKey key) const;
    /// Rect::zero() when the controller is not part of the transition.
    Rect initialFrameFor(const ViewController* controller) const;
    Rect finalFrameFor(const ViewController* controller) const;
    bool isAnimated() const { return s_.animated; }
    bool isInteractive() const { return interactive_; }
    bool transitionWasCancelled() const { return cancelled_; }
    const std::shared_ptr<ViewControllerAnimatedTransitioning>& animator() const { return s_.animator; }

    /// For the interaction controller.
    void updateInteractiveTransition(double percentComplete);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();
    double percentComplete() const { return percent_; }

    /// The animator calls this when done (true unless cancelled); later calls are ignored.
    void completeTransition(bool didComplete);
    bool isComplete() const { return completed_; }

    // Used by the container.
    void setInteractive(bool interactive) { interactive_ = interactive; }

private:
    Setup s_;
    std::shared_ptr<Animation> sentinel_;
    bool interactive_ = false;
    bool cancelled_ = false;
    bool completed_ = false;
    double percent_ = 0;
};

class ViewControllerAnimatedTransitioning {
public:
    virtual ~ViewControllerAnimatedTransitioning() = default;
    virtual double transitionDuration(const TransitionContext* context) = 0;
    virtual void animateTransition(TransitionContext& context) = 0;
    virtual void animationEnded(bool /*completed*/) {}
};

class ViewControllerInteractiveTransitioning {
public:
    virtual ~ViewControllerInteractiveTransitioning() = default;
    virtual void startInteractiveTransition(TransitionContext& context) = 0;
};

/// Drives the animator's view animations by hand: the container's layer is paused and scrubbed
/// to percentComplete x duration. finish() lets them run on from there; cancel() stops them
/// (their completions then see transitionWasCancelled() and call completeTransition(false)).
/// As on the phone, views keep the values the animator gave them when cancelled; the animator
/// puts them back if it needs to.
class PercentDrivenInteractiveTransition : public ViewControllerInteractiveTransitioning {
public:
    void startInteractiveTransition(TransitionContext& context) override;

    void updateInteractiveTransition(double percentComplete);
    void finishInteractiveTransition();
    void cancelInteractiveTransition();

    double percentComplete() const { return percent_; }
    double duration() const { return duration_; }
    /// True between start and finish or cancel.
    bool isActive() const { return static_cast<bool>(context_); }

private:
    void resume();

    std::shared_ptr<TransitionContext> context_;
    double duration_ = 0;
    double percent_ = 0;
};

class ViewControllerTransitioningDelegate {
public:
    virtual ~ViewControllerTransitioningDelegate() = default;
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(
        ViewController& /*presented*/, ViewController& /*presenting*/, ViewController& /*source*/) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        ViewController& /*dismissed*/) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerForPresentation(
        ViewControllerAnimatedTransitioning& /*animator*/) {
        return nullptr;
    }
    virtual std::shared_ptr<ViewControllerInteractiveTransitioning> interactionControllerForDismissal(
        ViewControllerAnimatedTransitioning& /*animator*/) {
        return nullptr;
    }
};

/// The toolkit's stock animators. Slide: the incoming view slides in from the trailing edge over
/// the outgoing one, which moves a third of the way out (a navigation push; reversed for a
/// pop). Cover: the presented view rises from the bottom (reversed when dismissed).
/// Dissolve: the incoming view fades in over the outgoing one (with no incoming view, the
/// outgoing one fades out).
class StockAnimator : public ViewControllerAnimatedTransitioning {
public:
    enum class Kind { push, pop, present, dismiss, dissolve };
    StockAnimator(Kind kind, double duration) : kind_(kind), duration_(duration) {}
    double transitionDuration(const TransitionContext*) override { return duration_; }
    void animateTransition(TransitionContext& context) override;

private:
    Kind kind_;
    double duration_;
};

/// Runs a transition: interactively when `interactor` is given, else through the animator (or,
/// not animated, by moving the views into place and completing at once).
void runTransition(const std::shared_ptr<TransitionContext>& context,
                   const std::shared_ptr<ViewControllerInteractiveTransitioning>& interactor);

}  // namespace kartova::ui
