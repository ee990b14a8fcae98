#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerStoreQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Store.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>
#include <cctype>
#include <set>

namespace kartova {
namespace {

constexpr const char* kCheckoutStoreError = "func connectToLocalDB(:Bool) at class Manager+AppRealmStorageCore";

/// The basket's lines that are not deleted, in list order.
std::vector<CartProduct> liveLines(const Cart& basket) {
    std::vector<CartProduct> lines;
    for (const auto& line : basket.products()) {
        if (!line.deleted()) lines.push_back(line);
    }
    return lines;
}

bool onlyWhiteSpace(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

db::Results<DefaultCheckoutProduct> DefaultCheckoutDataModel::availableProducts() const {
    return allProducts ? allProducts->filter("isProblematic == false") : db::Results<DefaultCheckoutProduct>();
}

db::Results<DefaultCheckoutProduct> DefaultCheckoutDataModel::unavailableProducts() const {
    return allProducts ? allProducts->filter("isProblematic == true") : db::Results<DefaultCheckoutProduct>();
}

void DefaultCheckoutDataModel::setData(std::int64_t retailer) {
    std::optional<UserCreditCard> card;
    const auto layer = CustomizationLayer::current();
    if (const auto purchase = layer ? std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(
                                          layer->purchaseCustomizationLayer())
                                    : nullptr) {
        card = purchase->defaultCreditCard();
    }
    setData(retailer, std::move(card));
}

void DefaultCheckoutDataModel::setData(std::int64_t retailer, std::optional<UserCreditCard> card) {
    setProductsData();
    setSliderProductsData();
    retailerID = retailer;
    setLogoURL();
    currencySymbol = PlatformCurrencySymbol();
    setProducts();
    setShippingDetails(DeliveryMethods::homeDelivery);
    setPrices();
    creditCard = std::move(card);
}

db::Configuration DefaultCheckoutDataModel::realmCheckoutConfigurator() {
    auto configuration = db::Configuration::defaultConfiguration();
    // The checkout's products live for one checkout: a file of the caches folder that the
    // process starts empty stands in for an in-memory store shared by its name.
    configuration.file = foundation::FileLocations::caches() / "checkout.kdb";
    configuration.objectTypes = db::recordTypes<DefaultCheckoutProduct, SliderObject>();
    configuration.schemaVersion = 0;
    configuration.migrationBlock = nullptr;
    configuration.deleteIfMigrationNeeded = true;
    configuration.readOnly = false;
    return configuration;
}

std::shared_ptr<db::Database> DefaultCheckoutDataModel::getCheckoutRealm() {
    if (store_) return store_;
    const auto configuration = realmCheckoutConfigurator();
    static bool startedEmpty = false;
    if (!startedEmpty) {
        db::Database::deleteFiles(configuration.file);
        startedEmpty = true;
    }
    std::string error;
    store_ = db::Database::open(configuration, &error);
    if (!store_) Utilities::printError(error, Json::object(), kCheckoutStoreError);
    return store_;
}

void DefaultCheckoutDataModel::clearRealm() {
    auto store = getCheckoutRealm();
    if (!store) return;
    store->write([&] { store->deleteAll(); });
}

void DefaultCheckoutDataModel::setProductsData() {
    auto store = getCheckoutRealm();
    if (!store) return;
    const bool listUnavailable = Manager::defaultsGetBool(Platform::Modules::K_UNAVAILABLE_PRODUCTS_IN_PURCHASE,
                                                          DataStorageIdentificators::platform, false);
    auto products = store->objects<DefaultCheckoutProduct>();
    products = listUnavailable ? products.filter("nextProduct == nil")
                               : products.filter("nextProduct == nil AND isProblematic == false");
    allProducts = products.filter("sliderObject.stateRaw == 1 OR sliderObject == nil")
                      .sorted({{"isProblematic", true}, {"order", true}});
}

std::optional<Cart> DefaultCheckoutDataModel::findBasket() const {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user) return std::nullopt;
    if (auto cart = user->activeCart(); cart && !cart->deleted()) return cart;
    const auto activation = ActivationService::current();
    if (auto cart = ActivationUtility::findActive<Cart>()) {
        activation->setActive(*cart);
        return cart;
    }
    if (auto cart = activation->findDefaultActive(std::nullopt)) {
        activation->setActive(*cart);
        return cart;
    }
    return std::nullopt;
}

void DefaultCheckoutDataModel::addToTotal(double amount) {
    if (!prices) return;
    const auto total = DefaultCheckoutPriceObject::number(prices->total);
    if (!total) return;
    prices->total = DefaultCheckoutPriceObject::money(*total + amount);
}

void DefaultCheckoutDataModel::setProducts() {
    const auto basket = findBasket();
    if (!basket) return;
    name = basket->name().value_or("");
    basketID = basket->cartId();
    prices = DefaultCheckoutPriceObject();
    auto store = getCheckoutRealm();
    // Held while the lines are read: each line's lookups (its catalogue row, stock and price)
    // take this connection, where each opened the catalogue anew.
    const auto catalogue = db::Database::open();
    std::int64_t position = 0;
    for (const auto& line : liveLines(*basket)) {
        auto product = DefaultCheckoutProduct::fromCartProduct(line);
        product.updateDataFromCatalog();
        product.set("order", position++);
        addToTotal(product.finalPrice());
        if (store) store->write([&] { store->add(product); });
    }
    announce(Change::prices);
}

void DefaultCheckoutDataModel::updateProducts() {
    const auto basket = findBasket();
    if (!basket) return;
    name = basket->name().value_or("");
    basketID = basket->cartId();
    prices = DefaultCheckoutPriceObject();
    std::vector<CartProduct> lines;
    if (!basket->isInvalidated()) lines = liveLines(*basket);
    std::stable_sort(lines.begin(), lines.end(),
                     [](const CartProduct& a, const CartProduct& b) { return a.order() < b.order(); });
    auto store = getCheckoutRealm();
    if (!store) return;
    std::set<std::string> basketIds;
    // Held while the lines are read: each line's lookups (its catalogue row, stock and price)
    // take this connection, where each opened the catalogue anew.
    const auto catalogue = db::Database::open();
    store->write([&] {
        for (const auto& line : lines) {
            basketIds.insert(line.productId());
            double last = 0;
            for (auto product : store->objects<DefaultCheckoutProduct>().filter("productID == %@", line.productId())) {
                // The checkout's count is the shopper's: a refresh takes everything else from the
                // basket line and the catalogue, never the line's older quantity.
                const auto count = product.orderedCount();
                product.updateData(line);
                product.set("orderedCount", count);
                product.set("totalPrice", product.unitPrice() * static_cast<double>(count));
                product.set("finalPrice", product.totalPrice());
                product.updateDataFromCatalog();
                last = product.finalPrice();
            }
            addToTotal(last);
        }
        for (auto product : store->objects<DefaultCheckoutProduct>()) {
            if (basketIds.count(product.productID())) continue;
            product.updateDataFromCatalog();
            addToTotal(product.finalPrice());
        }
    });
    setSliderProductsData();
    announce(Change::prices);
}

std::optional<DefaultCheckoutProduct> DefaultCheckoutDataModel::changeProductQty(const std::string& productID,
                                                                               std::int64_t quantity) {
    if (!allProducts) return std::nullopt;
    auto product = allProducts->filter("productID == %@", productID).first();
    if (!product || product->orderedCount() == quantity) return std::nullopt;
    auto store = getCheckoutRealm();
    if (!store) return std::nullopt;
    store->write([&] {
        const double total = product->unitPrice() * static_cast<double>(quantity);
        product->set("totalPrice", total);
        const double promoted = Manager::getProductPriceIncludePromotions(productID, quantity);
        product->set("finalPrice", promoted == 0 ? total : promoted);
        product->set("orderedCount", quantity);
    });
    return product;
}

void DefaultCheckoutDataModel::deleteProduct(DefaultCheckoutProduct product) {
    auto store = getCheckoutRealm();
    if (!store || product.isInvalidated()) return;
    if (auto previous = product.prevProduct()) deleteProduct(*previous);
    if (product.isInvalidated()) return;
    store->write([&] {
        if (auto slider = product.sliderObject(); slider && slider->stateRaw() == 1) {
            slider->moveToSuggestions();
        } else {
            store->remove(product);
        }
    });
}

void DefaultCheckoutDataModel::setPrices() {
    if (!prices || !DefaultCheckoutPriceObject::number(prices->final)) return;
    using P = DefaultCheckoutPriceObject;
    const double sum = P::numberOrZero(prices->total) - P::numberOrZero(prices->discount) +
                       P::numberOrZero(prices->delivery) + P::numberOrZero(prices->final);
    prices->final = P::money(sum);
}

void DefaultCheckoutDataModel::setLogoURL() {
    const auto retailer = Manager::DBGetSourceByID(retailerID);
    if (!retailer) return;
    const auto club = retailer->retailerClubLogo();
    logoURL = !onlyWhiteSpace(club) ? club
                             : Manager::defaultsGetString(Platform::Images::K_Top_Logo_Url,
                                                          DataStorageIdentificators::platform, false);
}

}  // namespace kartova
