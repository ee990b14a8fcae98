#include "UiTest.hpp"

#include "ui/animation/FadeTransition.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/SharedElementTransition.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/views/ViewTransition.hpp"

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;
using M = TransitionModifier;
using Type = TransitionAnimationType;
using Direction = TransitionAnimationType::Direction;

class TransitionTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    static double shownAlpha(View& v) { return v.layer().presentation()->opacity(); }
    static Point shownPosition(View& v) { return v.layer().presentation()->position(); }

    std::shared_ptr<Window> window;
    CallLog log;
};

// What a screen prepares for the way to the checkout and back: built twice it compares equal.
std::vector<M> bottomBarModifiers(double bottomHeight, const Color& overlay) {
    return {M::whenAppearing({M::overlay(overlay, 1), M::duration(0.3), M::easeOut(), M::forceNonFade(),
                              M::translate(0, bottomHeight, 0)}),
            M::whenDisappearing({M::zPosition(0), M::forceNonFade(), M::duration(0.3), M::easeIn(),
                                 M::translate(0, bottomHeight, 0)})};
}

TEST_F(TransitionTest, SharedElementIdsAndModifiersAreComparableValues) {
    auto bar = View::make<View>();
    EXPECT_EQ(sharedElementId(*bar), "");
    EXPECT_TRUE(transitionModifiers(*bar).empty());
    setSharedElementId(*bar, "bottomBar");
    setTransitionModifiers(*bar, bottomBarModifiers(120, Color::white()));
    EXPECT_EQ(sharedElementId(*bar), "bottomBar");
    EXPECT_EQ(transitionModifiers(*bar), bottomBarModifiers(120, Color::white()));

    // Each changed value tells the lists apart, down inside the nested lists.
    EXPECT_NE(transitionModifiers(*bar), bottomBarModifiers(121, Color::white()));
    EXPECT_NE(transitionModifiers(*bar), bottomBarModifiers(120, Color::rgba(0, 0, 0, 0)));
    const std::pair<M, M> distinct[] = {
        {M::scale(0.01), M::scale(0.01, 0.01, 1)}, {M::easeIn(), M::easeOut()}, {M::delay(0.3), M::duration(0.3)},
        {M::fade(), M::forceNonFade()},           {M::translate(-100, 0), M::translate(100, 0)},
        {M::whenAppearing({M::arc()}), M::whenDisappearing({M::arc()})},
    };
    for (const auto& [a, b] : distinct) EXPECT_NE(a, b) << toString(a);
    EXPECT_EQ(toString(bottomBarModifiers(120, Color::white())[1]),
              "whenDisappearing[zPosition(0), forceNonFade, duration(0.3), easeIn, translate(0, 120, 0)]");

    const Type fadeBoth = Type::selectBy(Type::fade(), Type::push(Direction::left));
    EXPECT_EQ(fadeBoth.resolved(true), Type::fade());
    EXPECT_EQ(fadeBoth.resolved(false), Type::push(Direction::left));
    EXPECT_EQ(Type::cover(Direction::up).resolved(false), Type::cover(Direction::up));
    EXPECT_NE(Type::cover(Direction::up), Type::cover(Direction::down));
}

class TransitionPage : public ViewController {
public:
    TransitionPage(std::string name, CallLog& log) : name_(std::move(name)), log_(log) {}
    void viewDidAppear(bool) override { log_.record(name_ + ".didAppear"); }

private:
    std::string name_;
    CallLog& log_;
};

TEST_F(TransitionTest, EnabledNavigationPushesWithItsAnimationType) {
    auto first = std::make_shared<TransitionPage>("first", log);
    auto nav = ViewController::make<NavigationController>(first);
    setRootViewController(*window, nav);
    setSharedElementTransitionEnabled(*nav, true);
    EXPECT_EQ(nav->delegate(), &SharedElementTransitions::shared());
    sharedElementTransition(*nav).navigationAnimationType = Type::selectBy(Type::fade(), Type::fade());
    log.clear();

    auto second = std::make_shared<TransitionPage>("second", log);
    nav->pushViewController(second, true);
    advance(SharedElementAnimator::kDuration / 2);
    // A dissolve: the new screen fades in where it ends, nothing slides.
    EXPECT_NEAR(shownAlpha(second->view()), 0.5, 0.1);
    EXPECT_EQ(shownPosition(second->view()), second->view().center());
    EXPECT_TRUE(log.empty());
    advance(SharedElementAnimator::kDuration / 2);
    EXPECT_EQ(log.entries(), Entries{"second.didAppear"});

    // Switched off, the usual slide comes back.
    setSharedElementTransitionEnabled(*nav, false);
    EXPECT_EQ(nav->delegate(), nullptr);
    auto third = std::make_shared<TransitionPage>("third", log);
    nav->pushViewController(third, true);
    advance(NavigationController::kTransitionDuration / 2);
    EXPECT_GT(shownPosition(third->view()).x, third->view().center().x);
    EXPECT_EQ(shownAlpha(third->view()), 1);
    advance(NavigationController::kTransitionDuration / 2);
    EXPECT_EQ(nav->topViewController(), third.get());
}

