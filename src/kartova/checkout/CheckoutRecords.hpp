#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>

// The promotion, gift-card and time-slot values a checkout's price header can list.
namespace kartova {

/// One promotion applied to the checkout.
class DefaultCheckoutPromo {
public:
    std::string description;
    double discount = 0;
    std::int64_t promoID = 0;
};

/// A gift card applied to the checkout, with the keys its amounts travel under.
class DefaultCheckoutGiftCard {
public:
    DefaultCheckoutGiftCard(std::string numberKey = "cardNumber", std::string currentAmountKey = "currentAmount",
                            std::string leftAmountKey = "leftAmount", std::string usedAmountKey = "usedAmount")
        : numberKey(std::move(numberKey)),
          currentAmountKey(std::move(currentAmountKey)),
          leftAmountKey(std::move(leftAmountKey)),
          usedAmountKey(std::move(usedAmountKey)) {}

    std::string cardNumber;
    double currentAmount = 0;
    double leftAmount = 0;
    double usedAmount = 0;
    const std::string numberKey;
    const std::string currentAmountKey;
    const std::string leftAmountKey;
    const std::string usedAmountKey;

    /// The number and each amount under its own key.
    Json getParameters() const;
};

/// A delivery window as the price header shows it; times in seconds since 1970.
class DefaultCheckoutTimeSlot {
public:
    std::string id;
    double startTime = 0;
    double endTime = 0;
    std::optional<std::string> price;
};

}  // namespace kartova
