#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

#include "kartova/api/RecordSerialization.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"

#include <nlohmann/json.hpp>

#include <charconv>

namespace kartova {
namespace {

/// The shortest text that reads back as `value`, always with a fractional part ("2.0", "1.5").
std::string quantityText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string DefaultCheckoutDataModel::applicationId() {
    const auto platform = ExtractedLogic::platformID();
    if (platform == PlatformId::unknown) {
        return std::to_string(Manager::defaultsGetInt(Platform::Data::K_Platform_ID, DataStorageIdentificators::platform));
    }
    return std::to_string(static_cast<std::int64_t>(platform));
}

Order DefaultCheckoutDataModel::toOrder() const {
    Order order;
    Delivery delivery;
    const auto method = effectiveDeliveryMethod();
    delivery.set("method", db::Value(std::string(toString(method))));
    delivery.set("objectId", db::Value(shippingMethodObjectId()));
    // A digital-only checkout is delivered nowhere: no address and no slot go with it.
    if (shippingDetails && method != DeliveryMethods::none) {
        if (shippingDetails->activeAddress) delivery.setLink("address", shippingDetails->activeAddress->toDeliveryAddress());
        if (shippingDetails->activeTimeslot) delivery.setLink("timeSlot", *shippingDetails->activeTimeslot);
    }
    PaymentInfo payment;
    payment.set("method", std::string("creditCard"));
    payment.set("objectId", db::Value(creditCard ? std::to_string(creditCard->id()) : std::string("-1")));

    order.set("applicationId", applicationId());
    order.set("retailerId", retailerID);
    order.setLink("deliveryInfo", delivery);
    order.set("notAvailableProductAction", db::Value(notAvailableProductAction));
    order.set("orderComment", db::Value(orderComment));
    order.setLink("paymentInfo", payment);
    order.set("orderId", orderId);
    if (!allProducts) return order;
    for (const auto& product : availableProducts()) {
        // A product the catalogue lost is skipped; the others are still ordered.
        const auto catalogue = Manager::DBGetProductByID(product.productID());
        if (!catalogue) continue;
        OrderProduct line;
        line.set("productId", product.productID());
        line.set("quantity",
                 db::Value(quantityText(static_cast<double>(product.orderedCount()) * catalogue->productSaleStep())));
        line.setProductAgeRestriction(catalogue->productAgeRestriction());
        line.setProductMeasure(catalogue->productMeasure());
        for (const auto& attribute : catalogue->productAttributes()) line.productAttributes().append(attribute);
        order.products().append(line);
    }
    return order;
}

Json DefaultCheckoutDataModel::orderBody() const {
    const auto order = toOrder();
    Json body = toDictionary(order);
    auto& products = body["products"];
    if (!products.is_array()) products = Json::array();
    // The two catalogue facts are kept out of the record's storage, so they join the body here.
    for (auto& product : products) {
        if (!product.is_object() || !product.value("productId", Json()).is_string()) continue;
        const auto catalogue = Manager::DBGetProductByID(product["productId"].get<std::string>());
        product["productAgeRestriction"] = catalogue ? catalogue->productAgeRestriction() : 0;
        product["productMeasure"] = catalogue ? catalogue->productMeasure() : 0;
    }
    body["cartId"] = basketID;
    // The loyalty card the shopper attached travels with the order.
    if (membershipCard && !membershipCard->empty()) body["membershipCard"] = *membershipCard;
    if (!giftCardsNumbers.empty()) body["giftCardsNumbers"] = giftCardsNumbers;
    return body;
}

DefaultCheckoutPriceObject DefaultCheckoutDataModel::parseOrderToPrice(const Order& order) {
    DefaultCheckoutPriceObject prices;
    const auto summary = order.summaryPrice();
    if (!summary) return prices;
    prices.discount = summary->discount();
    prices.canPurchase = summary->canPurchase();
    prices.delivery = summary->delivery();
    prices.final = summary->finalPrice();
    prices.minimumPrice = summary->minimum();
    prices.total = summary->totalPrice();
    prices.totalPriceBeforeDiscount = summary->totalPriceBeforeDiscount();
    return prices;
}

void DefaultCheckoutDataModel::applyStartedOrder(const Order& order) {
    orderId = order.orderId();
    externalOrderId = order.externalOrderId().value_or("");
    prices = parseOrderToPrice(order);
    // The started order's prices stand for the checkout now: when the server will not sell it,
    // the bar says so instead of taking taps that start nothing.
    currentError_ = prices->canPurchase ? DefaultPurchaseAPIErrors::none : DefaultPurchaseAPIErrors::minimalPrice;
    announce(Change::order);
    announce(Change::prices);
    announce(Change::error);
}

}  // namespace kartova
