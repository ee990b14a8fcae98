#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/Order.hpp"
#include "objectdb/Value.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The backend calls of checkout and order history: time slots, their reservation, the
/// checkout's up-sale ids, placing orders, the order history and cancelling. Every producer is
/// cold (each start sends once) and delivers on the HTTP client's queue.
class OrderAPILayerProtocol {
public:
    virtual ~OrderAPILayerProtocol() = default;

    /// POST "orders/upsale" with {"products": products}; sends the answer's product ids.
    virtual rx::SignalProducer<std::vector<std::string>, KovaError> sliderProductsIds(Json products) = 0;
    /// POST "order/delivery/reserve" with the slot; sends when the reservation expires.
    virtual rx::SignalProducer<db::Date, KovaError> reserve(Json timeSlotParams) = 0;
    /// POST "order/delivery/release" with the slot; sends one empty value.
    virtual rx::SignalProducer<rx::Unit, KovaError> release(Json timeSlotParams) = 0;
    /// The endings of the addresses that finish the payment card validation page.
    virtual std::string cardValidationSuccessPath() const = 0;
    virtual std::string cardValidationFailurePath() const = 0;
    /// GET "orders"; stores every order and then sends one empty value.
    virtual rx::SignalProducer<rx::Unit, KovaError> history() = 0;
    /// GET "orders/<id>"; completes without a value.
    virtual rx::SignalProducer<rx::Unit, KovaError> order(std::int64_t id) = 0;
    /// POST "orders/rate"; completes without a value.
    virtual rx::SignalProducer<rx::Unit, KovaError> rate(std::int64_t order, std::int64_t rate) = 0;
    /// GET "orders/<id>/status"; sends the answer's integer "status".
    virtual rx::SignalProducer<std::int64_t, KovaError> status(std::int64_t id) = 0;
    /// GET "order/delivery/<method>/<id>"; sends the slot objects as the server wrote them.
    virtual rx::SignalProducer<std::vector<Json>, KovaError> getTimeSlots(DeliveryMethods method,
                                                                          std::string id) = 0;
    /// POST "orders/continue"; completes without a value once the answered order is stored.
    virtual rx::SignalProducer<rx::Unit, KovaError> continueOrder(Json orderParams) = 0;
    /// POST "orders/start"; sends the answered order, not stored, or none when it has no
    /// creation date text.
    virtual rx::SignalProducer<std::optional<Order>, KovaError> startOrder(Json orderParams) = 0;
    /// PUT "orders/cancel"; then marks the stored order "CANCELED" and sends true.
    virtual rx::SignalProducer<bool, KovaError> cancel(std::string externalOrderId, std::string applicationID,
                                                       std::int64_t retailerID) = 0;
};

}  // namespace kartova
