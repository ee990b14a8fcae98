#include "UiTest.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/animation/Transaction.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/views/PropertyAnimator.hpp"
#include "ui/views/View.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

// Records hooks in the order they run.
class ProbeView : public View {
public:
    explicit ProbeView(std::string name, std::vector<std::string>* log, const Rect& frame = {})
        : View(frame), name_(std::move(name)), log_(log) {}

    void layoutSubviews() override {
        log_->push_back(name_ + ".layout");
        if (onLayout) onLayout();
    }
    void draw(const Rect&) override { log_->push_back(name_ + ".draw"); }
    void willMoveToWindow(Window* w) override { log_->push_back(name_ + (w ? ".willMoveToWindow" : ".willLeaveWindow")); }
    void didMoveToWindow() override { log_->push_back(name_ + (window() ? ".didMoveToWindow" : ".didLeaveWindow")); }
    void willMoveToSuperview(View* v) override { log_->push_back(name_ + (v ? ".willMoveToSuperview" : ".willLeaveSuperview")); }
    void didMoveToSuperview() override { log_->push_back(name_ + ".didMoveToSuperview"); }
    void tintColorDidChange() override { log_->push_back(name_ + ".tint"); }

    std::function<void()> onLayout;

private:
    std::string name_;
    std::vector<std::string>* log_;
};

class ViewTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 375, 667});
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        Application::shared().reset();
        UiTest::TearDown();
    }

    std::shared_ptr<Window> window;
    std::vector<std::string> log;
};

TEST_F(ViewTest, FrameBoundsCenterAndTransformStayConsistent) {
    auto v = View::make(Rect{10, 20, 100, 50});
    EXPECT_EQ(v->center(), (Point{60, 45}));
    EXPECT_EQ(v->bounds(), (Rect{0, 0, 100, 50}));
    v->setTransform(AffineTransform::scale(2, 2));
    EXPECT_EQ(v->frame(), (Rect{-40, -5, 200, 100}));  // about the centre
    EXPECT_EQ(v->bounds().size, (Size{100, 50}));
    v->setTransform({});
    v->setBounds({0, 0, 40, 40});  // keeps the centre
    EXPECT_EQ(v->frame(), (Rect{40, 25, 40, 40}));
}

TEST_F(ViewTest, HierarchyOrderingAndLayerOrderFollow) {
    auto parent = View::make(), a = View::make(), b = View::make(), c = View::make();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    parent->addSubview(a);
    parent->addSubview(b);
    parent->insertSubview(c, 0);
    const auto tags = [&] {
        std::vector<long> out;
        for (auto& s : parent->subviews()) out.push_back(s->tag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<long>{3, 1, 2}));
    parent->bringSubviewToFront(c.get());
    EXPECT_EQ(tags(), (std::vector<long>{1, 2, 3}));
    parent->sendSubviewToBack(b.get());
    EXPECT_EQ(tags(), (std::vector<long>{2, 1, 3}));
    parent->insertSubviewAbove(b, a.get());
    EXPECT_EQ(tags(), (std::vector<long>{1, 2, 3}));
    parent->insertSubviewBelow(c, a.get());
    EXPECT_EQ(tags(), (std::vector<long>{3, 1, 2}));
    // The layer tree mirrors the subview order.
    ASSERT_EQ(parent->layer().sublayers().size(), 3u);
    EXPECT_EQ(parent->layer().sublayers()[0].get(), &c->layer());
    EXPECT_EQ(parent->layer().sublayers()[2].get(), &b->layer());
    EXPECT_EQ(parent->viewWithTag(2), b.get());
    b->removeFromSuperview();
    EXPECT_EQ(b->superview(), nullptr);
    EXPECT_EQ(tags(), (std::vector<long>{3, 1}));
    // Moving a view to a new parent takes it out of the old one.
    auto other = View::make();
    other->addSubview(a);
    EXPECT_EQ(tags(), (std::vector<long>{3}));
    EXPECT_EQ(a->superview(), other.get());
}

