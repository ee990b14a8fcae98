#pragma once

#include <cstdint>
#include <string>

namespace kartova {

/// One promotion of a purchase or a placed order, as the order-history price panel lists it.
struct PurchasePromo {
    std::string description;
    double discount = 0;
    std::int64_t promoID = 0;
};

}  // namespace kartova
