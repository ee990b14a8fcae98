#pragma once

#include "ui/animation/MediaTimingFunction.hpp"
#include "ui/views/View.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

class Animation;
class Layer;

/// An interactive view animation: start, pause, scrub, resume, stop and finish.
///
/// - startAnimation runs the animation blocks (model values change at once) and starts the
///   clock; pause freezes every animation where it is; fractionComplete (the share of time, not
///   of the curve) reads the position and, while paused, moves it.
/// - When the time runs out the completions run with position end, unless pausesOnCompletion is
///   set: then the animator stays active and paused at fraction 1.
/// - stopAnimation(true) leaves the views where they are on screen (their model values become
///   the on-screen values) and goes inactive without completions; stopAnimation(false) does the
///   same but waits in the stopped state for finishAnimation(at:), which sets the model values
///   to the end, the start or leaves them, and runs the completions with that position.
class ViewPropertyAnimator : public std::enable_shared_from_this<ViewPropertyAnimator> {
public:
    enum class State { inactive, active, stopped };
    enum class Position { end, start, current };
    using Block = std::function<void()>;
    using Completion = std::function<void(Position)>;

    ViewPropertyAnimator(double duration, AnimationCurve curve, Block animations = nullptr);
    ViewPropertyAnimator(double duration, MediaTimingFunction timing, Block animations = nullptr);
    /// A spring that settles at `duration` with the damping ratio.
    ViewPropertyAnimator(double duration, double dampingRatio, Block animations = nullptr);
    ~ViewPropertyAnimator();

    static std::shared_ptr<ViewPropertyAnimator> runningPropertyAnimator(double duration, double delay,
                                                                         unsigned options, Block animations,
                                                                         Completion completion = nullptr);

    void addAnimations(Block animations);
    void addCompletion(Completion completion);

    void startAnimation();
    void startAnimationAfterDelay(double delay);
    void pauseAnimation();
    void stopAnimation(bool withoutFinishing);
    void finishAnimation(Position position);

    State state() const { return state_; }
    bool isRunning() const { return running_; }
    double duration() const { return duration_; }
    double fractionComplete() const;
    void setFractionComplete(double fraction);
    bool pausesOnCompletion() const { return pausesOnCompletion_; }
    void setPausesOnCompletion(bool pauses) { pausesOnCompletion_ = pauses; }
    bool isInterruptible() const { return interruptible_; }
    void setInterruptible(bool interruptible) { interruptible_ = interruptible; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

private:
    struct Track {
        std::weak_ptr<Layer> layer;
        std::string key;
        std::shared_ptr<Animation> animation;
        AnimValue from;
        AnimValue to;
    };
    void runBlocks();
    void freezeAt(double fraction);
    void runFrom(double fraction);
    void reachedEnd();
    void runCompletions(Position position);

    double duration_;
    std::optional<MediaTimingFunction> timing_;
    std::optional<double> dampingRatio_;
    std::vector<Block> blocks_;
    std::vector<Completion> completions_;
    std::vector<Track> tracks_;
    State state_ = State::inactive;
    bool running_ = false;
    bool pausesOnCompletion_ = false;
    bool interruptible_ = true;
    bool userInteractionEnabled_ = true;
    double startFraction_ = 0;
    double runStart_ = 0;
    double pausedFraction_ = 0;
    std::shared_ptr<int> generation_;
};

}  // namespace kartova::ui
