#pragma once

#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"

namespace kartova {

/// Brenmoor's purchase flow: a checkout starts without a payment card (the shopper picks one).
class BrenmoorPurchaseCustomizationLayer : public DefaultPurchaseCustomizationLayer {
public:
    std::optional<UserCreditCard> defaultCreditCard() const override { return std::nullopt; }
};

}  // namespace kartova
