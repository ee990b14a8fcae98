#include "dispatch/Timer.hpp"

#include "dispatch/DispatchInternal.hpp"
#include "dispatch/MainQueueState.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kartova::dispatch {

namespace {

using State = MainQueue::State;

State& mainState() { return MainQueue::shared().state(); }

// Shortest repeat interval; a zero interval would spin the main queue.
constexpr TimeInterval kMinRepeatInterval = 1e-4;
constexpr TimeInterval kFramesPerSecond = 60.0;
// Stepping the clock to a due time can land a hair below it; don't count that as early.
constexpr double kTickSlack = 1e-6;

std::int64_t nextFrameAfter(TimeInterval now) {
    return static_cast<std::int64_t>(std::floor(now * kFramesPerSecond + kTickSlack)) + 1;
}

// Removes a scheduled entry; the caller destroys the returned task after unlocking.
Task unscheduleLocked(State& state, std::optional<State::Key>& entry) {
    Task dropped;
    if (entry) {
        if (auto it = state.delayed.find(*entry); it != state.delayed.end()) {
            dropped = std::move(it->second);
            state.delayed.erase(it);
        }
        entry.reset();
    }
    return dropped;
}

}  // namespace

// --- Timer ----------------------------------------------------------------------------------

// Fields are guarded by the main queue's mutex.
struct Timer::Impl {
    bool valid = true;
    std::uint64_t generation = 0;
    TimeInterval start = 0;
    std::uint64_t tick = 1;  // the next fire is at start + tick * interval
    TimeInterval nextFire = 0;
    std::optional<State::Key> entry;
    std::shared_ptr<Block> block;

    bool aliveLocked(const State& state) const { return valid && generation == state.generation; }

    // The queued entry owns the timer: a valid timer lives on after the caller drops it.
    static void scheduleLocked(State& state, const std::shared_ptr<Timer>& timer) {
        Impl& impl = *timer->impl_;
        impl.nextFire = impl.start + static_cast<TimeInterval>(impl.tick) * timer->interval_;
        impl.entry = state.scheduleLocked(impl.nextFire, [timer] { onDue(*timer); });
    }

    static void onDue(Timer& timer) {
        State& state = mainState();
        Impl& impl = *timer.impl_;
        std::shared_ptr<Block> block;
        {
            std::lock_guard lock(state.mutex);
            impl.entry.reset();
            if (!impl.aliveLocked(state)) return;
            block = impl.block;
        }
        detail::runTask(&MainQueue::shared(), MainQueue::shared().label(), [&] { (*block)(timer); });

        std::shared_ptr<Block> released;
        std::lock_guard lock(state.mutex);
        if (!impl.aliveLocked(state) || impl.entry) return;
        if (!timer.repeats_) {
            impl.valid = false;
            released = std::move(impl.block);
            return;
        }
        // Fire once however late we are, then resume on the original grid.
        const TimeInterval elapsed = state.nowLocked() - impl.start;
        const auto onGrid = static_cast<std::uint64_t>(std::max(0.0, std::floor(elapsed / timer.interval_ + kTickSlack))) + 1;
        impl.tick = std::max(impl.tick + 1, onGrid);
        scheduleLocked(state, timer.shared_from_this());
    }
};

Timer::Timer(TimeInterval interval, bool repeats, Block block)
    : interval_(repeats ? std::max(interval, kMinRepeatInterval) : std::max(interval, 0.0)),
      repeats_(repeats),
      impl_(std::make_shared<Impl>()) {
    impl_->block = std::make_shared<Block>(std::move(block));
}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::scheduled(TimeInterval interval, bool repeats, Block block) {
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(block)));
    State& state = mainState();
    {
        std::lock_guard lock(state.mutex);
        timer->impl_->generation = state.generation;
        timer->impl_->start = state.nowLocked();
        Impl::scheduleLocked(state, timer);
    }
    state.wake.notify_one();
    return timer;
}

void Timer::invalidate() {
    State& state = mainState();
    Task dropped;
    std::shared_ptr<Block> released;
    {
        std::lock_guard lock(state.mutex);
        impl_->valid = false;
        dropped = unscheduleLocked(state, impl_->entry);
        released = std::move(impl_->block);
    }
    // `dropped` may hold the last reference to this timer: nothing touches members from here.
}

bool Timer::isValid() const {
    State& state = mainState();
    std::lock_guard lock(state.mutex);
    return impl_->aliveLocked(state);
}

void Timer::fire() {
    State& state = mainState();
    std::shared_ptr<Block> block;
    {
        std::lock_guard lock(state.mutex);
        if (!impl_->aliveLocked(state)) return;
        block = impl_->block;
    }
    auto self = shared_from_this();  // the block may invalidate and drop the queue's reference
    (*block)(*this);
    if (!repeats_) invalidate();
}

