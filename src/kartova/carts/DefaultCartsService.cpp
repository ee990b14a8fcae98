#include "kartova/carts/DefaultCartsService.hpp"

#include "foundation/Date.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/LineRequests.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"

#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <limits>
#include <memory>

namespace kartova {
namespace {

using Unit = rx::Unit;
using Producer = rx::SignalProducer<Unit, KovaError>;

// --- Reading server dictionaries: a missing key or a value of another type takes the default ---

std::string text(const Json& object, const char* key, std::string fallback = {}) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::optional<std::string> optionalText(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::int64_t integer(const Json& object, const char* key, std::int64_t fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return fallback;
    return it->get<std::int64_t>();
}

double number(const Json& object, const char* key, double fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

/// A list whose every element is a dictionary; none otherwise.
std::optional<std::vector<Json>> dictionaries(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array()) return std::nullopt;
    std::vector<Json> list;
    for (const auto& element : *it) {
        if (!element.is_object()) return std::nullopt;
        list.push_back(element);
    }
    return list;
}

/// The integer of a line's "quantity" text: blanks, a sign, then digits up to the first other
/// character; 0 without digits. A JSON number is not a quantity text.
std::int64_t quantityOf(const Json& line) {
    const std::string value = text(line, "quantity", "0");
    std::size_t i = 0;
    while (i < value.size() && std::isspace(static_cast<unsigned char>(value[i]))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    std::int64_t result = 0;
    constexpr auto limit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        if (result > limit) break;
        result = result * 10 + (value[i] - '0');
    }
    return negative ? -result : result;
}

// --- Catalogue copy ------------------------------------------------------------------------------

std::optional<double> priceOf(const Product& product) {
    const auto variants = product.productVariants();
    if (variants.isEmpty()) return std::nullopt;
    return variants[0].productVariantInventoryPrice();
}

/// Copies price, image, name and brand; false (nothing copied) for a product without a price.
bool copyCatalogue(CartProduct& line, const std::optional<Product>& product) {
    if (!product) return false;
    const auto price = priceOf(*product);
    if (!price) return false;
    line.set("price", *price);
    line.set("imageURL", product->imageURLString());
    line.set("productName", product->productName());
    line.set("productBrand", product->productBrand());
    return true;
}

bool isGone(const db::Object& record) { return record.isManaged() && record.isInvalidated(); }

/// Writes through the user-database writer when the record is stored, else in memory only.
void writeRecord(const db::Object& record, const std::function<void()>& closure,
            const std::vector<db::NotificationToken>& withoutNotifying = {}) {
    if (record.isManaged()) {
        if (!record.isInvalidated()) localRealmWriter(withoutNotifying, closure);
    } else {
        closure();
    }
}

std::shared_ptr<db::Database> connection(db::Database* given) {
    if (given) return given->shared_from_this();
    return Manager::getLocalDB(false);
}

/// The basket with that server id that was removed on the device and whose removal is still
/// to reach the server; a merge neither revives nor duplicates it.
bool removedOffline(db::Database& database, std::int64_t cartId) {
    return !database.objects<Cart>().filter("deleted == true AND cartId == %ld", cartId).isEmpty();
}

/// The current user, unless it is missing or was deleted from the database.
std::optional<KartovaUser> currentUser(db::Database& database) {
    auto user = Manager::DBGetCurrentUser(true, &database);
    if (!user || user->isInvalidated()) return std::nullopt;
    return user;
}

/// A member dictionary reduced to the fields it can set: texts (or null for the optional
/// ones) under their own keys; none without an integer "userId".
std::optional<Json> memberFields(const Json& member) {
    const auto id = member.find("userId");
    if (id == member.end() || !id->is_number_integer()) return std::nullopt;
    Json fields{{"userId", id->get<std::int64_t>()}};
    for (const char* key : {"mobilePhone", "avatar", "firstName", "lastName", "createdAt", "updatedAt"}) {
        const auto it = member.find(key);
        if (it != member.end() && (it->is_string() || it->is_null())) fields[key] = *it;
    }
    if (const auto it = member.find("permissionId"); it != member.end() && it->is_string()) {
        fields["permissionId"] = *it;
    }
    return fields;
}

std::shared_ptr<CartAPILayerProtocol> cartAPILayer() {
    const auto api = ActiveSlots::apiCustomizationLayer();
    return api ? api->cartAPILayer() : nullptr;
}

Producer updateProducts(const Cart& cart) {
    // Lines of a basket the server does not know yet travel with its creation.
    if (isGone(cart) || cart.cartId() == -1) return Producer::empty();
    std::vector<CartProduct> pending;
    for (const auto& line : cart.products()) {
        if (line.needUpdate()) pending.push_back(line);
    }
    std::vector<Producer> requests;
    const auto manager = ActiveSlots::sharedCartsManager();
    const auto api = cartAPILayer();
    for (const auto& line : pending) {
        if (line.deleted()) {
            if (manager) manager->removeCartProduct(line.productId(), cart, std::numeric_limits<std::int64_t>::max());
        } else if (api) {
            requests.push_back(
                LineRequests::shared().inTurn(line.uniqLocalID(), api->updateQuantity(line, cart).retry(2)));
        }
    }
    return Producer::merge(std::move(requests));
}

}  // namespace

// --- Times and ids -------------------------------------------------------------------------------

std::string DefaultCartsService::timestamp() { return foundation::formatISO8601(foundation::Date::now(), true); }

std::optional<double> DefaultCartsService::parseTimestamp(std::string_view value) {
    if (value.size() < 19) return std::nullopt;
    std::string normal(value);
    if (normal[10] == ' ') normal[10] = 'T';
    if (const auto date = foundation::parseISO8601(normal)) return date->secondsSince1970;
    // No zone: read in the device's zone, as the server's local times are meant.
    const auto zone = foundation::TimeZone::current();
    const auto utc = foundation::parseISO8601(normal + "Z");
    if (!utc) return std::nullopt;
    const double guess = utc->secondsSince1970;
    const double offset = zone.secondsFromGMT(foundation::Date{guess - zone.secondsFromGMT(*utc)});
    return guess - offset;
}

std::int64_t DefaultCartsService::applicationId() {
    const auto platform = ExtractedLogic::platformID();
    if (platform != PlatformId::unknown) return rawValue(platform);
    return Manager::defaultsGetInt("platformData.platform_id", DataStorageIdentificators::platform);
}

std::string DefaultCartsService::cartTopic(std::int64_t cartId) {
    return std::to_string(applicationId()) + "_cart_" + std::to_string(cartId);
}

// --- Baskets -------------------------------------------------------------------------------------

void DefaultCartsService::change(Cart::ShareStatus status, const Cart& cart) {
    writeRecord(cart, [&] { Cart(cart).set("status", std::string(toString(status))); });
}

bool DefaultCartsService::add(const Cart& cart) {
    if (!Manager::getLocalDB(false)) return false;
    return localRealmWriterWithRealm([&](db::Database& database) {
        Cart record = cart;
        database.add(record, db::UpdatePolicy::all);
    });
}

std::optional<Cart> DefaultCartsService::fetchCart(std::int64_t cartId, db::Database* database) {
    const auto db = connection(database);
    if (!db) return std::nullopt;
    return db->objects<Cart>().filter("deleted == false AND cartId == %ld", cartId).first();
}

std::optional<Cart> DefaultCartsService::fetchCart(std::int64_t cartId) { return fetchCart(cartId, nullptr); }

void DefaultCartsService::change(const std::string& name, const Cart& cart) {
    const auto now = timestamp();
    writeRecord(cart, [&] {
        Cart record = cart;
        record.set("name", name);
        record.set("updatedAt", now);
        record.set("needUpdate", true);
    });
}

Cart DefaultCartsService::createUnmanagedCart(db::Database* database) {
    Cart cart;
    const auto now = timestamp();
    cart.set("userId", std::int64_t{0});
    cart.set("permissionId", std::string("owner"));
    cart.set("mobilePhone", Utilities::validateDigits(Manager::getPhoneNumberWithoutFormatWithPrefix()));
    cart.set("name", Cart::defaultName());
    cart.set("createdAt", now);
    cart.set("updatedAt", now);
    cart.set("needUpdate", true);
    cart.set("status", std::string("cart"));
    const auto db = connection(database);
    if (!db) return cart;
    const auto highest = db->objects<Cart>().max("uniqLocalId");
    cart.set("uniqLocalId", (highest ? highest->asInt().value_or(0) : 0) + 1);
    return cart;
}

Cart DefaultCartsService::createCartLocally() {
    Cart cart = createUnmanagedCart(nullptr);
    add(cart);
    return cart;
}

void DefaultCartsService::removeLocally(const Cart& cart, const std::vector<db::NotificationToken>& withoutNotifying) {
    const auto now = timestamp();
    // Flagged for sending: a removal the server did not take is sent again later.
    writeRecord(
        cart,
        [&] {
            Cart record = cart;
            record.set("deleted", true);
            record.set("needUpdate", true);
            record.set("updatedAt", now);
        },
        withoutNotifying);
}

std::optional<db::Results<Cart>> DefaultCartsService::fetchAllCarts() {
    const auto db = Manager::getLocalDB(false);
    if (!db) return std::nullopt;
    return db->objects<Cart>().sorted({{"createdAt", true}, {"uniqLocalId", true}});
}

std::optional<db::Results<Cart>> DefaultCartsService::fetchCarts() {
    const auto db = Manager::getLocalDB(false);
    if (!db) return std::nullopt;
    return db->objects<Cart>().filter("deleted == false").sorted({{"createdAt", true}, {"uniqLocalId", true}});
}

std::optional<OfflineCarts> DefaultCartsService::fetchOfflineCarts() {
    const auto db = Manager::getLocalDB(false);
    if (!db) return std::nullopt;
    const auto all = db->objects<Cart>();
    return OfflineCarts{all.filter("cartId == -1"), all.filter("deleted == true && needUpdate == true"),
                        all.filter("needUpdate == true AND deleted == false")};
}

void DefaultCartsService::resolve(const std::vector<Json>& carts) {
    const auto db = Manager::getLocalDB(false);
    if (!db || !currentUser(*db)) return;
    Utilities::print("Cart to sync " + std::to_string(carts.size()));
    for (const auto& server : carts) {
        const auto users = dictionaries(server, "users");
        const Json owner = users && !users->empty() ? users->front() : Json::object();
        const auto cartId = integer(server, "cartId", -999);
        const auto name = text(server, "name");
        const auto mobilePhone = text(owner, "mobilePhone");
        const auto updatedAt = text(owner, "updatedAt");
        const auto createdAt = text(owner, "createdAt");
        const auto userId = integer(owner, "userId", -999);
        const auto permissionId = text(owner, "permissionId", std::string(emptyStringID));

        // -1 names the baskets the server does not know yet; no server basket carries it.
        if (cartId == -1) continue;
        if (auto local = fetchCart(cartId, db.get())) {
            const auto localTime = parseTimestamp(local->updatedAt().value_or(""));
            const auto serverTime = parseTimestamp(updatedAt);
            if (localTime && serverTime) {
                if (*localTime < *serverTime) {
                    const auto topic = optionalText(server, "topic");
                    localRealmWriter([&] {
                        // A rename still to be sent stays; it reaches the server afterwards.
                        if (!local->needUpdate()) {
                            local->set("name", name);
                            local->set("updatedAt", updatedAt);
                        }
                        local->set("mobilePhone", mobilePhone);
                        local->set("createdAt", createdAt);
                        local->set("topic", topic);
                        local->set("userId", userId);
                        local->set("permissionId", permissionId);
                        local->set("deleted", false);
                        local->set("status", std::string("cart"));
                    });
                    Utilities::print("Cart synced by server");
                } else {
                    Utilities::print("Cart wasn't updated");
                }
            }
        } else if (removedOffline(*db, cartId)) {
            // Removed on the device; the removal is sent after the merge.
            continue;
        } else {
            Cart cart = createUnmanagedCart(db.get());
            cart.set("name", name);
            cart.set("mobilePhone", mobilePhone);
            cart.set("updatedAt", updatedAt);
            cart.set("createdAt", createdAt);
            cart.set("userId", userId);
            cart.set("permissionId", permissionId);
            cart.set("cartId", cartId);
            cart.set("needUpdate", false);
            cart.set("status", std::string("cart"));
            cart.set("topic", cartTopic(cartId));
            add(cart);
            Utilities::print("synced new Cart");
        }
        resolveCartProducts(dictionaries(server, "products"), cartId);
        resolveUsers(users, cartId);
    }
}

void DefaultCartsService::resolve(const Json& server, std::int64_t id) {
    const auto db = Manager::getLocalDB(false);
    if (!db) return;
    const auto cartId = integer(server, "cartId", -999);

    // -1 names the baskets the server does not know yet: never a server basket's record.
    if (cartId == -1) return;
    std::optional<Cart> target;
    if (id != -1) target = fetchCart(id, db.get());
    if (!target) target = fetchCart(cartId, db.get());
    bool isNew = false;
    if (!target) {
        if (removedOffline(*db, cartId) || (id != -1 && removedOffline(*db, id))) return;
        // A new record always takes the next free local id: the server id may be a local id
        // of another basket.
        target = createUnmanagedCart(db.get());
        add(*target);
        isNew = true;
    }
    Cart cart = *target;
    if (isGone(cart)) return;
    const bool pending = !isNew && cart.needUpdate();
    localRealmWriter([&] {
        // A change still to be sent is kept; the server hears of it afterwards.
        if (!pending) {
            cart.set("name", text(server, "name"));
            cart.set("updatedAt", text(server, "updatedAt"));
        }
        cart.set("mobilePhone", text(server, "mobilePhone"));
        cart.set("createdAt", text(server, "createdAt"));
        cart.set("userId", integer(server, "userId", -999));
        cart.set("permissionId", text(server, "permissionId", "owner"));
        cart.set("cartId", cartId);
        cart.set("status", text(server, "status"));
        cart.set("topic", optionalText(server, "topic"));
    });
    if (const auto activation = ActivationService::current(); activation && activation->isActive(cart)) {
        activation->setActive(cart);
    }
    if (!pending) localRealmWriter([&] { cart.set("needUpdate", false); });
    if (!cart.isManaged()) add(cart);
    resolveCartProducts(dictionaries(server, "products"), cartId);
    resolveUsers(dictionaries(server, "users"), cartId);
}

void DefaultCartsService::resolveUsers(const std::optional<std::vector<Json>>& users, std::int64_t cartId) {
    const auto db = Manager::getLocalDB(false);
    if (!db || !users || cartId == -1) return;
    const auto user = currentUser(*db);
    if (!user) return;
    auto cart = fetchCart(cartId, db.get());
    if (!cart) return;
    const auto ownId = user->userID();
    localRealmWriter([&] {
        // Only this basket's list is emptied; member records are shared by every basket.
        const auto members = cart->usersInCart();
        members.removeAll();
        for (const auto& member : *users) {
            const auto fields = memberFields(member);
            if (!fields) continue;
            const UserInCart record(db->create(UserInCart::schema().className(), *fields, db::UpdatePolicy::modified));
            if (record.userId() == ownId && !record.mobilePhone().value_or("").empty()) continue;
            if (!members.indexOf(record)) members.append(record);
        }
    });
}

// --- Basket lines --------------------------------------------------------------------------------

Producer DefaultCartsService::sendOfflineProducts() {
    const auto manager = ActiveSlots::sharedCartsManager();
    auto carts = manager ? manager->fetchCarts(true) : std::nullopt;
    if (!carts) return Producer::error(KovaError(std::nullopt, "Failed to fetch carts", 666));
    return Producer([carts = std::move(*carts)](const rx::Observer<Unit, KovaError>& out, const rx::Lifetime& lifetime) {
               std::vector<Producer> baskets;
               for (const auto& cart : carts) baskets.push_back(updateProducts(cart));
               lifetime += Producer::merge(std::move(baskets)).start(out);
           })
        .delay(0.17, rx::QueueScheduler::main());
}

Producer DefaultCartsService::updateProductsSignalProducer(const Cart& cart) { return updateProducts(cart); }

void DefaultCartsService::resolveCartProducts(const std::optional<std::vector<Json>>& cartProducts,
                                              std::int64_t cartId) {
    const auto db = Manager::getLocalDB(false);
    if (!db || !cartProducts || cartId == -1) return;
    const auto user = currentUser(*db);
    if (!user) return;
    const auto found = fetchCart(cartId, db.get());
    if (!found || isGone(*found)) return;
    Cart cart = *found;
    const auto ownerId = user->userID();

    for (const auto& server : *cartProducts) {
        const auto productId = text(server, "productId");
        const auto quantity = quantityOf(server);
        const auto order = number(server, "cartProductOrder", 0);
        auto local = fetchCartProduct(cart, productId, true);
        if (local) {
            CartProduct line = *local;
            if (line.deleted()) {
                if (quantity == 0) {
                    localRealmWriter([&] { db->remove(line); });  // the server took the removal
                } else if (!line.needUpdate()) {
                    // Still listed: the removal is sent again, the line stays removed.
                    localRealmWriter([&] { line.set("needUpdate", true); });
                }
            } else if (line.needUpdate()) {
                // The local quantity waits to be sent; it wins over the server's.
            } else if (quantity == 0) {
                localRealmWriter([&] { db->remove(line); });
            } else {
                const auto product = Manager::DBGetProductByID(productId);
                localRealmWriter([&] {
                    if (!copyCatalogue(line, product)) return;
                    line.set("productId", productId);
                    line.set("ownerId", ownerId);
                    line.set("order", order);
                    line.set("needUpdate", false);
                    line.set("cartUniqId", cart.uniqLocalId());
                    line.set("quantity", quantity);
                });
            }
        } else if (quantity != 0) {
            CartProduct line = createUnmanagedCartProduct(db.get());
            line.set("quantity", quantity);
            line.set("productId", productId);
            line.set("ownerId", ownerId);
            line.set("createdAt", text(server, "createdAt"));
            line.set("updatedAt", text(server, "updatedAt"));
            line.set("needUpdate", false);
            line.set("cartUniqId", cart.uniqLocalId());
            copyCatalogue(line, Manager::DBGetProductByID(productId));
            appendToCart(line, cart);
        }
    }
    sendOfflineProducts().observeOn(rx::QueueScheduler::main()).start();
}

std::optional<CartProduct> DefaultCartsService::fetchCartProduct(const Cart& cart, const std::string& productId,
                                                                 bool ignoreDeleted) {
    if (isGone(cart)) return std::nullopt;
    std::optional<CartProduct> best;
    const auto consider = [&best](const CartProduct& line) {
        // Lowest "order" first; equal orders keep list order.
        if (!best || line.order() < best->order()) best = line;
    };
    if (cart.isManaged()) {
        // The product's lines in one statement: each tile a strip binds asks, and reading every
        // line of the basket for it was a statement a line.
        const auto lines = ignoreDeleted ? cart.products().filter("productId == %@", productId)
                                         : cart.products().filter("productId == %@ AND deleted == false", productId);
        for (const auto& line : lines) consider(line);
    } else {
        for (const auto& line : cart.products()) {
            if (line.productId() != productId || (!ignoreDeleted && line.deleted())) continue;
            consider(line);
        }
    }
    if (best && isGone(*best)) return std::nullopt;
    return best;
}

CartProduct DefaultCartsService::createUnmanagedCartProduct(db::Database* database) {
    CartProduct line;
    const auto now = timestamp();
    line.set("quantity", std::int64_t{0});
    line.set("order", 0.0);
    line.set("needUpdate", true);
    line.set("updatedAt", now);
    line.set("createdAt", now);
    const auto db = connection(database);
    if (!db) return line;
    const auto highest = db->objects<CartProduct>().max("uniqLocalID");
    line.set("uniqLocalID", (highest ? highest->asInt().value_or(0) : 0) + 1);
    return line;
}

std::optional<CartProduct> DefaultCartsService::cartProduct(const Product& product, const Cart& cart,
                                                            std::int64_t quantity, bool needUpdate) {
    if (quantity == 0) return std::nullopt;
    CartProduct line = createUnmanagedCartProduct(nullptr);
    if (!copyCatalogue(line, product)) return std::nullopt;
    double order = 0;
    bool first = true;
    for (const auto& existing : cart.products()) {
        if (first || existing.order() > order) order = existing.order();
        first = false;
    }
    line.set("productId", product.productId());
    line.set("cartUniqId", cart.uniqLocalId());
    line.set("quantity", quantity);
    line.set("deleted", false);
    line.set("order", order);
    line.set("needUpdate", needUpdate);
    line.refreshQuantity(product);
    appendToCart(line, cart);
    return line;
}

void DefaultCartsService::removeLocally(const CartProduct& cartProduct) {
    const auto now = timestamp();
    // Flagged for sending: a removal the server did not take is sent again later.
    writeRecord(cartProduct, [&] {
        CartProduct line = cartProduct;
        line.set("deleted", true);
        line.set("needUpdate", true);
        line.set("quantity", std::int64_t{0});
        line.set("updatedAt", now);
    });
}

bool DefaultCartsService::cartContainsNotInStockProducts(const Cart& cart) {
    if (isGone(cart)) return false;
    for (const auto& line : cart.products()) {
        if (!line.productInStock()) return true;
    }
    return false;
}

std::vector<std::string> DefaultCartsService::productIds(const Cart& cart) {
    std::vector<std::string> ids;
    if (isGone(cart)) return ids;
    for (const auto& line : cart.products()) ids.push_back(line.productId());
    return ids;
}

void DefaultCartsService::saveLocally(const CartProduct& cartProduct) {
    if (!Manager::getLocalDB(false)) return;
    localRealmWriterWithRealm([&](db::Database& database) {
        CartProduct line = cartProduct;
        database.add(line, db::UpdatePolicy::all);
    });
}

void DefaultCartsService::appendToCart(const CartProduct& product, const Cart& cart) {
    writeRecord(cart, [&] {
        const auto lines = cart.products();
        if (!lines.indexOf(product)) lines.append(product);
    });
}

}  // namespace kartova
