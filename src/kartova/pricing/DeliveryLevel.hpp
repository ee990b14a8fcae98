#pragma once

namespace kartova {

/// One step of a delivery fee: the fee that applies from a basket amount on.
class DeliveryLevel {
public:
    DeliveryLevel(double minimumPrice, double deliveryCost) : minimumPrice(minimumPrice), deliveryCost(deliveryCost) {}

    double getMinimumPrice() const { return minimumPrice; }
    double getDeliveryCost() const { return deliveryCost; }

    double minimumPrice;
    /// 0 means free delivery.
    double deliveryCost;
};

}  // namespace kartova
