#pragma once

// The main thread's CPU time of its longest turn over a stretch of the walk: one task of the main
// queue, or what runs between two of them (the walk's taps and typing). Every turn must fit one
// frame. The walk's own work (drawing and judging its pictures) is left out, and so is a process
// ending before a new launch; the new launch's own turn comes before its first frame and is kept
// apart.

#include "dispatch/MainQueue.hpp"

#include <functional>

namespace kartova::host {

class MainThreadTurns {
public:
    /// Seconds of CPU time the main thread has used (its thread clock unless given).
    using CpuClock = std::function<double()>;

    explicit MainThreadTurns(CpuClock cpu = {});
    ~MainThreadTurns();
    MainThreadTurns(const MainThreadTurns&) = delete;
    MainThreadTurns& operator=(const MainThreadTurns&) = delete;

    /// Watches the main queue's turns from now, forgetting earlier ones.
    void start();
    /// The walk's own work: the turn it falls in keeps only what ran before and after it.
    void pause();
    void resume();
    /// The main queue dropped its observers (a new launch resets it): watches it again.
    void rewatch();
    /// What ran since the last turn ended was the launch of a new process, before its first frame.
    void endLaunchTurn();
    /// Ends watching; the longest turn in milliseconds.
    double stopMs();
    /// The longest launch turn since start(), in milliseconds (0 without a launch).
    double launchMs() const { return launchLongest_ * 1000; }
    /// The main thread's CPU seconds in the walk's own work since start().
    double ownSeconds() const { return own_; }

private:
    /// CPU seconds of the turn that ends now.
    double turnEnded();

    CpuClock cpu_;
    dispatch::MainQueue::ObserverId id_ = 0;
    bool watching_ = false;
    int paused_ = 0;
    double last_ = 0;
    double held_ = 0;
    double longest_ = 0;
    double launchLongest_ = 0;
    double pausedAt_ = 0;
    double own_ = 0;
};

}  // namespace kartova::host
