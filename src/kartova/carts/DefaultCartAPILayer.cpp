#include "kartova/carts/DefaultCartAPILayer.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/api/LoadAndStore.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/CartsServiceProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/carts/BasicCartProduct.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

using Unit = rx::Unit;
using Producer = rx::SignalProducer<Unit, KovaError>;
using Step = std::function<std::optional<KovaError>(const Json&, const rx::Observer<Unit, KovaError>&)>;

std::string cartPath(std::int64_t id) { return "carts/" + pathSegment(std::to_string(id)); }

/// Hands a returned basket to the carts service on the main queue; the caller completes at once.
void save(const Json& cart, std::function<void()> before = nullptr) {
    const auto id = cart.is_object() ? cart.find("cartId") : cart.end();
    if (!cart.is_object() || id == cart.end() || !id->is_number_integer()) {
        if (before) dispatch::DispatchQueue::main().async(std::move(before));
        return;
    }
    dispatch::DispatchQueue::main().async([cart, cartId = id->get<std::int64_t>(), before = std::move(before)] {
        if (before) before();
        const auto manager = ActiveSlots::sharedCartsManager();
        if (const auto service = manager ? manager->service() : nullptr) service->resolve(cart, cartId);
    });
}

const Step mergeStep = [](const Json& payload, const rx::Observer<Unit, KovaError>&) {
    save(payload);
    return std::optional<KovaError>();
};

const Step ignoreStep = [](const Json&, const rx::Observer<Unit, KovaError>&) { return std::optional<KovaError>(); };

const Step emptyValueStep = [](const Json&, const rx::Observer<Unit, KovaError>& out) {
    out.sendValue(Unit{});
    return std::optional<KovaError>();
};

/// The basket object with "uniqLocalId" set from its "cartId" (null without one).
Json withUniqueId(Json cart) {
    if (!cart.is_object()) return cart;
    const auto id = cart.find("cartId");
    cart["uniqLocalId"] = id != cart.end() ? *id : Json(nullptr);
    return cart;
}

}  // namespace

// --- Requests ----------------------------------------------------------------------------------

DefaultCartRequests DefaultCartRequests::getCart(std::int64_t id) { return {Case::getCart, cartPath(id), Json::object()}; }

DefaultCartRequests DefaultCartRequests::getCartProducts(std::int64_t id) {
    return {Case::getCartProducts, cartPath(id) + "/products", Json::object()};
}

DefaultCartRequests DefaultCartRequests::createCart(const std::string& name, const std::string& uniqLocalId,
                                                    Json products) {
    return {Case::createCart, "carts", Json{{"name", name}, {"uniqLocalId", uniqLocalId}, {"products", std::move(products)}}};
}

DefaultCartRequests DefaultCartRequests::updateProductQuantity(std::int64_t cartId, const std::string& productId,
                                                               std::int64_t quanitity) {
    return {Case::updateProductQuantity, cartPath(cartId) + "/products/" + pathSegment(productId),
            Json{{"quantity", quanitity}}};
}

DefaultCartRequests DefaultCartRequests::updateCart(std::int64_t id, const std::string& name, std::int64_t uniqLocalId) {
    return {Case::updateCart, cartPath(id), Json{{"name", name}, {"uniqLocalId", uniqLocalId}}};
}

DefaultCartRequests DefaultCartRequests::deleteCart(std::int64_t id) { return {Case::deleteCart, cartPath(id), Json::object()}; }

DefaultCartRequests DefaultCartRequests::deleteProduct(const std::string& id, std::int64_t cartId) {
    return {Case::deleteProduct, cartPath(cartId) + "/products/" + pathSegment(id), Json::object()};
}

DefaultCartRequests DefaultCartRequests::shareCart(std::int64_t id, const std::vector<std::string>& userIds,
                                                   const std::vector<std::string>& mobilePhones) {
    return {Case::shareCart, cartPath(id) + "/share",
            Json{{"externalUserIds", userIds}, {"mobilesNotLoginUsers", mobilePhones}}};
}

DefaultCartRequests DefaultCartRequests::acceptCart(std::int64_t id) {
    return {Case::acceptCart, cartPath(id) + "/accept", Json::object()};
}

DefaultCartRequests DefaultCartRequests::updateCartStatus(std::int64_t id, Cart::ShareStatus status) {
    return {Case::updateCartStatus, cartPath(id) + "/status/" + std::string(toString(status)), Json::object()};
}

