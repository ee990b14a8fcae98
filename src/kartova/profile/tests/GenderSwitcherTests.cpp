// The gender switch as a finger moves it: taps, drags over and back across the middle, cancelled
// touches, and the looks each state and setting gives it.
#include "kartova/profile/GenderSwitcher.hpp"

#include "support/ScreenTest.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kartova {
namespace {

class GenderSwitcherTest : public test::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        screen = show(std::make_shared<ui::ViewController>());
    }
    /// A 50 × 30 switch at (100, 200) in the page, counting its value-changed events.
    std::shared_ptr<GenderSwitcher> place(bool on) {
        auto control = ui::View::make<GenderSwitcher>(ui::Rect{100, 200, 50, 30});
        control->setOn(on);
        events = 0;
        control->addTarget(this, [this](ui::Control&) { ++events; }, ui::valueChanged);
        screen->view().addSubview(control);
        screen->view().layoutIfNeeded();
        return control;
    }
    /// A point at `x` across the switch, in the window.
    ui::Point at(const GenderSwitcher& control, ui::Float x) const {
        return control.convertPointTo({x, 15}, nullptr);
    }
    /// A finger down at the first x, moved through the others, lifted (or cancelled).
    void stroke(GenderSwitcher& control, const std::vector<ui::Float>& xs, bool cancel = false) {
        auto finger = touch().down(at(control, xs.front()));
        for (std::size_t i = 1; i < xs.size(); ++i) touch().move(finger, at(control, xs[i]));
        if (cancel) {
            touch().cancel(finger);
        } else {
            touch().up(finger);
        }
        settle();
    }
    static ui::Float knobX(const GenderSwitcher& control) { return control.thumbView->frame().minX(); }

    std::shared_ptr<ui::ViewController> screen;
    int events = 0;
};

TEST_F(GenderSwitcherTest, AnEmptyFrameGivesFiftyByThirtyShownOnWithoutAnEvent) {
    auto control = std::make_shared<GenderSwitcher>(ui::Rect{10, 10, 0, 40});
    EXPECT_EQ(control->frame(), (ui::Rect{0, 0, 50, 30}));
    EXPECT_TRUE(control->on());
    EXPECT_TRUE(control->currentVisualValue());
    EXPECT_FALSE(control->isAnimating());
    // Shown on: the knob at the right end; layout gives it its lasting height.
    EXPECT_EQ(control->thumbView->frame().minX(), 21);
    EXPECT_EQ(control->thumbView->frame().width(), 28);
    control->layoutIfNeeded();
    EXPECT_EQ(control->thumbView->frame(), (ui::Rect{21, 1, 28, 28}));
    EXPECT_EQ(control->backgroundView->backgroundColor(), ui::Color::rgb255(76, 216, 99));
    EXPECT_EQ(control->onLabel->alpha(), 1);
    EXPECT_EQ(control->offLabel->alpha(), 0);
    EXPECT_EQ(GenderSwitcher().frame(), (ui::Rect{0, 0, 50, 30}));
}

