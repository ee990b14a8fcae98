#pragma once

#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/ProgressOrderStatus.hpp"
#include "objectdb/Database.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

class ProductAttribute;
class TimeSlot;
class UserCreditCard;

/// The address an order is delivered to, copied from one of the user's addresses.
class DeliveryAddress : public db::Record<DeliveryAddress> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::int64_t uid() const { return get<std::int64_t>("uid"); }
    std::optional<std::string> city() const { return get<std::optional<std::string>>("city"); }
    std::optional<std::string> street() const { return get<std::optional<std::string>>("street"); }
    std::optional<std::string> house() const { return get<std::optional<std::string>>("house"); }
    std::optional<std::string> apartment() const { return get<std::optional<std::string>>("apartment"); }
    std::optional<std::string> floor() const { return get<std::optional<std::string>>("floor"); }
    std::optional<std::string> storeId() const { return get<std::optional<std::string>>("storeId"); }
    std::optional<std::string> zip() const { return get<std::optional<std::string>>("zip"); }

    /// "street house city, " then the apartment and floor with their language labels; a single
    /// space when the city, street or house is missing.
    std::string textForFullAddress() const;
};

/// How and when an order is delivered.
class Delivery : public db::Record<Delivery> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> method() const { return get<std::optional<std::string>>("method"); }
    std::optional<std::string> objectId() const { return get<std::optional<std::string>>("objectId"); }
    std::optional<TimeSlot> timeSlot() const;
    std::optional<DeliveryAddress> address() const { return link<DeliveryAddress>("address"); }
    std::optional<std::string> email() const { return get<std::optional<std::string>>("email"); }
    std::optional<std::string> storeId() const { return get<std::optional<std::string>>("storeId"); }
};

/// How an order is paid.
class PaymentInfo : public db::Record<PaymentInfo> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> objectId() const { return get<std::optional<std::string>>("objectId"); }
    std::string method() const { return get<std::string>("method"); }
    std::optional<UserCreditCard> creditCard() const;
    std::string iframeURL() const { return get<std::string>("iframeURL"); }
};

/// An order's price summary; every amount is the server's text.
class SummaryPrice : public db::Record<SummaryPrice> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    bool canPurchase() const { return get<bool>("canPurchase"); }
    std::string delivery() const { return get<std::string>("delivery"); }
    std::string discount() const { return get<std::string>("discount"); }
    std::string finalPrice() const { return get<std::string>("finalPrice"); }
    std::string minimum() const { return get<std::string>("minimum"); }
    std::string totalPrice() const { return get<std::string>("totalPrice"); }
    std::string totalPriceBeforeDiscount() const { return get<std::string>("totalPriceBeforeDiscount"); }
};

/// A promotion applied to an order line. The field names are the server's, spelling included.
class OrderPromotions : public db::Record<OrderPromotions> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> promodtionId() const { return get<std::optional<std::string>>("promodtionId"); }
    std::optional<std::string> promotionDesctription() const {
        return get<std::optional<std::string>>("promotionDesctription");
    }
};

/// One product line of an order.
class OrderProduct : public db::Record<OrderProduct> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> quantity() const { return get<std::optional<std::string>>("quantity"); }
    std::optional<std::string> discount() const { return get<std::optional<std::string>>("discount"); }
    std::string productId() const { return get<std::string>("productId"); }
    std::optional<bool> isAvailable() const { return get<std::optional<bool>>("isAvailable"); }
    std::optional<std::string> availableQuantity() const {
        return get<std::optional<std::string>>("availableQuantity");
    }
    std::optional<std::string> totalPrice() const { return get<std::optional<std::string>>("totalPrice"); }
    std::optional<std::string> totalPriceBeforeDiscount() const {
        return get<std::optional<std::string>>("totalPriceBeforeDiscount");
    }
    std::optional<std::string> unitPrice() const { return get<std::optional<std::string>>("unitPrice"); }
    db::List<ProductAttribute> productAttributes() const;
    db::List<OrderPromotions> promotions() const { return list<OrderPromotions>("promotions"); }

    // Kept in memory only (copied from the catalogue product when a line is built); shared by
    // the copies of this handle.
    std::optional<std::int64_t> productAgeRestriction() const;
    void setProductAgeRestriction(std::optional<std::int64_t> value);
    std::optional<std::int64_t> productMeasure() const;
    void setProductMeasure(std::optional<std::int64_t> value);

