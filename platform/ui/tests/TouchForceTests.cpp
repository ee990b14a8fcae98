#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <vector>

namespace kartova::ui {
namespace {

class PressureView : public View {
public:
    using View::View;
    void touchesMoved(const TouchSet& touches, const Event&) override {
        forces.push_back(touches.front()->force());
        maximum = touches.front()->maximumPossibleForce();
    }
    std::vector<double> forces;
    double maximum = -1;
};

class TouchForceTest : public test::UiTest {};

TEST_F(TouchForceTest, ForceReachesViewsOnlyOnScreensThatMeasureIt) {
    struct Case {
        ForceTouchCapability capability;
        std::vector<double> forces;
        double maximum;
    };
    const Case cases[] = {
        {ForceTouchCapability::available, {1.5, 20.0 / 3.0}, 20.0 / 3.0},
        {ForceTouchCapability::unavailable, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        auto profile = DeviceProfile::standard();
        profile.forceTouchCapability = c.capability;
        Screen::main().setProfile(profile);
        auto window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        auto view = View::make<PressureView>(Rect{0, 0, 200, 200});
        window->addSubview(view);
        TouchDriver touches(window);
        auto touch = touches.down({100, 100});
        touches.press(touch, 1.5);
        touches.press(touch, 9);  // beyond the maximum: clamped
        touches.up(touch);
        EXPECT_EQ(view->forces, c.forces);
        EXPECT_DOUBLE_EQ(view->maximum, c.maximum);
    }
}

}  // namespace
}  // namespace kartova::ui
