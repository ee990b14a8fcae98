#pragma once

#include "kartova/analytics/CartEvent.hpp"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace kartova {

/// Assembles an add-to-cart event from values that different handlers know at different
/// moments. Each of the eleven inputs queues its values (an empty value counts as a value);
/// when every input holds one, the oldest of each make one event and every input's remaining
/// values are dropped. build() fills the inputs
/// nobody set with empty values, which completes the pending event. Thread-safe; the event is
/// delivered on the thread of the send that completed it.
class AddToCartEventSubject {
public:
    static constexpr std::size_t kInputCount = 11;
    using Output = std::function<void(const std::optional<CartEvent>&)>;

    /// The one observer of completed adds (none when the values made no valid event).
    void observe(Output output);

    void sendEventInfo(std::optional<KovaEventInfo> value) { send<0>(std::move(value)); }
    void sendLocation(std::optional<CartEvent::Location> value) { send<1>(value); }
    void sendProductID(std::optional<std::string> value) { send<2>(std::move(value)); }
    void sendDuration(std::optional<double> value) { send<3>(value); }
    void sendOpenedTool(std::optional<CartEvent::OpenedTool> value) { send<4>(value); }
    void sendPromoType(std::optional<PromotionCatalogType> value) { send<5>(value); }
    void sendInternalPromoID(std::optional<std::string> value) { send<6>(std::move(value)); }
    void sendCategotyID(std::optional<std::string> value) { send<7>(std::move(value)); }
    void sendSearchTermShelf(std::optional<std::string> value) { send<8>(std::move(value)); }
    void sendGesture(std::optional<CartEvent::Gesture> value) { send<9>(value); }
    void sendAmountOfUnits(std::optional<std::int64_t> value) { send<10>(value); }

    /// Completes the pending event with empty values for the inputs not set since the last one.
    void build();
    /// Drops every queued value: the add they were sent for did not happen.
    void discardPending();

    std::array<bool, kInputCount> didSetProperties() const;

private:
    template <class T>
    using Input = std::deque<std::optional<T>>;
    using Inputs = std::tuple<Input<KovaEventInfo>, Input<CartEvent::Location>, Input<std::string>, Input<double>,
                              Input<CartEvent::OpenedTool>, Input<PromotionCatalogType>, Input<std::string>,
                              Input<std::string>, Input<std::string>, Input<CartEvent::Gesture>, Input<std::int64_t>>;

    template <std::size_t I, class V>
    void send(V value) {
        std::optional<std::optional<CartEvent>> completed;
        Output output;
        {
            std::lock_guard lock(mutex_);
            std::get<I>(inputs_).push_back(std::move(value));
            didSet_[I] = true;
            completed = takeIfComplete();
            output = output_;
        }
        if (completed && output) output(*completed);
    }
    // The event of the oldest values when every input holds one; needs the lock.
    std::optional<std::optional<CartEvent>> takeIfComplete();

    mutable std::mutex mutex_;
    Inputs inputs_;
    std::array<bool, kInputCount> didSet_{};
    Output output_;
};

}  // namespace kartova
