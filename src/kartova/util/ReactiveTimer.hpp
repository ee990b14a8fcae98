#pragma once

#include "reactive/Signal.hpp"

#include <memory>

namespace kartova::dispatch {
class Timer;
}

namespace kartova {

/// A repeating main-queue timer as a signal: one empty value per tick, never failing, restartable.
/// Make, reset and observe it on the main thread; ticks follow the main queue's clock.
class ReactiveTimer {
public:
    /// Starts ticking at once: the first value comes `interval` seconds from now.
    explicit ReactiveTimer(int interval);
    /// Stops the timer; the signal is interrupted.
    ~ReactiveTimer();
    ReactiveTimer(const ReactiveTimer&) = delete;
    ReactiveTimer& operator=(const ReactiveTimer&) = delete;

    const std::shared_ptr<dispatch::Timer>& timer() const { return timer_; }
    rx::Signal<rx::Unit, rx::NoError> timerSignal() const { return timerSignal_; }

    /// Restarts the countdown: the next value comes a full interval from now.
    void reset();

private:
    ReactiveTimer(int interval, rx::Signal<rx::Unit, rx::NoError>::Pipe pipe);
    std::shared_ptr<dispatch::Timer> createTimer() const;

    int interval_;
    rx::Signal<rx::Unit, rx::NoError> timerSignal_;
    // Shared with the timer's action only weakly, so a tick after this is gone sends nothing.
    std::shared_ptr<rx::Observer<rx::Unit, rx::NoError>> input_;
    std::shared_ptr<dispatch::Timer> timer_;
};

}  // namespace kartova
