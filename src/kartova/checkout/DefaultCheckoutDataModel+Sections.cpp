#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

#include "kartova/carts/ActivationUtility.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

namespace kartova {

std::int64_t DefaultCheckoutDataModel::numberOfRows(std::int64_t section) const {
    switch (section) {
        case 0:
        case 1:
        case 2: return 1;
        case 3: return static_cast<std::int64_t>(getDataSectionCount().size());
        case 4: return static_cast<std::int64_t>(unavailableProducts().count());
        case 5: return static_cast<std::int64_t>(availableProducts().count());
        default: return -1;
    }
}

bool DefaultCheckoutDataModel::checkIfOnlyDigitalProducts() const {
    // An empty checkout is not a digital one: it must not lose its delivery data.
    if (!allProducts || allProducts->isEmpty()) return false;
    return allProducts->filter("isDigitalProduct == true").count() == allProducts->count();
}

DeliveryMethods DefaultCheckoutDataModel::effectiveDeliveryMethod() const {
    if (checkIfOnlyDigitalProducts()) return DeliveryMethods::none;
    return shippingDetails ? shippingDetails->deliveryMethod : DeliveryMethods::homeDelivery;
}

std::vector<DefaultPurchaseDataViews> DefaultCheckoutDataModel::getDataSectionCount() const {
    using V = DefaultPurchaseDataViews;
    std::vector<V> rows;
    if (isSupportDigitalProducts) {
        if (checkIfOnlyDigitalProducts()) return {V::digitalTicket};
        if (allProducts && !allProducts->filter("isDigitalProduct == true").isEmpty()) rows.push_back(V::digitalTicket);
    }
    const auto method = shippingDetails ? shippingDetails->deliveryMethod : DeliveryMethods::homeDelivery;
    rows.push_back(method == DeliveryMethods::homeDelivery ? V::addressView : V::storeView);
    if (isSupportTimeSlotPicking) rows.push_back(V::timeslotView);
    if (isSupportCreditCards) rows.push_back(V::creditCard);
    return rows;
}

std::optional<DefaultCheckoutProduct> DefaultCheckoutDataModel::getProduct(std::int64_t productIndex) const {
    const auto list = availableProducts();
    if (productIndex < 0 || static_cast<std::size_t>(productIndex) >= list.count()) return std::nullopt;
    return list[static_cast<std::size_t>(productIndex)];
}

std::optional<DefaultCheckoutProduct> DefaultCheckoutDataModel::getUnavailableProduct(std::int64_t index) const {
    const auto list = unavailableProducts();
    if (index < 0 || static_cast<std::size_t>(index) >= list.count()) return std::nullopt;
    return list[static_cast<std::size_t>(index)];
}

DefaultPurchaseDataViews DefaultCheckoutDataModel::notFilledDataView() const {
    using V = DefaultPurchaseDataViews;
    // Digital products are delivered by the order itself: nothing is asked for them.
    if (checkIfOnlyDigitalProducts()) return V::none;
    const auto method = effectiveDeliveryMethod();
    if (method == DeliveryMethods::none) return V::deliveryMethodView;
    if (method == DeliveryMethods::homeDelivery) {
        if (!shippingDetails || !shippingDetails->activeAddress) return V::addressView;
    } else if (!shippingDetails || !shippingDetails->activeShop) {
        return V::storeView;
    }
    if (isSupportTimeSlotPicking && (!shippingDetails || !shippingDetails->activeTimeslot)) return V::timeslotView;
    if (isSupportCreditCards && !creditCard) return V::creditCard;
    return V::none;
}

bool DefaultCheckoutDataModel::isPurchaseDetailsFilled() const {
    return notFilledDataView() == DefaultPurchaseDataViews::none && prices && prices->canPurchase;
}

void DefaultCheckoutDataModel::setShippingDetails(DeliveryMethods method) {
    const auto user = Manager::DBGetCurrentUser(true);
    if (!user) return;
    if (!shippingDetails) shippingDetails = DefaultCheckoutShippingData();
    switch (method) {
        case DeliveryMethods::homeDelivery:
            if (auto address = ActivationUtility::findActive<UserAddress>();
                address && address->isDeliveryAvailable().value_or(false)) {
                shippingDetails->activeAddress = std::move(address);
            }
            break;
        case DeliveryMethods::none: break;
        case DeliveryMethods::pickUpInStore:
        case DeliveryMethods::checkOutInStore: shippingDetails->activeShop = user->getActiveFavoriteStore(); break;
    }
    announce(Change::shipping);
}

rx::SignalProducer<rx::Unit, KovaError> DefaultCheckoutDataModel::setActiveTimeslot(std::int64_t index) {
    std::weak_ptr<DefaultCheckoutDataModel> weak = weak_from_this();
    return rx::SignalProducer<rx::Unit, KovaError>(
        [weak, index](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) {
            const auto model = weak.lock();
            if (!model || !model->shippingDetails || index < 0 ||
                static_cast<std::size_t>(index) >= model->shippingDetails->timeslots.size()) {
                out.sendFailed(KovaError{std::nullopt, "Time slot is not exist", 404});
                return;
            }
            model->shippingDetails->activeTimeslot = model->shippingDetails->timeslots[static_cast<std::size_t>(index)];
            model->announce(Change::shipping);
            out.sendValue(rx::Unit{});
            out.sendCompleted();
        });
}

void DefaultCheckoutDataModel::resetActiveTimeSlot() {
    if (!shippingDetails) return;
    if (auto& slot = shippingDetails->activeTimeslot) {
        if (auto* database = slot->database()) {
            database->write([&] { slot->setValue("validUntil", db::Value()); });
        } else {
            slot->setValue("validUntil", db::Value());
        }
    }
    shippingDetails->activeTimeslot.reset();
    announce(Change::shipping);
}

std::string DefaultCheckoutDataModel::shippingMethodObjectId() const {
    if (!shippingDetails) return "";
    switch (effectiveDeliveryMethod()) {
        case DeliveryMethods::homeDelivery:
            return shippingDetails->activeAddress ? std::to_string(shippingDetails->activeAddress->addressId()) : "";
        case DeliveryMethods::none: return "";
        case DeliveryMethods::pickUpInStore:
        case DeliveryMethods::checkOutInStore:
            return shippingDetails->activeShop ? shippingDetails->activeShop->favoriteStoreID() : "";
    }
    return "";
}

}  // namespace kartova
