#include "kartova/carts/Order.hpp"

#include "foundation/Date.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"

namespace kartova {

const db::ObjectSchema& DeliveryAddress::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("DeliveryAddress")
                                          .integer("uid").defaultValue(-1)
                                          .optionalString("city")
                                          .optionalString("street")
                                          .optionalString("house")
                                          .optionalString("apartment")
                                          .optionalString("floor")
                                          .optionalString("storeId")
                                          .optionalString("zip")
                                          .build();
    return s;
}

const db::ObjectSchema& Delivery::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Delivery")
                                          .optionalString("method")
                                          .optionalString("objectId")
                                          .link("timeSlot", "TimeSlot")
                                          .link("address", "DeliveryAddress")
                                          .optionalString("email")
                                          .optionalString("storeId")
                                          .build();
    return s;
}

std::optional<TimeSlot> Delivery::timeSlot() const { return link<TimeSlot>("timeSlot"); }

const db::ObjectSchema& PaymentInfo::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("PaymentInfo")
                                          .optionalString("objectId")
                                          .string("method")
                                          .link("creditCard", "UserCreditCard")
                                          .string("iframeURL")
                                          .build();
    return s;
}

std::optional<UserCreditCard> PaymentInfo::creditCard() const { return link<UserCreditCard>("creditCard"); }

const db::ObjectSchema& SummaryPrice::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("SummaryPrice")
                                          .boolean("canPurchase")
                                          .string("delivery")
                                          .string("discount")
                                          .string("finalPrice")
                                          .string("minimum")
                                          .string("totalPrice")
                                          .string("totalPriceBeforeDiscount")
                                          .build();
    return s;
}

const db::ObjectSchema& OrderPromotions::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("OrderPromotions")
                                          .optionalString("promodtionId")
                                          .optionalString("promotionDesctription")
                                          .build();
    return s;
}

struct OrderProduct::Transient {
    std::optional<std::int64_t> productAgeRestriction;
    std::optional<std::int64_t> productMeasure;
};

const db::ObjectSchema& OrderProduct::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("OrderProduct")
                                          .optionalString("quantity")
                                          .optionalString("discount")
                                          .string("productId")
                                          .optionalBoolean("isAvailable")
                                          .optionalString("availableQuantity")
                                          .optionalString("totalPrice")
                                          .optionalString("totalPriceBeforeDiscount")
                                          .optionalString("unitPrice")
                                          .ignored("productAgeRestriction")
                                          .ignored("productMeasure")
                                          .linkList("productAttributes", "ProductAttribute")
                                          .linkList("promotions", "OrderPromotions")
                                          .build();
    return s;
}

db::List<ProductAttribute> OrderProduct::productAttributes() const {
    return list<ProductAttribute>("productAttributes");
}

OrderProduct::Transient& OrderProduct::transient() const {
    if (!transient_) transient_ = std::make_shared<Transient>();
    return *transient_;
}

std::optional<std::int64_t> OrderProduct::productAgeRestriction() const { return transient().productAgeRestriction; }
void OrderProduct::setProductAgeRestriction(std::optional<std::int64_t> value) {
    transient().productAgeRestriction = value;
}
std::optional<std::int64_t> OrderProduct::productMeasure() const { return transient().productMeasure; }
void OrderProduct::setProductMeasure(std::optional<std::int64_t> value) { transient().productMeasure = value; }

const db::ObjectSchema& OrderProfile::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("OrderProfile")
                                          .optionalString("avatar")
                                          .optionalString("email")
                                          .optionalString("firstName")
                                          .optionalString("lastName")
                                          .optionalString("middleName")
                                          .optionalString("mobilePhone")
                                          .build();
    return s;
}

const db::ObjectSchema& Vat::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Vat")
                                          .optionalString("high")
                                          .optionalString("low")
                                          .optionalString("total")
                                          .build();
    return s;
}

const db::ObjectSchema& Order::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Order")
                                          .string("applicationId")
                                          .optionalDate("createdAt")
                                          .optionalString("externalOrderId")
                                          .optionalString("notAvailableProductAction")
                                          .optionalString("orderComment")
                                          .optionalString("orderStatusName")
                                          .string("orderId").primaryKey()
                                          .integer("rate")
                                          .integer("retailerId").defaultValue(-1)
                                          .optionalString("trackingNumber")
                                          .optionalString("trackingUrl")
                                          .optionalBoolean("isEditAvailable")
                                          .link("deliveryInfo", "Delivery")
                                          .link("paymentInfo", "PaymentInfo")
                                          .link("profile", "OrderProfile")
                                          .link("summaryPrice", "SummaryPrice")
                                          .link("vat", "Vat")
                                          .linkList("products", "OrderProduct")
                                          .stringList("upsaleProducts")
                                          .stringList("promotions")
                                          .stringList("giftCarts")
                                          .build();
    return s;
}

// --- Operations ----------------------------------------------------------------------------------

std::string DeliveryAddress::textForFullAddress() const {
    // The same text as for the user's address it was copied from.
    UserAddress address;
    for (const char* field : {"city", "street", "house", "apartment", "floor"}) address.setValue(field, value(field));
    return address.textForFullAddress();
}

std::optional<Order> Order::fetchLatestOrder() {
    const auto data = ActiveSlots::dataCustomizationLayer();
    const auto configuration = data ? data->getRealmConfig(false) : std::nullopt;
    const auto database = configuration ? db::Database::open(*configuration) : nullptr;
    if (!database) return std::nullopt;
    database->refresh();
    std::optional<Order> latest;
    for (const auto& order : database->objects<Order>()) {
        const auto created = order.createdAt();
        if (!latest) {
            latest = order;
        } else if (created && (!latest->createdAt() || *created > *latest->createdAt())) {
            latest = order;
        }
    }
    return latest;
}

namespace {

std::optional<db::Date> slotDate(const Order& order, std::string_view format, bool start) {
    const auto delivery = order.deliveryInfo();
    const auto slot = delivery ? delivery->timeSlot() : std::nullopt;
    const auto text = slot ? (start ? slot->startTime() : slot->endDate()) : std::nullopt;
    if (!text || text->empty()) return std::nullopt;
    const foundation::DateFormatter formatter(std::string(format), foundation::TimeZone::current());
    const auto date = formatter.parse(*text);
    if (!date) return std::nullopt;
    return db::Date{date->secondsSince1970};
}

}  // namespace

std::optional<db::Date> Order::startDate(std::string_view format) const { return slotDate(*this, format, true); }

std::optional<db::Date> Order::finishDate(std::string_view format) const { return slotDate(*this, format, false); }

ProgressOrderStatus Order::status() const {
    const auto text = orderStatusName();
    const auto status = text ? progressOrderStatusFromString(*text) : std::nullopt;
    return status.value_or(ProgressOrderStatus::newOrder);
}

std::optional<DeliveryMethods> Order::deliveryMethod() const {
    const auto delivery = deliveryInfo();
    const auto method = delivery ? delivery->method() : std::nullopt;
    return method ? deliveryMethodFromString(*method) : std::nullopt;
}

}  // namespace kartova
