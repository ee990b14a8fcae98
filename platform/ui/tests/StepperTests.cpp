#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/controls/Stepper.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <string>
#include <vector>

namespace kartova::ui {
namespace {

class StepperTest : public test::UiTest {};

TEST_F(StepperTest, SegmentsStepWithinTheLimitsOrWrapRound) {
    struct Case {
        const char* name;
        bool wraps;
        std::string taps;  // '-' or '+'
        std::vector<double> values;  // after each tap
        int events;
    };
    // Limits 0...5, step 2, starting at 0.
    const Case cases[] = {
        {"clamped", false, "+++--", {2, 4, 5, 3, 1}, 5},
        {"ends do nothing", false, "-+++++", {0, 2, 4, 5, 5, 5}, 3},
        {"wrapping", true, "-+++", {5, 0, 2, 4}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        auto stepper = View::make<Stepper>(Rect{50, 50, 0, 0});
        stepper->setMaximumValue(5);
        stepper->setStepValue(2);
        stepper->setWraps(c.wraps);
        int events = 0;
        stepper->addTarget(this, [&](Control&) { ++events; }, valueChanged);
        window->addSubview(stepper);
        window->layoutIfNeeded();
        TouchDriver touches(window);
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            const Float x = c.taps[i] == '-' ? 50 + Stepper::kSize.width / 4 : 50 + Stepper::kSize.width * 3 / 4;
            touches.tap(Point{x, 60});
            EXPECT_EQ(stepper->value(), c.values[i]) << "tap " << i;
        }
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(StepperTest, ValuesFromCodeAreClampedQuietly) {
    auto stepper = View::make<Stepper>();
    int events = 0;
    stepper->addTarget(this, [&](Control&) { ++events; }, valueChanged);
    stepper->setValue(250);
    EXPECT_EQ(stepper->value(), 100);
    stepper->setMaximumValue(10);
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_FALSE(stepper->canIncrement());
    stepper->setEnabled(false);
    EXPECT_FALSE(stepper->canDecrement());
    stepper->decrement();
    EXPECT_EQ(stepper->value(), 10);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(stepper->frame().size, Stepper::kSize);
}

}  // namespace
}  // namespace kartova::ui
