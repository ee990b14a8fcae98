#pragma once

#include "foundation/Json.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// The checkout's price summary as the server's price call returns it. Amounts stay the texts
/// the server sent; local sums read them as numbers and write them back with two decimals.
class DefaultCheckoutPriceObject {
public:
    DefaultCheckoutPriceObject() = default;
    /// From the "summaryPrice" object: a number member becomes its decimal text, a missing or
    /// null member the empty text, and a missing "canPurchase" false.
    static DefaultCheckoutPriceObject fromJSON(const Json& summaryPrice);

    std::string discount = "0.0";
    std::string giftcard = "0.0";
    std::string delivery = "0.0";
    std::string tax = "0.0";
    std::string total = "0.0";
    std::string final = "0.0";
    std::string lowVAT = "0.0";
    std::string highVAT = "0.0";
    std::string points = "0";
    std::string minimumPrice = "0.0";
    std::string totalPriceBeforeDiscount = "0.0";
    bool canPurchase = true;

    /// A whole text read as a decimal number; none for anything else (empty, "12abc", "nan").
    static std::optional<double> number(std::string_view text);
    /// number(), with 0 for a text that is not a number.
    static double numberOrZero(std::string_view text) { return number(text).value_or(0); }
    /// "%.2f".
    static std::string money(double amount);
    /// How the checkout writes an amount, in every language: the platform's currency sign, a
    /// blank and two decimals ("₪ 12.50").
    static std::string amountText(double amount);
    /// The same for an amount given as a number text ("12.5"); a text that is not a number stays
    /// as it is ("" stays "").
    static std::string amountText(std::string_view amount);
    /// A discount written the same way, with a minus before the sign ("-₪ 5.50"), whichever way
    /// round the server wrote it; nothing off reads as a plain zero amount, and a text that is
    /// not a number stays.
    static std::string discountText(std::string_view amount);
};

}  // namespace kartova
