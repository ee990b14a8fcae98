#pragma once

#include "reactive/Event.hpp"

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace kartova::rx {

namespace detail {

/// Where an observer's events go.
template <class V, class E>
class Sink {
public:
    virtual ~Sink() = default;
    virtual void send(const Event<V, E>& event) = 0;
};

template <class V, class E, class F>
class FunctionSink final : public Sink<V, E> {
public:
    explicit FunctionSink(F action) : action_(std::move(action)) {}
    void send(const Event<V, E>& event) override { action_(event); }

private:
    F action_;
};

}  // namespace detail

/// Receives the events of a stream. A cheap handle: copies send to the same place. A default
/// observer drops everything.
///
/// An observer does not police the event grammar by itself; the signal it observes does. The
/// input observer of a pipe also interrupts its signal when its last copy goes away, so a
/// source that can no longer send does not leave its observers waiting forever.
template <class V, class E>
class Observer {
public:
    using EventType = Event<V, E>;

    /// Callbacks per kind of event; any may be left empty.
    struct Callbacks {
        std::function<void(const V&)> value;
        std::function<void(const E&)> failed;
        std::function<void()> completed;
        std::function<void()> interrupted;
    };

    Observer() = default;

    /// An observer that calls `action` with every event.
    template <class F>
        requires(std::invocable<F&, const EventType&> && !std::same_as<std::remove_cvref_t<F>, Observer>)
    Observer(F&& action)  // NOLINT: implicit so lambdas read naturally at call sites
        : sink_(std::make_shared<detail::FunctionSink<V, E, std::decay_t<F>>>(std::forward<F>(action))) {}

    explicit Observer(Callbacks callbacks)
        : Observer([callbacks = std::move(callbacks)](const EventType& event) {
              switch (event.kind()) {
              case EventType::Kind::value:
                  if (callbacks.value) callbacks.value(event.value());
                  break;
              case EventType::Kind::failed:
                  if (callbacks.failed) callbacks.failed(event.error());
                  break;
              case EventType::Kind::completed:
                  if (callbacks.completed) callbacks.completed();
                  break;
              case EventType::Kind::interrupted:
                  if (callbacks.interrupted) callbacks.interrupted();
                  break;
              }
          }) {}

    explicit Observer(std::shared_ptr<detail::Sink<V, E>> sink) : sink_(std::move(sink)) {}

    void send(const EventType& event) const {
        if (sink_) sink_->send(event);
    }
    void sendValue(V value) const {
        if (sink_) sink_->send(EventType::value(std::move(value)));
    }
    void sendFailed(E error) const {
        if (sink_) sink_->send(EventType::failed(std::move(error)));
    }
    void sendCompleted() const {
        if (sink_) sink_->send(EventType::completed());
    }
    void sendInterrupted() const {
        if (sink_) sink_->send(EventType::interrupted());
    }

    explicit operator bool() const { return sink_ != nullptr; }

private:
    std::shared_ptr<detail::Sink<V, E>> sink_;
};

}  // namespace kartova::rx
