#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"

#include "kartova/config/PlatformGetters.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kartova {
namespace {

std::string summaryAmountText(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return "";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

}  // namespace

DefaultCheckoutPriceObject DefaultCheckoutPriceObject::fromJSON(const Json& summaryPrice) {
    static const Json empty = Json::object();
    const Json& json = summaryPrice.is_object() ? summaryPrice : empty;
    DefaultCheckoutPriceObject prices;
    prices.discount = summaryAmountText(json, "discount");
    prices.giftcard = summaryAmountText(json, "giftcard");
    prices.delivery = summaryAmountText(json, "delivery");
    prices.tax = summaryAmountText(json, "tax");
    prices.total = summaryAmountText(json, "totalPrice");
    prices.final = summaryAmountText(json, "finalPrice");
    prices.lowVAT = summaryAmountText(json, "low_vat");
    prices.highVAT = summaryAmountText(json, "hight_vat");
    prices.points = summaryAmountText(json, "loyalty_points");
    prices.minimumPrice = summaryAmountText(json, "minimum");
    prices.totalPriceBeforeDiscount = summaryAmountText(json, "totalPriceBeforeDiscount");
    const auto can = json.find("canPurchase");
    prices.canPurchase = can != json.end() && can->is_boolean() && can->get<bool>();
    return prices;
}

std::optional<double> DefaultCheckoutPriceObject::number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::string DefaultCheckoutPriceObject::money(double amount) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", amount);
    return buffer;
}

std::string DefaultCheckoutPriceObject::amountText(double amount) { return PlatformCurrencySymbol() + " " + money(amount); }

std::string DefaultCheckoutPriceObject::amountText(std::string_view amount) {
    const auto value = number(amount);
    return value ? amountText(*value) : std::string(amount);
}

std::string DefaultCheckoutPriceObject::discountText(std::string_view amount) {
    const auto value = number(amount);
    if (!value) return std::string(amount);
    const double off = std::fabs(*value);
    return money(off) == "0.00" ? amountText(0.0) : "-" + amountText(off);
}

}  // namespace kartova
