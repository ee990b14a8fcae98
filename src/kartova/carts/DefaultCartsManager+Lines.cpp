// The carts manager's operations on the product lines of one basket.
#include "kartova/carts/DefaultCartsManager.hpp"

#include "foundation/Date.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/carts/LineRequests.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "reactive/Scheduler.hpp"

#include <algorithm>

namespace kartova {
namespace {

std::string now() { return foundation::formatISO8601(foundation::Date::now(), true); }

/// The store price of the product's first variant; none when there is no variant or no price.
std::optional<double> firstVariantPrice(const Product& product) {
    const auto variants = product.productVariants();
    if (variants.isEmpty()) return std::nullopt;
    return variants[0].productVariantInventoryPrice();
}

/// Stock from the store's count when one is known, then the product's maximum.
void applyStockAndMaximum(CartProduct& line, const Product& product) {
    if (line.availableCount() != 0) line.set("productInStock", line.availableCount() >= line.quantity());
    if (const auto maximum = product.productMaxQuantity(); maximum && line.quantity() > *maximum) {
        line.set("quantity", *maximum);
    }
}

bool usable(const std::optional<CartProduct>& line) { return line && !line->isInvalidated(); }

}  // namespace

db::Results<CartProduct> DefaultCartsManager::fetchCartProducts(const Cart& cart) {
    if (cart.isInvalidated()) return db::Results<CartProduct>();
    return cart.products().filter("deleted == false").sorted("order");
}

db::Results<CartProduct> DefaultCartsManager::fetchCartProducts(const Cart& cart, std::int64_t sourceId) {
    if (cart.isInvalidated()) return db::Results<CartProduct>();
    return fetchCartProducts(cart).filter("ownerId == %ld", sourceId);
}

std::vector<CartProduct> DefaultCartsManager::productsArray(const Cart& cart) {
    std::vector<CartProduct> lines;
    for (const auto& line : fetchCartProducts(cart)) {
        if (!line.isInvalidated()) lines.push_back(line);
    }
    return lines;
}

std::optional<CartProduct> DefaultCartsManager::fetchCartProduct(const std::optional<Cart>& cart,
                                                                 const std::string& productId, bool ignoreDeleted) {
    if (!cart || !service_) return std::nullopt;
    return service_->fetchCartProduct(*cart, productId, ignoreDeleted);
}

std::optional<CartProduct> DefaultCartsManager::fetchProductFromActiveCart(const std::string& productId) {
    return fetchCartProduct(fetchActiveCart(), productId, false);
}

void DefaultCartsManager::saveLocally(const CartProduct& cartProduct) {
    if (service_) service_->saveLocally(cartProduct);
}

void DefaultCartsManager::removeLocally(const CartProduct& cartProduct) {
    if (service_) service_->removeLocally(cartProduct);
}

rx::SignalProducer<rx::Unit, KovaError> DefaultCartsManager::sendOfflineProducts() {
    if (!service_) {
        return rx::SignalProducer<rx::Unit, KovaError>::error(
            KovaError(std::nullopt, "No carts service to send the basket lines", -1));
    }
    return service_->sendOfflineProducts();
}

std::optional<CartProduct> DefaultCartsManager::addCartProduct(const std::string& productId, const Cart& cart,
                                                               std::int64_t quantity) {
    // An invitation not yet accepted is someone else's basket: nothing goes into it.
    if (cart.permission() == Cart::Permission::pending) return std::nullopt;
    const auto product = Manager::DBGetProductByID(productId);
    if (!product || !service_) return std::nullopt;
    auto line = service_->fetchCartProduct(cart, productId, true);
    if (!usable(line)) return service_->cartProduct(*product, cart, quantity, true);
    const auto price = firstVariantPrice(*product);
    if (!price) return std::nullopt;
    localRealmWriter([&] {
        if (line->deleted()) {
            line->set("deleted", false);
            const auto highest = cart.products().asResults().max("order");
            line->set("order", highest ? highest->asDouble().value_or(1.0) : 1.0);
        }
        line->set("needUpdate", true);
        line->set("updatedAt", now());
        line->set("cartUniqId", cart.uniqLocalId());
        line->set("quantity", line->quantity() + quantity);
        line->set("price", *price);
        applyStockAndMaximum(*line, *product);
    });
    return line;
}

std::optional<CartProduct> DefaultCartsManager::removeCartProduct(const std::string& productId, const Cart& cart,
                                                                  std::int64_t quantity) {
    const auto product = Manager::DBGetProductByID(productId);
    if (!product || !service_) return std::nullopt;
    auto line = service_->fetchCartProduct(cart, productId, true);
    if (!usable(line)) return std::nullopt;
    // Compared, not subtracted: the offline sender removes whole lines with the largest count.
    if (quantity >= line->quantity()) {
        if (const auto deletion = deleteCartProduct(productId, cart)) deletion->start();
        return line;
    }
    localRealmWriter([&] {
        line->set("quantity", line->quantity() - quantity);
        line->set("needUpdate", true);
        line->set("updatedAt", now());
        if (const auto maximum = product->productMaxQuantity(); maximum && line->quantity() > *maximum) {
            line->set("quantity", *maximum);
        }
    });
    return line;
}

std::optional<rx::SignalProducer<rx::Unit, KovaError>> DefaultCartsManager::deleteCartProduct(
    const std::string& productId, const Cart& cart) {
    if (!service_) return std::nullopt;
    const auto line = service_->fetchCartProduct(cart, productId, true);
    if (!usable(line)) return std::nullopt;
    service_->removeLocally(*line);
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto carts = api ? api->cartAPILayer() : nullptr;
    // Without an API layer the removal stays flagged for the offline sender.
    if (!carts) return rx::SignalProducer<rx::Unit, KovaError>::empty();
    // In the line's turn: a quantity still on its way would make the removed line again on the server.
    return LineRequests::shared()
        .inTurn(line->uniqLocalID(), carts->deleteProduct(*line, cart))
        .observeOn(rx::QueueScheduler::main());
}

void DefaultCartsManager::changeProductCount(const Cart& cart, const Product& product, std::int64_t count) {
    if (!service_) return;
    const auto quantity = std::max<std::int64_t>(count, 0);
    auto line = service_->fetchCartProduct(cart, product.productId(), true);
    if (!usable(line)) {
        // Nothing to write back for a product the basket does not hold.
        if (quantity == 0) return;
        auto made = service_->createUnmanagedCartProduct(nullptr);
        const auto price = firstVariantPrice(product);
        if (!price) return;
        made.set("productId", product.productId());
        made.set("cartUniqId", cart.uniqLocalId());
        made.set("quantity", quantity);
        made.set("price", *price);
        made.set("imageURL", product.imageURLString());
        made.set("productName", product.productName());
        made.set("productBrand", product.productBrand());
        made.set("deleted", false);
        service_->appendToCart(made, cart);
        return;
    }
    localRealmWriter([&] {
        line->set("updatedAt", now());
        line->set("quantity", quantity);
        line->set("needUpdate", true);
        line->set("deleted", quantity == 0);
    });
}

std::optional<CartProduct> DefaultCartsManager::updateCartProductOffline(const Product& product, const Cart& cart,
                                                                         std::int64_t quantity) {
    if (!service_) return std::nullopt;
    auto line = service_->fetchCartProduct(cart, product.productId(), true);
    if (!usable(line)) return service_->cartProduct(product, cart, quantity, true);
    if (quantity < 1) {
        const auto products = cart.products();
        const auto index = products.indexOf(*line);
        if (!index) return line;
        localRealmWriter([&] {
            products.remove(*index);
            service_->removeLocally(*line);
        });
        return line;
    }
    const auto price = firstVariantPrice(product);
    if (!price) return std::nullopt;
    localRealmWriter([&] {
        if (line->deleted()) {
            line->set("deleted", false);
            line->set("order", static_cast<double>(cart.products().count() + 1));
        }
        line->set("needUpdate", true);
        line->set("cartUniqId", cart.uniqLocalId());
        line->set("quantity", quantity);
        line->set("price", *price);
        applyStockAndMaximum(*line, product);
    });
    return line;
}

}  // namespace kartova
