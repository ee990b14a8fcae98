#pragma once

#include "ui/animation/Animation.hpp"
#include "ui/animation/MediaTimingFunction.hpp"
#include "ui/core/Geometry.hpp"
#include "ui/views/View.hpp"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <variant>
#include <vector>

namespace kartova {

/// How a marquee label moves its text, and where the text rests.
enum class MarqueeType : std::uint8_t { left = 0, leftRight = 1, right = 2, rightLeft = 3, continuous = 4,
                                        continuousReverse = 5 };

/// True for the types whose text rests against the right edge.
bool marqueeTypeIsRightAligned(MarqueeType type);

/// The faded edges of a marquee label, in the reading direction of its type (for the
/// right-aligned types the leading edge is the right one).
struct EdgeFade {
    std::int64_t rawValue = 0;

    static constexpr EdgeFade leading() { return {1}; }
    static constexpr EdgeFade trailing() { return {2}; }
    static constexpr EdgeFade of(std::initializer_list<EdgeFade> options) {
        EdgeFade out;
        for (const EdgeFade o : options) out.rawValue |= o.rawValue;
        return out;
    }

    constexpr bool contains(EdgeFade other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr EdgeFade unionWith(EdgeFade o) const { return {rawValue | o.rawValue}; }
    constexpr EdgeFade intersection(EdgeFade o) const { return {rawValue & o.rawValue}; }
    constexpr EdgeFade symmetricDifference(EdgeFade o) const { return {rawValue ^ o.rawValue}; }
    constexpr void insert(EdgeFade o) { rawValue |= o.rawValue; }
    constexpr void remove(EdgeFade o) { rawValue &= ~o.rawValue; }
    friend constexpr bool operator==(EdgeFade, EdgeFade) = default;
};

/// A step that places the moving text: `timeStep` seconds after the previous scroll step.
struct ScrollStep {
    struct Position {
        enum class Kind { partial, home, away };
        Kind kind = Kind::home;
        /// Share of the away offset, for `partial`.
        ui::Float fraction = 0;

        static constexpr Position home() { return {Kind::home, 0}; }
        static constexpr Position away() { return {Kind::away, 0}; }
        static constexpr Position partial(ui::Float fraction) { return {Kind::partial, fraction}; }
        friend constexpr bool operator==(const Position&, const Position&) = default;
    };

    ui::Float timeStep = 0;
    ui::AnimationCurve timingFunction = ui::AnimationCurve::linear;
    Position position;
    EdgeFade edgeFades;
};

/// A step that only changes the faded edges: `timeStep` seconds after the scroll step before it,
/// or, when negative, that long before the scroll step after it.
struct FadeStep {
    ui::Float timeStep = 0;
    ui::AnimationCurve timingFunction = ui::AnimationCurve::linear;
    EdgeFade edgeFades;
};

using MarqueeStep = std::variant<ScrollStep, FadeStep>;

ui::Float timeStepOf(const MarqueeStep& step);
ui::AnimationCurve timingCurveOf(const MarqueeStep& step);
EdgeFade edgeFadesOf(const MarqueeStep& step);

/// What the generators read of the label: the home origin of the text, how far it travels and
/// the label's type.
struct MarqueeGeometry {
    ui::Point homeOrigin;
    ui::Float awayOffset = 0;
    MarqueeType type = MarqueeType::continuous;
};

/// An animation of one cycle and its length in seconds.
struct MarqueeAnimation {
    std::shared_ptr<ui::KeyframeAnimation> anim;
    ui::Float duration = 0;
};

namespace MarqueeSteps {

/// The named timing function of a curve (linear for anything unknown).
ui::MediaTimingFunction timingFunctionForAnimationCurve(ui::AnimationCurve curve);
/// The four control points of a timing function, (0, 0) first and (1, 1) last.
std::vector<ui::Point> controlPoints(const ui::MediaTimingFunction& function);
/// The curve parameter at which the cubic Bézier through `points` reaches height `y0`, by
/// Newton's method (at most 15 evaluations); the last value tried when it does not converge.
ui::Float solveTforY(ui::Float y0, ui::Float epsilon, const std::vector<ui::Point>& points);
/// The x coordinate of the cubic Bézier through `points` at parameter t.
ui::Float bezierX(ui::Float t, const std::vector<ui::Point>& points);

/// The position animation of one cycle: one key frame per scroll step. A sequence without scroll
/// steps gives no animation and a duration of 0.
MarqueeAnimation generateScrollAnimation(const std::vector<MarqueeStep>& sequence, const MarqueeGeometry& geometry);
/// The fade mask's colour animation over the same cycle, key times relative to `totalDuration`.
MarqueeAnimation generateGradientAnimation(const std::vector<MarqueeStep>& sequence, ui::Float totalDuration,
                                           MarqueeType type);

}  // namespace MarqueeSteps

}  // namespace kartova
