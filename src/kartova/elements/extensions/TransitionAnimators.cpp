#include "kartova/elements/extensions/TransitionAnimators.hpp"

#include "ui/controllers/ViewController.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/View.hpp"

namespace kartova {

namespace {
/// The view of a controller of the transition: the context's, else the controller's own.
ui::View* viewFor(ui::TransitionContext& context, ui::TransitionKey key) {
    if (auto* view = context.viewForKey(key)) return view;
    auto* controller = context.viewControllerForKey(key);
    return controller ? &controller->view() : nullptr;
}

std::shared_ptr<ui::View> shared(ui::View* view) { return view ? view->shared_from_this() : nullptr; }
}  // namespace

void PresentAnimator::animateTransition(ui::TransitionContext& context) {
    auto* toController = context.viewControllerForKey(ui::TransitionKey::to);
    auto to = shared(viewFor(context, ui::TransitionKey::to));
    if (!toController || !to) return;
    auto& container = context.containerView();
    container.addSubview(to);
    to->setTransform(ui::AffineTransform::scale(0, 0));
    to->setCenter(container.bounds().center());
    const auto finalFrame = context.finalFrameFor(toController);
    auto keep = context.shared_from_this();
    ui::View::animateWithSpring(
        transitionDurationSeconds, 0, 1.0, 0, ui::animationAllowUserInteraction,
        [to, finalFrame] {
            to->setTransform(ui::AffineTransform::identity());
            to->setFrame(finalFrame);
        },
        [keep](bool finished) { keep->completeTransition(finished); });
}

void DismissAnimator::animateTransition(ui::TransitionContext& context) {
    auto from = shared(viewFor(context, ui::TransitionKey::from));
    auto to = shared(viewFor(context, ui::TransitionKey::to));
    if (!context.viewControllerForKey(ui::TransitionKey::from) || !context.viewControllerForKey(ui::TransitionKey::to) ||
        !from || !to) {
        return;
    }
    auto& container = context.containerView();
    if (to->superview() != &container) container.addSubview(to);
    container.insertSubviewBelow(to, from.get());
    const auto screen = ui::Screen::main().bounds().size;
    auto keep = context.shared_from_this();
    const auto start = from->frame();
    ui::View::animate(
        transitionDurationSeconds, [from, screen] { from->setFrame({0, screen.height, screen.width, screen.height}); },
        [keep, from, start](bool) {
            // A cancelled swipe leaves the screen where it was, not below the bottom edge.
            if (keep->transitionWasCancelled()) from->setFrame(start);
            keep->completeTransition(!keep->transitionWasCancelled());
        });
}

void TransitionAnimator::animateTransition(ui::TransitionContext& context) {
    auto* toController = context.viewControllerForKey(ui::TransitionKey::to);
    auto* from = viewFor(context, ui::TransitionKey::from);
    auto* to = viewFor(context, ui::TransitionKey::to);
    if (!toController || !from || !to) return;
    const auto finalFrame = context.finalFrameFor(toController);
    const auto screen = ui::Screen::main().bounds().size;
    auto& container = context.containerView();
    switch (direction) {
        case AnimationDirection::fromRight:
            performXTransition(*from, *to, finalFrame, container, screen.width, context);
            break;
        case AnimationDirection::fromLeft:
            performXTransition(*from, *to, finalFrame, container, -screen.width, context);
            break;
        case AnimationDirection::fromBottom:
            performYTransition(*from, *to, finalFrame, container, screen.height, context);
            break;
        case AnimationDirection::fromTop:
            performYTransition(*from, *to, finalFrame, container, -screen.height, context);
            break;
    }
}

void TransitionAnimator::performYTransition(ui::View& from, ui::View& to, ui::Rect finalFrameForTo,
                                            ui::View& container, double offset, ui::TransitionContext& context) {
    const double d = type == Options::pop ? -offset : offset;
    slide(from, to, finalFrameForTo, container, {0, d}, context);
}

void TransitionAnimator::performXTransition(ui::View& from, ui::View& to, ui::Rect finalFrameForTo,
                                            ui::View& container, double offset, ui::TransitionContext& context) {
    const double d = type == Options::pop ? -offset : offset;
    slide(from, to, finalFrameForTo, container, {d, 0}, context);
}

void TransitionAnimator::slide(ui::View& fromView, ui::View& toView, ui::Rect finalFrameForTo, ui::View& container,
                               ui::Point offset, ui::TransitionContext& context) {
    auto from = fromView.shared_from_this();
    auto to = toView.shared_from_this();
    to->setFrame(finalFrameForTo.offsetBy(offset.x, offset.y));
    container.addSubview(to);
    const auto leavingEnd = from->frame().offsetBy(-offset.x, -offset.y);
    auto keep = context.shared_from_this();
    ui::View::animate(
        transitionDurationSeconds, 0, ui::animationCurveLinear,
        [from, to, finalFrameForTo, leavingEnd] {
            from->setAlpha(0.5);
            to->setFrame(finalFrameForTo);
            from->setFrame(leavingEnd);
        },
        [keep, from](bool) {
            keep->completeTransition(true);
            from->setAlpha(1.0);
        });
}

const char* toString(TransitionAnimator::AnimationDirection direction) {
    switch (direction) {
        case TransitionAnimator::AnimationDirection::fromRight: return "fromRight";
        case TransitionAnimator::AnimationDirection::fromLeft: return "fromLeft";
        case TransitionAnimator::AnimationDirection::fromBottom: return "fromBottom";
        case TransitionAnimator::AnimationDirection::fromTop: return "fromTop";
    }
    return "";
}

}  // namespace kartova
