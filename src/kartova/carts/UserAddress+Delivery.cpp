#include "kartova/user/UserAddress.hpp"

#include "kartova/carts/Order.hpp"
#include "objectdb/Database.hpp"

namespace kartova {

// An order's copy of the address; defined with the orders, which sit above the user records.
DeliveryAddress UserAddress::toDeliveryAddress() const {
    DeliveryAddress delivery;
    delivery.set("uid", uid());
    delivery.set("city", db::Value(city()));
    delivery.set("street", db::Value(street()));
    delivery.set("house", db::Value(house()));
    delivery.set("apartment", db::Value(apartment()));
    delivery.set("floor", db::Value(floor()));
    delivery.set("storeId", db::Value(storeId()));
    delivery.set("zip", db::Value(zip()));
    return delivery;
}

}  // namespace kartova
