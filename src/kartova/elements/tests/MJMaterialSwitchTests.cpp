#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/widgets/MJMaterialSwitch.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova {
namespace {

class ToggleRecorder : public MJMaterialSwitchDelegate {
public:
    void switchWillToggle(MJMaterialSwitch& /*control*/, bool wasOn) override { log.push_back(wasOn ? "was on" : "was off"); }
    std::vector<std::string> log;
};

class MJMaterialSwitchTest : public test::BrenmoorScreenTest {
protected:
    // A 60 x 30 switch: the thumb travels from x 0 (off) to x 30 (on), overshooting by 3.
    std::shared_ptr<MJMaterialSwitch> makeSwitch(bool on = false, bool ripple = false) {
        auto control = std::make_shared<MJMaterialSwitch>(ui::Rect{100, 200, 60, 30});
        control->isOn = on;
        control->isRippleEnabled = ripple;
        control->setBounceEnabled(true);
        control->setUp(MJMaterialSwitchStyle::light);
        control->delegate = recorder;
        control->addTarget(this, [this](ui::Control&) { ++changes; }, ui::valueChanged);
        window().addSubview(control);
        drain();
        return control;
    }
    static double thumbX(const MJMaterialSwitch& control) { return control.switchThumb->frame().origin.x; }
    ui::Point thumbCenter(const MJMaterialSwitch& control) { return ui::TouchDriver::centerOf(*control.switchThumb); }

    std::shared_ptr<ToggleRecorder> recorder = std::make_shared<ToggleRecorder>();
    int changes = 0;
};

TEST_F(MJMaterialSwitchTest, ATapSlidesPastTheEndSettlesAndSendsOneChange) {
    auto control = makeSwitch();
    EXPECT_EQ(*control->thumbOffPosition(), 0);
    EXPECT_EQ(*control->thumbOnPosition(), 30);
    EXPECT_EQ(control->switchThumb->backgroundColor(), control->thumbOffTintColor);

    touch().tap({150, 215});  // the track's far end, away from the thumb
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"was off"}));
    EXPECT_FALSE(control->isUserInteractionEnabled()) << "no touches while sliding";
    EXPECT_EQ(thumbX(*control), 33) << "overshoots by the bounce";
    EXPECT_EQ(control->switchThumb->backgroundColor(), control->thumbOnTintColor);
    EXPECT_EQ(control->track->backgroundColor(), control->trackOnTintColor);
    EXPECT_FALSE(control->isOn);
    settle(0.21);
    EXPECT_TRUE(control->isOn);
    EXPECT_EQ(changes, 1);
    settle(0.2);
    EXPECT_EQ(thumbX(*control), 30);
    EXPECT_TRUE(control->isUserInteractionEnabled());

    touch().tap(thumbCenter(*control));
    settle(0.5);
    EXPECT_FALSE(control->isOn);
    EXPECT_EQ(thumbX(*control), 0);
    EXPECT_EQ(changes, 2) << "one change per tap, the thumb's own tap included";
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"was off", "was on"}));
}

TEST_F(MJMaterialSwitchTest, DraggingTheThumbStopsAtEitherEnd) {
    auto control = makeSwitch();
    auto finger = touch().down(thumbCenter(*control));
    touch().move(finger, {thumbCenter(*control).x + 40, 215});
    EXPECT_EQ(thumbX(*control), 30);
    touch().move(finger, {thumbCenter(*control).x - 40, 215});
    EXPECT_EQ(thumbX(*control), 0);
    touch().cancel(finger);
    settle(0.5);
    EXPECT_FALSE(control->isOn);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(recorder->log.empty()) << "a release is not a tap";
}

TEST_F(MJMaterialSwitchTest, AReleaseSettlesOnTheSideTheThumbIsOn) {
    const struct {
        const char* what;
        bool on;
        double thumbAt;
        double fingerStep;
        bool ends;
        int changes;
    } cases[] = {
        {"exactly at the middle turns off", true, 15, 0, false, 1},
        {"past the middle turns on", false, 14, 2, true, 1},
        {"back on the side it has: no change", true, 20, 0, true, 0},
    };
    for (const auto& c : cases) {
        changes = 0;
        auto control = makeSwitch(c.on);
        auto frame = control->switchThumb->frame();
        frame.origin.x = c.thumbAt;
        control->switchThumb->setFrame(frame);
        const MJMaterialSwitchTouch touch{{15 + c.fingerStep, 15}, {15, 15}};
        control->onTouchUpOutsideOrCanceled(*control->switchThumb, &touch);
        settle(0.5);
        EXPECT_EQ(control->isOn, c.ends) << c.what;
        EXPECT_EQ(thumbX(*control), c.ends ? 30 : 0) << c.what;
        EXPECT_EQ(changes, c.changes) << c.what;
        control->removeFromSuperview();
    }
}

TEST_F(MJMaterialSwitchTest, TheRippleShowsOnlyWhenEnabledAndGoesAfterTheRelease) {
    auto plain = makeSwitch();
    auto finger = touch().down(thumbCenter(*plain));
    EXPECT_FALSE(plain->rippleLayer());
    touch().up(finger);
    EXPECT_FALSE(plain->rippleLayer());
    settle(0.5);

    auto rippling = makeSwitch(false, true);
    finger = touch().down(thumbCenter(*rippling));
    const auto ripple = rippling->rippleLayer();
    ASSERT_TRUE(ripple);
    EXPECT_EQ(ripple->superlayer(), &rippling->switchThumb->layer());
    EXPECT_EQ(ripple->frame(), (ui::Rect{-7.5, -7.5, 60, 60}));
    EXPECT_EQ(ripple->opacity(), 0.2);
    EXPECT_EQ(ripple->fillColor(), ui::Color::gray());
    touch().up(finger);
    EXPECT_EQ(ripple->opacity(), 0) << "the release burst fades it";
    settle(0.5);
    EXPECT_FALSE(rippling->rippleLayer());
    EXPECT_FALSE(ripple->superlayer());
    EXPECT_TRUE(rippling->isOn);
}

TEST_F(MJMaterialSwitchTest, ADisabledSwitchSlidesInTheDisabledColours) {
    for (const bool on : {false, true}) {
        auto control = makeSwitch(on);
        control->setEnabled(false);
        EXPECT_EQ(control->switchThumb->backgroundColor(), control->thumbDisabledTintColor);
        control->setOn(!on, true);
        EXPECT_EQ(control->switchThumb->backgroundColor(), control->thumbDisabledTintColor) << on;
        EXPECT_EQ(control->track->backgroundColor(), control->trackDisabledTintColor) << on;
        settle(0.5);
        EXPECT_EQ(control->isOn, !on);
        control->removeFromSuperview();
    }
}

}  // namespace
}  // namespace kartova
