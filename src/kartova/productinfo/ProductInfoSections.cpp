#include "kartova/productinfo/ProductInfoSections.hpp"

#include <array>
#include <utility>

namespace kartova {
namespace {

constexpr std::array<std::pair<ProductInfoSections, std::string_view>, 13> productInfoSectionNames{{
    {ProductInfoSections::rating, "rating"},
    {ProductInfoSections::homeDeliveryOnly, "homeDeliveryOnly"},
    {ProductInfoSections::digitalTicket, "digitalTicket"},
    {ProductInfoSections::otcWarning, "otcWarning"},
    {ProductInfoSections::images, "images"},
    {ProductInfoSections::prices, "prices"},
    {ProductInfoSections::onlyOnline, "onlyOnline"},
    {ProductInfoSections::loyalty, "loyalty"},
    {ProductInfoSections::promotions, "promotions"},
    {ProductInfoSections::products, "products"},
    {ProductInfoSections::comment, "comment"},
    {ProductInfoSections::description, "description"},
    {ProductInfoSections::actions, "actions"},
}};

}  // namespace

std::string_view toString(ProductInfoSections section) {
    for (const auto& [value, name] : productInfoSectionNames) {
        if (value == section) return name;
    }
    return {};
}

std::optional<ProductInfoSections> productInfoSectionsFromString(std::string_view text) {
    for (const auto& [value, name] : productInfoSectionNames) {
        if (name == text) return value;
    }
    return std::nullopt;
}

}  // namespace kartova
