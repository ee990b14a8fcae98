#include "ui/animation/MediaTimingFunction.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

MediaTimingFunction MediaTimingFunction::named(Name name) {
    switch (name) {
        case Name::linear: return {0, 0, 1, 1};
        case Name::easeIn: return {0.42, 0, 1, 1};
        case Name::easeOut: return {0, 0, 0.58, 1};
        case Name::easeInEaseOut: return {0.42, 0, 0.58, 1};
        case Name::defaultCurve: return {0.25, 0.1, 0.25, 1};
    }
    return {};
}

Point MediaTimingFunction::controlPoint(int index) const {
    switch (index) {
        case 0: return {0, 0};
        case 1: return c1_;
        case 2: return c2_;
        default: return {1, 1};
    }
}

double MediaTimingFunction::solve(double x) const {
    x = std::clamp(x, 0.0, 1.0);
    if (c1_.x == c1_.y && c2_.x == c2_.y) return x;  // linear
    const auto bez = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
    };
    const auto dbez = [](double a, double b, double t) {
        const double u = 1 - t;
        return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
    };
    // Newton first, bisection when the slope is flat or the step leaves the interval.
    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double err = bez(c1_.x, c2_.x, t) - x;
        if (std::abs(err) < 1e-9) return bez(c1_.y, c2_.y, t);
        const double d = dbez(c1_.x, c2_.x, t);
        if (std::abs(d) < 1e-9) break;
        const double next = t - err / d;
        if (next < 0 || next > 1) break;
        t = next;
    }
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 60; ++i) {
        const double v = bez(c1_.x, c2_.x, t);
        if (std::abs(v - x) < 1e-10) break;
        (v < x ? lo : hi) = t;
        t = (lo + hi) / 2;
    }
    return bez(c1_.y, c2_.y, t);
}

}  // namespace kartova::ui
