#include "kartova/pricing/KovaCartPrice.hpp"

#include "kartova/pricing/CartConclusions.hpp"
#include "kartova/pricing/DeliveryCart.hpp"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdlib>
#include <string>

namespace kartova {

namespace {

// The whole text must be the number.
double amount(const Json& dictionary, const char* key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_string()) return 0;
    const auto& text = it->get_ref<const std::string&>();
    if (text.empty()) return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size() ? value : 0;
}

std::int64_t integer(const Json& dictionary, const char* key) {
    const auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_string()) return 0;
    const auto& text = it->get_ref<const std::string&>();
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    std::int64_t value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && first != last ? value : 0;
}

// Shortest text that reads back as the same double.
std::string text(double value) {
    char buffer[64];
    const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace

KovaCartPrice KovaCartPrice::fromDict(const Json& d) {
    KovaCartPrice price;
    if (!d.is_object()) return price;
    price.discount = amount(d, "discount");
    price.giftcard = amount(d, "giftcard");
    price.delivery = amount(d, "delivery");
    price.tax = amount(d, "tax");
    price.total = amount(d, "totalPrice");
    price.final = amount(d, "finalPrice");
    price.lowVAT = amount(d, "low_vat");
    price.highVAT = amount(d, "hight_vat");
    price.points = integer(d, "loyalty_points");
    price.minimumPrice = amount(d, "minimum");
    price.totalPriceBeforeDiscount = amount(d, "totalPriceBeforeDiscount");
    const auto can = d.find("canPurchase");
    price.canPurchase = can != d.end() && can->is_boolean() && can->get<bool>();
    return price;
}

KovaCartPrice KovaCartPrice::fromConclusions(const CartConclusions& conclusions) {
    KovaCartPrice price;
    const double before = conclusions.computeOriginalPrice();
    const double after = conclusions.computePrice();
    price.total = before;
    price.final = after;
    price.discount = before - after;
    const auto& products = conclusions.getValueAbles();
    if (!products.empty() && products.back()->productId() == DeliveryCart::deliveryItemId) {
        price.delivery = products.back()->computePrice();
    }
    price.canPurchase = conclusions.allowToPurchase();
    return price;
}

Json KovaCartPrice::toDict() const {
    return Json{
        {"discount", text(discount)},
        {"giftcard", text(giftcard)},
        {"delivery", text(delivery)},
        {"tax", text(tax)},
        {"totalPrice", text(total)},
        {"finalPrice", text(final)},
        {"low_vat", text(lowVAT)},
        {"hight_vat", text(highVAT)},
        {"loyalty_points", std::to_string(points)},
        {"minimum", text(minimumPrice)},
        {"totalPriceBeforeDiscount", text(totalPriceBeforeDiscount)},
        {"canPurchase", canPurchase},
    };
}

}  // namespace kartova