TEST_F(ViewTest, SubviewLayersSitAmongPlainSublayers) {
    auto parent = View::make();
    auto plain = Layer::create();
    parent->layer().addSublayer(plain);
    auto a = View::make(), b = View::make();
    parent->addSubview(a);  // on top of what is there
    parent->insertSubview(b, 0);  // just below the next subview's layer
    const auto& subs = parent->layer().sublayers();
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0], plain);
    EXPECT_EQ(subs[1].get(), &b->layer());
    EXPECT_EQ(subs[2].get(), &a->layer());
}

TEST_F(ViewTest, WindowAndSuperviewHooksRunInOrder) {
    auto parent = std::make_shared<ProbeView>("p", &log);
    auto child = std::make_shared<ProbeView>("c", &log);
    parent->addSubview(child);
    log.clear();
    window->addSubview(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"p.willMoveToSuperview", "p.willMoveToWindow", "c.willMoveToWindow",
                                             "p.didMoveToWindow", "c.didMoveToWindow", "p.didMoveToSuperview"}));
    EXPECT_EQ(child->window(), window.get());
    log.clear();
    parent->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"p.willLeaveSuperview", "p.willLeaveWindow", "c.willLeaveWindow",
                                             "p.didLeaveWindow", "c.didLeaveWindow", "p.didMoveToSuperview"}));
}

TEST_F(ViewTest, LayoutAndDrawPassesRunAfterTheTurnForViewsOnScreen) {
    auto parent = std::make_shared<ProbeView>("p", &log, Rect{0, 0, 100, 100});
    auto child = std::make_shared<ProbeView>("c", &log, Rect{0, 0, 10, 10});
    parent->addSubview(child);
    log.clear();
    drain();
    EXPECT_TRUE(log.empty());  // not in a window: nothing runs by itself
    window->addSubview(parent);
    child->setNeedsLayout();
    log.clear();
    drain();
    // Top-down layout, then the draw passes.
    EXPECT_EQ(log, (std::vector<std::string>{"p.layout", "c.layout", "p.draw", "c.draw"}));
    log.clear();
    drain();
    EXPECT_TRUE(log.empty());  // nothing dirty, nothing runs
    child->setNeedsLayout();
    child->setNeedsLayout();
    child->setNeedsDisplay();
    drain();
    EXPECT_EQ(log, (std::vector<std::string>{"c.layout", "c.draw"}));
    log.clear();
    // layoutIfNeeded lays out at once, off screen too.
    auto loose = std::make_shared<ProbeView>("l", &log);
    loose->setNeedsLayout();
    loose->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"l.layout"}));
    // A size change asks for layout; a redraw content mode asks for a draw pass too.
    log.clear();
    child->setContentMode(ContentMode::redraw);
    child->setFrame({0, 0, 20, 20});
    drain();
    EXPECT_EQ(log, (std::vector<std::string>{"c.layout", "c.draw"}));
}

TEST_F(ViewTest, AutoresizingSharesTheChangeAmongFlexibleParts) {
    auto parent = View::make(Rect{0, 0, 100, 100});
    struct Case {
        unsigned mask;
        Rect expected;
    };
    const Case cases[] = {
        {autoresizingNone, {10, 10, 20, 20}},
        {flexibleWidth, {10, 10, 120, 20}},
        {flexibleLeftMargin, {110, 10, 20, 20}},
        {flexibleLeftMargin | flexibleRightMargin, {10 + 100.0 * 10 / 80, 10, 20, 20}},
        {flexibleWidth | flexibleHeight, {10, 10, 120, 70}},
    };
    for (const auto& c : cases) {
        parent->setFrame({0, 0, 100, 100});
        auto child = View::make(Rect{10, 10, 20, 20});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 200, 150});
        EXPECT_TRUE(nearlyEqual(child->frame(), c.expected)) << child->frame() << " mask " << c.mask;
        child->removeFromSuperview();
    }
}

