#pragma once

#include "kartova/carts/Cart.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The purchase model the order-history price panel shows: a basket being bought with its gift
// cards, promotions and price summary as numbers.
namespace kartova {

/// A number as its shortest decimal text that reads back the same; a whole number keeps one
/// decimal ("12.5", "3.0").
std::string decimalText(double value);

class PurchasePromo {
public:
    std::string description;
    double discount = 0;
    std::int64_t promoID = 0;
};

class GiftCard {
public:
    std::string cardNumber;
    double currentAmount = 0;
    double leftAmount = 0;
    double usedAmount = 0;
};

/// The price summary of a purchase.
class CLPObject {
public:
    double discount = 0;
    double delivery = 0;
    double tax = 0;
    double total = 0;
    double final = 0;
    double lowVAT = 0;
    double highVAT = 0;
    std::int64_t points = 0;
};

class Purchase {
public:
    std::int64_t basketID = -1;
    std::int64_t retailerID = -1;
    std::string name;
    std::string currencySymbol;
    std::string commentText;
    std::vector<GiftCard> giftCards;
    std::vector<std::string> giftCardsNumbers;
    std::vector<PurchasePromo> promos;
    std::optional<std::string> membershipCard;
    std::optional<CLPObject> prices;
    std::vector<CartProduct> products;
    std::vector<CartProduct> unavailableProducts;
    std::optional<std::string> logoURL;
    double headerHeight = 0;
};

}  // namespace kartova