DefaultCartRequests DefaultCartRequests::priceByDelivery(Json products, std::int64_t retailerId) {
    return {Case::priceByDelivery, "carts/price", Json{{"products", std::move(products)}, {"retailerId", retailerId}}};
}

DefaultCartRequests DefaultCartRequests::getCarts() { return {Case::getCarts, "carts", Json::object()}; }

std::string DefaultCartRequests::path() const { return path_; }

net::HttpMethod DefaultCartRequests::requestMethod() const {
    switch (case_) {
        case Case::getCart:
        case Case::getCartProducts:
        case Case::getCarts: return net::HttpMethod::get;
        case Case::updateCart: return net::HttpMethod::put;
        case Case::deleteCart:
        case Case::deleteProduct: return net::HttpMethod::del;
        case Case::createCart:
        case Case::updateProductQuantity:
        case Case::shareCart:
        case Case::acceptCart:
        case Case::updateCartStatus:
        case Case::priceByDelivery: return net::HttpMethod::post;
    }
    return net::HttpMethod::get;
}

// --- Layer ---------------------------------------------------------------------------------------

Producer DefaultCartAPILayer::priceByDelivery(const std::vector<BasicCartProduct>& products, std::int64_t retailerId) {
    Json lines = Json::array();
    for (const auto& product : products) {
        lines.push_back({{"productId", product.productId}, {"quantity", product.productQuantity}});
    }
    return loadAndStore<Unit>(DefaultCartRequests::priceByDelivery(std::move(lines), retailerId), ignoreStep);
}

Producer DefaultCartAPILayer::updateCart(std::int64_t id, const std::string& name, std::int64_t uniqLocalId) {
    return loadAndStore<Unit>(DefaultCartRequests::updateCart(id, name, uniqLocalId), emptyValueStep);
}

Producer DefaultCartAPILayer::updateCart(Cart::ShareStatus status, std::int64_t cartId) {
    return loadAndStore<Unit>(DefaultCartRequests::updateCartStatus(cartId, status), mergeStep);
}

Producer DefaultCartAPILayer::acceptCart(std::int64_t cartId) {
    return loadAndStore<Unit>(DefaultCartRequests::acceptCart(cartId), mergeStep);
}

Producer DefaultCartAPILayer::share(const Cart& cart, const std::vector<std::string>& userIds,
                                    const std::vector<std::string>& mobilePhones) {
    return loadAndStore<Unit>(DefaultCartRequests::shareCart(cart.cartId(), userIds, mobilePhones), mergeStep);
}

Producer DefaultCartAPILayer::deleteCart(const Cart& cart) {
    const auto localId = cart.uniqLocalId();
    return loadAndStore<Unit>(DefaultCartRequests::deleteCart(cart.cartId()),
                              [localId](const Json&, const rx::Observer<Unit, KovaError>&) {
                                  localRealmWriterWithRealm([&](db::Database& database) {
                                      auto record = database.object<Cart>(db::Value(localId));
                                      if (!record) return;
                                      // Its lines go with it: nothing else lists them.
                                      database.objects<CartProduct>().filter("cartUniqId == %ld", localId).deleteAll();
                                      database.remove(*record);
                                  });
                                  return std::optional<KovaError>();
                              });
}

Producer DefaultCartAPILayer::deleteCart(std::int64_t cartId) {
    return loadAndStore<Unit>(DefaultCartRequests::deleteCart(cartId), emptyValueStep);
}

Producer DefaultCartAPILayer::create(const Cart& cart) {
    const auto localId = cart.uniqLocalId();
    Json products = Json::array();
    for (const auto& line : cart.products()) {
        products.push_back({{"productId", line.productId()}, {"quantity", line.quantity()}});
    }
    return loadAndStore<Unit>(
        DefaultCartRequests::createCart(cart.name().value_or(""), std::to_string(localId), std::move(products)),
        [localId](const Json& payload, const rx::Observer<Unit, KovaError>&) {
            const auto id = payload.is_object() ? payload.find("cartId") : payload.end();
            if (!payload.is_object() || id == payload.end() || !id->is_number_integer()) return std::optional<KovaError>();
            const auto cartId = id->get<std::int64_t>();
            localRealmWriterWithRealm([&](db::Database& database) {
                if (auto record = database.objects<Cart>().filter("uniqLocalId == %ld", localId).first()) {
                    record->set("cartId", cartId);
                }
            });
            return std::optional<KovaError>();
        });
}

