#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// How far an order has got, as the server writes it into the order's status text.
enum class ProgressOrderStatus {
    undefined,              // "UNDEFINED"
    newOrder,               // "NEW"
    waitingForProcessing,   // "WAITING_FOR_PROCESSING"
    waitingForTreatment,    // "WAITING_FOR_TREATMENT"
    inProgress,             // "IN_PROGRESS"
    waitingForDelivery,     // "WAITING_FOR_DELIVERY"
    inDelivery,             // "IN_DELIVERY"
    paymentError,           // "PAYMENT_ERROR"
    canceled,               // "CANCELED"
    waitingForPickup,       // "WAITING_FOR_PICKUP"
    collectionProcess,      // "COLLECTION_PROCESS"
    providedToCustomer,     // "PROVIDED_TO_CUSTOMER"
};

std::string_view toString(ProgressOrderStatus status);
/// Exact, case-sensitive match of one of the twelve texts; none otherwise.
std::optional<ProgressOrderStatus> progressOrderStatusFromString(std::string_view text);

/// The steps of the progress bar that order screens draw.
enum class OrderStatusSteppedProgress { inProccess, inPackaging, inDelivery, complete, canceled };

/// A placed order's processing as the purchase layer keeps it after the server confirmed the
/// order, until the next confirmed order replaces it.
struct DefaultOrderProccessor {
    std::string orderID;
    std::function<bool()> orderProccesingDelay;
    std::function<void()> successHandler;
    std::function<void()> failHandler;
};

}  // namespace kartova
