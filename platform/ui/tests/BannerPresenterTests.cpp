#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controllers/NavigationBar.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/Finders.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

using Entries = std::vector<std::string>;
using Presenter = BannerPresenter;

class BannerPresenterTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        presenter().reset();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
    }

    void TearDown() override {
        presenter().reset();
        UiTest::TearDown();
    }

    static Presenter& presenter() { return Presenter::shared(); }

    std::shared_ptr<View> banner(const std::string& name, Float height = 60) {
        auto view = View::make<View>(Rect{0, 0, 100, height});
        view->setAccessibilityIdentifier(name);
        return view;
    }

    Presenter::Config config(Presenter::Duration duration = Presenter::Duration::automatic()) {
        Presenter::Config c;
        c.context = Presenter::Context::window(Presenter::kStatusBarWindowLevel);
        c.duration = duration;
        c.eventListener = [this](Presenter::Event e, View& v) {
            static const char* names[] = {"willShow", "didShow", "willHide", "didHide"};
            log.record(v.accessibilityIdentifier() + "." + names[int(e)]);
        };
        return c;
    }

    std::string showing() const {
        View* v = presenter().current();
        return v ? v->accessibilityIdentifier() : "";
    }

    Rect frameOnScreen(View& v) { return v.convertRectTo(v.bounds(), nullptr); }

    std::shared_ptr<Window> window;
    CallLog log;
};

TEST_F(BannerPresenterTest, QueueShowsOneAtATimeWithTheGlobalPauseBetween) {
    presenter().setPauseBetweenMessages(0.5);
    presenter().show(config(Presenter::Duration::seconds(1)), banner("a"));
    presenter().show(config(Presenter::Duration::forever()), banner("b"));
    presenter().show(config(), banner("c"));
    EXPECT_EQ(showing(), "a");
    ASSERT_EQ(presenter().queued().size(), 2u);
    EXPECT_EQ(presenter().queued()[0]->accessibilityIdentifier(), "b");
    EXPECT_EQ(presenter().state(), Presenter::State::showing);
    // Its own window at the status-bar level, flush with the top of the screen.
    auto own = presenter().currentWindow();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->windowLevel(), Presenter::kStatusBarWindowLevel);
    EXPECT_EQ(finders::byIdentifier(*own, "a"), presenter().current());
    EXPECT_EQ(frameOnScreen(*presenter().current()), (Rect{0, 0, 375, 60}));
    advance(Presenter::kAnimationDuration);
    EXPECT_EQ(presenter().state(), Presenter::State::shown);
    EXPECT_EQ(log.take(), (Entries{"a.willShow", "a.didShow"}));

    // One second from its placing it slides out; "b" follows the pause later.
    advance(1 - Presenter::kAnimationDuration);
    EXPECT_EQ(presenter().state(), Presenter::State::hiding);
    advance(Presenter::kAnimationDuration);
    EXPECT_EQ(log.take(), (Entries{"a.willHide", "a.didHide"}));
    EXPECT_EQ(presenter().current(), nullptr);
    EXPECT_TRUE(own->isHidden());
    advance(0.49);
    EXPECT_EQ(presenter().current(), nullptr);
    advance(0.01);
    EXPECT_EQ(showing(), "b");

    // Forever stays until hidden; the automatic one then goes after two seconds.
    advance(60);
    EXPECT_EQ(showing(), "b");
    presenter().hide();
    advance(Presenter::kAnimationDuration + 0.5);
    EXPECT_EQ(showing(), "c");
    advance(Presenter::kAutomaticDuration - 0.01);
    EXPECT_EQ(showing(), "c");
    advance(0.01 + Presenter::kAnimationDuration);
    EXPECT_EQ(presenter().current(), nullptr);
    EXPECT_EQ(presenter().state(), Presenter::State::idle);
}

TEST_F(BannerPresenterTest, DuplicatesOfTheShowingOrAQueuedBannerAreIgnored) {
    const auto message = [](const std::string& body) {
        auto m = View::make<MessageView>(MessageView::Layout::statusLine);
        m->configureContent("", body);
        m->setAccessibilityIdentifier(body);
        return m;
    };
    auto first = message("Offline mode");
    presenter().show(config(), first);
    presenter().show(config(), first);                    // the very same view
    presenter().show(config(), message("Offline mode"));  // an equal one
    presenter().show(config(), message("Saved"));
    presenter().show(config(), message("Saved"));  // equal to a queued one
    EXPECT_EQ(presenter().queued().size(), 1u);

    auto allowed = config();
    allowed.ignoreDuplicates = false;
    presenter().show(allowed, message("Offline mode"));
    EXPECT_EQ(presenter().queued().size(), 2u);

    // Once the banner is on its way out an equal one may queue again.
    presenter().hideAll(false);
    presenter().show(config(), message("Offline mode"));
    presenter().hide();
    presenter().show(config(), message("Offline mode"));
    EXPECT_EQ(presenter().queued().size(), 1u);
    // The status line is 40 points high.
    EXPECT_EQ(presenter().current()->bounds().height(), MessageView::kStatusLineHeight);
}