TimeInterval Timer::fireDate() const {
    State& state = mainState();
    std::lock_guard lock(state.mutex);
    return impl_->nextFire;
}

// --- DisplayLink ----------------------------------------------------------------------------

// Fields are guarded by the main queue's mutex.
struct DisplayLink::Impl {
    bool valid = true;
    bool paused = false;
    std::uint64_t generation = 0;
    std::int64_t frame = 0;  // index of the next frame; it is due at frame / 60
    TimeInterval timestamp = 0;
    TimeInterval target = 0;
    std::optional<State::Key> entry;
    std::shared_ptr<Callback> callback;

    bool aliveLocked(const State& state) const { return valid && generation == state.generation; }

    // Like timers, a running link is owned by its queued frame.
    static void scheduleLocked(State& state, const std::shared_ptr<DisplayLink>& link) {
        Impl& impl = *link->impl_;
        impl.target = static_cast<TimeInterval>(impl.frame) / kFramesPerSecond;
        impl.entry = state.scheduleLocked(impl.target, [link] { onFrame(*link); });
    }

    static void onFrame(DisplayLink& link) {
        State& state = mainState();
        Impl& impl = *link.impl_;
        std::shared_ptr<Callback> callback;
        {
            std::lock_guard lock(state.mutex);
            impl.entry.reset();
            if (!impl.aliveLocked(state) || impl.paused) return;
            // A late frame reports the latest boundary passed, so animations see real time.
            impl.frame = std::max(impl.frame, nextFrameAfter(state.nowLocked()) - 1);
            impl.timestamp = static_cast<TimeInterval>(impl.frame) / kFramesPerSecond;
            impl.target = impl.timestamp + kFrameDuration;
            callback = impl.callback;
        }
        detail::runTask(&MainQueue::shared(), MainQueue::shared().label(), [&] { (*callback)(link); });

        std::lock_guard lock(state.mutex);
        if (!impl.aliveLocked(state) || impl.paused || impl.entry) return;
        // Late frames are skipped, not replayed.
        impl.frame = std::max(impl.frame + 1, nextFrameAfter(state.nowLocked()));
        scheduleLocked(state, link.shared_from_this());
    }
};

DisplayLink::DisplayLink(Callback callback) : impl_(std::make_shared<Impl>()) {
    impl_->callback = std::make_shared<Callback>(std::move(callback));
}

DisplayLink::~DisplayLink() = default;

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    std::shared_ptr<DisplayLink> link(new DisplayLink(std::move(callback)));
    State& state = mainState();
    {
        std::lock_guard lock(state.mutex);
        Impl& impl = *link->impl_;
        impl.generation = state.generation;
        impl.frame = nextFrameAfter(state.nowLocked());
        impl.timestamp = static_cast<TimeInterval>(impl.frame - 1) / kFramesPerSecond;
        Impl::scheduleLocked(state, link);
    }
    state.wake.notify_one();
    return link;
}

void DisplayLink::invalidate() {
    State& state = mainState();
    Task dropped;
    std::shared_ptr<Callback> released;
    {
        std::lock_guard lock(state.mutex);
        impl_->valid = false;
        dropped = unscheduleLocked(state, impl_->entry);
        released = std::move(impl_->callback);
    }
    // `dropped` may hold the last reference to this link: nothing touches members from here.
}

bool DisplayLink::isValid() const {
    State& state = mainState();
    std::lock_guard lock(state.mutex);
    return impl_->aliveLocked(state);
}

void DisplayLink::setPaused(bool paused) {
    State& state = mainState();
    Task dropped;
    auto self = shared_from_this();  // unscheduling may drop the queue's reference
    {
        std::lock_guard lock(state.mutex);
        if (impl_->paused == paused) return;
        impl_->paused = paused;
        if (paused) {
            dropped = unscheduleLocked(state, impl_->entry);
        } else if (impl_->aliveLocked(state) && !impl_->entry) {
            impl_->frame = nextFrameAfter(state.nowLocked());
            Impl::scheduleLocked(state, self);
        }
    }
    state.wake.notify_one();
}

bool DisplayLink::isPaused() const {
    State& state = mainState();
    std::lock_guard lock(state.mutex);
    return impl_->paused;
}

TimeInterval DisplayLink::timestamp() const {
    State& state = mainState();
    std::lock_guard lock(state.mutex);
    return impl_->timestamp;
}

TimeInterval DisplayLink::targetTimestamp() const {
    State& state = mainState();
    std::lock_guard lock(state.mutex);
    return impl_->target;
}

}  // namespace kartova::dispatch
