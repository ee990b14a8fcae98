#pragma once

#include "reactive/Signal.hpp"

#include <concepts>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace kartova::rx {

/// How flatMap joins the producers it makes from each value.
enum class FlattenStrategy {
    merge,   // run them all at once
    concat,  // run them one after another, in order
    latest,  // run only the newest; a new value interrupts the previous producer
};

namespace detail {
struct ProducerAccess;
template <class R, class V, class E, class F>
auto flatten(const Signal<V, E>& outer, FlattenStrategy strategy, const F& transform);
}  // namespace detail

/// A cold stream: a recipe that runs anew on every start, each run with its own signal, events
/// and side effects. start() returns a disposable; disposing it interrupts the run (observers get
/// `interrupted`) and ends the run's lifetime, which disposes what the start handler attached to
/// it. A run that terminates by itself ends its lifetime too. Either way that happens once.
///
/// The start handler gets the observer to send to and the run's lifetime. An observer the
/// handler keeps (in a callback, a queued task) keeps the run alive; when the handler's last
/// copy of it is gone and nobody holds the start disposable, the run is interrupted.
template <class V, class E>
class SignalProducer {
public:
    using Value = V;
    using Error = E;
    using EventType = Event<V, E>;
    using ObserverType = Observer<V, E>;
    using SignalType = Signal<V, E>;
    using Handler = std::function<void(const Observer<V, E>&, const Lifetime&)>;

    /// Hook actions for on(); any may be left empty.
    struct Hooks {
        std::function<void()> starting;  // before each start
        std::function<void()> started;   // after each start
        std::function<void(const EventType&)> event;
        std::function<void(const V&)> value;
        std::function<void(const E&)> failed;
        std::function<void()> completed;
        std::function<void()> interrupted;
        std::function<void()> terminated;  // after any terminal event
        std::function<void()> disposed;    // when a run's lifetime ends, however it ends
    };

    explicit SignalProducer(Handler handler) : handler_(std::make_shared<const Handler>(std::move(handler))) {}

    /// Each start observes `signal` (an already terminated signal gives its terminal event).
    explicit SignalProducer(Signal<V, E> signal)
        : SignalProducer([signal = std::move(signal)](const Observer<V, E>& out, const Lifetime& lifetime) {
              lifetime += signal.observe(out);
          }) {}

    static SignalProducer value(V v) {
        return SignalProducer([v = std::move(v)](const Observer<V, E>& out, const Lifetime&) {
            out.sendValue(v);
            out.sendCompleted();
        });
    }
    static SignalProducer error(E e) {
        return SignalProducer([e = std::move(e)](const Observer<V, E>& out, const Lifetime&) { out.sendFailed(e); });
    }
    static SignalProducer empty() {
        return SignalProducer([](const Observer<V, E>& out, const Lifetime&) { out.sendCompleted(); });
    }
    /// Sends nothing, ever (until disposed).
    static SignalProducer never() {
        return SignalProducer([](const Observer<V, E>&, const Lifetime&) {});
    }

    /// Runs all producers at once and sends all their events; completes when all have completed,
    /// fails or interrupts as soon as one does.
    static SignalProducer merge(std::vector<SignalProducer> producers) {
        return SignalProducer([producers = std::move(producers)](const Observer<V, E>& out, const Lifetime& lifetime) {
            if (producers.empty()) {
                out.sendCompleted();
                return;
            }
            auto remaining = std::make_shared<std::atomic<std::size_t>>(producers.size());
            for (const auto& producer : producers) {
                producer.startWithSignal([&](const Signal<V, E>& signal, const DisposablePtr& interrupter) {
                    lifetime += interrupter;
                    signal.observe([out, remaining](const EventType& event) {
                        if (!event.isCompleted()) {
                            out.send(event);
                        } else if (remaining->fetch_sub(1) == 1) {
                            out.sendCompleted();
                        }
                    });
                });
            }
        });
    }

    /// Sends the scheduler's now() every `interval` seconds, the first one interval after the
    /// start, until disposed. On the main queue it follows the main queue's clock.
    static SignalProducer timer(TimeInterval interval, SchedulerPtr scheduler)
        requires(std::same_as<V, TimeInterval> && std::same_as<E, NoError>)
    {
        return SignalProducer([interval, scheduler = std::move(scheduler)](const Observer<V, E>& out, const Lifetime& lifetime) {
            lifetime += scheduler->scheduleRepeating(interval, [out, scheduler] { out.sendValue(scheduler->now()); });
        });
    }

