#pragma once

#include "reactive/SignalProducer.hpp"
#include "support/WallTime.hpp"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kartova::apitest {

/// Everything one run of a producer sent, in order; `wait` blocks (real time) for its end.
template <class V, class E>
class ProducerRecorder {
public:
    struct Outcome {
        std::vector<V> values;
        std::optional<E> error;
        int completed = 0;
        int interrupted = 0;
        int terminals() const { return completed + interrupted + (error ? 1 : 0); }
    };

    explicit ProducerRecorder(const rx::SignalProducer<V, E>& producer) : state_(std::make_shared<State>()) {
        disposable_ = producer.start(rx::Observer<V, E>([state = state_](const rx::Event<V, E>& event) {
            using Kind = typename rx::Event<V, E>::Kind;
            std::lock_guard lock(state->mutex);
            switch (event.kind()) {
                case Kind::value: state->outcome.values.push_back(event.value()); break;
                case Kind::failed: state->outcome.error = event.error(); break;
                case Kind::completed: ++state->outcome.completed; break;
                case Kind::interrupted: ++state->outcome.interrupted; break;
            }
            if (event.isTerminating()) state->changed.notify_all();
        }));
    }

    Outcome wait(double seconds = 10) {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait_for(lock, std::chrono::duration<double>(test::wallTime(seconds)),
                                 [this] { return state_->outcome.terminals() > 0; });
        return state_->outcome;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        Outcome outcome;
    };
    std::shared_ptr<State> state_;
    rx::DisposablePtr disposable_;
};

template <class V, class E>
typename ProducerRecorder<V, E>::Outcome runAndWait(const rx::SignalProducer<V, E>& producer) {
    ProducerRecorder<V, E> recorder(producer);
    return recorder.wait();
}

}  // namespace kartova::apitest
