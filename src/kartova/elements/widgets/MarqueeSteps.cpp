#include "kartova/elements/widgets/MarqueeSteps.hpp"

#include <cmath>
#include <cstdio>

namespace kartova {

bool marqueeTypeIsRightAligned(MarqueeType type) {
    return type == MarqueeType::right || type == MarqueeType::rightLeft || type == MarqueeType::continuousReverse;
}

ui::Float timeStepOf(const MarqueeStep& step) {
    return std::visit([](const auto& s) { return s.timeStep; }, step);
}

ui::AnimationCurve timingCurveOf(const MarqueeStep& step) {
    return std::visit([](const auto& s) { return s.timingFunction; }, step);
}

EdgeFade edgeFadesOf(const MarqueeStep& step) {
    return std::visit([](const auto& s) { return s.edgeFades; }, step);
}

namespace MarqueeSteps {

namespace {

bool marqueeStepIsScroll(const MarqueeStep& step) { return std::holds_alternative<ScrollStep>(step); }

// Key times are single-precision numbers on the phone; keep the same rounding.
double marqueeStepKeyTime(double value) { return double(float(value)); }

}  // namespace

ui::MediaTimingFunction timingFunctionForAnimationCurve(ui::AnimationCurve curve) {
    return ui::timingFunctionFor(curve);
}

std::vector<ui::Point> controlPoints(const ui::MediaTimingFunction& function) {
    std::vector<ui::Point> points;
    for (int i = 0; i < 4; ++i) {
        const ui::Point p = function.controlPoint(i);
        // The platform keeps control points as single-precision pairs.
        points.push_back({double(float(p.x)), double(float(p.y))});
    }
    return points;
}

ui::Float solveTforY(ui::Float y0, ui::Float epsilon, const std::vector<ui::Point>& points) {
    const ui::Point p0 = points.at(0), p1 = points.at(1), p2 = points.at(2), p3 = points.at(3);
    const auto y = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0.y + 3 * t * u * u * p1.y + 3 * t * t * u * p2.y + t * t * t * p3.y;
    };
    const auto dy = [&](double t) {
        const double u = 1 - t;
        return 3 * u * u * (p1.y - p0.y) + 6 * t * u * (p2.y - p1.y) + 3 * t * t * (p3.y - p2.y);
    };
    double t = y0;
    for (int evaluation = 1; evaluation <= 15; ++evaluation) {
        const double f = y(t) - y0;
        if (std::fabs(f) < epsilon) return t;
        if (evaluation == 15) break;
        const double slope = dy(t);
        if (std::fabs(slope) < 0.000001) break;
        t -= f / slope;
    }
    std::printf("MarqueeLabel: Failed to find t for Y input!\n");
    std::fflush(stdout);
    return t;
}

ui::Float bezierX(ui::Float t, const std::vector<ui::Point>& points) {
    const ui::Point p0 = points.at(0), p1 = points.at(1), p2 = points.at(2), p3 = points.at(3);
    const double u = 1 - t;
    return u * u * u * p0.x + 3 * t * u * u * p1.x + 3 * t * t * u * p2.x + t * t * t * p3.x;
}

MarqueeAnimation generateScrollAnimation(const std::vector<MarqueeStep>& sequence, const MarqueeGeometry& geometry) {
    std::vector<const ScrollStep*> scrolls;
    for (const auto& step : sequence) {
        if (const auto* scroll = std::get_if<ScrollStep>(&step)) scrolls.push_back(scroll);
    }
    double total = 0;
    for (const auto* s : scrolls) total += s->timeStep;
    // Without a scroll step (or with no time at all) there is no cycle to animate.
    if (scrolls.empty() || total <= 0) return {nullptr, total};

    auto anim = std::make_shared<ui::KeyframeAnimation>("position");
    double running = 0;
    for (std::size_t i = 0; i < scrolls.size(); ++i) {
        const ScrollStep& step = *scrolls[i];
        running += step.timeStep;
        anim->keyTimes.push_back(marqueeStepKeyTime(running / total));
        double x = geometry.homeOrigin.x;
        switch (step.position.kind) {
            case ScrollStep::Position::Kind::home: break;
            case ScrollStep::Position::Kind::away: x += geometry.awayOffset; break;
            case ScrollStep::Position::Kind::partial: x += geometry.awayOffset * step.position.fraction; break;
        }
        anim->values.emplace_back(ui::Point{x, geometry.homeOrigin.y});
        if (i > 0) anim->timingFunctions.push_back(timingFunctionForAnimationCurve(step.timingFunction));
    }
    return {anim, total};
}

MarqueeAnimation generateGradientAnimation(const std::vector<MarqueeStep>& sequence, ui::Float totalDuration,
                                           MarqueeType type) {
    const ui::Color transparent = ui::Color::clear();
    const ui::Color opaque = ui::Color::black();
    const bool rightAligned = marqueeTypeIsRightAligned(type);

    auto anim = std::make_shared<ui::KeyframeAnimation>("colors");
    double running = 0;
    for (std::size_t offset = 0; offset < sequence.size(); ++offset) {
        const MarqueeStep& step = sequence[offset];
        const bool scroll = marqueeStepIsScroll(step);
        const double timeStep = timeStepOf(step);
        // A fade step counts only next to the scroll step it is timed from.
        if (!scroll) {
            if (offset == 0) continue;
            if (timeStep >= 0 && !marqueeStepIsScroll(sequence[offset - 1])) continue;
            if (timeStep < 0) {
                const std::size_t next = offset + 1 < sequence.size() ? offset + 1 : sequence.size() - 1;
                if (!marqueeStepIsScroll(sequence[next])) continue;
            }
        }
        double keyTime = 0;
        if (scroll) {
            running += timeStep;
            keyTime = running;
        } else if (timeStep >= 0) {
            keyTime = running + timeStep;
        } else {
            keyTime = running + timeStepOf(sequence[offset + 1]) + timeStep;
        }
        anim->keyTimes.push_back(totalDuration > 0 ? marqueeStepKeyTime(keyTime / totalDuration) : 0);

        const EdgeFade fades = edgeFadesOf(step);
        const ui::Color leading = fades.contains(EdgeFade::leading()) ? transparent : opaque;
        const ui::Color trailing = fades.contains(EdgeFade::trailing()) ? transparent : opaque;
        anim->values.emplace_back(rightAligned ? std::vector<ui::Color>{trailing, opaque, opaque, leading}
                                               : std::vector<ui::Color>{leading, opaque, opaque, trailing});
        if (offset != 0) anim->timingFunctions.push_back(timingFunctionForAnimationCurve(timingCurveOf(step)));
    }
    return {anim, std::max(running, totalDuration)};
}

}  // namespace MarqueeSteps

}  // namespace kartova
