#pragma once

#include "reactive/Disposable.hpp"
#include "reactive/Event.hpp"
#include "reactive/Lifetime.hpp"
#include "reactive/Observer.hpp"
#include "reactive/Scheduler.hpp"

#include <atomic>
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace kartova::rx {

template <class V, class E>
class Signal;
template <class V, class E>
class SignalProducer;

namespace detail {

template <class>
inline constexpr bool alwaysFalse = false;

/// The error type of a stream built from streams failing with E and F: they must agree, unless
/// one of them cannot fail.
template <class E, class F>
struct CombinedErrorOf {
    static_assert(std::is_same_v<E, F>, "error types differ; use mapError or promoteError first");
    using type = E;
};
template <class F>
struct CombinedErrorOf<NoError, F> {
    using type = F;
};
template <class E>
struct CombinedErrorOf<E, NoError> {
    using type = E;
};
template <>
struct CombinedErrorOf<NoError, NoError> {
    using type = NoError;
};
template <class E, class F>
using CombinedError = typename CombinedErrorOf<E, F>::type;

/// Forwards a terminal event to an observer of another value (and maybe error) type.
template <class U, class R, class V, class E>
void sendTerminal(const Observer<U, R>& out, const Event<V, E>& event) {
    switch (event.kind()) {
    case Event<V, E>::Kind::failed:
        if constexpr (std::is_same_v<E, R>) {
            out.sendFailed(event.error());
        } else if constexpr (!std::is_same_v<E, NoError>) {
            static_assert(alwaysFalse<E>, "cannot forward this error type");
        }
        break;
    case Event<V, E>::Kind::completed:
        out.sendCompleted();
        break;
    case Event<V, E>::Kind::interrupted:
        out.sendInterrupted();
        break;
    case Event<V, E>::Kind::value:
        break;
    }
}

/// Forwards any event, converting the error type when needed; same-typed events pass as they are.
template <class V, class R, class E>
void forward(const Observer<V, R>& out, const Event<V, E>& event) {
    if constexpr (std::is_same_v<E, R>) {
        out.send(event);
    } else if (event.isValue()) {
        out.sendValue(event.value());
    } else {
        sendTerminal(out, event);
    }
}

/// The shared state of a signal: its observers and the rules of its grammar.
///
/// Events are delivered one at a time (a send from another thread waits for the one in
/// progress; an interruption does not wait but is handed to the delivering thread). A send from
/// inside an observer of the same signal is queued and delivered right after the current event,
/// never nested. After a terminal event nothing more is delivered, the
/// observers are released, and the termination disposable runs.
template <class V, class E>
class SignalCore final : public std::enable_shared_from_this<SignalCore<V, E>> {
public:
    using EventType = Event<V, E>;

    explicit SignalCore(DisposablePtr onTermination) : onTermination_(std::move(onTermination)) {}

    void send(const EventType& event) {
        const auto self = std::this_thread::get_id();
        if (deliveringThread_.load(std::memory_order_acquire) == self) {
            reentrant_.push_back(event);
            return;
        }
        const EventType* next = &event;
        std::unique_lock lock(sendMutex_, std::defer_lock);
        if (event.isInterrupted()) {
            // Interruption never waits: it comes from disposal, which often runs against the
            // direction of the events (downstream ending a run upstream) and could otherwise
            // deadlock with a thread sending downstream. If another thread is delivering, it
            // delivers the interruption when it is done.
            interruptPending_.store(true, std::memory_order_release);
            if (!lock.try_lock()) return;
            next = nullptr;
        } else {
            lock.lock();
        }
        // An observer may throw: the exception goes on to the sender, but the lock is released
        // on the way (or the next event would wait forever) and a termination still reached
        // runs its disposable.
        DisposablePtr onTermination;
        try {
            while (true) {
                deliverLocked(next, onTermination);
                lock.unlock();
                // An interruption that arrived while this thread held the lock must not be lost.
                if (!interruptPending_.load(std::memory_order_acquire) || !lock.try_lock()) break;
                next = nullptr;
            }
        } catch (...) {
            if (lock.owns_lock()) lock.unlock();
            if (onTermination) onTermination->dispose();
            throw;
        }
        // After the send lock: termination typically reaches back upstream (interrupting a run
        // whose events flow into this signal), and upstream may be waiting for this lock.
        if (onTermination) onTermination->dispose();
    }

    DisposablePtr observe(Observer<V, E> observer) {
        if (!observer) return ActionDisposable::make();
        {
            std::lock_guard lock(stateMutex_);
            if (!terminated_) {
                const auto id = nextId_++;
                auto list = std::make_shared<List>();
                if (observers_) {
                    list->reserve(observers_->size() + 1);
                    *list = *observers_;
                }
                list->push_back(std::make_shared<Entry>(id, std::move(observer)));
                observers_ = std::move(list);
                return ActionDisposable::make([weak = this->weak_from_this(), id] {
                    if (auto core = weak.lock()) core->remove(id);
                });
            }
        }
        // A latecomer learns at once how the signal ended.
        observer.send(*terminal_);
        return ActionDisposable::make();
    }

    bool hasTerminated() const {
        std::lock_guard lock(stateMutex_);
        return terminated_;
    }

private:
    struct Entry {
        Entry(std::uint64_t id, Observer<V, E> observer) : id(id), observer(std::move(observer)) {}
        std::uint64_t id;
        std::atomic<bool> active{true};
        Observer<V, E> observer;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    /// With the send lock held: delivers `event` (if any), the events observers sent meanwhile,
    /// and a pending interruption.
    void deliverLocked(const EventType* event, DisposablePtr& onTermination) {
        deliveringThread_.store(std::this_thread::get_id(), std::memory_order_release);
        struct Release {
            SignalCore& core;
            ~Release() {
                core.reentrant_.clear();
                core.deliveringThread_.store(std::thread::id{}, std::memory_order_release);
            }
        } release{*this};
        if (event) deliver(*event, onTermination);
        while (true) {
            if (!reentrant_.empty()) {
                EventType queued = std::move(reentrant_.front());
                reentrant_.pop_front();
                deliver(queued, onTermination);
            } else if (interruptPending_.exchange(false, std::memory_order_acq_rel)) {
                deliver(EventType::interrupted(), onTermination);
            } else {
                break;
            }
        }
    }

    void deliver(const EventType& event, DisposablePtr& onTermination) {
        std::shared_ptr<const List> observers;
        {
            std::lock_guard lock(stateMutex_);
            if (terminated_) return;
            observers = observers_;
            if (event.isTerminating()) {
                terminated_ = true;
                terminal_.emplace(event);
                observers_.reset();
                onTermination = std::move(onTermination_);
            }
        }
        if (observers) {
            for (const auto& entry : *observers) {
                if (entry->active.load(std::memory_order_acquire)) entry->observer.send(event);
            }
        }
    }

    void remove(std::uint64_t id) {
        std::shared_ptr<const List> previous;  // released after the lock
        std::lock_guard lock(stateMutex_);
        if (!observers_) return;
        auto list = std::make_shared<List>();
        list->reserve(observers_->size());
        for (const auto& entry : *observers_) {
            if (entry->id == id) {
                entry->active.store(false, std::memory_order_release);
            } else {
                list->push_back(entry);
            }
        }
        previous = std::move(observers_);
        if (!list->empty()) observers_ = std::move(list);
    }

    std::mutex sendMutex_;
    std::atomic<bool> interruptPending_{false};
    std::atomic<std::thread::id> deliveringThread_{};
    std::deque<EventType> reentrant_;  // touched only by the delivering thread

    mutable std::mutex stateMutex_;
    bool terminated_ = false;
    std::optional<EventType> terminal_;
    std::uint64_t nextId_ = 1;
    std::shared_ptr<const List> observers_;
    DisposablePtr onTermination_;
};

/// The input of a pipe; interrupts the signal when its last copy goes away.
template <class V, class E>
class PipeSink final : public Sink<V, E> {
public:
    explicit PipeSink(std::shared_ptr<SignalCore<V, E>> core) : core_(std::move(core)) {}
    ~PipeSink() override { core_->send(Event<V, E>::interrupted()); }
    void send(const Event<V, E>& event) override { core_->send(event); }

private:
    std::shared_ptr<SignalCore<V, E>> core_;
};

}  // namespace detail

/// A hot stream: events happen whether or not anyone observes, and every observer sees the
/// events sent after it started observing. Made with pipe(): the output signal and the input
/// observer that feeds it. A cheap handle; copies share the stream.
///
/// Grammar: any number of values, then at most one of failed, completed, interrupted; nothing
/// after that. Observing a signal that has already terminated yields its terminal event at once
/// (so an operator that ends at once, such as takeFirst(0), still reads as completed).
template <class V, class E>
class Signal {
public:
    using Value = V;
    using Error = E;
    using EventType = Event<V, E>;
    using ObserverType = Observer<V, E>;

    struct Pipe {
        Signal output;
        Observer<V, E> input;
    };

    /// Hook actions for on(); any may be left empty. They run before the event is passed on.
    struct Hooks {
        std::function<void(const EventType&)> event;
        std::function<void(const V&)> value;
        std::function<void(const E&)> failed;
        std::function<void()> completed;
        std::function<void()> interrupted;
        std::function<void()> terminated;  // after any terminal event
        std::function<void()> disposed;    // when the resulting signal ends or is let go
    };

    /// A new signal and its input. `onTermination` is disposed once the signal terminates.
    static Pipe pipe(DisposablePtr onTermination = nullptr) {
        auto core = std::make_shared<detail::SignalCore<V, E>>(std::move(onTermination));
        Observer<V, E> input(std::static_pointer_cast<detail::Sink<V, E>>(std::make_shared<detail::PipeSink<V, E>>(core)));
        return Pipe{Signal(std::move(core)), std::move(input)};
    }

    /// A signal fed by `generator(input)`, called once now; what it returns (typically the
    /// observation of an upstream signal) is disposed when the new signal terminates.
    template <class Generator>
    static Signal make(Generator&& generator) {
        auto upstream = SerialDisposable::make();
        auto [output, input] = pipe(upstream);
        upstream->setInner(std::forward<Generator>(generator)(static_cast<const Observer<V, E>&>(input)));
        return output;
    }

    /// A signal that sends the events of all `signals`, completing when all have completed and
    /// failing or interrupting as soon as one does.
    static Signal merge(std::vector<Signal> signals) {
        return make([signals = std::move(signals)](const Observer<V, E>& out) -> DisposablePtr {
            if (signals.empty()) {
                out.sendCompleted();
                return nullptr;
            }
            auto remaining = std::make_shared<std::atomic<std::size_t>>(signals.size());
            auto observations = CompositeDisposable::make();
            for (const auto& signal : signals) {
                observations->add(signal.observe([out, remaining](const EventType& event) {
                    if (!event.isCompleted()) {
                        out.send(event);
                    } else if (remaining->fetch_sub(1) == 1) {
                        out.sendCompleted();
                    }
                }));
            }
            return observations;
        });
    }

    // --- Observing -----------------------------------------------------------------------

    /// Adds an observer; disposing the result removes it (it gets no further events).
    DisposablePtr observe(Observer<V, E> observer) const { return core_->observe(std::move(observer)); }
    DisposablePtr observeValues(std::function<void(const V&)> action) const {
        return observe(Observer<V, E>({.value = std::move(action)}));
    }
    DisposablePtr observeFailed(std::function<void(const E&)> action) const {
        return observe(Observer<V, E>({.failed = std::move(action)}));
    }
    DisposablePtr observeCompleted(std::function<void()> action) const {
        return observe(Observer<V, E>({.completed = std::move(action)}));
    }
    DisposablePtr observeInterrupted(std::function<void()> action) const {
        return observe(Observer<V, E>({.interrupted = std::move(action)}));
    }

    bool hasTerminated() const { return core_->hasTerminated(); }

    // --- Operators -----------------------------------------------------------------------

    template <class F>
    auto map(F transform) const {
        using U = std::decay_t<std::invoke_result_t<F&, const V&>>;
        return Signal<U, E>::make([self = *this, transform = std::move(transform)](const Observer<U, E>& out) mutable {
            return self.observe([out, transform = std::move(transform)](const EventType& event) mutable {
                if (event.isValue()) {
                    out.sendValue(transform(event.value()));
                } else {
                    detail::sendTerminal(out, event);
                }
            });
        });
    }

    template <class F>
    Signal filter(F predicate) const {
        return make([self = *this, predicate = std::move(predicate)](const Observer<V, E>& out) mutable {
            return self.observe([out, predicate = std::move(predicate)](const EventType& event) mutable {
                if (!event.isValue() || predicate(event.value())) out.send(event);
            });
        });
    }

    template <class F>
    auto mapError(F transform) const {
        using R = std::decay_t<std::invoke_result_t<F&, const E&>>;
        return Signal<V, R>::make([self = *this, transform = std::move(transform)](const Observer<V, R>& out) mutable {
            return self.observe([out, transform = std::move(transform)](const EventType& event) mutable {
                switch (event.kind()) {
                case EventType::Kind::value:
                    out.sendValue(event.value());
                    break;
                case EventType::Kind::failed:
                    out.sendFailed(transform(event.error()));
                    break;
                case EventType::Kind::completed:
                    out.sendCompleted();
                    break;
                case EventType::Kind::interrupted:
                    out.sendInterrupted();
                    break;
                }
            });
        });
    }

    /// Gives a signal that cannot fail the error type another stream needs.
    template <class R>
    Signal<V, R> promoteError() const
        requires std::same_as<E, NoError>
    {
        return Signal<V, R>::make([self = *this](const Observer<V, R>& out) {
            return self.observe([out](const EventType& event) { detail::forward(out, event); });
        });
    }

    /// Delivers every event through `scheduler`, in order.
    Signal observeOn(SchedulerPtr scheduler) const {
        return make([self = *this, scheduler = std::move(scheduler)](const Observer<V, E>& out) {
            return self.observe([out, scheduler](const EventType& event) {
                scheduler->schedule([out, event] { out.send(event); });
            });
        });
    }

    /// Delays values and completion by `interval` on `scheduler`; failure and interruption are
    /// passed through the scheduler without delay.
    Signal delay(TimeInterval interval, SchedulerPtr scheduler) const {
        return make([self = *this, interval, scheduler = std::move(scheduler)](const Observer<V, E>& out) {
            return self.observe([out, interval, scheduler](const EventType& event) {
                if (event.isValue() || event.isCompleted()) {
                    scheduler->scheduleAfter(interval, [out, event] { out.send(event); });
                } else {
                    scheduler->schedule([out, event] { out.send(event); });
                }
            });
        });
    }

    /// The first `count` values, then completion.
    Signal takeFirst(std::size_t count) const {
        return make([self = *this, count](const Observer<V, E>& out) -> DisposablePtr {
            if (count == 0) {
                out.sendCompleted();
                return nullptr;
            }
            return self.observe([out, count, taken = std::size_t{0}](const EventType& event) mutable {
                out.send(event);
                if (event.isValue() && ++taken == count) out.sendCompleted();
            });
        });
    }

    /// Completes when `lifetime` ends.
    Signal takeDuring(Lifetime lifetime) const {
        return make([self = *this, lifetime = std::move(lifetime)](const Observer<V, E>& out) {
            auto disposables = CompositeDisposable::make();
            disposables->add(lifetime.observeEnded([out] { out.sendCompleted(); }));
            disposables->add(self.observe(out));
            return disposables;
        });
    }

    /// Completes when `trigger` sends a value or completes.
    template <class U>
    Signal takeUntil(Signal<U, NoError> trigger) const {
        return make([self = *this, trigger = std::move(trigger)](const Observer<V, E>& out) {
            auto disposables = CompositeDisposable::make();
            disposables->add(trigger.observe([out](const Event<U, NoError>& event) {
                if (event.isValue() || event.isCompleted()) out.sendCompleted();
            }));
            disposables->add(self.observe(out));
            return disposables;
        });
    }

    /// Drops values equal to the one before.
    Signal skipRepeats() const
        requires std::equality_comparable<V>
    {
        return skipRepeats([](const V& a, const V& b) { return a == b; });
    }

    /// Drops values for which `isRepeat(previous, value)` holds.
    template <class F>
    Signal skipRepeats(F isRepeat) const {
        return make([self = *this, isRepeat = std::move(isRepeat)](const Observer<V, E>& out) mutable {
            return self.observe([out, isRepeat = std::move(isRepeat), last = std::optional<V>()](const EventType& event) mutable {
                if (event.isValue()) {
                    if (last && isRepeat(*last, event.value())) return;
                    last = event.value();
                }
                out.send(event);
            });
        });
    }

    /// All values as one list, sent on completion (an empty list when there were none).
    Signal<std::vector<V>, E> collect() const {
        using Out = Observer<std::vector<V>, E>;
        return Signal<std::vector<V>, E>::make([self = *this](const Out& out) {
            return self.observe([out, values = std::vector<V>()](const EventType& event) mutable {
                if (event.isValue()) {
                    values.push_back(event.value());
                    return;
                }
                if (event.isCompleted()) out.sendValue(std::move(values));
                detail::sendTerminal(out, event);
            });
        });
    }

    /// Runs side effects for events as they pass.
    Signal on(Hooks hooks) const {
        return make([self = *this, hooks = std::move(hooks)](const Observer<V, E>& out) {
            auto disposables = CompositeDisposable::make();
            auto disposed = hooks.disposed;
            disposables->add(self.observe([out, hooks](const EventType& event) {
                if (hooks.event) hooks.event(event);
                switch (event.kind()) {
                case EventType::Kind::value:
                    if (hooks.value) hooks.value(event.value());
                    break;
                case EventType::Kind::failed:
                    if (hooks.failed) hooks.failed(event.error());
                    break;
                case EventType::Kind::completed:
                    if (hooks.completed) hooks.completed();
                    break;
                case EventType::Kind::interrupted:
                    if (hooks.interrupted) hooks.interrupted();
                    break;
                }
                if (event.isTerminating() && hooks.terminated) hooks.terminated();
                out.send(event);
            }));
            if (disposed) disposables->add(std::move(disposed));
            return disposables;
        });
    }

private:
    template <class, class>
    friend class Signal;
    template <class, class>
    friend class SignalProducer;

    explicit Signal(std::shared_ptr<detail::SignalCore<V, E>> core) : core_(std::move(core)) {}

    std::shared_ptr<detail::SignalCore<V, E>> core_;
};

/// Sends a tuple of the latest values of both signals whenever either sends, once both have
/// sent. Completes when both have completed; fails or interrupts as soon as one does.
template <class A, class B, class E>
Signal<std::tuple<A, B>, E> combineLatest(const Signal<A, E>& a, const Signal<B, E>& b) {
    using T = std::tuple<A, B>;
    struct State {
        std::recursive_mutex mutex;  // held while sending so tuples leave in the order they form
        std::optional<A> a;
        std::optional<B> b;
        int completed = 0;
    };
    return Signal<T, E>::make([a, b](const Observer<T, E>& out) {
        auto state = std::make_shared<State>();
        auto onEvent = [out, state](auto setLatest, const auto& event) {
            std::lock_guard lock(state->mutex);
            if (event.isValue()) {
                setLatest(*state, event.value());
                if (state->a && state->b) out.sendValue(T(*state->a, *state->b));
            } else if (!event.isCompleted() || ++state->completed == 2) {
                detail::sendTerminal(out, event);
            }
        };
        auto disposables = CompositeDisposable::make();
        disposables->add(a.observe([onEvent](const Event<A, E>& event) {
            onEvent([](State& s, const A& v) { s.a = v; }, event);
        }));
        disposables->add(b.observe([onEvent](const Event<B, E>& event) {
            onEvent([](State& s, const B& v) { s.b = v; }, event);
        }));
        return disposables;
    });
}

/// Pairs the n-th value of one signal with the n-th of the other. Completes once a signal has
/// completed and all its values have been paired.
template <class A, class B, class E>
Signal<std::tuple<A, B>, E> zip(const Signal<A, E>& a, const Signal<B, E>& b) {
    using T = std::tuple<A, B>;
    struct State {
        std::recursive_mutex mutex;
        std::deque<A> a;
        std::deque<B> b;
        bool aCompleted = false;
        bool bCompleted = false;
    };
    return Signal<T, E>::make([a, b](const Observer<T, E>& out) {
        auto state = std::make_shared<State>();
        auto onEvent = [out, state](auto push, auto markCompleted, const auto& event) {
            std::lock_guard lock(state->mutex);
            if (event.isValue()) {
                push(*state, event.value());
                while (!state->a.empty() && !state->b.empty()) {
                    T pair(std::move(state->a.front()), std::move(state->b.front()));
                    state->a.pop_front();
                    state->b.pop_front();
                    out.sendValue(std::move(pair));
                }
            } else if (event.isCompleted()) {
                markCompleted(*state);
            } else {
                detail::sendTerminal(out, event);
                return;
            }
            if ((state->aCompleted && state->a.empty()) || (state->bCompleted && state->b.empty())) out.sendCompleted();
        };
        auto disposables = CompositeDisposable::make();
        disposables->add(a.observe([onEvent](const Event<A, E>& event) {
            onEvent([](State& s, const A& v) { s.a.push_back(v); }, [](State& s) { s.aCompleted = true; }, event);
        }));
        disposables->add(b.observe([onEvent](const Event<B, E>& event) {
            onEvent([](State& s, const B& v) { s.b.push_back(v); }, [](State& s) { s.bCompleted = true; }, event);
        }));
        return disposables;
    });
}

}  // namespace kartova::rx
