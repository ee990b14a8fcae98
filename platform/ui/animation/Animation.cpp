#include "ui/animation/Animation.hpp"

#include "ui/layers/Layer.hpp"

#include <algorithm>
#include <cmath>

namespace kartova::ui {

double Animation::activeDuration() const {
    if (repeatDuration > 0) return repeatDuration;
    const double cycle = duration * (autoreverses ? 2 : 1);
    const double repeats = repeatCount > 0 ? repeatCount : 1;
    if (std::isinf(repeats)) return std::numeric_limits<double>::infinity();
    return cycle * repeats;
}

double Animation::endTime() const {
    const double active = activeDuration();
    if (std::isinf(active) || speed == 0) return std::numeric_limits<double>::infinity();
    return beginTime + active / std::abs(speed);
}

bool Animation::hasEnded(double parentTime) const {
    const double active = activeDuration();
    if (std::isinf(active)) return false;
    return (parentTime - beginTime) * speed >= active;
}

std::optional<double> Animation::simpleTime(double parentTime) const {
    const double elapsed = (parentTime - beginTime) * speed;
    const double active = activeDuration();
    const bool fillsBackwards = fillMode == FillMode::backwards || fillMode == FillMode::both;
    const bool fillsForwards = fillMode == FillMode::forwards || fillMode == FillMode::both;
    if (elapsed < 0) {
        if (!fillsBackwards) return std::nullopt;
        return 0.0;
    }
    double position = elapsed + timeOffset;
    bool atEnd = false;
    if (elapsed >= active) {
        if (!fillsForwards) return std::nullopt;
        position = active;
        atEnd = true;
    } else if (position >= active) {
        position = active;  // a frozen animation scrubbed to its end
        atEnd = true;
    }
    if (duration <= 0) return 0.0;
    const double cycle = duration * (autoreverses ? 2 : 1);
    double within = std::fmod(position, cycle);
    if (within < 0) within += cycle;
    // The end of a whole cycle shows its last frame, not the first of the next.
    if (atEnd && within == 0 && position > 0) within = cycle;
    if (autoreverses && within > duration) within = cycle - within;
    return within;
}

void Animation::resolveDuration(double fallback) {
    if (duration <= 0) duration = fallback;
}

void PropertyAnimation::apply(Layer& target, double parentTime) const {
    const auto time = simpleTime(parentTime);
    if (!time) return;
    const AnimValue base = target.value(keyPath);
    AnimValue v = valueAt(*time, base);
    if (additive) v = add(base, v);
    target.assignValue(keyPath, v);
}

std::pair<AnimValue, AnimValue> BasicAnimation::endpoints(const AnimValue& base) const {
    const bool f = hasValue(fromValue), t = hasValue(toValue), b = hasValue(byValue);
    if (f && t) return {fromValue, toValue};
    if (f && b) return {fromValue, add(fromValue, byValue)};
    if (b && t) return {subtract(toValue, byValue), toValue};
    if (f) return {fromValue, base};
    if (t) return {base, toValue};
    if (b) return {base, add(base, byValue)};
    return {base, base};
}

double BasicAnimation::progress(double time) const {
    const double fraction = duration > 0 ? std::clamp(time / duration, 0.0, 1.0) : 1.0;
    return timingFunction ? timingFunction->solve(fraction) : fraction;
}

AnimValue BasicAnimation::valueAt(double time, const AnimValue& base) const {
    const auto [from, to] = endpoints(base);
    return interpolate(from, to, progress(time));
}

double SpringAnimation::springProgress(double t, double m, double k, double c, double v0) {
    if (m <= 0 || k <= 0) return 1;
    const double w0 = std::sqrt(k / m);
    const double zeta = c / (2 * std::sqrt(k * m));
    double x;
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double b = (zeta * w0 - v0) / wd;
        x = std::exp(-zeta * w0 * t) * (std::cos(wd * t) + b * std::sin(wd * t));
    } else if (zeta == 1) {
        x = (1 + (w0 - v0) * t) * std::exp(-w0 * t);
    } else {
        const double s = std::sqrt(zeta * zeta - 1);
        const double r1 = -w0 * (zeta - s), r2 = -w0 * (zeta + s);
        const double c2 = (-v0 - r1) / (r2 - r1);
        const double c1 = 1 - c2;
        x = c1 * std::exp(r1 * t) + c2 * std::exp(r2 * t);
    }
    return 1 - x;
}

double SpringAnimation::progress(double time) const {
    return springProgress(time, mass, stiffness, damping, initialVelocity);
}

double SpringAnimation::settlingDuration() const {
    // Walk forward in frames until the displacement stays inside the band for a whole second.
    const double step = 1.0 / 60.0;
    double settledSince = 0;
    for (double t = 0; t < 60; t += step) {
        if (std::abs(1 - progress(t)) > 0.001) {
            settledSince = t + step;
        } else if (t - settledSince >= 1.0) {
            break;
        }
    }
    return settledSince;
}

