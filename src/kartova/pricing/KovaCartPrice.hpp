#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <map>
#include <memory>

namespace kartova {

class CartConclusions;

/// The price summary of one basket at one retailer, from the server's "summaryPrice" or from
/// the offline engine. Amounts are in the retailer's currency, unrounded.
struct KovaCartPrice {
    double discount = 0;
    double giftcard = 0;
    double delivery = 0;
    double tax = 0;
    /// Price before promotions.
    double total = 0;
    /// Price to pay.
    double final = 0;
    double lowVAT = 0;
    double highVAT = 0;
    std::int64_t points = 0;
    double minimumPrice = 0;
    double totalPriceBeforeDiscount = 0;
    bool canPurchase = false;

    /// From the server's "summaryPrice" object: amounts are decimal texts, "loyalty_points" a
    /// base-10 integer text, "canPurchase" a boolean; anything else reads as 0 or false.
    static KovaCartPrice fromDict(const Json& dictionary);
    /// From one retailer's offline result. A delivery fee the engine priced is part of `total`
    /// and `final` and is also reported in `delivery`.
    static KovaCartPrice fromConclusions(const CartConclusions& conclusions);
    /// The summary as the server sends it (what a backend answers with).
    Json toDict() const;

    friend bool operator==(const KovaCartPrice&, const KovaCartPrice&) = default;
};

using KovaCartPrices = std::map<std::int64_t, KovaCartPrice>;

}  // namespace kartova