    // --- Starting ------------------------------------------------------------------------

    /// Creates the run's signal, lets `setup(signal, interrupter)` observe it, then runs the
    /// start handler (unless setup already disposed the interrupter). Returns the interrupter.
    template <class Setup>
    DisposablePtr startWithSignal(Setup&& setup) const {
        auto run = prepare();
        std::forward<Setup>(setup)(static_cast<const Signal<V, E>&>(run.signal),
                                   static_cast<const DisposablePtr&>(run.interrupter));
        start(run);
        return run.interrupter;
    }

    DisposablePtr start(Observer<V, E> observer = {}) const {
        return startWithSignal([&](const Signal<V, E>& signal, const DisposablePtr&) { signal.observe(std::move(observer)); });
    }
    DisposablePtr startWithValues(std::function<void(const V&)> action) const {
        return start(Observer<V, E>({.value = std::move(action)}));
    }
    DisposablePtr startWithFailed(std::function<void(const E&)> action) const {
        return start(Observer<V, E>({.failed = std::move(action)}));
    }
    DisposablePtr startWithCompleted(std::function<void()> action) const {
        return start(Observer<V, E>({.completed = std::move(action)}));
    }
    DisposablePtr startWithInterrupted(std::function<void()> action) const {
        return start(Observer<V, E>({.interrupted = std::move(action)}));
    }
    /// Called with each value as a success and with the failure; completion and interruption
    /// are not reported.
    DisposablePtr startWithResult(std::function<void(const Result<V, E>&)> action) const {
        auto shared = std::make_shared<std::function<void(const Result<V, E>&)>>(std::move(action));
        return start(Observer<V, E>({
            .value = [shared](const V& v) { (*shared)(Result<V, E>::success(v)); },
            .failed = [shared](const E& e) { (*shared)(Result<V, E>::failure(e)); },
        }));
    }

    // --- Operators -----------------------------------------------------------------------

    /// Applies a signal operator to every run: `transform(signal)` returns the signal to send.
    template <class T>
    auto lift(T transform) const {
        using Out = std::invoke_result_t<const T&, const Signal<V, E>&>;
        using U = typename Out::Value;
        using F = typename Out::Error;
        return SignalProducer<U, F>([self = *this, transform = std::move(transform)](const Observer<U, F>& out,
                                                                                      const Lifetime& lifetime) {
            self.startWithSignal([&](const Signal<V, E>& signal, const DisposablePtr& interrupter) {
                lifetime += interrupter;
                auto transformed = transform(signal);
                transformed.observe(out);
                // The transformed signal may outlive its upstream (flatMap's inner runs do), so
                // the end of this run interrupts it too.
                lifetime += ActionDisposable::make([weak = std::weak_ptr(transformed.core_)] {
                    if (auto core = weak.lock()) core->send(Event<U, F>::interrupted());
                });
            });
        });
    }

    template <class F>
    auto map(F transform) const {
        return lift([transform = std::move(transform)](const Signal<V, E>& s) { return s.map(transform); });
    }
    template <class F>
    SignalProducer filter(F predicate) const {
        return lift([predicate = std::move(predicate)](const Signal<V, E>& s) { return s.filter(predicate); });
    }
    template <class F>
    auto mapError(F transform) const {
        return lift([transform = std::move(transform)](const Signal<V, E>& s) { return s.mapError(transform); });
    }
    template <class R>
    SignalProducer<V, R> promoteError() const
        requires std::same_as<E, NoError>
    {
        return lift([](const Signal<V, E>& s) { return s.template promoteError<R>(); });
    }
    SignalProducer observeOn(SchedulerPtr scheduler) const {
        return lift([scheduler = std::move(scheduler)](const Signal<V, E>& s) { return s.observeOn(scheduler); });
    }
    SignalProducer delay(TimeInterval interval, SchedulerPtr scheduler) const {
        return lift([interval, scheduler = std::move(scheduler)](const Signal<V, E>& s) { return s.delay(interval, scheduler); });
    }
    SignalProducer takeFirst(std::size_t count) const {
        return lift([count](const Signal<V, E>& s) { return s.takeFirst(count); });
    }
    SignalProducer takeDuring(Lifetime lifetime) const {
        return lift([lifetime = std::move(lifetime)](const Signal<V, E>& s) { return s.takeDuring(lifetime); });
    }
    template <class U>
    SignalProducer takeUntil(Signal<U, NoError> trigger) const {
        return lift([trigger = std::move(trigger)](const Signal<V, E>& s) { return s.takeUntil(trigger); });
    }
    /// Starts `trigger` first (on each start); its first value or completion completes the run.
    template <class U>
    SignalProducer takeUntil(SignalProducer<U, NoError> trigger) const;

