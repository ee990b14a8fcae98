#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace kartova {

/// A basket line as the price engine hands it to both calculators and to the backend's price call.
class BasicCartProduct {
public:
    BasicCartProduct(std::string productId, std::int64_t quantity)
        : productId(std::move(productId)), productQuantity(quantity) {}

    std::string productId;
    /// Units in the basket.
    std::int64_t productQuantity;
};

}  // namespace kartova
