#include "TouchWindowTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <string>
#include <vector>

namespace kartova::ui {
namespace {

// A view that logs the raw touches it gets.
class TouchLogView : public View {
public:
    TouchLogView(const Rect& frame, CallLog* log) : View(frame), log_(log) {}
    void touchesBegan(const TouchSet&, const Event&) override { log_->record("view.began"); }
    void touchesMoved(const TouchSet&, const Event&) override { log_->record("view.moved"); }
    void touchesEnded(const TouchSet&, const Event&) override { log_->record("view.ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { log_->record("view.cancelled"); }

private:
    CallLog* log_;
};

class GestureTest : public test::TouchWindowTest {
public:  // the case table's setup lambdas use these
    void SetUp() override {
        TouchWindowTest::SetUp();
        view = std::make_shared<TouchLogView>(Rect{50, 50, 200, 200}, &log);
        window->addSubview(view);
    }

    // A recogniser that logs "<name>.<state>" on every action.
    template <typename T>
    std::shared_ptr<T> make(const std::string& name, View* on = nullptr) {
        auto r = std::make_shared<T>([this, name](GestureRecognizer& g) {
            log.record(name + "." + toString(g.state()));
        });
        r->setName(name);
        (on ? on : view.get())->addGestureRecognizer(r);
        return r;
    }

    // Only the recogniser actions, not the raw touches.
    std::vector<std::string> actions() const {
        std::vector<std::string> out;
        for (const auto& e : log.collapsed()) {
            if (!e.starts_with("view.")) out.push_back(e);
        }
        return out;
    }

    struct Allow : GestureRecognizerDelegate {
        bool simultaneous = false;
        bool begin = true;
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return begin; }
        bool shouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) override { return simultaneous; }
    };

