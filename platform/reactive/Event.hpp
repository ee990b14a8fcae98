#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>

namespace kartova::rx {

/// The error type of streams that cannot fail. It is never constructed by the library.
struct NoError {
    bool operator==(const NoError&) const = default;
};

/// The value of streams whose values carry nothing but the fact that they happened.
struct Unit {
    bool operator==(const Unit&) const = default;
};

/// One event of a stream: a value, or one of the three terminal events.
template <class V, class E>
class Event {
public:
    enum class Kind : std::uint8_t { value, failed, completed, interrupted };

    static Event value(V v) { return Event(std::in_place_index<0>, std::move(v)); }
    static Event failed(E e) { return Event(std::in_place_index<1>, std::move(e)); }
    static Event completed() { return Event(std::in_place_index<2>, Completed{}); }
    static Event interrupted() { return Event(std::in_place_index<3>, Interrupted{}); }

    Kind kind() const { return static_cast<Kind>(storage_.index()); }
    bool isValue() const { return kind() == Kind::value; }
    bool isFailed() const { return kind() == Kind::failed; }
    bool isCompleted() const { return kind() == Kind::completed; }
    bool isInterrupted() const { return kind() == Kind::interrupted; }
    /// Failed, completed and interrupted end a stream; nothing follows them.
    bool isTerminating() const { return kind() != Kind::value; }

    const V& value() const {
        assert(isValue());
        return std::get<0>(storage_);
    }
    const E& error() const {
        assert(isFailed());
        return std::get<1>(storage_);
    }

    bool operator==(const Event&) const = default;

private:
    struct Completed {
        bool operator==(const Completed&) const = default;
    };
    struct Interrupted {
        bool operator==(const Interrupted&) const = default;
    };

    template <std::size_t I, class T>
    Event(std::in_place_index_t<I> index, T&& payload) : storage_(index, std::forward<T>(payload)) {}

    std::variant<V, E, Completed, Interrupted> storage_;
};

/// A value or an error; what startWithResult hands over.
template <class V, class E>
class Result {
public:
    static Result success(V v) { return Result(std::in_place_index<0>, std::move(v)); }
    static Result failure(E e) { return Result(std::in_place_index<1>, std::move(e)); }

    bool isSuccess() const { return storage_.index() == 0; }
    const V& value() const {
        assert(isSuccess());
        return std::get<0>(storage_);
    }
    const E& error() const {
        assert(!isSuccess());
        return std::get<1>(storage_);
    }

    bool operator==(const Result&) const = default;

private:
    template <std::size_t I, class T>
    Result(std::in_place_index_t<I> index, T&& payload) : storage_(index, std::forward<T>(payload)) {}

    std::variant<V, E> storage_;
};

}  // namespace kartova::rx