TEST_F(BannerPresenterTest, ContextsAndEdgesPlaceTheBanner) {
    auto screen = ViewController::make<ViewController>();
    setRootViewController(*window, screen);
    window->layoutIfNeeded();
    auto panel = View::make<View>(Rect{0, 200, 375, 300});
    screen->view().addSubview(panel);
    struct Case {
        const char* name;
        Presenter::Context context;
        Presenter::Position position;
        Rect frame;
        View* container;
    };
    const Case cases[] = {
        // A controller's or a view's context keeps clear of its safe area (20 at the top here).
        {"controller, top", Presenter::Context::viewController(screen), Presenter::Position::top, {0, 20, 375, 60},
         &screen->view()},
        {"controller, bottom", Presenter::Context::viewController(screen), Presenter::Position::bottom,
         {0, 607, 375, 60}, &screen->view()},
        {"view, bottom", Presenter::Context::inView(panel), Presenter::Position::bottom, {0, 440, 375, 60}, panel.get()},
        {"automatic: the key window", Presenter::Context::automatic(), Presenter::Position::top, {0, 20, 375, 60},
         window.get()},
        {"own window, bottom", Presenter::Context::window(5), Presenter::Position::bottom, {0, 607, 375, 60}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cfg = config();
        cfg.context = c.context;
        cfg.position = c.position;
        auto view = banner("b");
        presenter().show(cfg, view);
        // It slides in from its own edge.
        const Float startY = view->superview()->layer().presentation()->frame().minY() -
                             view->superview()->frame().minY();
        if (c.position == Presenter::Position::top) {
            EXPECT_LE(startY, -60 + 1e-6);
        } else {
            EXPECT_GE(startY, 60 - 1e-6);
        }
        advance(Presenter::kAnimationDuration);
        EXPECT_EQ(frameOnScreen(*view), c.frame);
        if (c.container) {
            EXPECT_TRUE(view->isDescendantOf(c.container));
            EXPECT_EQ(presenter().currentWindow(), nullptr);
        } else {
            EXPECT_EQ(view->window(), presenter().currentWindow().get());
        }
        presenter().hide(false);
        EXPECT_EQ(view->superview(), nullptr);
    }
}

// A controller in a navigation controller has its banner come down from under the bar, see-through
// or not; with the bar hidden, from under the status bar.
TEST_F(BannerPresenterTest, AControllersBannerComesDownFromUnderItsNavigationBar) {
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "bar hidden" : "bar shown");
        auto screen = ViewController::make<ViewController>();
        auto navigation = ViewController::make<NavigationController>(screen);
        navigation->navigationBar().setTranslucent(true);
        navigation->setNavigationBarHidden(hidden, false);
        setRootViewController(*window, navigation);
        window->layoutIfNeeded();
        auto cfg = config();
        cfg.context = Presenter::Context::viewController(screen);
        auto view = banner("b");
        presenter().show(cfg, view);
        advance(Presenter::kAnimationDuration);
        EXPECT_TRUE(view->isDescendantOf(&screen->view()));
        const Float barBottom = navigation->navigationBar().convertRectTo(navigation->navigationBar().bounds(), nullptr).maxY();
        EXPECT_EQ(frameOnScreen(*view), (Rect{0, hidden ? Float(20) : barBottom, 375, 60}));
        if (!hidden) {
            EXPECT_EQ(barBottom, 64);
        }
        presenter().hide(false);
    }
}