void SpringAnimation::resolveDuration(double /*fallback*/) {
    if (duration <= 0) duration = settlingDuration();
}

namespace {

/// The components of the kinds a spline can bend; nullopt for the others.
std::optional<std::vector<double>> splineComponents(const AnimValue& v) {
    if (const auto* d = std::get_if<double>(&v)) return std::vector<double>{*d};
    if (const auto* p = std::get_if<Point>(&v)) return std::vector<double>{p->x, p->y};
    if (const auto* s = std::get_if<Size>(&v)) return std::vector<double>{s->width, s->height};
    if (const auto* r = std::get_if<Rect>(&v)) {
        return std::vector<double>{r->origin.x, r->origin.y, r->size.width, r->size.height};
    }
    if (const auto* c = std::get_if<Color>(&v)) return std::vector<double>{c->red, c->green, c->blue, c->alpha};
    return std::nullopt;
}

AnimValue fromSplineComponents(const AnimValue& like, const std::vector<double>& c) {
    if (std::holds_alternative<double>(like)) return c[0];
    if (std::holds_alternative<Point>(like)) return Point{c[0], c[1]};
    if (std::holds_alternative<Size>(like)) return Size{c[0], c[1]};
    if (std::holds_alternative<Rect>(like)) return Rect{c[0], c[1], c[2], c[3]};
    return Color{std::clamp(c[0], 0.0, 1.0), std::clamp(c[1], 0.0, 1.0), std::clamp(c[2], 0.0, 1.0),
                 std::clamp(c[3], 0.0, 1.0)};
}

}  // namespace

std::optional<AnimValue> catmullRom(const AnimValue& p0, const AnimValue& p1, const AnimValue& p2, const AnimValue& p3,
                                    double t) {
    const auto a = splineComponents(p0), b = splineComponents(p1), c = splineComponents(p2), d = splineComponents(p3);
    if (!a || !b || !c || !d || p0.index() != p1.index() || p1.index() != p2.index() || p2.index() != p3.index()) {
        return std::nullopt;
    }
    // Hermite basis with the tangents (p2 - p0) / 2 at p1 and (p3 - p1) / 2 at p2.
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    std::vector<double> out(b->size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double m1 = ((*c)[i] - (*a)[i]) / 2, m2 = ((*d)[i] - (*b)[i]) / 2;
        out[i] = h00 * (*b)[i] + h10 * m1 + h01 * (*c)[i] + h11 * m2;
    }
    return fromSplineComponents(p1, out);
}

AnimValue KeyframeAnimation::valueAt(double time, const AnimValue& base) const {
    if (values.empty()) return base;
    if (values.size() == 1) return values.front();
    double fraction = duration > 0 ? std::clamp(time / duration, 0.0, 1.0) : 1.0;
    if (timingFunction) fraction = timingFunction->solve(fraction);
    const std::size_t n = values.size();
    const auto keyTime = [&](std::size_t i) {
        return keyTimes.size() == n ? keyTimes[i] : double(i) / double(n - 1);
    };
    if (fraction <= keyTime(0)) return values.front();
    if (fraction >= keyTime(n - 1)) return values.back();
    std::size_t segment = 0;
    while (segment + 2 < n && fraction >= keyTime(segment + 1)) ++segment;
    if (calculationMode == CalculationMode::discrete) return values[segment];
    const double t0 = keyTime(segment), t1 = keyTime(segment + 1);
    double local = t1 > t0 ? (fraction - t0) / (t1 - t0) : 1.0;
    if (segment < timingFunctions.size()) local = timingFunctions[segment].solve(local);
    if (calculationMode == CalculationMode::cubic) {
        // The ends repeat their value, so the curve starts and ends with half the first and last
        // segments' slopes.
        const AnimValue& before = values[segment == 0 ? 0 : segment - 1];
        const AnimValue& after = values[std::min(segment + 2, n - 1)];
        if (auto v = catmullRom(before, values[segment], values[segment + 1], after, local)) return *v;
    }
    return interpolate(values[segment], values[segment + 1], local);
}

AnimationGroup::AnimationGroup(const AnimationGroup& other) : Animation(other) {
    animations.reserve(other.animations.size());
    for (const auto& a : other.animations) animations.push_back(a->clone());
}

void AnimationGroup::apply(Layer& target, double parentTime) const {
    const auto time = simpleTime(parentTime);
    if (!time) return;
    for (const auto& member : animations) {
        // Members are clipped to the group: past their end they fill as they say.
        member->apply(target, *time);
    }
}

std::vector<std::string> AnimationGroup::keyPaths() const {
    std::vector<std::string> keys;
    for (const auto& member : animations) {
        for (auto& k : member->keyPaths()) keys.push_back(std::move(k));
    }
    return keys;
}

void AnimationGroup::resolveDuration(double fallback) {
    Animation::resolveDuration(fallback);
    for (auto& member : animations) member->resolveDuration(duration);
}

}  // namespace kartova::ui
