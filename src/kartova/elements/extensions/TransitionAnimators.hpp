#pragma once

#include "ui/controllers/Transitioning.hpp"

#include <vector>

namespace kartova {

/// The panorama's zoom-in presentation: the arriving view grows from nothing at the container's
/// centre to its final frame with a spring (0.75 s).
class PresentAnimator : public ui::ViewControllerAnimatedTransitioning {
public:
    static constexpr double transitionDurationSeconds = 0.75;
    double transitionDuration(const ui::TransitionContext*) override { return transitionDurationSeconds; }
    void animateTransition(ui::TransitionContext& context) override;
};

/// The panorama's dismissal: the leaving view slides down off the screen (0.75 s), the arriving
/// one under it; a cancelled transition completes as not done.
class DismissAnimator : public ui::ViewControllerAnimatedTransitioning {
public:
    static constexpr double transitionDurationSeconds = 0.75;
    double transitionDuration(const ui::TransitionContext*) override { return transitionDurationSeconds; }
    void animateTransition(ui::TransitionContext& context) override;
};

/// A dismissal driven by a gesture: the shelf offers it only while `hasStarted`.
class Interactor : public ui::PercentDrivenInteractiveTransition {
public:
    bool hasStarted = false;
    bool shouldFinish = false;
};

/// A push or pop that slides the arriving screen in from one side (0.3 s, linear) while the
/// leaving one moves the other way at half opacity.
class TransitionAnimator : public ui::ViewControllerAnimatedTransitioning {
public:
    enum class Options { push, pop };
    enum class AnimationDirection { fromRight, fromLeft, fromBottom, fromTop };
    static constexpr double transitionDurationSeconds = 0.3;

    Options type = Options::push;
    AnimationDirection direction = AnimationDirection::fromLeft;
    /// Directions remembered for callers; the animator does not read them.
    std::vector<AnimationDirection> directionMemory;

    double transitionDuration(const ui::TransitionContext*) override { return transitionDurationSeconds; }
    void animateTransition(ui::TransitionContext& context) override;
    /// The slides along y and x by the signed distance `offset` (negated for a pop).
    virtual void performYTransition(ui::View& from, ui::View& to, ui::Rect finalFrameForTo, ui::View& container,
                                    double offset, ui::TransitionContext& context);
    virtual void performXTransition(ui::View& from, ui::View& to, ui::Rect finalFrameForTo, ui::View& container,
                                    double offset, ui::TransitionContext& context);

private:
    void slide(ui::View& from, ui::View& to, ui::Rect finalFrameForTo, ui::View& container, ui::Point offset,
               ui::TransitionContext& context);
};

const char* toString(TransitionAnimator::AnimationDirection direction);

}  // namespace kartova
