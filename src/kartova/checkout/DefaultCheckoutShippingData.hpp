#pragma once

#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/UserAddress.hpp"

#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// The shopper's delivery choices for one checkout.
class DefaultCheckoutShippingData {
public:
    std::optional<FavoriteStore> activeShop;
    std::optional<UserAddress> activeAddress;
    std::optional<TimeSlot> activeTimeslot;
    std::vector<TimeSlot> timeslots;
    DeliveryMethods deliveryMethod = DeliveryMethods::homeDelivery;
    std::string velmstadAddressID;
};

}  // namespace kartova
