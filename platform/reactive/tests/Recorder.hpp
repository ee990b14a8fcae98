#pragma once

#include "reactive/Reactive.hpp"

#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace kartova::rx::testing {

using Err = std::string;

/// Renders events as short strings so tests compare whole sequences: "1", "failed:x",
/// "completed", "interrupted". Tuples read "(1,a)", lists "[1,2]".
template <class T>
void describe(std::ostream& out, const T& value) {
    out << value;
}
template <class... Ts>
void describe(std::ostream& out, const std::tuple<Ts...>& tuple) {
    out << '(';
    std::apply([&](const auto&... items) {
        int index = 0;
        ((out << (index++ ? "," : ""), describe(out, items)), ...);
    }, tuple);
    out << ')';
}
template <class T>
void describe(std::ostream& out, const std::vector<T>& list) {
    out << '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out << ',';
        describe(out, list[i]);
    }
    out << ']';
}
inline void describe(std::ostream& out, const NoError&) { out << "NoError"; }
inline void describe(std::ostream& out, const Unit&) { out << "()"; }

template <class V, class E>
std::string describe(const Event<V, E>& event) {
    std::ostringstream out;
    switch (event.kind()) {
    case Event<V, E>::Kind::value:
        describe(out, event.value());
        break;
    case Event<V, E>::Kind::failed:
        out << "failed:";
        describe(out, event.error());
        break;
    case Event<V, E>::Kind::completed:
        out << "completed";
        break;
    case Event<V, E>::Kind::interrupted:
        out << "interrupted";
        break;
    }
    return out.str();
}

/// A thread-safe list of described events.
class Log {
public:
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::vector<std::string> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }
    void clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

/// An observer that writes every event it gets into `log`.
template <class V, class E>
Observer<V, E> recordInto(const std::shared_ptr<Log>& log) {
    return Observer<V, E>([log](const Event<V, E>& event) { log->add(describe(event)); });
}

using Strings = std::vector<std::string>;

/// The int pipes the tests build.
using IntProducer = SignalProducer<int, Err>;
using IntSignal = Signal<int, Err>;
using IntEvent = Event<int, Err>;

}  // namespace kartova::rx::testing