    SignalProducer skipRepeats() const
        requires std::equality_comparable<V>
    {
        return lift([](const Signal<V, E>& s) { return s.skipRepeats(); });
    }
    template <class F>
    SignalProducer skipRepeats(F isRepeat) const {
        return lift([isRepeat = std::move(isRepeat)](const Signal<V, E>& s) { return s.skipRepeats(isRepeat); });
    }
    SignalProducer<std::vector<V>, E> collect() const {
        return lift([](const Signal<V, E>& s) { return s.collect(); });
    }

    SignalProducer on(Hooks hooks) const {
        return SignalProducer([self = *this, hooks = std::move(hooks)](const Observer<V, E>& out, const Lifetime& lifetime) {
            if (hooks.starting) hooks.starting();
            self.startWithSignal([&](const Signal<V, E>& signal, const DisposablePtr& interrupter) {
                lifetime += interrupter;
                signal
                    .on({.event = hooks.event,
                         .value = hooks.value,
                         .failed = hooks.failed,
                         .completed = hooks.completed,
                         .interrupted = hooks.interrupted,
                         .terminated = hooks.terminated})
                    .observe(out);
            });
            // Attached after the upstream run so that its interruption is reported first.
            if (hooks.disposed) lifetime.observeEnded(hooks.disposed);
            if (hooks.started) hooks.started();
        });
    }

    /// Maps each value to a producer and joins their events by `strategy`. The result fails
    /// when the outer or an inner producer fails, and completes when the outer and every inner
    /// producer it started have completed. Error types must agree unless one side is NoError.
    template <class F>
    auto flatMap(FlattenStrategy strategy, F transform) const {
        using Inner = std::decay_t<std::invoke_result_t<F&, const V&>>;
        using R = detail::CombinedError<E, typename Inner::Error>;
        return lift([strategy, transform = std::move(transform)](const Signal<V, E>& s) {
            return detail::flatten<R>(s, strategy, transform);
        });
    }

    /// On failure, switches to the producer `handler(error)` returns.
    template <class F>
    auto flatMapError(F handler) const {
        using Replacement = std::decay_t<std::invoke_result_t<F&, const E&>>;
        using R = typename Replacement::Error;
        static_assert(std::is_same_v<typename Replacement::Value, V>, "the replacement must send the same values");
        return lift([handler = std::move(handler)](const Signal<V, E>& signal) {
            return Signal<V, R>::make([signal, handler](const Observer<V, R>& out) {
                auto replacement = SerialDisposable::make();
                auto disposables = CompositeDisposable::make();
                disposables->add(replacement);
                disposables->add(signal.observe([out, handler, replacement](const EventType& event) {
                    switch (event.kind()) {
                    case EventType::Kind::value:
                        out.sendValue(event.value());
                        break;
                    case EventType::Kind::failed:
                        handler(event.error()).startWithSignal([&](const Signal<V, R>& s, const DisposablePtr& interrupter) {
                            replacement->setInner(interrupter);
                            s.observe(out);
                        });
                        break;
                    case EventType::Kind::completed:
                        out.sendCompleted();
                        break;
                    case EventType::Kind::interrupted:
                        out.sendInterrupted();
                        break;
                    }
                }));
                return disposables;
            });
        });
    }

    /// Starts again after a failure, at most `count` more times; the last failure is passed on.
    SignalProducer retry(std::size_t count) const {
        if (count == 0) return *this;
        return flatMapError([self = *this, count](const E&) { return self.retry(count - 1); });
    }

