#pragma once

#include "dispatch/DispatchQueue.hpp"

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace kartova {

/// A map that any thread may read and write. Every access runs on the instance's own concurrent
/// queue: reads are synchronous and run side by side, writes are asynchronous barriers. So a
/// write is applied after everything submitted before it, a read submitted after a write call
/// returned sees it, and a read never sees half a write.
///
/// Reading and then writing back is two steps, not one atomic update. Writes still queued when
/// the instance goes away are dropped.
template <class Key, class Value, class Hash = std::hash<Key>>
class AtomicDictionary {
public:
    using Map = std::unordered_map<Key, Value, Hash>;

    AtomicDictionary() : AtomicDictionary(Map{}) {}
    explicit AtomicDictionary(Map contents)
        : state_(std::make_shared<State>(std::move(contents))),
          queue_(dispatch::DispatchQueue::create("Atomic Dictionary Queue", dispatch::DispatchQueue::Kind::concurrent)) {}

    ~AtomicDictionary() {
        // Queued writes find the state gone and do nothing; the queue then finishes them.
        state_.reset();
    }

    AtomicDictionary(const AtomicDictionary&) = delete;
    AtomicDictionary& operator=(const AtomicDictionary&) = delete;

    /// The value under `key`, or none. Waits for the writes submitted before it.
    std::optional<Value> get(const Key& key) const {
        std::optional<Value> result;
        queue_->sync([&] {
            const auto found = state_->map.find(key);
            if (found != state_->map.end()) result = found->second;
        });
        return result;
    }

    /// Stores `value` under `key`, or removes `key` when `value` is none. Returns at once.
    void set(Key key, std::optional<Value> value) {
        queue_->asyncBarrier([weak = std::weak_ptr<State>(state_), key = std::move(key),
                              value = std::move(value)]() mutable {
            const auto state = weak.lock();
            if (!state) return;
            if (value) {
                state->map.insert_or_assign(std::move(key), std::move(*value));
            } else {
                state->map.erase(key);
            }
        });
    }

    /// An independent copy of the whole contents.
    Map getDictionary() const {
        Map copy;
        queue_->sync([&] { copy = state_->map; });
        return copy;
    }

private:
    struct State {
        explicit State(Map contents) : map(std::move(contents)) {}
        Map map;
    };

    std::shared_ptr<State> state_;  // writes hold it weakly
    std::shared_ptr<dispatch::DispatchQueue> queue_;
};

}  // namespace kartova