Producer DefaultCartAPILayer::updateCart(const Cart& cart) {
    const auto localId = cart.uniqLocalId();
    const auto sentAt = cart.updatedAt().value_or("");
    const auto name = cart.name().value_or("");
    return loadAndStore<Unit>(
        DefaultCartRequests::updateCart(cart.cartId(), name, localId),
        [localId, sentAt, name](const Json& payload, const rx::Observer<Unit, KovaError>&) {
            // The pending flag is cleared first, and only when nothing changed since the send,
            // so that the merge then takes the server's answer.
            save(payload, [localId, sentAt, name] {
                localRealmWriterWithRealm([&](db::Database& database) {
                    auto record = database.object<Cart>(db::Value(localId));
                    if (!record || record->deleted() || sentAt.empty()) return;
                    if (record->updatedAt().value_or("") == sentAt && record->name().value_or("") == name) {
                        record->set("needUpdate", false);
                    }
                });
            });
            return std::optional<KovaError>();
        });
}

Producer DefaultCartAPILayer::updateQuantity(const CartProduct& line, const Cart& cart) {
    const auto lineId = line.uniqLocalID();
    const auto sentAt = line.updatedAt().value_or("");
    const auto quantity = line.quantity();
    return loadAndStore<Unit>(
        DefaultCartRequests::updateProductQuantity(cart.cartId(), line.productId(), quantity),
        [lineId, sentAt, quantity](const Json&, const rx::Observer<Unit, KovaError>&) {
            quantitySent(lineId, sentAt, quantity);
            return std::optional<KovaError>();
        });
}

void DefaultCartAPILayer::quantitySent(std::int64_t lineId, const std::string& sentAt, std::int64_t quantity) {
    localRealmWriterWithRealm([&](db::Database& database) {
        auto record = database.objects<CartProduct>().filter("uniqLocalID == %ld", lineId).first();
        if (!record || record->isInvalidated() || sentAt.empty()) return;
        // A line changed or removed while the request was on its way keeps its flag.
        if (record->updatedAt().value_or("") == sentAt && record->quantity() == quantity && !record->deleted()) {
            record->set("needUpdate", false);
        }
    });
}

Producer DefaultCartAPILayer::getCart(std::int64_t cartId) {
    return loadAndStore<Unit>(DefaultCartRequests::getCart(cartId),
                              [](const Json& payload, const rx::Observer<Unit, KovaError>&) {
                                  save(withUniqueId(payload));
                                  return std::optional<KovaError>();
                              });
}

rx::SignalProducer<std::vector<Json>, KovaError> DefaultCartAPILayer::getCarts() {
    return loadAndStore<std::vector<Json>>(
        DefaultCartRequests::getCarts(),
        [](const Json& payload, const rx::Observer<std::vector<Json>, KovaError>& out) -> std::optional<KovaError> {
            if (!payload.is_array()) return KovaError::badServerResponse();
            std::vector<Json> carts;
            for (const auto& cart : payload) {
                if (cart.is_object()) carts.push_back(withUniqueId(cart));
            }
            out.sendValue(std::move(carts));
            return std::nullopt;
        });
}

Producer DefaultCartAPILayer::getCartProducts(std::int64_t cartId) {
    return loadAndStore<Unit>(DefaultCartRequests::getCartProducts(cartId), ignoreStep);
}

Producer DefaultCartAPILayer::deleteProduct(const CartProduct& line, const Cart& cart) {
    const auto lineId = line.uniqLocalID();
    return loadAndStore<Unit>(DefaultCartRequests::deleteProduct(line.productId(), cart.cartId()),
                              [lineId](const Json&, const rx::Observer<Unit, KovaError>&) {
                                  productDeleted(lineId);
                                  return std::optional<KovaError>();
                              });
}

void DefaultCartAPILayer::productDeleted(std::int64_t lineId) {
    localRealmWriterWithRealm([&](db::Database& database) {
        auto record = database.object<CartProduct>(db::Value(lineId));
        // A line added again meanwhile is no longer removed.
        if (record && record->deleted()) database.remove(*record);
    });
}

}  // namespace kartova
