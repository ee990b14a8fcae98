#include "kartova/carts/Order.hpp"

#include "kartova/carts/TimeSlot.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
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

}  // namespace kartova