    /// Runs this producer, ignoring its values; when it completes, runs `replacement` and sends
    /// its events. A failure or interruption of this producer is passed on at once.
    template <class U>
    SignalProducer<U, E> then(SignalProducer<U, E> replacement) const {
        return SignalProducer<U, E>([self = *this, replacement = std::move(replacement)](const Observer<U, E>& out,
                                                                                           const Lifetime& lifetime) {
            self.startWithSignal([&](const Signal<V, E>& signal, const DisposablePtr& interrupter) {
                lifetime += interrupter;
                signal.observe([out, replacement, lifetime](const EventType& event) {
                    if (event.isCompleted()) {
                        lifetime += replacement.start(out);
                    } else if (event.isTerminating()) {
                        detail::sendTerminal(out, event);
                    }
                });
            });
        });
    }

    /// Runs the start handler through `scheduler` instead of on the starting thread.
    SignalProducer startOn(SchedulerPtr scheduler) const {
        return SignalProducer([self = *this, scheduler = std::move(scheduler)](const Observer<V, E>& out, const Lifetime& lifetime) {
            lifetime += scheduler->schedule([self, out, lifetime] {
                self.startWithSignal([&](const Signal<V, E>& signal, const DisposablePtr& interrupter) {
                    lifetime += interrupter;
                    signal.observe(out);
                });
            });
        });
    }

private:
    template <class, class>
    friend class SignalProducer;
    friend struct detail::ProducerAccess;

    struct Run {
        Signal<V, E> signal;
        Observer<V, E> input;
        DisposablePtr interrupter;
        std::shared_ptr<CompositeDisposable> lifetime;
    };

    Run prepare() const {
        auto lifetime = CompositeDisposable::make();
        auto pipe = Signal<V, E>::pipe(lifetime);
        auto interrupter = ActionDisposable::make([input = pipe.input] { input.sendInterrupted(); });
        return Run{std::move(pipe.output), std::move(pipe.input), std::move(interrupter), std::move(lifetime)};
    }

    void start(const Run& run) const {
        if (run.interrupter->isDisposed() || run.signal.hasTerminated()) return;
        (*handler_)(run.input, Lifetime(run.lifetime));
    }

    std::shared_ptr<const Handler> handler_;
};

namespace detail {

struct ProducerAccess {
    /// Prepares both runs, lets `setup` observe both signals, then starts `first`, then
    /// `second`. Both runs end with `lifetime`.
    template <class A, class EA, class B, class EB, class Setup>
    static void startPair(const SignalProducer<A, EA>& first, const SignalProducer<B, EB>& second,
                          const Lifetime& lifetime, Setup&& setup) {
        auto a = first.prepare();
        auto b = second.prepare();
        lifetime += a.interrupter;
        lifetime += b.interrupter;
        std::forward<Setup>(setup)(static_cast<const Signal<A, EA>&>(a.signal), static_cast<const Signal<B, EB>&>(b.signal));
        first.start(a);
        second.start(b);
    }
};

template <class R, class V, class E, class F>
auto flattenMerge(const Signal<V, E>& outer, const F& transform) {
    using Inner = std::decay_t<std::invoke_result_t<const F&, const V&>>;
    using U = typename Inner::Value;
    using IE = typename Inner::Error;
    struct State {
        std::mutex mutex;
        std::size_t active = 0;
        bool outerCompleted = false;
        std::shared_ptr<CompositeDisposable> inners = CompositeDisposable::make();
    };
    return Signal<U, R>::make([outer, transform](const Observer<U, R>& out) {
        auto state = std::make_shared<State>();
        auto disposables = CompositeDisposable::make();
        disposables->add(state->inners);
        disposables->add(outer.observe([out, state, transform](const Event<V, E>& event) {
            if (event.isValue()) {
                Inner inner = transform(event.value());
                {
                    std::lock_guard lock(state->mutex);
                    ++state->active;
                }
                inner.startWithSignal([&](const Signal<U, IE>& signal, const DisposablePtr& interrupter) {
                    const auto key = state->inners->add(interrupter);
                    signal.observe([out, state, key](const Event<U, IE>& innerEvent) {
                        if (!innerEvent.isCompleted()) {
                            forward(out, innerEvent);
                            return;
                        }
                        state->inners->remove(key);
                        bool done;
                        {
                            std::lock_guard lock(state->mutex);
                            done = --state->active == 0 && state->outerCompleted;
                        }
                        if (done) out.sendCompleted();
                    });
                });
            } else if (event.isCompleted()) {
                bool done;
                {
                    std::lock_guard lock(state->mutex);
                    state->outerCompleted = true;
                    done = state->active == 0;
                }
                if (done) out.sendCompleted();
            } else {
                sendTerminal(out, event);
            }
        }));
        return disposables;
    });
}

template <class R, class Inner>
struct ConcatFlattener {
    using U = typename Inner::Value;
    using IE = typename Inner::Error;

