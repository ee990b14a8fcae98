#pragma once

#include <optional>
#include <string_view>

namespace kartova {

/// How an order reaches the shopper; the texts travel to the server.
enum class DeliveryMethods {
    pickUpInStore,    // "store"
    homeDelivery,     // "address"
    checkOutInStore,  // "checkOutInStore"
    none,             // "none"
};

std::string_view toString(DeliveryMethods method);
/// Exact, case-sensitive match of one of the four texts; none otherwise.
std::optional<DeliveryMethods> deliveryMethodFromString(std::string_view text);

}  // namespace kartova
