#pragma once

#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/Transitioning.hpp"
#include "ui/core/Color.hpp"
#include "ui/views/View.hpp"

#include <string>
#include <vector>

namespace kartova::ui {

/// How a view enters or leaves in a shared-element transition when it has no partner on the
/// other screen. Plain values: lists of them compare equal when they say the same.
struct TransitionModifier {
    enum class Kind {
        fade,
        forceNonFade,
        forceAnimate,
        durationMatchLongest,
        arc,
        ignoreSubviewModifiers,
        useOptimizedSnapshot,
        duration,       // seconds in x
        delay,          // seconds in x
        timing,         // curve
        translate,      // x, y, z points
        scale,          // x, y, z factors (uniform: all three the same)
        zPosition,      // x
        overlay,        // color, x the opacity
        whenAppearing,  // modifiers only while the view's screen is the one shown
        whenDisappearing,  // modifiers only while the view's screen is the one left
    };

    Kind kind = Kind::fade;
    double x = 0, y = 0, z = 0;
    AnimationCurve curve = AnimationCurve::easeInOut;
    Color color;
    std::vector<TransitionModifier> modifiers;

    static TransitionModifier fade() { return {Kind::fade}; }
    static TransitionModifier forceNonFade() { return {Kind::forceNonFade}; }
    static TransitionModifier forceAnimate() { return {Kind::forceAnimate}; }
    static TransitionModifier durationMatchLongest() { return {Kind::durationMatchLongest}; }
    static TransitionModifier arc() { return {Kind::arc}; }
    static TransitionModifier ignoreSubviewModifiers() { return {Kind::ignoreSubviewModifiers}; }
    static TransitionModifier useOptimizedSnapshot() { return {Kind::useOptimizedSnapshot}; }
    static TransitionModifier duration(double seconds) { return {Kind::duration, seconds}; }
    static TransitionModifier delay(double seconds) { return {Kind::delay, seconds}; }
    static TransitionModifier easeIn() { return timing(AnimationCurve::easeIn); }
    static TransitionModifier easeOut() { return timing(AnimationCurve::easeOut); }
    static TransitionModifier easeInOut() { return timing(AnimationCurve::easeInOut); }
    static TransitionModifier timing(AnimationCurve curve);
    static TransitionModifier translate(double x, double y, double z = 0) { return {Kind::translate, x, y, z}; }
    static TransitionModifier scale(double s) { return {Kind::scale, s, s, s}; }
    static TransitionModifier scale(double x, double y, double z) { return {Kind::scale, x, y, z}; }
    static TransitionModifier zPosition(double z) { return {Kind::zPosition, z}; }
    static TransitionModifier overlay(const Color& color, double opacity);
    static TransitionModifier whenAppearing(std::vector<TransitionModifier> modifiers);
    static TransitionModifier whenDisappearing(std::vector<TransitionModifier> modifiers);

    friend bool operator==(const TransitionModifier&, const TransitionModifier&) = default;
};

/// Readable form for test failures ("translate(0, 120, 0)", "whenAppearing[delay(0.4), ...]").
std::string toString(const TransitionModifier& modifier);
std::string toString(const std::vector<TransitionModifier>& modifiers);

/// The id that pairs a view with the view of the same id on the other screen; empty: none.
const std::string& sharedElementId(View& view);
void setSharedElementId(View& view, std::string id);
const std::vector<TransitionModifier>& transitionModifiers(View& view);
void setTransitionModifiers(View& view, std::vector<TransitionModifier> modifiers);

/// What moves the screens as a whole during a navigation or modal transition. `direction` is
/// where the moving screen travels.
struct TransitionAnimationType {
    enum class Kind { automatic, none, fade, push, pull, cover, uncover, slide, selectBy };
    enum class Direction { left, right, up, down };

    Kind kind = Kind::automatic;
    Direction direction = Direction::left;
    /// selectBy: the type when presenting (or pushing), then when dismissing (or popping).
    std::vector<TransitionAnimationType> choices;

    static TransitionAnimationType automatic() { return {}; }
    static TransitionAnimationType none() { return {Kind::none}; }
    static TransitionAnimationType fade() { return {Kind::fade}; }
    static TransitionAnimationType push(Direction d) { return {Kind::push, d}; }
    static TransitionAnimationType pull(Direction d) { return {Kind::pull, d}; }
    static TransitionAnimationType cover(Direction d) { return {Kind::cover, d}; }
    static TransitionAnimationType uncover(Direction d) { return {Kind::uncover, d}; }
    static TransitionAnimationType slide(Direction d) { return {Kind::slide, d}; }
    static TransitionAnimationType selectBy(TransitionAnimationType presenting, TransitionAnimationType dismissing);

    /// The type that applies in one direction (selectBy resolved).
    TransitionAnimationType resolved(bool presenting) const;

    friend bool operator==(const TransitionAnimationType&, const TransitionAnimationType&) = default;
};

/// A controller's shared-element transition settings.
struct SharedElementTransitionSettings {
    bool enabled = false;
    /// Used when this controller is presented or dismissed.
    TransitionAnimationType modalAnimationType;
    /// Used by a navigation controller for its pushes and pops.
    TransitionAnimationType navigationAnimationType;
};

SharedElementTransitionSettings& sharedElementTransition(ViewController& controller);
/// Switches the controller's transitions to the animator (or back). Enabled, a navigation
/// controller pushes and pops through it (it becomes the navigation delegate unless another
/// delegate is set) and a presented controller is presented and dismissed through it (it becomes
/// its transitioning delegate).
void setSharedElementTransitionEnabled(ViewController& controller, bool enabled);

/// Runs a transition as a plain timed animation of the two screens by the animation type: fade
/// dissolves, push/pull/slide move both screens, cover brings the new one over the old,
/// uncover takes the old one off the new, none completes at once and automatic is the
/// container's usual push, pop, present or dismiss. Shared-element ids and modifiers are not
/// morphed: the screens keep them for a richer animator.
class SharedElementAnimator : public ViewControllerAnimatedTransitioning {
public:
    static constexpr double kDuration = 0.35;
    enum class Operation { push, pop, present, dismiss };

    SharedElementAnimator(TransitionAnimationType type, Operation operation, double duration = kDuration);
    double transitionDuration(const TransitionContext*) override;
    void animateTransition(TransitionContext& context) override;

    const TransitionAnimationType& type() const { return type_; }
    Operation operation() const { return operation_; }

private:
    TransitionAnimationType type_;
    Operation operation_;
    double duration_;
};

/// The delegate that hands enabled controllers their SharedElementAnimator.
class SharedElementTransitions : public NavigationControllerDelegate, public ViewControllerTransitioningDelegate {
public:
    static SharedElementTransitions& shared();

    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerFor(NavigationController& nav,
                                                                                NavigationOperation operation,
                                                                                ViewController& from,
                                                                                ViewController& to) override;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForPresented(
        ViewController& presented, ViewController& presenting, ViewController& source) override;
    std::shared_ptr<ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        ViewController& dismissed) override;
};

}  // namespace kartova::ui
