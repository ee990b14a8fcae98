#pragma once

#include "ui/core/Geometry.hpp"

#include <array>
#include <string_view>

namespace kartova::ui {

/// A cubic Bézier timing curve from (0, 0) to (1, 1) with two control points, as the toolkit's
/// media timing functions.
class MediaTimingFunction {
public:
    enum class Name { linear, easeIn, easeOut, easeInEaseOut, defaultCurve };

    constexpr MediaTimingFunction() = default;
    MediaTimingFunction(Float c1x, Float c1y, Float c2x, Float c2y) : c1_{c1x, c1y}, c2_{c2x, c2y} {}
    static MediaTimingFunction named(Name name);
    static MediaTimingFunction linear() { return named(Name::linear); }
    static MediaTimingFunction easeIn() { return named(Name::easeIn); }
    static MediaTimingFunction easeOut() { return named(Name::easeOut); }
    static MediaTimingFunction easeInEaseOut() { return named(Name::easeInEaseOut); }
    /// The curve the toolkit uses when none is given: (0.25, 0.1), (0.25, 1).
    static MediaTimingFunction defaultCurve() { return named(Name::defaultCurve); }

    /// Control point 0 is (0, 0), 1 and 2 the given ones, 3 is (1, 1).
    Point controlPoint(int index) const;
    /// The eased progress for a time fraction x in 0...1 (clamped).
    double solve(double x) const;

    friend bool operator==(const MediaTimingFunction&, const MediaTimingFunction&) = default;

private:
    Point c1_{0, 0};
    Point c2_{1, 1};
};

}  // namespace kartova::ui