    struct State {
        std::mutex mutex;
        std::deque<Inner> queue;
        bool innerActive = false;
        bool outerCompleted = false;
        // While a start call is on the stack, a completion only leaves a note, and the loop in
        // run() starts the next producer: synchronous producers do not nest ever deeper.
        bool starting = false;
        bool completedWhileStarting = false;
        std::shared_ptr<SerialDisposable> current = SerialDisposable::make();
    };

    static void enqueue(const std::shared_ptr<State>& state, const Observer<U, R>& out, Inner inner) {
        {
            std::lock_guard lock(state->mutex);
            if (state->innerActive) {
                state->queue.push_back(std::move(inner));
                return;
            }
            state->innerActive = true;
        }
        run(state, out, std::move(inner));
    }

    static void outerCompleted(const std::shared_ptr<State>& state, const Observer<U, R>& out) {
        bool done;
        {
            std::lock_guard lock(state->mutex);
            state->outerCompleted = true;
            done = !state->innerActive;
        }
        if (done) out.sendCompleted();
    }

    static void run(const std::shared_ptr<State>& state, const Observer<U, R>& out, Inner inner) {
        while (true) {
            {
                std::lock_guard lock(state->mutex);
                state->starting = true;
                state->completedWhileStarting = false;
            }
            inner.startWithSignal([&](const Signal<U, IE>& signal, const DisposablePtr& interrupter) {
                state->current->setInner(interrupter);
                signal.observe([out, state](const Event<U, IE>& event) {
                    if (event.isCompleted()) {
                        innerCompleted(state, out);
                    } else {
                        forward(out, event);
                    }
                });
            });
            std::unique_lock lock(state->mutex);
            state->starting = false;
            if (!state->completedWhileStarting) return;
            auto next = takeNext(*state);
            if (!next) {
                const bool done = state->outerCompleted;
                lock.unlock();
                if (done) out.sendCompleted();
                return;
            }
            inner = std::move(*next);
        }
    }

    static void innerCompleted(const std::shared_ptr<State>& state, const Observer<U, R>& out) {
        std::unique_lock lock(state->mutex);
        if (state->starting) {
            state->completedWhileStarting = true;
            return;
        }
        auto next = takeNext(*state);
        const bool done = !next && state->outerCompleted;
        lock.unlock();
        if (next) {
            run(state, out, std::move(*next));
        } else if (done) {
            out.sendCompleted();
        }
    }

