#pragma once

#include <optional>
#include <string_view>

namespace kartova {

/// The sections of the product information drawer, in the drawer's order.
enum class ProductInfoSections {
    rating,
    homeDeliveryOnly,
    digitalTicket,
    otcWarning,
    images,
    prices,
    onlyOnline,
    loyalty,
    promotions,
    products,
    comment,
    description,
    actions,
};

std::string_view toString(ProductInfoSections section);
std::optional<ProductInfoSections> productInfoSectionsFromString(std::string_view text);

}  // namespace kartova
