#include "kartova/util/ReactiveTimer.hpp"

#include "dispatch/MainThreadAssert.hpp"
#include "dispatch/Timer.hpp"

namespace kartova {

ReactiveTimer::ReactiveTimer(int interval) : ReactiveTimer(interval, rx::Signal<rx::Unit, rx::NoError>::pipe()) {}

ReactiveTimer::ReactiveTimer(int interval, rx::Signal<rx::Unit, rx::NoError>::Pipe pipe)
    : interval_(interval),
      timerSignal_(std::move(pipe.output)),
      input_(std::make_shared<rx::Observer<rx::Unit, rx::NoError>>(std::move(pipe.input))),
      timer_(createTimer()) {}

ReactiveTimer::~ReactiveTimer() {
    if (timer_) timer_->invalidate();
}

void ReactiveTimer::reset() {
    KARTOVA_ASSERT_MAIN_THREAD();
    if (timer_) timer_->invalidate();
    timer_ = createTimer();
}

std::shared_ptr<dispatch::Timer> ReactiveTimer::createTimer() const {
    std::weak_ptr<rx::Observer<rx::Unit, rx::NoError>> weak = input_;
    return dispatch::Timer::scheduled(static_cast<dispatch::TimeInterval>(interval_), true, [weak](dispatch::Timer&) {
        if (auto input = weak.lock()) input->sendValue(rx::Unit{});
    });
}

}  // namespace kartova
