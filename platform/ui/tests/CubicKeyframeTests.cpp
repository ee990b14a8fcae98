#include "ui/animation/Animation.hpp"

#include <gtest/gtest.h>

namespace kartova::ui {
namespace {

TEST(CubicKeyframeTest, SplinePassesThroughTheValuesWithoutCorners) {
    KeyframeAnimation a("opacity");
    a.duration = 3;
    a.calculationMode = KeyframeAnimation::CalculationMode::cubic;
    a.values = {0.0, 10.0, 0.0, 10.0};
    // Key times fall on the values; between them the curve overshoots the straight line where
    // the neighbours pull it (the first segment starts flat and bends up past 5).
    const std::pair<double, double> samples[] = {
        {0, 0}, {0.5, 5.625}, {1, 10}, {1.5, 5}, {1.75, 1.5625}, {2, 0}, {3, 10},
    };
    for (auto [time, expected] : samples) {
        EXPECT_NEAR(std::get<double>(a.valueAt(time, {})), expected, 1e-9) << "at " << time;
    }

    KeyframeAnimation path("position");
    path.duration = 2;
    path.calculationMode = KeyframeAnimation::CalculationMode::cubic;
    path.values = {Point{0, 0}, Point{10, 20}, Point{20, 0}};
    const Point mid = std::get<Point>(path.valueAt(0.5, {}));
    EXPECT_NEAR(mid.x, 4.375, 1e-9);
    EXPECT_NEAR(mid.y, 11.25, 1e-9);

    // Kinds a spline cannot bend step as in linear mode.
    KeyframeAnimation flags("hidden");
    flags.duration = 1;
    flags.calculationMode = KeyframeAnimation::CalculationMode::cubic;
    flags.values = {false, true, false};
    EXPECT_EQ(std::get<bool>(flags.valueAt(0.25, {})), false);
    EXPECT_EQ(std::get<bool>(flags.valueAt(0.5, {})), true);
}

}  // namespace
}  // namespace kartova::ui