private:
    struct Transient;
    Transient& transient() const;
    mutable std::shared_ptr<Transient> transient_;
};

/// The customer of an order.
class OrderProfile : public db::Record<OrderProfile> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> avatar() const { return get<std::optional<std::string>>("avatar"); }
    std::optional<std::string> email() const { return get<std::optional<std::string>>("email"); }
    std::optional<std::string> firstName() const { return get<std::optional<std::string>>("firstName"); }
    std::optional<std::string> lastName() const { return get<std::optional<std::string>>("lastName"); }
    std::optional<std::string> middleName() const { return get<std::optional<std::string>>("middleName"); }
    std::optional<std::string> mobilePhone() const { return get<std::optional<std::string>>("mobilePhone"); }
};

/// An order's VAT amounts, as the server writes them.
class Vat : public db::Record<Vat> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::optional<std::string> high() const { return get<std::optional<std::string>>("high"); }
    std::optional<std::string> low() const { return get<std::optional<std::string>>("low"); }
    std::optional<std::string> total() const { return get<std::optional<std::string>>("total"); }
};

/// A placed order; the field names are the member names of the backend's order objects.
class Order : public db::Record<Order> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();
    static constexpr const char* primaryKey() { return "orderId"; }

    std::string applicationId() const { return get<std::string>("applicationId"); }
    std::optional<db::Date> createdAt() const { return get<std::optional<db::Date>>("createdAt"); }
    std::optional<std::string> externalOrderId() const { return get<std::optional<std::string>>("externalOrderId"); }
    std::optional<std::string> notAvailableProductAction() const {
        return get<std::optional<std::string>>("notAvailableProductAction");
    }
    std::optional<std::string> orderComment() const { return get<std::optional<std::string>>("orderComment"); }
    std::optional<std::string> orderStatusName() const { return get<std::optional<std::string>>("orderStatusName"); }
    std::string orderId() const { return get<std::string>("orderId"); }
    std::int64_t rate() const { return get<std::int64_t>("rate"); }
    std::int64_t retailerId() const { return get<std::int64_t>("retailerId"); }
    std::optional<std::string> trackingNumber() const { return get<std::optional<std::string>>("trackingNumber"); }
    std::optional<std::string> trackingUrl() const { return get<std::optional<std::string>>("trackingUrl"); }
    std::optional<bool> isEditAvailable() const { return get<std::optional<bool>>("isEditAvailable"); }
    std::optional<Delivery> deliveryInfo() const { return link<Delivery>("deliveryInfo"); }
    std::optional<PaymentInfo> paymentInfo() const { return link<PaymentInfo>("paymentInfo"); }
    std::optional<OrderProfile> profile() const { return link<OrderProfile>("profile"); }
    std::optional<SummaryPrice> summaryPrice() const { return link<SummaryPrice>("summaryPrice"); }
    std::optional<Vat> vat() const { return link<Vat>("vat"); }
    db::List<OrderProduct> products() const { return list<OrderProduct>("products"); }
    db::List<std::string> upsaleProducts() const { return list<std::string>("upsaleProducts"); }
    db::List<std::string> promotions() const { return list<std::string>("promotions"); }
    db::List<std::string> giftCarts() const { return list<std::string>("giftCarts"); }

    /// The stored order created last (orders without a creation date count as oldest), read on a
    /// fresh connection of this thread to the active data layer's user database; none without
    /// orders or database.
    static std::optional<Order> fetchLatestOrder();
    /// The delivery slot's start (end) text read with `format` in the device's zone; none
    /// without a slot or when the text does not match.
    std::optional<db::Date> startDate(std::string_view format) const;
    std::optional<db::Date> finishDate(std::string_view format) const;
    /// The status of the status text; `newOrder` for a missing or unknown text.
    ProgressOrderStatus status() const;
    /// The delivery's method; none without one or for an unknown text.
    std::optional<DeliveryMethods> deliveryMethod() const;
};

}  // namespace kartova