TEST_F(TransitionTest, EnabledModalRunsItsTypeBothWays) {
    auto base = std::make_shared<TransitionPage>("base", log);
    setRootViewController(*window, base);
    auto panel = std::make_shared<TransitionPage>("panel", log);
    setSharedElementTransitionEnabled(*panel, true);
    sharedElementTransition(*panel).modalAnimationType =
        Type::selectBy(Type::cover(Direction::up), Type::uncover(Direction::down));
    log.clear();

    bool presented = false;
    base->present(panel, true, [&] { presented = true; });
    advance(SharedElementAnimator::kDuration / 2);
    const double y = shownPosition(panel->view()).y;
    EXPECT_GT(y, 240);  // rising from below
    EXPECT_LT(y, 240 + 480);
    EXPECT_EQ(shownPosition(base->view()).y, 240);  // covered, not moved
    EXPECT_FALSE(presented);
    advance(SharedElementAnimator::kDuration / 2);
    EXPECT_TRUE(presented);
    EXPECT_EQ(panel->view().frame(), (Rect{0, 0, 320, 480}));

    bool dismissed = false;
    panel->dismiss(true, [&] { dismissed = true; });
    advance(SharedElementAnimator::kDuration / 2);
    EXPECT_GT(shownPosition(panel->view()).y, 240);  // leaving downwards
    advance(SharedElementAnimator::kDuration / 2);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(base->presentedViewController(), nullptr);
}

TEST_F(TransitionTest, NoneTypeShowsTheScreenAtOnce) {
    auto base = std::make_shared<TransitionPage>("base", log);
    setRootViewController(*window, base);
    auto panel = std::make_shared<TransitionPage>("panel", log);
    setSharedElementTransitionEnabled(*panel, true);
    sharedElementTransition(*panel).modalAnimationType = Type::none();
    log.clear();
    base->present(panel, true);
    drain();
    EXPECT_EQ(log.entries(), Entries{"panel.didAppear"});
}

TEST_F(TransitionTest, LayerFadeUnderAKeyRunsOnTheClock) {
    auto image = View::make<ImageView>(Rect{0, 0, 100, 100});
    window->addSubview(image);
    FadeTransition fade(0.1);
    fade.onStop = [&](bool finished) { log.record(finished ? "first done" : "first cut"); };
    image->layer().addAnimation(fade, "imageTransition");
    EXPECT_EQ(image->layer().animationKeys(), Entries{"imageTransition"});
    advance(0.05);
    EXPECT_NEAR(std::get<double>(image->layer().presentationValue("opacity")), 0.5, 1e-6);
    EXPECT_EQ(image->alpha(), 1);  // the model is untouched
    advance(0.05);
    EXPECT_EQ(log.entries(), Entries{"first done"});
    EXPECT_TRUE(image->layer().animationKeys().empty());
    EXPECT_EQ(std::get<double>(image->layer().presentationValue("opacity")), 1);

    // A second fade under the same key cuts the running one short.
    log.clear();
    image->layer().addAnimation(fade, "imageTransition");
    FadeTransition second(0.1);
    second.onStop = [&](bool finished) { log.record(finished ? "second done" : "second cut"); };
    image->layer().addAnimation(second, "imageTransition");
    advance(0.1);
    EXPECT_EQ(log.entries(), (Entries{"first cut", "second done"}));
}

TEST_F(TransitionTest, CrossDissolveCompletesOnTheClockAndChains) {
    auto star = View::make<View>(Rect{10, 10, 40, 40});
    window->addSubview(star);
    const unsigned options = transitionCrossDissolve | animationBeginFromCurrentState | animationAllowUserInteraction;
    transitionWithView(*star, 0.4, options, [&] { star->setTransform(AffineTransform::scale(1.1, 1.1)); },
                       [&](bool finished) {
                           log.record(finished ? "grown" : "grow cut");
                           transitionWithView(*star, 0.4, options, [&] { star->setTransform({}); },
                                              [&](bool f) { log.record(f ? "shrunk" : "shrink cut"); });
                       });
    // The change is there at once; the dissolve shows it coming in.
    EXPECT_EQ(star->transform(), AffineTransform::scale(1.1, 1.1));
    EXPECT_EQ(shownPosition(*star), (Point{30, 30}));
    advance(0.2);
    EXPECT_NEAR(shownAlpha(*star), 0.5, 0.05);
    EXPECT_EQ(window->hitTest({30, 30}), star.get());  // allow-user-interaction
    advance(0.19);
    EXPECT_TRUE(log.empty());
    advance(0.01);
    EXPECT_EQ(log.entries(), Entries{"grown"});
    advance(0.4);
    EXPECT_EQ(log.entries(), (Entries{"grown", "shrunk"}));
    EXPECT_EQ(star->transform(), AffineTransform{});

    // Without allow-user-interaction the view takes no touches meanwhile; removing the
    // transition completes it unfinished.
    log.clear();
    transitionWithView(*star, 0.6, transitionCrossDissolve, nullptr, [&](bool f) { log.record(f ? "done" : "cut"); });
    advance(0.1);
    EXPECT_EQ(window->hitTest({30, 30}), window.get());
    star->layer().removeAllAnimations();
    drain();
    EXPECT_EQ(log.entries(), Entries{"cut"});

    // No transition kind or no duration: done on the next turn.
    log.clear();
    transitionWithView(*star, 0, transitionCrossDissolve, nullptr, [&](bool f) { log.record(f ? "zero" : "?"); });
    transitionWithView(*star, 0.3, transitionNone, nullptr, [&](bool f) { log.record(f ? "plain" : "?"); });
    EXPECT_TRUE(log.empty());
    drain();
    EXPECT_EQ(log.entries(), (Entries{"zero", "plain"}));
}

}  // namespace
}  // namespace kartova::ui