TEST_F(ViewTest, ConvertsThroughBoundsOriginsAndTransforms) {
    auto a = View::make(Rect{100, 100, 200, 200});
    auto b = View::make(Rect{50, 50, 20, 20});
    window->addSubview(a);
    a->addSubview(b);
    EXPECT_EQ(b->convertPointTo({0, 0}, nullptr), (Point{150, 150}));
    a->setBounds({0, 30, 200, 200});  // scrolled down by 30
    EXPECT_EQ(b->convertPointTo({0, 0}, nullptr), (Point{150, 120}));
    EXPECT_EQ(a->convertPointFrom({150, 120}, nullptr), (Point{50, 50}));
    a->setTransform(AffineTransform::scale(-1, 1));  // right-to-left mirror about the centre
    EXPECT_TRUE(nearlyEqual(b->convertPointTo({0, 0}, nullptr), Point{250, 120}));
    EXPECT_TRUE(nearlyEqual(b->convertRectTo({0, 0, 20, 20}, window.get()), Rect{230, 120, 20, 20}));
}

TEST_F(ViewTest, HitTestingRules) {
    auto container = View::make(Rect{0, 0, 200, 200});
    auto front = View::make(Rect{0, 0, 100, 100});
    auto back = View::make(Rect{0, 0, 150, 150});
    window->addSubview(container);
    container->addSubview(back);
    container->addSubview(front);
    EXPECT_EQ(window->hitTest({50, 50}), front.get());
    EXPECT_EQ(window->hitTest({120, 120}), back.get());
    EXPECT_EQ(window->hitTest({180, 180}), container.get());
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case skips[] = {
        {"hidden", [&] { front->setHidden(true); }},
        {"transparent", [&] { front->setAlpha(0.005); }},
        {"no interaction", [&] { front->setUserInteractionEnabled(false); }},
    };
    for (const auto& c : skips) {
        c.change();
        EXPECT_EQ(window->hitTest({50, 50}), back.get()) << c.name;
        front->setHidden(false);
        front->setAlpha(1);
        front->setUserInteractionEnabled(true);
    }
    // A subview outside its parent's bounds is not reached.
    auto outside = View::make(Rect{210, 0, 50, 50});
    container->addSubview(outside);
    EXPECT_EQ(window->hitTest({220, 10}), window.get());
    // Transforms: a view rotated a quarter turn about its centre.
    auto bar = View::make(Rect{250, 300, 100, 20});  // centre (300, 310)
    window->addSubview(bar);
    bar->setTransform(AffineTransform::rotation(kPi / 2));
    EXPECT_EQ(window->hitTest({300, 350}), bar.get());  // inside the rotated bar
    EXPECT_EQ(window->hitTest({340, 310}), window.get());  // inside the unrotated frame only
    // A scaled-down view is hit only where it appears.
    bar->setTransform(AffineTransform::scale(0.5, 0.5));
    EXPECT_EQ(window->hitTest({260, 310}), window.get());
    EXPECT_EQ(window->hitTest({280, 310}), bar.get());
}

TEST_F(ViewTest, AnimateChangesTheModelAtOnceAndThePresentationOverTime) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    std::vector<std::pair<bool, double>> done;
    const double start = now();
    View::animate(
        1.0, 0, animationCurveLinear, [&] { v->setAlpha(0); v->setCenter({150, 50}); },
        [&](bool finished) { done.emplace_back(finished, now()); });
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(v->center(), (Point{150, 50}));
    advance(0.5);
    EXPECT_NEAR(std::get<double>(v->layer().presentationValue("opacity")), 0.5, 1e-9);
    EXPECT_NEAR(std::get<Point>(v->layer().presentationValue("position")).x, 100, 1e-9);
    EXPECT_TRUE(done.empty());
    advance(1.0);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].first);
    EXPECT_NEAR(done[0].second, start + 1.0, 1e-9);
}

