#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kartova {
namespace {

std::string priceText(const Json& object, const char* key) {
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
    prices.discount = priceText(json, "discount");
    prices.giftcard = priceText(json, "giftcard");
    prices.delivery = priceText(json, "delivery");
    prices.tax = priceText(json, "tax");
    prices.total = priceText(json, "totalPrice");
    prices.final = priceText(json, "finalPrice");
    prices.lowVAT = priceText(json, "low_vat");
    prices.highVAT = priceText(json, "hight_vat");
    prices.points = priceText(json, "loyalty_points");
    prices.minimumPrice = priceText(json, "minimum");
    prices.totalPriceBeforeDiscount = priceText(json, "totalPriceBeforeDiscount");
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

}  // namespace kartova
