#pragma once

#include "ui/animation/AnimValue.hpp"
#include "ui/animation/MediaTimingFunction.hpp"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class Animation;
class Layer;
struct CompletionGroup;

/// What an animation shows outside its active time (the toolkit's fill modes).
enum class FillMode { removed, forwards, backwards, both };

/// Told when an animation starts (its begin time is reached) and when it stops: finished is
/// true when it ran to its end, false when it was replaced, removed, or its layer left the
/// window. Both calls come on the main queue's next turn, never from inside the call that caused
/// them. An animation holds its delegate strongly, as the toolkit does.
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(const Animation& /*animation*/) {}
    virtual void animationDidStop(const Animation& /*animation*/, bool /*finished*/) {}
};

/// Repeats forever when assigned to repeatCount.
inline constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

/// Media timing, the toolkit's way. For parent time tp the animation's own time is
/// (tp - beginTime) * speed + timeOffset. It is active for duration x (2 when autoreverses) x
/// repeatCount (1 when 0) seconds of its own time, or repeatDuration when that is set.
/// A duration of 0 becomes the enclosing transaction's duration (0.25 s by default) when the
/// animation is added to a layer, or the group's duration for a member of a group.
class Animation {
public:
    virtual ~Animation() = default;
    virtual std::shared_ptr<Animation> clone() const = 0;

    double beginTime = 0;  // in the layer's time; 0 means "when added"
    double duration = 0;
    double speed = 1;
    double timeOffset = 0;
    double repeatCount = 0;
    double repeatDuration = 0;
    bool autoreverses = false;
    FillMode fillMode = FillMode::removed;
    bool removedOnCompletion = true;
    std::optional<MediaTimingFunction> timingFunction;

    std::shared_ptr<AnimationDelegate> delegate;
    /// Convenience alternatives to a delegate; called after it.
    std::function<void()> onStart;
    std::function<void(bool finished)> onStop;

    /// Seconds of own time the animation is active (infinite when it repeats forever).
    double activeDuration() const;
    /// The time within one simple duration at parent time `parentTime`, honouring repeats,
    /// autoreverse and the fill mode; nullopt when the animation has no effect then.
    std::optional<double> simpleTime(double parentTime) const;
    /// True once the parent time reached the end of the active duration.
    bool hasEnded(double parentTime) const;
    bool hasStarted(double parentTime) const { return (parentTime - beginTime) * speed >= 0; }
    /// Parent time at which the active duration ends (infinite when never).
    double endTime() const;

    /// Writes the animated values into `target` (a presentation copy) for parent time `t`.
    virtual void apply(Layer& target, double parentTime) const = 0;
    /// Key paths this animation changes.
    virtual std::vector<std::string> keyPaths() const = 0;

    // Book-keeping of the view layer (not for callers).
    struct Runtime {
        bool started = false;
        bool stopped = false;
        bool blocksInteraction = false;  // a view animation without allow-user-interaction
        std::vector<std::shared_ptr<CompletionGroup>> groups;
    };
    Runtime runtime;

    /// Fills zero durations from `fallback` (recursively for groups).
    virtual void resolveDuration(double fallback);

protected:
    Animation() = default;
    Animation(const Animation&) = default;
    Animation& operator=(const Animation&) = default;
};

/// An animation of one key path.
class PropertyAnimation : public Animation {
public:
    std::string keyPath;
    /// Adds the animated value to the layer's value instead of replacing it.
    bool additive = false;

    void apply(Layer& target, double parentTime) const override;
    std::vector<std::string> keyPaths() const override { return {keyPath}; }
    /// The value at `time` seconds into the simple duration, given the value underneath.
    virtual AnimValue valueAt(double time, const AnimValue& base) const = 0;

protected:
    PropertyAnimation() = default;
    explicit PropertyAnimation(std::string key) : keyPath(std::move(key)) {}
};

