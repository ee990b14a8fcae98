#include "ui/components/SharedElementTransition.hpp"

#include <sstream>

namespace kartova::ui {

namespace {

const int kIdKey = 0;
const int kModifiersKey = 0;
const int kSettingsKey = 0;

std::string num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string triple(const char* name, const TransitionModifier& m) {
    return std::string(name) + "(" + num(m.x) + ", " + num(m.y) + ", " + num(m.z) + ")";
}

const char* curveName(AnimationCurve curve) {
    switch (curve) {
        case AnimationCurve::easeIn: return "easeIn";
        case AnimationCurve::easeOut: return "easeOut";
        case AnimationCurve::easeInOut: return "easeInOut";
        case AnimationCurve::linear: return "linear";
    }
    return "?";
}

template <typename T>
T& attachedTo(View& view, const void* key) {
    if (std::any* held = view.attached(key)) return std::any_cast<T&>(*held);
    view.attach(key, T{});
    return std::any_cast<T&>(*view.attached(key));
}

}  // namespace

TransitionModifier TransitionModifier::timing(AnimationCurve curve) {
    TransitionModifier m{Kind::timing};
    m.curve = curve;
    return m;
}

TransitionModifier TransitionModifier::overlay(const Color& color, double opacity) {
    TransitionModifier m{Kind::overlay, opacity};
    m.color = color;
    return m;
}

TransitionModifier TransitionModifier::whenAppearing(std::vector<TransitionModifier> modifiers) {
    TransitionModifier m{Kind::whenAppearing};
    m.modifiers = std::move(modifiers);
    return m;
}

TransitionModifier TransitionModifier::whenDisappearing(std::vector<TransitionModifier> modifiers) {
    TransitionModifier m{Kind::whenDisappearing};
    m.modifiers = std::move(modifiers);
    return m;
}

std::string toString(const TransitionModifier& m) {
    using K = TransitionModifier::Kind;
    switch (m.kind) {
        case K::fade: return "fade";
        case K::forceNonFade: return "forceNonFade";
        case K::forceAnimate: return "forceAnimate";
        case K::durationMatchLongest: return "durationMatchLongest";
        case K::arc: return "arc";
        case K::ignoreSubviewModifiers: return "ignoreSubviewModifiers";
        case K::useOptimizedSnapshot: return "useOptimizedSnapshot";
        case K::duration: return "duration(" + num(m.x) + ")";
        case K::delay: return "delay(" + num(m.x) + ")";
        case K::timing: return curveName(m.curve);
        case K::translate: return triple("translate", m);
        case K::scale: return triple("scale", m);
        case K::zPosition: return "zPosition(" + num(m.x) + ")";
        case K::overlay:
            return "overlay(rgba " + num(m.color.red) + " " + num(m.color.green) + " " + num(m.color.blue) + " " +
                   num(m.color.alpha) + ", " + num(m.x) + ")";
        case K::whenAppearing: return "whenAppearing" + toString(m.modifiers);
        case K::whenDisappearing: return "whenDisappearing" + toString(m.modifiers);
    }
    return "?";
}

std::string toString(const std::vector<TransitionModifier>& modifiers) {
    std::string out = "[";
    for (const auto& m : modifiers) {
        if (out.size() > 1) out += ", ";
        out += toString(m);
    }
    return out + "]";
}

const std::string& sharedElementId(View& view) { return attachedTo<std::string>(view, &kIdKey); }

void setSharedElementId(View& view, std::string id) { attachedTo<std::string>(view, &kIdKey) = std::move(id); }

const std::vector<TransitionModifier>& transitionModifiers(View& view) {
    return attachedTo<std::vector<TransitionModifier>>(view, &kModifiersKey);
}

void setTransitionModifiers(View& view, std::vector<TransitionModifier> modifiers) {
    attachedTo<std::vector<TransitionModifier>>(view, &kModifiersKey) = std::move(modifiers);
}

TransitionAnimationType TransitionAnimationType::selectBy(TransitionAnimationType presenting,
                                                          TransitionAnimationType dismissing) {
    TransitionAnimationType t{Kind::selectBy};
    t.choices = {std::move(presenting), std::move(dismissing)};
    return t;
}

TransitionAnimationType TransitionAnimationType::resolved(bool presenting) const {
    if (kind != Kind::selectBy || choices.size() != 2) return *this;
    return choices[presenting ? 0 : 1].resolved(presenting);
}

SharedElementTransitionSettings& sharedElementTransition(ViewController& controller) {
    if (std::any* held = controller.attached(&kSettingsKey)) return std::any_cast<SharedElementTransitionSettings&>(*held);
    controller.attach(&kSettingsKey, SharedElementTransitionSettings{});
    return std::any_cast<SharedElementTransitionSettings&>(*controller.attached(&kSettingsKey));
}

void setSharedElementTransitionEnabled(ViewController& controller, bool enabled) {
    sharedElementTransition(controller).enabled = enabled;
    auto& transitions = SharedElementTransitions::shared();
    if (enabled) {
        if (!controller.transitioningDelegate()) controller.setTransitioningDelegate(&transitions);
        if (auto* nav = dynamic_cast<NavigationController*>(&controller); nav && !nav->delegate()) {
            nav->setDelegate(&transitions);
        }
        return;
    }
    if (controller.transitioningDelegate() == &transitions) controller.setTransitioningDelegate(nullptr);
    if (auto* nav = dynamic_cast<NavigationController*>(&controller); nav && nav->delegate() == &transitions) {
        nav->setDelegate(nullptr);
    }
}

// --- Animator ------------------------------------------------------------------------------------

SharedElementAnimator::SharedElementAnimator(TransitionAnimationType type, Operation operation, double duration)
    : type_(type.resolved(operation == Operation::push || operation == Operation::present)),
      operation_(operation),
      duration_(duration) {}

double SharedElementAnimator::transitionDuration(const TransitionContext*) {
    return type_.kind == TransitionAnimationType::Kind::none ? 0 : duration_;
}

void SharedElementAnimator::animateTransition(TransitionContext& ctx) {
    using Kind = TransitionAnimationType::Kind;
    using Direction = TransitionAnimationType::Direction;
    if (type_.kind == Kind::automatic || type_.kind == Kind::fade) {
        StockAnimator::Kind stock = StockAnimator::Kind::dissolve;
        if (type_.kind == Kind::automatic) {
            switch (operation_) {
                case Operation::push: stock = StockAnimator::Kind::push; break;
                case Operation::pop: stock = StockAnimator::Kind::pop; break;
                case Operation::present: stock = StockAnimator::Kind::present; break;
                case Operation::dismiss: stock = StockAnimator::Kind::dismiss; break;
            }
        }
        StockAnimator(stock, duration_).animateTransition(ctx);
        return;
    }

    View& container = ctx.containerView();
    auto* fromC = ctx.viewControllerForKey(TransitionKey::from);
    auto* toC = ctx.viewControllerForKey(TransitionKey::to);
    View* fromV = ctx.viewForKey(TransitionKey::from);
    View* toV = ctx.viewForKey(TransitionKey::to);
    const Rect fromStart = ctx.initialFrameFor(fromC);
    const Rect toEnd = ctx.finalFrameFor(toC);
    std::shared_ptr<View> toShared = toV ? toV->shared_from_this() : nullptr;
    std::shared_ptr<View> fromShared = fromV ? fromV->shared_from_this() : nullptr;
    if (toV && toV->superview() != &container) container.addSubview(toShared);

    if (type_.kind == Kind::none) {
        if (toV) toV->setFrame(toEnd);
        ctx.completeTransition(true);
        return;
    }

    // The way the moving screen travels, one whole container across.
    const Float w = container.bounds().width(), h = container.bounds().height();
    Point travel;
    switch (type_.direction) {
        case Direction::left: travel = {-w, 0}; break;
        case Direction::right: travel = {w, 0}; break;
        case Direction::up: travel = {0, -h}; break;
        case Direction::down: travel = {0, h}; break;
    }
    const bool toMoves = type_.kind != Kind::uncover;
    const bool fromMoves = type_.kind != Kind::cover;
    if (toV) {
        // The screen that stays put lies underneath.
        if (type_.kind == Kind::uncover || type_.kind == Kind::pull) {
            if (fromV && fromV->superview() == &container) container.insertSubviewBelow(toShared, fromV);
        }
        toV->setFrame(toMoves ? toEnd.offsetBy(-travel.x, -travel.y) : toEnd);
    }
    auto context = ctx.shared_from_this();
    View::animate(
        duration_, 0, animationCurveEaseInOut,
        [=] {
            if (toV) toV->setFrame(toEnd);
            if (fromV && fromMoves) fromV->setFrame(fromStart.offsetBy(travel.x, travel.y));
        },
        [context, fromShared, fromStart](bool) {
            const bool cancelled = context->transitionWasCancelled();
            if (cancelled && fromShared) fromShared->setFrame(fromStart);
            context->completeTransition(!cancelled);
        });
}

// --- Delegate ------------------------------------------------------------------------------------

SharedElementTransitions& SharedElementTransitions::shared() {
    static SharedElementTransitions transitions;
    return transitions;
}

std::shared_ptr<ViewControllerAnimatedTransitioning> SharedElementTransitions::animationControllerFor(
    NavigationController& nav, NavigationOperation operation, ViewController&, ViewController&) {
    const auto& settings = sharedElementTransition(nav);
    if (!settings.enabled || operation == NavigationOperation::none) return nullptr;
    return std::make_shared<SharedElementAnimator>(
        settings.navigationAnimationType,
        operation == NavigationOperation::push ? SharedElementAnimator::Operation::push
                                               : SharedElementAnimator::Operation::pop);
}

std::shared_ptr<ViewControllerAnimatedTransitioning> SharedElementTransitions::animationControllerForPresented(
    ViewController& presented, ViewController&, ViewController&) {
    const auto& settings = sharedElementTransition(presented);
    if (!settings.enabled) return nullptr;
    return std::make_shared<SharedElementAnimator>(settings.modalAnimationType,
                                                   SharedElementAnimator::Operation::present);
}

std::shared_ptr<ViewControllerAnimatedTransitioning> SharedElementTransitions::animationControllerForDismissed(
    ViewController& dismissed) {
    const auto& settings = sharedElementTransition(dismissed);
    if (!settings.enabled) return nullptr;
    return std::make_shared<SharedElementAnimator>(settings.modalAnimationType,
                                                   SharedElementAnimator::Operation::dismiss);
}

}  // namespace kartova::ui