    CallLog log;
    std::shared_ptr<TouchLogView> view;
    const Point inside{150, 150};
};

TEST_F(GestureTest, TapSlopAndMultiTapWindow) {
    auto tap = make<TapGestureRecognizer>("tap");
    driver->tap(inside);
    EXPECT_EQ(actions(), (std::vector<std::string>{"tap.ended"}));
    log.clear();
    // Within the 10 pt slop it is still a tap; beyond it is not.
    auto t = driver->down(inside);
    driver->move(t, {inside.x + 9, inside.y});
    driver->up(t);
    EXPECT_EQ(actions(), (std::vector<std::string>{"tap.ended"}));
    log.clear();
    t = driver->down(inside);
    driver->move(t, {inside.x + 11, inside.y});
    driver->up(t);
    EXPECT_TRUE(actions().empty());
    EXPECT_EQ(tap->state(), GestureRecognizer::State::possible);  // reset for the next touches

    auto twice = make<TapGestureRecognizer>("double");
    twice->setNumberOfTapsRequired(2);
    view->removeGestureRecognizer(tap.get());
    log.clear();
    driver->tap(inside);
    driver->wait(0.4);  // too late for a second tap
    driver->tap(inside);
    driver->wait(0.4);
    EXPECT_TRUE(actions().empty());
    driver->doubleTap(inside);
    EXPECT_EQ(actions(), (std::vector<std::string>{"double.ended"}));
}

// Arbitration: who recognises, per setup and gesture.
TEST_F(GestureTest, ArbitrationTable) {
    struct Case {
        const char* name;
        std::function<void(GestureTest&, Allow&)> setup;
        std::function<void(TouchDriver&)> gesture;
        std::vector<std::string> expected;
    };
    const Point p{150, 150};
    const std::vector<Case> cases = {
        {"single waits for double to fail: one tap",
         [](GestureTest& t, Allow&) {
             auto single = t.make<TapGestureRecognizer>("single");
             auto twice = t.make<TapGestureRecognizer>("double");
             twice->setNumberOfTapsRequired(2);
             single->requireToFail(twice);
         },
         [p](TouchDriver& d) { d.tap(p); d.wait(0.5); },
         {"single.ended"}},
        {"single waits for double to fail: two taps",
         [](GestureTest& t, Allow&) {
             auto single = t.make<TapGestureRecognizer>("single");
             auto twice = t.make<TapGestureRecognizer>("double");
             twice->setNumberOfTapsRequired(2);
             single->requireToFail(twice);
         },
         [p](TouchDriver& d) { d.doubleTap(p); d.wait(0.5); },
         {"double.ended"}},
        {"pan beats tap when the finger moves",
         [](GestureTest& t, Allow&) {
             t.make<TapGestureRecognizer>("tap");
             t.make<PanGestureRecognizer>("pan");
         },
         [p](TouchDriver& d) { d.pan(p, {p.x + 60, p.y}, 0.2); },
         {"pan.began", "pan.changed", "pan.ended"}},
        {"tap beats pan when it does not",
         [](GestureTest& t, Allow&) {
             t.make<TapGestureRecognizer>("tap");
             t.make<PanGestureRecognizer>("pan");
         },
         [p](TouchDriver& d) { d.tap(p); },
         {"tap.ended"}},
        {"first to recognise wins between two pans",
         [](GestureTest& t, Allow&) {
             t.make<PanGestureRecognizer>("inner");
             t.make<PanGestureRecognizer>("outer", t.window.get());
         },
         [p](TouchDriver& d) { d.pan(p, {p.x, p.y + 60}, 0.2); },
         {"inner.began", "inner.changed", "inner.ended"}},
        {"simultaneous recognition when the delegate allows",
         [](GestureTest& t, Allow& allow) {
             allow.simultaneous = true;
             t.make<PanGestureRecognizer>("inner")->setDelegate(&allow);
             t.make<PanGestureRecognizer>("outer", t.window.get());
         },
         [p](TouchDriver& d) { d.pan(p, {p.x, p.y + 60}, 2 * TouchDriver::kFrame); },
         {"inner.began", "outer.began", "inner.changed", "outer.changed", "inner.ended", "outer.ended"}},
        {"should-begin false hands the touches to the next",
         [](GestureTest& t, Allow& allow) {
             allow.begin = false;
             t.make<PanGestureRecognizer>("inner")->setDelegate(&allow);
             t.make<PanGestureRecognizer>("outer", t.window.get());
         },
         [p](TouchDriver& d) { d.pan(p, {p.x, p.y + 60}, 0.05); },
         {"outer.began", "outer.changed", "outer.ended"}},
        {"long press after its minimum duration",
         [](GestureTest& t, Allow&) { t.make<LongPressGestureRecognizer>("press"); },
         [p](TouchDriver& d) { d.longPress(p, 0.6); },
         {"press.began", "press.ended"}},
        {"long press released early",
         [](GestureTest& t, Allow&) { t.make<LongPressGestureRecognizer>("press"); },
         [p](TouchDriver& d) { d.longPress(p, 0.4); },
         {}},
        {"long press that moves too far first",
         [](GestureTest& t, Allow&) { t.make<LongPressGestureRecognizer>("press"); },
         [p](TouchDriver& d) {
             auto touch = d.down(p);
             d.move(touch, {p.x + 15, p.y});
             d.wait(0.6);
             d.up(touch);
         },
         {}},
        {"a second finger stops a pan that has not begun",
         [](GestureTest& t, Allow&) { t.make<PanGestureRecognizer>("pan"); },
         [p](TouchDriver& d) {
             auto a = d.down(p);
             auto b = d.down({p.x + 30, p.y});
             d.move(a, {p.x, p.y + 50});
             d.up(a);
             d.up(b);
         },
         {}},
        {"pinch",
         [](GestureTest& t, Allow&) { t.make<PinchGestureRecognizer>("pinch"); },
         [p](TouchDriver& d) { d.pinch(p, 40, 80, 0.05); },
         {"pinch.began", "pinch.changed", "pinch.ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh views per case.
        view->removeFromSuperview();
        for (const auto& r : std::vector(window->gestureRecognizers())) window->removeGestureRecognizer(r.get());
        view = std::make_shared<TouchLogView>(Rect{50, 50, 200, 200}, &log);
        window->addSubview(view);
        Allow allow;
        c.setup(*this, allow);
        log.clear();
        c.gesture(*driver);
        EXPECT_EQ(actions(), c.expected);
    }
}

TEST_F(GestureTest, ViewTouchesAreCancelledOnlyWhenARecogniserClaimsThem) {
    auto pan = make<PanGestureRecognizer>("pan");
    driver->pan(inside, {inside.x + 40, inside.y}, 0.1);
    auto entries = log.collapsed();
    EXPECT_EQ(entries, (std::vector<std::string>{"view.began", "view.moved", "view.cancelled", "pan.began",
                                                 "pan.changed", "pan.ended"}));
    log.clear();
    pan->setCancelsTouchesInView(false);
    driver->pan(inside, {inside.x + 40, inside.y}, 0.1);
    EXPECT_TRUE(log.contains("view.ended"));
    EXPECT_FALSE(log.contains("view.cancelled"));
    log.clear();
    // No recogniser wants a plain touch: the view tracks it to the end.
    view->removeGestureRecognizer(pan.get());
    driver->tap(inside);
    EXPECT_EQ(log.entries(), (std::vector<std::string>{"view.began", "view.ended"}));
}

TEST_F(GestureTest, DisablingMidGestureCancels) {
    auto pan = make<PanGestureRecognizer>("pan");
    auto touch = driver->down(inside);
    driver->wait(0.05);
    driver->move(touch, {inside.x + 30, inside.y});
    pan->setEnabled(false);
    driver->move(touch, {inside.x + 60, inside.y});
    driver->up(touch);
    EXPECT_EQ(actions(), (std::vector<std::string>{"pan.began", "pan.cancelled"}));
    pan->setEnabled(true);
    log.clear();
    driver->pan(inside, {inside.x + 40, inside.y}, 0.1);
    EXPECT_EQ(actions().front(), "pan.began");
}

TEST_F(GestureTest, PanTranslationVelocityAndLocation) {
    Point translationAtEnd, velocityAtEnd, locationAtEnd;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        if (g.state() == GestureRecognizer::State::ended) {
            translationAtEnd = p.translationIn(view.get());
            velocityAtEnd = p.velocityIn(view.get());
            locationAtEnd = p.locationIn(view.get());
        }
    });
    view->addGestureRecognizer(pan);
    driver->pan({100, 100}, {100, 400}, 0.5);  // 600 pt/s downwards
    EXPECT_NEAR(translationAtEnd.y, 300, 1e-6);
    EXPECT_NEAR(translationAtEnd.x, 0, 1e-6);
    EXPECT_NEAR(velocityAtEnd.y, 600, 1);
    EXPECT_EQ(locationAtEnd, (Point{50, 350}));  // in the view's coordinates
    // Holding still before lifting leaves no velocity.
    driver->pan({100, 100}, {100, 400}, 0.5, 0.2);
    EXPECT_NEAR(velocityAtEnd.y, 0, 1e-9);

    // setTranslation rebases the measurement; a recogniser on the window reports in any view.
    Point afterReset;
    auto outer = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        if (g.state() == GestureRecognizer::State::began) p.setTranslation({0, 0}, nullptr);
        if (g.state() == GestureRecognizer::State::ended) afterReset = p.translationIn(nullptr);
    });
    view->removeGestureRecognizer(pan.get());
    window->addGestureRecognizer(outer);
    auto touch = driver->down({100, 100});
    driver->move(touch, {100, 120});  // begins here
    driver->move(touch, {100, 150});
    driver->up(touch);
    EXPECT_EQ(afterReset, (Point{0, 30}));
}

TEST_F(GestureTest, PinchScale) {
    double scale = 0;
    auto pinch = std::make_shared<PinchGestureRecognizer>([&](GestureRecognizer& g) {
        scale = static_cast<PinchGestureRecognizer&>(g).scale();
    });
    view->addGestureRecognizer(pinch);
    driver->pinch({150, 150}, 50, 150, 0.2);
    EXPECT_NEAR(scale, 3, 1e-9);
}

}  // namespace
}  // namespace kartova::ui
