#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class Cart;
class Promotion;

/// How many more units of a promotion's products complete its next realisation (one more
/// buy X for Y, buy X get Y, ...). 0 means nothing to complete.
class ProductOffersAnalizator {
public:
    /// A checkout product as the checkout counts it.
    struct CheckoutProduct {
        std::string productID;
        std::int64_t orderedCount = 0;
        bool isProblematic = false;
    };

    ProductOffersAnalizator() = delete;

    /// Over the checkout's products (none while it has no product list).
    static std::int64_t resolveQuantity(Promotion& promotion,
                                        const std::optional<std::vector<CheckoutProduct>>& checkoutProducts);
    static std::int64_t resolveQuantity(Promotion& promotion, const Cart& cart);
    /// With `commonProductsQuantity` units already held.
    static std::int64_t resolveQuantity(Promotion& promotion, std::int64_t commonProductsQuantity);
    /// Units of the promotion's products in the basket's live lines (the first line per product).
    static std::int64_t commonProducts(const Cart& cart, const Promotion& promotion);
    /// Ordered units of the promotion's products among the checkout's sound products.
    static std::int64_t commonProducts(const std::optional<std::vector<CheckoutProduct>>& checkoutProducts,
                                       const Promotion& promotion);
    /// Units that make one realisation (1 for kinds without groups).
    static std::int64_t resolveRealisationQuantity(Promotion& promotion);
};

}  // namespace kartova
