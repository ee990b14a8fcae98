#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kartova::ui {

class Animation;
class Layer;

/// The view layer's run-loop hook. After each main-queue task and clock step it:
///   1. lays out dirty views top-down (views in a window), then dirty standalone layers;
///   2. runs draw passes of views and layers that asked for one;
///   3. commits the turn's implicit transaction;
///   4. starts animations whose begin time came and ends those whose time ran out, then
///      delivers the start and stop calls (delegates, completion groups);
///   5. asks the main queue to wake it at the next begin or end time, so ends land exactly.
/// Anything that makes work for it requests a turn, so a plain drain() runs it.
class Runtime {
public:
    static Runtime& shared();

    /// Makes sure a turn runs soon (posts one wake-up task when none is pending).
    void requestTurn();
    /// Runs the steps above now.
    void runTurn();
    /// Turns run so far (layers use it to know whether they were committed).
    std::uint64_t turnCount() const { return turnCount_; }

    void registerAnimatedLayer(const std::shared_ptr<Layer>& layer);
    void registerLayerForDisplay(const std::shared_ptr<Layer>& layer);
    void registerLayerForLayout(const std::shared_ptr<Layer>& layer);
    /// A stop (or start) call to deliver on the next turn.
    void queueStop(std::shared_ptr<Animation> animation, bool finished);
    void queueStart(std::shared_ptr<Animation> animation);

    /// Phases other parts of the view layer plug in (views: layout and display passes).
    void setLayoutPass(std::function<void()> pass) { layoutPass_ = std::move(pass); }
    void setDisplayPass(std::function<void()> pass) { displayPass_ = std::move(pass); }
    /// Layers failing the filter keep needing display but leave the queue; their owner registers
    /// them again when they can pass (views: when they reach a window).
    void setDisplayFilter(std::function<bool(const Layer&)> filter) { displayFilter_ = std::move(filter); }

    /// Forgets all pending work (test isolation; the main queue's reset drops our hooks too).
    void reset();

private:
    Runtime() = default;
    void ensureInstalled();
    void updateAnimations();
    void deliver();
    void scheduleNextCheck();

    std::uint64_t turnCount_ = 1;
    bool inTurn_ = false;
    bool inDisplay_ = false;
    bool pendingRequest_ = false;
    std::weak_ptr<int> observerAlive_;
    std::weak_ptr<int> wakeAlive_;
    std::weak_ptr<int> checkAlive_;
    double checkAt_ = 0;

    std::vector<std::weak_ptr<Layer>> animated_;
    std::vector<std::weak_ptr<Layer>> displayQueue_;
    std::vector<std::weak_ptr<Layer>> layoutQueue_;
    struct Call {
        std::shared_ptr<Animation> animation;
        bool isStart;
        bool finished;
    };
    std::vector<Call> calls_;
    std::function<void()> layoutPass_;
    std::function<void()> displayPass_;
    std::function<bool(const Layer&)> displayFilter_;
};

}  // namespace kartova::ui
