#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/pricing/KovaCart.hpp"
#include "kartova/pricing/KovaCartPrice.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace kartova {

/// Base of the online and offline calculators: the retailers of the catalogue to price for.
class KovaCartCalculator {
public:
    using Prices = KovaCartPrices;
    using Producer = rx::SignalProducer<Prices, KovaError>;

    /// Reads the retailer ids of the catalogue; none when it does not open.
    KovaCartCalculator();
    virtual ~KovaCartCalculator() = default;

    /// Cold: every start prices the lines once.
    virtual Producer compute(const std::vector<BasicCartProduct>& cartProducts) = 0;
    virtual void set(const std::map<std::int64_t, DeliveryMethods>& deliveryMethods) = 0;

    /// The `retailerId` of every catalogue retailer, in catalogue order, as found at creation.
    std::vector<std::int64_t> sourcesIds;
    /// The same retailers; absent when the catalogue could not be opened.
    std::optional<std::vector<std::int64_t>> retailers;
};

}  // namespace kartova
