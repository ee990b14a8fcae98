#pragma once

#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/util/URLRequestParameters.hpp"

#include <memory>

namespace kartova::db {
class Database;
}

namespace kartova {

/// The order and time-slot calls, one value per request. Ids go into paths as single
/// percent-encoded segments.
class DefaultOrdersRequests : public URLRequestParameters {
public:
    enum class Case {
        rate, status, getTimeSlots, continueOrder, order, startOrder, reserve, release, reciept,
        sliderProductsIds, cancel, history
    };

    static DefaultOrdersRequests rate(std::int64_t id, std::int64_t rate);
    static DefaultOrdersRequests status(std::int64_t id);
    static DefaultOrdersRequests getTimeSlots(DeliveryMethods method, std::string id);
    static DefaultOrdersRequests continueOrder(Json orderParams);
    static DefaultOrdersRequests order(std::int64_t id);
    static DefaultOrdersRequests startOrder(Json orderParams);
    static DefaultOrdersRequests reserve(Json timeSlotParams);
    static DefaultOrdersRequests release(Json timeSlotParams);
    /// The invoice page; order history shows it in a web view.
    static DefaultOrdersRequests reciept(std::int64_t id);
    static DefaultOrdersRequests sliderProductsIds(Json products);
    static DefaultOrdersRequests cancel(std::string externalOrderId, std::string applicationId,
                                       std::int64_t retailerId);
    static DefaultOrdersRequests history();

    Case requestCase() const { return case_; }
    std::string path() const override;
    net::HttpMethod requestMethod() const override;
    Json parameters() const override { return parameters_; }

private:
    DefaultOrdersRequests(Case c, std::string path, Json parameters)
        : case_(c), path_(std::move(path)), parameters_(std::move(parameters)) {}
    Case case_;
    std::string path_;
    Json parameters_;
};

/// The generic orders layer. Answers are read and stored on the HTTP client's queue, each
/// local step with its own connection to the user database of the active data layer.
class DefaultOrdersAPILayer : public OrderAPILayerProtocol {
public:
    rx::SignalProducer<std::vector<std::string>, KovaError> sliderProductsIds(Json products) override;
    rx::SignalProducer<db::Date, KovaError> reserve(Json timeSlotParams) override;
    rx::SignalProducer<rx::Unit, KovaError> release(Json timeSlotParams) override;
    std::string cardValidationSuccessPath() const override;
    std::string cardValidationFailurePath() const override;
    rx::SignalProducer<rx::Unit, KovaError> history() override;
    rx::SignalProducer<rx::Unit, KovaError> order(std::int64_t id) override;
    rx::SignalProducer<rx::Unit, KovaError> rate(std::int64_t order, std::int64_t rate) override;
    rx::SignalProducer<std::int64_t, KovaError> status(std::int64_t id) override;
    rx::SignalProducer<std::vector<Json>, KovaError> getTimeSlots(DeliveryMethods method, std::string id) override;
    rx::SignalProducer<rx::Unit, KovaError> continueOrder(Json orderParams) override;
    rx::SignalProducer<std::optional<Order>, KovaError> startOrder(Json orderParams) override;
    rx::SignalProducer<bool, KovaError> cancel(std::string externalOrderId, std::string applicationID,
                                               std::int64_t retailerID) override;

    /// The local half of a cancellation: marks the stored order with that external id
    /// "CANCELED" and sends true. An order that is not stored here still succeeds (the server
    /// has cancelled it); a user database that cannot be opened or written fails.
    static rx::SignalProducer<bool, KovaError> cancelOrder(std::string externalOrderId);

    /// The order object with its "createdAt" text ("E MMM dd HH:mm:ss z yyyy") turned into
    /// seconds since 1970, or null when the text does not read; none without such a text.
    static std::optional<Json> parseOrder(Json order);
    /// An order record in no database, filled from the members that name its fields; none
    /// without a creation date text.
    static std::optional<Order> createOrder(const Json& order);

    /// Stores one answered order (created, or updated by "orderId"); never fails, sends nothing.
    static rx::SignalProducer<rx::Unit, KovaError> saveOrder(Json order);
    /// Stores the history in one write and sends one empty value; never fails.
    static rx::SignalProducer<rx::Unit, KovaError> saveOrders(std::vector<Json> orders);
};

}  // namespace kartova