/// From, to and by, as the toolkit resolves them: from and to; from and by (to = from + by);
/// by and to (from = to - by); only from (to the layer's value); only to (from the layer's
/// value); only by (from the layer's value by that much); none (the layer's value).
class BasicAnimation : public PropertyAnimation {
public:
    BasicAnimation() = default;
    explicit BasicAnimation(std::string key) : PropertyAnimation(std::move(key)) {}
    static std::shared_ptr<BasicAnimation> make(std::string key) {
        return std::make_shared<BasicAnimation>(std::move(key));
    }
    std::shared_ptr<Animation> clone() const override { return std::make_shared<BasicAnimation>(*this); }

    AnimValue fromValue;
    AnimValue toValue;
    AnimValue byValue;

    AnimValue valueAt(double time, const AnimValue& base) const override;
    /// Progress from `from` (0) to `to` (1) at `time` seconds; the timing function of a basic
    /// animation, a damped oscillator for a spring.
    virtual double progress(double time) const;

protected:
    std::pair<AnimValue, AnimValue> endpoints(const AnimValue& base) const;
};

/// A basic animation whose progress follows a damped spring (closed form): mass m, stiffness k,
/// damping c, initial velocity v0 (in units of the whole distance per second, positive towards
/// the target). Progress may overshoot 1. A zero duration becomes the settling duration.
class SpringAnimation : public BasicAnimation {
public:
    SpringAnimation() = default;
    explicit SpringAnimation(std::string key) : BasicAnimation(std::move(key)) {}
    std::shared_ptr<Animation> clone() const override { return std::make_shared<SpringAnimation>(*this); }

    double mass = 1;
    double stiffness = 100;
    double damping = 10;
    double initialVelocity = 0;

    /// Seconds until the motion stays within 0.1 % of the distance.
    double settlingDuration() const;
    double progress(double time) const override;
    void resolveDuration(double fallback) override;

    /// 1 - x(t) of the oscillator that starts at x = 1 with velocity -v0.
    static double springProgress(double t, double mass, double stiffness, double damping, double v0);
};

/// The point `t` (0...1) of the way from p1 to p2 on the Catmull-Rom spline through p0...p3;
/// nullopt for kinds a spline cannot bend, or values of different kinds.
std::optional<AnimValue> catmullRom(const AnimValue& p0, const AnimValue& p1, const AnimValue& p2, const AnimValue& p3,
                                    double t);

/// Values at key times. Key times default to even spacing; each segment i (values[i] to
/// values[i+1]) uses timingFunctions[i] when given. `timingFunction` of the animation itself is
/// applied to the whole time first. Discrete mode holds each value until the next key time;
/// cubic mode runs a Catmull-Rom spline through the values (numbers, points, sizes, rectangles
/// and colours; other kinds blend linearly), so the motion has no corners at the key times.
class KeyframeAnimation : public PropertyAnimation {
public:
    enum class CalculationMode { linear, discrete, cubic };

    KeyframeAnimation() = default;
    explicit KeyframeAnimation(std::string key) : PropertyAnimation(std::move(key)) {}
    std::shared_ptr<Animation> clone() const override { return std::make_shared<KeyframeAnimation>(*this); }

    std::vector<AnimValue> values;
    std::vector<double> keyTimes;
    std::vector<MediaTimingFunction> timingFunctions;
    CalculationMode calculationMode = CalculationMode::linear;

    AnimValue valueAt(double time, const AnimValue& base) const override;
};

/// Runs its members in its own time; members with a zero duration take the group's. Members'
/// delegates are not called; the group's is.
class AnimationGroup : public Animation {
public:
    AnimationGroup() = default;
    AnimationGroup(const AnimationGroup& other);
    AnimationGroup& operator=(const AnimationGroup&) = delete;
    std::shared_ptr<Animation> clone() const override { return std::make_shared<AnimationGroup>(*this); }

    std::vector<std::shared_ptr<Animation>> animations;

    void apply(Layer& target, double parentTime) const override;
    std::vector<std::string> keyPaths() const override;
    void resolveDuration(double fallback) override;
};

}  // namespace kartova::ui
