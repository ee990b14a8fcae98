// Checkout and order answers: "orders/start", "orders/continue", an order and the history, the
// summary price of the checkout and the delivery time slots; each line's count as a re-order
// puts it in the basket.
#include "FuzzTarget.hpp"

#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/orders/OrderHistoryAction.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/JsonReader.hpp"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace orders_harness {
namespace {

void initialize() {
    // Members that do not fit are logged; the log is not what is under test.
    kartova::Utilities::setPrintSink([](std::string_view) {});
}

void readOrder(const kartova::Json& order) {
    const auto record = kartova::DefaultOrdersAPILayer::createOrder(order);
    if (!record) return;
    (void)record->orderId();
    const auto lines = record->products();
    for (std::size_t i = 0; i < lines.count(); ++i) {
        for (const std::optional<double> step : {std::optional<double>(), std::optional<double>(0.5),
                                                 std::optional<double>(1e-300), std::optional<double>(1e300),
                                                 std::optional<double>(std::numeric_limits<double>::quiet_NaN())}) {
            // A count the basket can hold: whole, positive, within the line's largest count.
            const auto count = kartova::DefaultOrderHistoryAction::basketQuantity(lines[i], step);
            if (count && !(*count >= 1 && *count <= static_cast<double>(kartova::CartProduct::kLargestQuantity) &&
                           std::floor(*count) == *count)) {
                std::abort();
            }
        }
    }
}

int run(const std::uint8_t* data, std::size_t size) {
    const auto answer = kartova::foundation::parseJson(kartova::fuzz::text(data, size));
    if (!answer) return 0;
    readOrder(*answer);
    if (answer->is_array()) {
        for (const auto& order : *answer) readOrder(order);
    }
    if (answer->is_object()) {
        if (const auto order = answer->find("order"); order != answer->end()) readOrder(*order);
        if (const auto orders = answer->find("orders"); orders != answer->end() && orders->is_array()) {
            for (const auto& order : *orders) readOrder(order);
        }
        if (const auto price = answer->find("summaryPrice"); price != answer->end()) {
            (void)kartova::DefaultCheckoutPriceObject::fromJSON(*price);
        }
    }
    (void)kartova::DefaultCheckoutPriceObject::fromJSON(*answer);
    // Slots come in the order of the times their texts stand for.
    const auto slots = kartova::TimeSlot::parse(*answer);
    for (std::size_t i = 1; i < slots.size(); ++i) {
        if (slots[i].startInterval() < slots[i - 1].startInterval()) std::abort();
    }
    (void)kartova::TimeSlot::fromTimeSlotParams(*answer);
    return 0;
}

}  // namespace
}  // namespace orders_harness

KARTOVA_FUZZ_TARGET(orders, orders_harness::run, orders_harness::initialize)