TEST_F(ViewTest, AnimationCompletionFlags) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    struct Result {
        int calls = 0;
        bool finished = false;
    };
    // Nothing changes: next turn, finished.
    Result none;
    View::animate(1.0, [] {}, [&](bool f) { ++none.calls; none.finished = f; });
    EXPECT_EQ(none.calls, 0);
    drain();
    EXPECT_EQ(none.calls, 1);
    EXPECT_TRUE(none.finished);
    // Zero duration: applied at once, completes next turn, finished.
    Result zero;
    View::animate(0, [&] { v->setAlpha(0.3); }, [&](bool f) { ++zero.calls; zero.finished = f; });
    EXPECT_EQ(v->layer().animation("opacity"), nullptr);
    drain();
    EXPECT_EQ(zero.calls, 1);
    EXPECT_TRUE(zero.finished);
    // Replaced by a later animation of the same property: not finished.
    Result first, second;
    View::animate(1.0, [&] { v->setAlpha(1); }, [&](bool f) { ++first.calls; first.finished = f; });
    advance(0.25);
    View::animate(1.0, [&] { v->setAlpha(0); }, [&](bool f) { ++second.calls; second.finished = f; });
    drain();
    EXPECT_EQ(first.calls, 1);
    EXPECT_FALSE(first.finished);
    // Leaving the window: not finished.
    v->removeFromSuperview();
    drain();
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(second.finished);
    // Same value: no animation, so it counts as nothing changed.
    window->addSubview(v);
    Result same;
    View::animate(1.0, [&] { v->setAlpha(v->alpha()); }, [&](bool f) { ++same.calls; same.finished = f; });
    drain();
    EXPECT_EQ(same.calls, 1);
    EXPECT_TRUE(same.finished);
}

TEST_F(ViewTest, ViewsMadeInsideABlockDoNotAnimateTheirInitialFrame) {
    std::shared_ptr<View> made;
    View::animate(1.0, [&] { made = View::make(Rect{10, 10, 50, 50}); });
    EXPECT_TRUE(made->layer().animationKeys().empty());
}

TEST_F(ViewTest, BeginFromCurrentStateStartsWhereTheViewIsOnScreen) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    View::animate(1.0, 0, animationCurveLinear, [&] { v->setAlpha(0); });
    advance(0.5);
    View::animate(1.0, 0, animationCurveLinear | animationBeginFromCurrentState, [&] { v->setAlpha(1); });
    EXPECT_NEAR(std::get<double>(v->layer().presentationValue("opacity")), 0.5, 1e-9);
    View::animate(1.0, 0, animationCurveLinear, [&] { v->setAlpha(0.2); });
    EXPECT_NEAR(std::get<double>(v->layer().presentationValue("opacity")), 1.0, 1e-9);  // from the old model value
}

TEST_F(ViewTest, DelayHoldsTheOldValueAndPerformWithoutAnimationSkips) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    View::animate(1.0, 0.5, animationCurveLinear, [&] {
        v->setAlpha(0);
        View::performWithoutAnimation([&] { v->setBackgroundColor(Color::redColor()); });
    });
    EXPECT_EQ(v->layer().animation("backgroundColor"), nullptr);
    advance(0.25);
    EXPECT_EQ(std::get<double>(v->layer().presentationValue("opacity")), 1);
    advance(0.75);
    EXPECT_NEAR(std::get<double>(v->layer().presentationValue("opacity")), 0.5, 1e-9);
}

TEST_F(ViewTest, AnimatedViewsIgnoreTouchesUnlessAllowed) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    View::animate(1.0, [&] { v->setAlpha(0.5); });
    EXPECT_EQ(window->hitTest({50, 50}), window.get());
    advance(1.0);
    EXPECT_EQ(window->hitTest({50, 50}), v.get());
    View::animate(1.0, 0, animationAllowUserInteraction, [&] { v->setAlpha(1); });
    EXPECT_EQ(window->hitTest({50, 50}), v.get());
}

TEST_F(ViewTest, SpringAnimationOvershootsAndSettlesByItsDuration) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    bool done = false;
    View::animateWithSpring(1.0, 0, 0.3, 0, 0, [&] { v->setCenter({150, 50}); }, [&](bool f) { done = f; });
    double peak = 0;
    for (int i = 0; i < 60; ++i) {
        advance(1.0 / 60);
        peak = std::max(peak, std::get<Point>(v->layer().presentationValue("position")).x);
    }
    EXPECT_GT(peak, 150);
    EXPECT_TRUE(done);
    EXPECT_EQ(v->center().x, 150);
}

