#include "kartova/carts/DeliveryMethods.hpp"

#include <array>
#include <utility>

namespace kartova {
namespace {

constexpr std::array<std::pair<DeliveryMethods, std::string_view>, 4> kTexts{{
    {DeliveryMethods::pickUpInStore, "store"},
    {DeliveryMethods::homeDelivery, "address"},
    {DeliveryMethods::checkOutInStore, "checkOutInStore"},
    {DeliveryMethods::none, "none"},
}};

}  // namespace

std::string_view toString(DeliveryMethods method) {
    for (const auto& [value, text] : kTexts) {
        if (value == method) return text;
    }
    return {};
}

std::optional<DeliveryMethods> deliveryMethodFromString(std::string_view text) {
    for (const auto& [value, name] : kTexts) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace kartova
