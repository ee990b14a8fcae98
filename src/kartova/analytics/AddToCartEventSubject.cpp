#include "kartova/analytics/AddToCartEventSubject.hpp"

#include <algorithm>

namespace kartova {

void AddToCartEventSubject::observe(Output output) {
    std::lock_guard lock(mutex_);
    output_ = std::move(output);
}

std::array<bool, AddToCartEventSubject::kInputCount> AddToCartEventSubject::didSetProperties() const {
    std::lock_guard lock(mutex_);
    return didSet_;
}

std::optional<std::optional<CartEvent>> AddToCartEventSubject::takeIfComplete() {
    const bool complete = std::apply([](const auto&... input) { return (!input.empty() && ...); }, inputs_);
    if (!complete) return std::nullopt;
    auto take = [](auto& input) {
        auto value = std::move(input.front());
        input.pop_front();
        return value;
    };
    auto info = take(std::get<0>(inputs_));
    auto location = take(std::get<1>(inputs_));
    CartEvent::AddEventParams::Fields fields;
    fields.productID = take(std::get<2>(inputs_));
    fields.duration = take(std::get<3>(inputs_));
    fields.openedTool = take(std::get<4>(inputs_));
    fields.promoType = take(std::get<5>(inputs_));
    fields.internalPromoID = take(std::get<6>(inputs_));
    fields.categotyID = take(std::get<7>(inputs_));
    fields.searchTermShelf = take(std::get<8>(inputs_));
    fields.gesture = take(std::get<9>(inputs_));
    fields.amountOfUnits = take(std::get<10>(inputs_));
    fields.location = location;
    // A value sent twice for one add must not leak into the next add event.
    std::apply([](auto&... input) { (input.clear(), ...); }, inputs_);
    didSet_.fill(false);
    return CartEvent::make(CartEvent::AddToCart{CartEvent::AddEventParams::make(std::move(fields))}, std::move(info));
}

void AddToCartEventSubject::discardPending() {
    std::lock_guard lock(mutex_);
    std::apply([](auto&... input) { (input.clear(), ...); }, inputs_);
    didSet_.fill(false);
}

void AddToCartEventSubject::build() {
    const auto set = didSetProperties();
    const bool noneSet = std::none_of(set.begin(), set.end(), [](bool flag) { return flag; });
    // Nothing pending: an empty round, which makes no event.
    auto missing = [&](std::size_t index) { return noneSet || !set[index]; };
    if (missing(0)) sendEventInfo(std::nullopt);
    if (missing(1)) sendLocation(std::nullopt);
    if (missing(2)) sendProductID(std::nullopt);
    if (missing(3)) sendDuration(std::nullopt);
    if (missing(4)) sendOpenedTool(std::nullopt);
    if (missing(5)) sendPromoType(std::nullopt);
    if (missing(6)) sendInternalPromoID(std::nullopt);
    if (missing(7)) sendCategotyID(std::nullopt);
    if (missing(8)) sendSearchTermShelf(std::nullopt);
    if (missing(9)) sendGesture(std::nullopt);
    if (missing(10)) sendAmountOfUnits(std::nullopt);
}

}  // namespace kartova