TEST_F(ViewTest, KeyframesHoldThenMoveInTheirWindows) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    bool done = false;
    View::animateKeyframes(
        2.0, 0, 0,
        [&] {
            View::addKeyframe(0, 0.25, [&] { v->setAlpha(0.5); });
            View::addKeyframe(0.5, 0.5, [&] { v->setAlpha(0); });
        },
        [&](bool f) { done = f; });
    const auto alpha = [&] { return std::get<double>(v->layer().presentationValue("opacity")); };
    advance(0.25);
    EXPECT_NEAR(alpha(), 0.75, 1e-9);
    advance(0.5);  // 0.75 s: holding between the keyframes
    EXPECT_NEAR(alpha(), 0.5, 1e-9);
    advance(0.75);  // 1.5 s: halfway through the second
    EXPECT_NEAR(alpha(), 0.25, 1e-9);
    advance(0.5);
    EXPECT_TRUE(done);
}

TEST_F(ViewTest, PropertyAnimatorPausesScrubsResumesAndCompletes) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    std::vector<ViewPropertyAnimator::Position> completions;
    auto animator = std::make_shared<ViewPropertyAnimator>(1.0, AnimationCurve::linear, [&] { v->setAlpha(0); });
    animator->addCompletion([&](auto p) { completions.push_back(p); });
    animator->startAnimation();
    const auto alpha = [&] { return std::get<double>(v->layer().presentationValue("opacity")); };
    advance(0.4);
    EXPECT_NEAR(animator->fractionComplete(), 0.4, 1e-9);
    animator->pauseAnimation();
    advance(5);
    EXPECT_NEAR(alpha(), 0.6, 1e-9);
    EXPECT_FALSE(animator->isRunning());
    animator->setFractionComplete(0.8);
    EXPECT_NEAR(alpha(), 0.2, 1e-9);
    animator->startAnimation();
    advance(0.1);
    EXPECT_NEAR(alpha(), 0.1, 1e-9);
    EXPECT_TRUE(completions.empty());
    advance(0.1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], ViewPropertyAnimator::Position::end);
    EXPECT_EQ(animator->state(), ViewPropertyAnimator::State::inactive);
    EXPECT_EQ(v->layer().animation("opacity"), nullptr);
}

TEST_F(ViewTest, PropertyAnimatorStopAndFinishAndPauseOnCompletion) {
    auto v = View::make(Rect{0, 0, 100, 100});
    window->addSubview(v);
    std::vector<ViewPropertyAnimator::Position> completions;
    auto animator = std::make_shared<ViewPropertyAnimator>(1.0, AnimationCurve::linear, [&] { v->setAlpha(0); });
    animator->addCompletion([&](auto p) { completions.push_back(p); });
    animator->startAnimation();
    advance(0.25);
    animator->stopAnimation(false);
    EXPECT_EQ(animator->state(), ViewPropertyAnimator::State::stopped);
    EXPECT_NEAR(v->alpha(), 0.75, 1e-9);  // left where it was on screen
    animator->finishAnimation(ViewPropertyAnimator::Position::start);
    EXPECT_EQ(v->alpha(), 1);
    EXPECT_EQ(completions, (std::vector<ViewPropertyAnimator::Position>{ViewPropertyAnimator::Position::start}));

    auto holding = std::make_shared<ViewPropertyAnimator>(1.0, AnimationCurve::linear, [&] { v->setAlpha(0.5); });
    holding->setPausesOnCompletion(true);
    bool completed = false;
    holding->addCompletion([&](auto) { completed = true; });
    holding->startAnimation();
    advance(2);
    EXPECT_FALSE(completed);
    EXPECT_EQ(holding->state(), ViewPropertyAnimator::State::active);
    EXPECT_EQ(holding->fractionComplete(), 1);
    EXPECT_NEAR(std::get<double>(v->layer().presentationValue("opacity")), 0.5, 1e-9);
    holding->stopAnimation(true);
    EXPECT_EQ(holding->state(), ViewPropertyAnimator::State::inactive);
    EXPECT_FALSE(completed);
}