TEST_F(BannerPresenterTest, ABannerWindowAskedToBeKeyTakesTheKeyWhileItShowsAndGivesItBack) {
    auto screen = ViewController::make<ViewController>();
    setRootViewController(*window, screen);
    struct Case {
        const char* name;
        Presenter::Context context;
        bool becomeKey;
        bool bannerWindowKey;
    };
    const Case cases[] = {
        {"own window, asked", Presenter::Context::window(5), true, true},
        {"own window, not asked", Presenter::Context::window(5), false, false},
        // A controller's context has no window of its own: the app's window stays key.
        {"controller, asked", Presenter::Context::viewController(screen), true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cfg = config();
        cfg.context = c.context;
        cfg.becomeKeyWindow = c.becomeKey;
        presenter().show(cfg, banner("b"));
        advance(Presenter::kAnimationDuration);
        const auto own = presenter().currentWindow();
        EXPECT_EQ(own && own->isKeyWindow(), c.bannerWindowKey);
        EXPECT_EQ(window->isKeyWindow(), !c.bannerWindowKey);
        presenter().hide(true);
        advance(Presenter::kAnimationDuration);
        EXPECT_EQ(presenter().current(), nullptr);
        EXPECT_TRUE(window->isKeyWindow()) << "the key goes back to the window that had it";
    }
}

TEST_F(BannerPresenterTest, SwipeTowardsTheEdgeHidesAndTouchesElsewherePassThrough) {
    presenter().show(config(Presenter::Duration::forever()), banner("b", 80));
    advance(Presenter::kAnimationDuration);
    auto bannerWindow = presenter().currentWindow();
    TouchDriver bannerTouches(bannerWindow);
    // Below the banner its window lets touches through to the screen's.
    EXPECT_EQ(bannerWindow->hitTest({187, 300}), nullptr);
    EXPECT_EQ(bannerWindow->hitTest({187, 40}), presenter().current());

    // 30 of 80 points up, held: it springs back.
    bannerTouches.pan({187, 60}, {187, 30}, 0.3, 0.2);
    advance(0.3);
    EXPECT_EQ(presenter().state(), Presenter::State::shown);
    EXPECT_EQ(presenter().current()->superview()->transform(), AffineTransform::identity());
    // Past half its height: gone.
    bannerTouches.pan({187, 60}, {187, 10}, 0.3, 0.2);
    EXPECT_EQ(presenter().state(), Presenter::State::hiding);
    advance(Presenter::kAnimationDuration);
    EXPECT_EQ(presenter().current(), nullptr);

    // Without swipe hiding the same drag does nothing.
    auto fixed = config(Presenter::Duration::forever());
    fixed.interactiveHide = false;
    presenter().show(fixed, banner("c", 80));
    advance(Presenter::kAnimationDuration);
    TouchDriver(presenter().currentWindow()).pan({187, 60}, {187, 0}, 0.1);
    advance(1);
    EXPECT_EQ(showing(), "c");
}

TEST_F(BannerPresenterTest, DimmingVeilsTheContextAndATapOnItHides) {
    auto button = View::make<Button>(Rect{100, 300, 175, 44});
    int taps = 0;
    button->addTarget(this, [&](Control&) { ++taps; }, touchUpInside);
    window->addSubview(button);
    auto cfg = config(Presenter::Duration::forever());
    cfg.context = Presenter::Context::inView(window);
    cfg.dimming.enabled = true;
    presenter().show(cfg, banner("b"));
    advance(Presenter::kAnimationDuration);
    ASSERT_NE(presenter().dimmingView(), nullptr);
    auto veil = presenter().dimmingView()->shared_from_this();
    EXPECT_EQ(veil->frame(), window->bounds());
    EXPECT_DOUBLE_EQ(veil->alpha(), 1);

    // The veil takes the tap meant for the button below and hides the banner.
    TouchDriver(window).tap(*button);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(presenter().state(), Presenter::State::hiding);
    advance(Presenter::kAnimationDuration);
    EXPECT_EQ(veil->superview(), nullptr);
    TouchDriver(window).tap(*button);
    EXPECT_EQ(taps, 1);
}

TEST_F(BannerPresenterTest, IndefiniteWaitsForItsDelayAndStaysItsMinimum) {
    presenter().show(config(Presenter::Duration::indefinite(1, 2)), banner("slow"));
    EXPECT_EQ(presenter().state(), Presenter::State::waiting);
    EXPECT_EQ(presenter().current()->window(), nullptr);
    // Hidden while waiting: never shown at all.
    presenter().hide();
    advance(2);
    EXPECT_EQ(presenter().current(), nullptr);
    EXPECT_TRUE(log.empty());

    presenter().show(config(Presenter::Duration::indefinite(1, 2)), banner("slow"));
    advance(1);
    EXPECT_EQ(log.take(), (Entries{"slow.willShow"}));
    advance(0.5);
    presenter().hide();
    advance(1.49);
    EXPECT_EQ(presenter().state(), Presenter::State::shown);
    advance(0.01);
    EXPECT_EQ(presenter().state(), Presenter::State::hiding);
    advance(Presenter::kAnimationDuration);
    EXPECT_EQ(log.take(), (Entries{"slow.didShow", "slow.willHide", "slow.didHide"}));
}

}  // namespace
}  // namespace kartova::ui
