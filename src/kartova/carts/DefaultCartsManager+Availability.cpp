// What the basket panel and the shelf ask about a basket before it may be bought. Lines flagged
// deleted are no part of the basket here: they neither count as lines nor as unavailable ones.
#include "kartova/carts/DefaultCartsManager.hpp"

#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/carts/ProductKindsProtocol.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"

namespace kartova {
namespace {

std::vector<std::string> productIdsOf(const db::Results<CartProduct>& lines) {
    std::vector<std::string> ids;
    ids.reserve(lines.count());
    for (const auto& line : lines) ids.push_back(line.productId());
    return ids;
}

/// The available catalogue products of the ids, by rank; none when the catalogue is missing.
std::optional<db::Results<Product>> availableProducts(const std::vector<std::string>& ids) {
    return Manager::fetchProductsWithIDs(ids, getDescriptor({ProductSortingTypes::byRank}), false);
}

}  // namespace

std::optional<db::Results<CartProduct>> DefaultCartsManager::fetchAvailabelProducts(const Cart& cart) {
    if (!user_) return std::nullopt;
    const auto layer = ActiveSlots::dataCustomizationLayer();
    const auto age = layer ? layer->userAge(*user_) : user_->userAge();
    const auto lines = fetchCartProducts(cart);
    const auto products = availableProducts(productIdsOf(lines));
    if (!products) return std::nullopt;
    std::vector<std::string> buyable;
    for (const auto& product :
         products->filter("ANY productVariants.productVariantInventoryAvailable == true AND productIsActive == true "
                          "AND productAgeRestriction <= %ld",
                          age)) {
        buyable.push_back(product.productId());
    }
    return lines.filter("productInStock == true AND productId IN %@", buyable);
}

bool DefaultCartsManager::cartDoesNotContainNotAvailableProducts(const Cart& cart) {
    const auto lines = fetchCartProducts(cart);
    if (!lines.filter("productInStock == false").isEmpty()) return false;
    const auto available = fetchAvailabelProducts(cart);
    if (!available) return false;
    return available->count() == lines.count();
}

std::int64_t DefaultCartsManager::getCentralProductBasketCount(const std::string& productId) {
    const auto active = fetchActiveCart();
    if (!active || active->isInvalidated()) return 0;
    std::int64_t count = 0;
    for (const auto& line : active->products()) {
        if (line.productId() == productId) count = line.deleted() ? 0 : line.quantity();
    }
    return count;
}

DigitalTicketState DefaultCartsManager::digitalTicketState(const Cart& cart) {
    const auto lines = fetchCartProducts(cart);
    const auto products = availableProducts(productIdsOf(lines));
    if (!products || !productKinds_) return DigitalTicketState::none;
    std::size_t tickets = 0;
    for (const auto& product : *products) {
        if (productKinds_->isDigitalTicket(product)) ++tickets;
    }
    if (tickets == 0) return DigitalTicketState::none;
    return tickets == lines.count() ? DigitalTicketState::onlyDigital : DigitalTicketState::mixed;
}

}  // namespace kartova