TEST_F(ViewTest, TintInheritsAndNotifiesInheritingDescendants) {
    auto parent = std::make_shared<ProbeView>("p", &log);
    auto inheriting = std::make_shared<ProbeView>("i", &log);
    auto own = std::make_shared<ProbeView>("o", &log);
    parent->addSubview(inheriting);
    parent->addSubview(own);
    own->setTintColor(Color::redColor());
    log.clear();
    EXPECT_EQ(inheriting->tintColor(), Color::systemBlue());
    parent->setTintColor(Color::greenColor());
    EXPECT_EQ(inheriting->tintColor(), Color::greenColor());
    EXPECT_EQ(own->tintColor(), Color::redColor());
    EXPECT_EQ(log, (std::vector<std::string>{"p.tint", "i.tint"}));
}

TEST_F(ViewTest, AttachedStateAndAccessibility) {
    static const int key = 0;
    auto v = View::make();
    EXPECT_EQ(v->attached(&key), nullptr);
    v->attach(&key, std::vector<int>{1, 2});
    std::any_cast<std::vector<int>&>(*v->attached(&key)).push_back(3);
    EXPECT_EQ(std::any_cast<std::vector<int>&>(*v->attached(&key)).size(), 3u);
    v->detach(&key);
    EXPECT_EQ(v->attached(&key), nullptr);
    v->setAccessibilityIdentifier("basket.total");
    EXPECT_EQ(v->accessibilityIdentifier(), "basket.total");
}

TEST_F(ViewTest, SafeAreaInsetsOverlapTheWindowsInsets) {
    Screen::main().setProfile(DeviceProfile::tall());
    auto tallWindow = std::make_shared<Window>();
    auto full = View::make(Rect{0, 0, 375, 812});
    auto middle = View::make(Rect{0, 100, 375, 300});
    tallWindow->addSubview(full);
    tallWindow->addSubview(middle);
    EXPECT_EQ(full->safeAreaInsets(), (EdgeInsets{44, 0, 34, 0}));
    EXPECT_EQ(middle->safeAreaInsets(), EdgeInsets{});
    Screen::main().reset();
}

TEST_F(ViewTest, ApplicationAndWindowNotifications) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    std::vector<std::string> names;
    std::vector<foundation::NotificationObserver> observers;
    for (const char* name :
         {Application::didBecomeActiveNotification, Application::willResignActiveNotification,
          Application::didEnterBackgroundNotification, Application::willEnterForegroundNotification,
          Window::didBecomeVisibleNotification, Window::didBecomeHiddenNotification,
          Window::didBecomeKeyNotification, Window::didResignKeyNotification}) {
        observers.push_back(center.addObserver(name, [&](const foundation::Notification& n) { names.push_back(n.name()); }));
    }
    auto& app = Application::shared();
    EXPECT_EQ(app.applicationState(), Application::State::active);
    app.enterBackground();
    app.becomeActive();
    EXPECT_EQ(names, (std::vector<std::string>{Application::willResignActiveNotification,
                                               Application::didEnterBackgroundNotification,
                                               Application::willEnterForegroundNotification,
                                               Application::didBecomeActiveNotification}));
    names.clear();
    auto second = std::make_shared<Window>();
    second->makeKeyAndVisible();
    EXPECT_TRUE(second->isKeyWindow());
    EXPECT_FALSE(window->isKeyWindow());
    second->setHidden(true);
    EXPECT_EQ(names, (std::vector<std::string>{Window::didBecomeVisibleNotification, Window::didResignKeyNotification,
                                               Window::didBecomeKeyNotification, Window::didBecomeHiddenNotification,
                                               Window::didResignKeyNotification}));
}

TEST_F(ViewTest, ApplicationOpenUrlRulesBadgeAndStatusBar) {
    auto& app = Application::shared();
    struct Case {
        const char* url;
        bool openable;
    };
    app.allowScheme("Tel");
    const Case cases[] = {{"https://example.org", true}, {"http://x", true}, {"tel:123", true},
                          {"maps://here", false},       {"no scheme", false}, {":bad", false}};
    for (const auto& c : cases) EXPECT_EQ(app.canOpenURL(c.url), c.openable) << c.url;
    std::vector<bool> results;
    app.openURL("tel:123", [&](bool ok) { results.push_back(ok); });
    app.openURL("maps://here", [&](bool ok) { results.push_back(ok); });
    EXPECT_TRUE(results.empty());
    drain();
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel:123"}));
    app.setApplicationIconBadgeNumber(-3);
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    std::vector<double> heights;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        Application::didChangeStatusBarFrameNotification,
        [&](const foundation::Notification& n) { heights.push_back(n.userInfo()["frame"][3].get<double>()); });
    app.setStatusBarHeight(40);
    EXPECT_EQ(heights, (std::vector<double>{40}));
    EXPECT_EQ(app.statusBarFrame(), (Rect{0, 0, 375, 40}));
}

