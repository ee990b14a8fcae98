#pragma once

#include "reactive/SignalProducer.hpp"

#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace kartova::rx {

namespace detail {

/// A current value and the signal of its changes. Changes and their delivery are serialized, and
/// a producer's first value is taken under the same lock, so an observer sees the current value
/// and then every later change, none twice and none missing.
template <class T>
class PropertyState {
public:
    explicit PropertyState(T initial) : value_(std::move(initial)), pipe_(Signal<T, NoError>::pipe()) {}

    ~PropertyState() {
        if (source_) source_->dispose();
        end();
    }

    T value() const {
        std::lock_guard lock(valueMutex_);
        return value_;
    }

    template <class F>
    decltype(auto) modify(F&& action) {
        std::lock_guard update(updateMutex_);
        std::unique_lock lock(valueMutex_);
        if constexpr (std::is_void_v<std::invoke_result_t<F&, T&>>) {
            action(value_);
            T copy = value_;
            lock.unlock();
            if (!ended_) pipe_.input.sendValue(std::move(copy));
        } else {
            auto result = action(value_);
            T copy = value_;
            lock.unlock();
            if (!ended_) pipe_.input.sendValue(std::move(copy));
            return result;
        }
    }

    /// No more changes: the signal completes.
    void end() {
        std::lock_guard update(updateMutex_);
        if (ended_) return;
        ended_ = true;
        pipe_.input.sendCompleted();
    }

    Signal<T, NoError> signal() const { return pipe_.output; }

    static SignalProducer<T, NoError> producer(std::shared_ptr<PropertyState> state) {
        return SignalProducer<T, NoError>(
            [state = std::move(state)](const Observer<T, NoError>& out, const Lifetime& lifetime) {
                std::lock_guard update(state->updateMutex_);
                out.sendValue(state->value());
                if (state->ended_) {
                    out.sendCompleted();
                } else {
                    lifetime += state->pipe_.output.observe(out);
                }
            });
    }

    void follow(DisposablePtr source) { source_ = std::move(source); }

private:
    mutable std::mutex valueMutex_;  // brief: reads never wait for a delivery
    T value_;
    std::recursive_mutex updateMutex_;  // held while a change is delivered; observers may modify
    bool ended_ = false;
    typename Signal<T, NoError>::Pipe pipe_;
    DisposablePtr source_;
};

}  // namespace detail

template <class T>
class Property;

/// A thread-safe value that can be observed: producer() sends the current value and then every
/// change; signal() sends the changes only. Destroying it completes both.
template <class T>
class MutableProperty {
public:
    explicit MutableProperty(T initial) : state_(std::make_shared<detail::PropertyState<T>>(std::move(initial))) {}
    ~MutableProperty() { state_->end(); }
    MutableProperty(const MutableProperty&) = delete;
    MutableProperty& operator=(const MutableProperty&) = delete;

    T value() const { return state_->value(); }
    void setValue(T value) {
        state_->modify([&value](T& current) { current = std::move(value); });
    }
    /// Changes the value in place under the lock (read-modify-write without a race) and sends the
    /// result as one change. Returns what `action` returns.
    template <class F>
    decltype(auto) modify(F&& action) {
        return state_->modify(std::forward<F>(action));
    }

    SignalProducer<T, NoError> producer() const { return detail::PropertyState<T>::producer(state_); }
    Signal<T, NoError> signal() const { return state_->signal(); }

private:
    friend class Property<T>;
    std::shared_ptr<detail::PropertyState<T>> state_;
};

/// A read-only observable value: a view of a MutableProperty, a constant, or the latest value
/// of a producer. A cheap handle; copies share the value.
template <class T>
class Property {
public:
    /// A value that never changes.
    explicit Property(T constant) : state_(std::make_shared<detail::PropertyState<T>>(std::move(constant))) {
        state_->end();
    }

    /// Follows `source` (it keeps its value after the source is destroyed).
    Property(const MutableProperty<T>& source) : state_(source.state_) {}  // NOLINT: a view converts implicitly

    /// Starts at `initial` and takes every value `changes` sends, which starts now and runs as
    /// long as any copy of this property lives.
    Property(T initial, const SignalProducer<T, NoError>& changes)
        : state_(std::make_shared<detail::PropertyState<T>>(std::move(initial))) {
        std::weak_ptr<detail::PropertyState<T>> weak = state_;
        state_->follow(changes.start([weak](const Event<T, NoError>& event) {
            auto state = weak.lock();
            if (!state) return;
            if (event.isValue()) {
                state->modify([&event](T& current) { current = event.value(); });
            } else {
                state->end();
            }
        }));
    }

    T value() const { return state_->value(); }
    SignalProducer<T, NoError> producer() const { return detail::PropertyState<T>::producer(state_); }
    Signal<T, NoError> signal() const { return state_->signal(); }

private:
    std::shared_ptr<detail::PropertyState<T>> state_;
};

}  // namespace kartova::rx