TEST_F(GenderSwitcherTest, TouchesTable) {
    struct Case {
        const char* what;
        bool startOn;
        std::vector<ui::Float> xs;
        bool endsOn;
        int events;
    };
    const Case cases[] = {
        {"tap on", true, {30}, false, 1},
        {"tap off", false, {20}, true, 1},
        {"on, moving only over the right half: like a tap", true, {40, 45, 30}, false, 1},
        {"off, moving only over the left half: like a tap", false, {10, 5, 25}, true, 1},
        {"on, dragged left across the middle", true, {40, 30, 10}, false, 1},
        {"off, dragged right across the middle", false, {10, 30, 45}, true, 1},
        {"on, dragged left and back", true, {40, 10, 45}, true, 0},
        {"off, dragged right and back", false, {5, 45, 10}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto control = place(c.startOn);
        stroke(*control, c.xs);
        EXPECT_EQ(control->on(), c.endsOn);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(knobX(*control), c.endsOn ? 21 : 1);
        EXPECT_EQ(control->thumbView->frame().width(), 28) << "back to the normal width";
        control->removeFromSuperview();
    }
}

TEST_F(GenderSwitcherTest, AHeldSwitchWidensItsKnobAtItsEnd) {
    auto control = place(false);
    control->setActiveColor(ui::Color::rgb255(10, 20, 30));
    auto finger = touch().down(at(*control, 10));
    settle();
    EXPECT_EQ(control->thumbView->frame(), (ui::Rect{1, 1, 33, 28}));
    EXPECT_EQ(control->backgroundView->backgroundColor(), ui::Color::rgb255(10, 20, 30));
    touch().move(finger, at(*control, 45));
    settle();
    EXPECT_EQ(control->thumbView->frame(), (ui::Rect{16, 1, 33, 28})) << "pressed on: the right edge stays 1 pt in";
    touch().up(finger);
    settle();
    EXPECT_EQ(control->thumbView->frame(), (ui::Rect{21, 1, 28, 28}));
}

TEST_F(GenderSwitcherTest, ACancelledTouchShowsTheValueAgainWithoutAnEvent) {
    auto control = place(true);
    stroke(*control, {40, 10}, true);
    EXPECT_TRUE(control->on());
    EXPECT_TRUE(control->currentVisualValue());
    EXPECT_EQ(knobX(*control), 21);
    EXPECT_EQ(events, 0);
}

TEST_F(GenderSwitcherTest, SettingTheValueShowsItAtOnceWithoutAnEvent) {
    auto control = place(true);
    control->setOn(false);
    EXPECT_FALSE(control->isAnimating());
    EXPECT_EQ(knobX(*control), 1);
    EXPECT_EQ(control->backgroundView->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(control->backgroundView->layer().borderColor(), ui::Color::rgb255(199, 199, 204));
    EXPECT_EQ(control->onImageView->alpha(), 0);
    EXPECT_EQ(control->offImageView->alpha(), 1);
    control->setOn(true, true);
    EXPECT_TRUE(control->isAnimating());
    settle();
    EXPECT_FALSE(control->isAnimating());
    EXPECT_EQ(knobX(*control), 21);
    EXPECT_EQ(events, 0);
}

TEST_F(GenderSwitcherTest, TheKnobSwapsPicturesOnlyWithAnOnStatePicture) {
    auto control = place(true);
    control->setThumbImage(ui::Image::filled({4, 4}, ui::Color::white()));
    control->setOn(false);
    control->setOn(true);
    EXPECT_FALSE(control->thumbImageView->isHidden()) << "without an on-state picture the knob keeps its picture";
    EXPECT_TRUE(control->thumbOffImageView->isHidden());
    control->setThumbOffImage(ui::Image::filled({4, 4}, ui::Color::black()));
    control->setOn(true);
    EXPECT_TRUE(control->thumbImageView->isHidden());
    EXPECT_FALSE(control->thumbOffImageView->isHidden());
    control->setOn(false);
    EXPECT_FALSE(control->thumbImageView->isHidden());
    EXPECT_TRUE(control->thumbOffImageView->isHidden());
}

TEST_F(GenderSwitcherTest, TheKnobColourReachesTheOnStateOnlyUntilItHasItsOwn) {
    auto control = place(true);
    const auto blue = ui::Color::rgb255(0, 0, 255);
    const auto red = ui::Color::rgb255(255, 0, 0);
    control->setThumbTintColor(blue);
    EXPECT_EQ(control->onThumbTintColor(), blue);
    EXPECT_EQ(control->thumbView->backgroundColor(), blue) << "shown at once while on";
    control->setThumbTintColor(red);
    EXPECT_EQ(control->onThumbTintColor(), blue) << "the first assignment counts as its own";
    EXPECT_EQ(control->thumbView->backgroundColor(), blue);
    control->setOn(false);
    EXPECT_EQ(control->thumbView->backgroundColor(), red);
}

TEST_F(GenderSwitcherTest, SquareEndsGiveTrackAndKnobARadiusOfTwo) {
    auto control = place(true);
    EXPECT_EQ(control->backgroundView->layer().cornerRadius(), 15);
    EXPECT_EQ(control->thumbView->layer().cornerRadius(), 14);
    control->setRounded(false);
    EXPECT_EQ(control->backgroundView->layer().cornerRadius(), 2);
    EXPECT_EQ(control->thumbView->layer().cornerRadius(), 2);
    control->setNeedsLayout();
    control->layoutIfNeeded();
    EXPECT_EQ(control->thumbView->layer().cornerRadius(), 2) << "layout keeps square ends";
}

}  // namespace
}  // namespace kartova