TEST_F(ViewTest, SharedInstanceResetsReturnTheViewLayerToAFreshStart) {
    auto& app = Application::shared();
    app.setApplicationIconBadgeNumber(4);
    app.enterBackground();
    Screen::main().setProfile(DeviceProfile::compact());
    Transaction::begin();  // left open by a failed test
    foundation::resetSharedInstances();
    EXPECT_EQ(app.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(app.applicationState(), Application::State::active);
    EXPECT_EQ(Screen::main().profile(), DeviceProfile::standard());
    EXPECT_EQ(Transaction::depth(), 0);
}

TEST_F(ViewTest, AResetFreesAViewWhoseUnfinishedAnimationHoldsIt) {
    // The completion keeps the view alive until the animation ends; after a reset it never
    // would, so the reset must let both go.
    std::weak_ptr<View> watched;
    bool completed = false;
    {
        // A page dropped as a whole (its window gone) never takes its views out one by one.
        auto page = View::make();
        auto faded = View::make();
        page->addSubview(faded);
        View::animate(0.3, [faded] { faded->setAlpha(0); }, [faded, &completed](bool) { completed = true; });
        watched = faded;
    }
    drain();
    ASSERT_FALSE(watched.expired()) << "the running animation holds the view";
    foundation::resetSharedInstances();
    EXPECT_TRUE(watched.expired());
    advance(1);
    EXPECT_FALSE(completed) << "a dropped animation's completion does not run";
}

TEST_F(ViewTest, RootControllerSlotFillsTheWindowAndJoinsTheResponderChain) {
    struct Controller : Responder {
        int touches = 0;
        void touchesEnded(const TouchSet&, const Event&) override { ++touches; }
    };
    auto controller = std::make_shared<Controller>();
    auto root = View::make();
    window->setRootViewController(controller, root);
    EXPECT_EQ(root->frame(), window->bounds());
    EXPECT_EQ(root->nextResponder(), controller.get());
    root->touchesEnded({}, Event{});  // unhandled by the view: goes to its controller
    EXPECT_EQ(controller->touches, 1);
    window->setFrame({0, 0, 320, 568});
    EXPECT_EQ(root->frame(), (Rect{0, 0, 320, 568}));
    auto next = View::make();
    window->setRootViewController(nullptr, next);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(root->nextResponder(), nullptr);
}

TEST_F(ViewTest, SizingHooks) {
    struct Sized : View {
        Size sizeThatFits(const Size&) const override { return {80, 30}; }
        Size intrinsicContentSize() const override { return {80, 30}; }
    };
    auto parent = std::make_shared<ProbeView>("p", &log);
    auto sized = std::make_shared<Sized>();
    parent->addSubview(sized);
    sized->setFrame({5, 5, 10, 10});
    sized->sizeToFit();
    EXPECT_EQ(sized->frame(), (Rect{5, 5, 80, 30}));
    parent->layoutIfNeeded();
    log.clear();
    sized->invalidateIntrinsicContentSize();  // the container lays out again
    parent->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"p.layout"}));
    EXPECT_EQ(View::make()->intrinsicContentSize(), (Size{kNoIntrinsicMetric, kNoIntrinsicMetric}));
}

TEST_F(ViewTest, MaskViewMasksTheLayer) {
    auto v = View::make(Rect{0, 0, 100, 100});
    auto mask = View::make(Rect{0, 0, 50, 50});
    v->setMaskView(mask);
    EXPECT_EQ(v->layer().mask().get(), &mask->layer());
    v->setMaskView(nullptr);
    EXPECT_EQ(v->layer().mask(), nullptr);
}

}  // namespace
}  // namespace kartova::ui
