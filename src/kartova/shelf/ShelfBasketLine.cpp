#include "kartova/shelf/ShelfBasketLine.hpp"

#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"

namespace kartova {

std::int64_t activeBasketQuantity(std::string_view productId) {
    const auto service = ActivationService::current();
    if (!service) return 0;
    const auto cart = service->findActive();
    if (!cart) return 0;
    std::int64_t quantity = 0;
    for (const auto& line : cart->products()) {
        if (line.deleted() || line.productId() != productId) continue;
        quantity = line.quantity();
    }
    return quantity;
}

}  // namespace kartova