    /// With the lock held: the next queued producer, or nothing (and the inner side goes idle).
    static std::optional<Inner> takeNext(State& state) {
        if (state.queue.empty()) {
            state.innerActive = false;
            return std::nullopt;
        }
        std::optional<Inner> next(std::move(state.queue.front()));
        state.queue.pop_front();
        return next;
    }
};

template <class R, class V, class E, class F>
auto flattenConcat(const Signal<V, E>& outer, const F& transform) {
    using Inner = std::decay_t<std::invoke_result_t<const F&, const V&>>;
    using Flattener = ConcatFlattener<R, Inner>;
    using U = typename Inner::Value;
    return Signal<U, R>::make([outer, transform](const Observer<U, R>& out) {
        auto state = std::make_shared<typename Flattener::State>();
        auto disposables = CompositeDisposable::make();
        disposables->add(state->current);
        disposables->add(outer.observe([out, state, transform](const Event<V, E>& event) {
            if (event.isValue()) {
                Flattener::enqueue(state, out, transform(event.value()));
            } else if (event.isCompleted()) {
                Flattener::outerCompleted(state, out);
            } else {
                sendTerminal(out, event);
            }
        }));
        return disposables;
    });
}

template <class R, class V, class E, class F>
auto flattenLatest(const Signal<V, E>& outer, const F& transform) {
    using Inner = std::decay_t<std::invoke_result_t<const F&, const V&>>;
    using U = typename Inner::Value;
    using IE = typename Inner::Error;
    struct State {
        std::mutex mutex;
        std::uint64_t generation = 0;  // events of older inner producers are ignored
        bool innerActive = false;
        bool outerCompleted = false;
        std::shared_ptr<SerialDisposable> current = SerialDisposable::make();
    };
    return Signal<U, R>::make([outer, transform](const Observer<U, R>& out) {
        auto state = std::make_shared<State>();
        auto disposables = CompositeDisposable::make();
        disposables->add(state->current);
        disposables->add(outer.observe([out, state, transform](const Event<V, E>& event) {
            if (event.isValue()) {
                Inner inner = transform(event.value());
                std::uint64_t generation;
                {
                    std::lock_guard lock(state->mutex);
                    generation = ++state->generation;
                    state->innerActive = true;
                }
                inner.startWithSignal([&](const Signal<U, IE>& signal, const DisposablePtr& interrupter) {
                    state->current->setInner(interrupter);  // interrupts the previous one
                    signal.observe([out, state, generation](const Event<U, IE>& innerEvent) {
                        bool done = false;
                        {
                            std::lock_guard lock(state->mutex);
                            if (generation != state->generation) return;
                            if (innerEvent.isCompleted()) {
                                state->innerActive = false;
                                done = state->outerCompleted;
                            }
                        }
                        if (!innerEvent.isCompleted()) {
                            forward(out, innerEvent);
                        } else if (done) {
                            out.sendCompleted();
                        }
                    });
                });
            } else if (event.isCompleted()) {
                bool done;
                {
                    std::lock_guard lock(state->mutex);
                    state->outerCompleted = true;
                    done = !state->innerActive;
                }
                if (done) out.sendCompleted();
            } else {
                sendTerminal(out, event);
            }
        }));
        return disposables;
    });
}

template <class R, class V, class E, class F>
auto flatten(const Signal<V, E>& outer, FlattenStrategy strategy, const F& transform) {
    switch (strategy) {
    case FlattenStrategy::concat:
        return flattenConcat<R>(outer, transform);
    case FlattenStrategy::latest:
        return flattenLatest<R>(outer, transform);
    case FlattenStrategy::merge:
        break;
    }
    return flattenMerge<R>(outer, transform);
}

}  // namespace detail

template <class V, class E>
template <class U>
SignalProducer<V, E> SignalProducer<V, E>::takeUntil(SignalProducer<U, NoError> trigger) const {
    return SignalProducer([self = *this, trigger = std::move(trigger)](const Observer<V, E>& out, const Lifetime& lifetime) {
        detail::ProducerAccess::startPair(trigger, self, lifetime,
                                          [&](const Signal<U, NoError>& triggerSignal, const Signal<V, E>& signal) {
                                              signal.takeUntil(triggerSignal).observe(out);
                                          });
    });
}

/// combineLatest of two producers, started together on each start (`a` first).
template <class A, class B, class E>
SignalProducer<std::tuple<A, B>, E> combineLatest(const SignalProducer<A, E>& a, const SignalProducer<B, E>& b) {
    using T = std::tuple<A, B>;
    return SignalProducer<T, E>([a, b](const Observer<T, E>& out, const Lifetime& lifetime) {
        detail::ProducerAccess::startPair(a, b, lifetime, [&](const Signal<A, E>& sa, const Signal<B, E>& sb) {
            combineLatest(sa, sb).observe(out);
        });
    });
}

/// zip of two producers, started together on each start (`a` first).
template <class A, class B, class E>
SignalProducer<std::tuple<A, B>, E> zip(const SignalProducer<A, E>& a, const SignalProducer<B, E>& b) {
    using T = std::tuple<A, B>;
    return SignalProducer<T, E>([a, b](const Observer<T, E>& out, const Lifetime& lifetime) {
        detail::ProducerAccess::startPair(a, b, lifetime, [&](const Signal<A, E>& sa, const Signal<B, E>& sb) {
            zip(sa, sb).observe(out);
        });
    });
}

}  // namespace kartova::rx
