#include "kartova/checkout/views/CheckoutSelections.hpp"

#include "foundation/Date.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "reactive/Scheduler.hpp"

namespace kartova {

namespace {

std::shared_ptr<OrderAPILayerProtocol> selectionsOrders() {
    const auto root = CustomizationLayer::current();
    const auto api = root ? root->apiCustomizationLayer() : nullptr;
    return api ? api->orderAPILayer() : nullptr;
}

KovaError selectionsError(std::string message) { return KovaError{std::nullopt, std::move(message), 404}; }

rx::SignalProducer<rx::Unit, KovaError> selectionsDone() {
    return rx::SignalProducer<rx::Unit, KovaError>([](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) {
        out.sendValue(rx::Unit{});
        out.sendCompleted();
    });
}

rx::SignalProducer<rx::Unit, KovaError> selectionsFail(std::string message) {
    return rx::SignalProducer<rx::Unit, KovaError>(
        [message = std::move(message)](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) {
            out.sendFailed(selectionsError(message));
        });
}

}  // namespace

CheckoutSelections::CheckoutSelections(Checkout checkout, ClosePopup closePopup, std::function<void()> pricesChanged)
    : checkout_(std::move(checkout)), closePopup_(std::move(closePopup)), pricesChanged_(std::move(pricesChanged)) {}

CheckoutSelections::~CheckoutSelections() {
    *alive_ = false;
    if (slotsDisposable_) slotsDisposable_->dispose();
}

void CheckoutSelections::selectedMethod(std::string_view text) {
    const auto method = deliveryMethodFromString(text);
    const auto checkout = checkout_();
    if (!method || !checkout || !checkout->shippingDetails) return;
    if (checkout->shippingDetails->deliveryMethod == *method) return;
    checkout->shippingDetails->deliveryMethod = *method;
    clearTimeSlots();
    if (closePopup_) closePopup_(0, true);
}

void CheckoutSelections::selectedAddress(const UserAddress& address) {
    const auto checkout = checkout_();
    if (!checkout || !checkout->shippingDetails) return;
    const auto& active = checkout->shippingDetails->activeAddress;
    if (active && active->addressId() == address.addressId()) {
        if (closePopup_) closePopup_(0, false);
        return;
    }
    checkout->resetActiveTimeSlot();
    checkout->shippingDetails->activeAddress = address;
}

void CheckoutSelections::addressDidLoad() {
    if (const auto root = CustomizationLayer::current()) {
        if (const auto data = root->dataCustomizationLayer()) data->setDidChangeStore(true);
    }
    if (const auto checkout = checkout_()) checkout->updateProducts();
    if (pricesChanged_) pricesChanged_();
    updateTimeSlots([this] {
        if (closePopup_) closePopup_(0, true);
    });
}

void CheckoutSelections::selectedStore(const FavoriteStore& store) {
    const auto checkout = checkout_();
    if (!checkout || !checkout->shippingDetails) return;
    checkout->shippingDetails->activeShop = store;
    // The store's own price: the price call names the chosen store.
    if (pricesChanged_) pricesChanged_();
    updateTimeSlots([this] {
        if (closePopup_) closePopup_(0, false);
    });
}

void CheckoutSelections::selectedCreditCard(const UserCreditCard& card) {
    const auto checkout = checkout_();
    if (!checkout) return;
    checkout->creditCard = card;
    if (closePopup_) closePopup_(0.7, false);
}

std::string CheckoutSelections::objectId() const {
    const auto checkout = checkout_();
    if (!checkout || !checkout->shippingDetails) return "";
    const auto& details = *checkout->shippingDetails;
    switch (details.deliveryMethod) {
        case DeliveryMethods::homeDelivery:
            return details.activeAddress ? std::to_string(details.activeAddress->addressId()) : "-1";
        case DeliveryMethods::pickUpInStore:
        case DeliveryMethods::checkOutInStore:
            return details.activeShop ? details.activeShop->favoriteStoreID() : "";
        case DeliveryMethods::none: return "";
    }
    return "";
}

void CheckoutSelections::updateTimeSlots(std::function<void()> completion) {
    const auto checkout = checkout_();
    // Slots belong to the place the order goes: the address for a delivery, the store for a
    // pick-up. Without that place there is nothing to ask for.
    if (checkout && checkout->shippingDetails) {
        const auto& details = *checkout->shippingDetails;
        const bool home = details.deliveryMethod == DeliveryMethods::homeDelivery;
        const bool store = details.deliveryMethod == DeliveryMethods::pickUpInStore ||
                           details.deliveryMethod == DeliveryMethods::checkOutInStore;
        if ((home && details.activeAddress) || (store && details.activeShop)) {
            clearTimeSlots();
            handleTimeSlots(details.deliveryMethod, objectId());
        }
    }
    if (completion) completion();
}

void CheckoutSelections::handleTimeSlots(DeliveryMethods method, const std::string& id) {
    const auto orders = selectionsOrders();
    if (!orders) return;
    if (slotsDisposable_) slotsDisposable_->dispose();
    std::weak_ptr<bool> alive = alive_;
    slotsDisposable_ = orders->getTimeSlots(method, id)
                           .observeOn(rx::QueueScheduler::main())
                           .startWithValues([this, alive](const std::vector<Json>& slots) {
                               if (!alive.lock()) return;
                               const auto checkout = checkout_();
                               if (!checkout || !checkout->shippingDetails) return;
                               checkout->shippingDetails->timeslots = TimeSlot::parse(Json(slots));
                               if (onTimeSlotsLoaded) onTimeSlotsLoaded();
                               if (pricesChanged_) pricesChanged_();
                           });
}

void CheckoutSelections::clearTimeSlots() {
    releaseActiveTimeSlot().start();
    const auto checkout = checkout_();
    if (!checkout || !checkout->shippingDetails) return;
    checkout->shippingDetails->timeslots.clear();
    checkout->shippingDetails->activeTimeslot.reset();
}

rx::SignalProducer<rx::Unit, KovaError> CheckoutSelections::releaseActiveTimeSlot() {
    const auto checkout = checkout_();
    const auto orders = selectionsOrders();
    if (!checkout || !checkout->shippingDetails || !checkout->shippingDetails->activeTimeslot || !orders) {
        return selectionsDone();
    }
    // The server is handed the slot's whole record, as it was reserved but with its end cleared:
    // a server that knows slots by their record finds the one it holds.
    auto slot = *checkout->shippingDetails->activeTimeslot;
    checkout->resetActiveTimeSlot();
    Json params = slot.toDictionary();
    if (const auto until = params.find("validUntil"); until != params.end() && !until->is_null()) params.erase(until);
    return orders->release(params).observeOn(rx::QueueScheduler::main());
}

rx::SignalProducer<rx::Unit, KovaError> CheckoutSelections::reserveTimeSlot(std::int64_t index) {
    const auto checkout = checkout_();
    const auto orders = selectionsOrders();
    if (!checkout || !checkout->shippingDetails || !orders || index < 0 ||
        static_cast<std::size_t>(index) >= checkout->shippingDetails->timeslots.size()) {
        return selectionsFail("The index of active time slot is not valid");
    }
    const auto& slot = checkout->shippingDetails->timeslots[static_cast<std::size_t>(index)];
    Json params = slot.toDictionary();
    std::weak_ptr<DefaultCheckoutDataModel> weak = checkout;
    return orders->reserve(params)
        .observeOn(rx::QueueScheduler::main())
        .flatMap(rx::FlattenStrategy::latest, [weak, index](const db::Date& until) {
            const auto model = weak.lock();
            if (!model || !model->shippingDetails || index < 0 ||
                static_cast<std::size_t>(index) >= model->shippingDetails->timeslots.size()) {
                return selectionsFail("The index of active time slot is not valid");
            }
            model->shippingDetails->timeslots[static_cast<std::size_t>(index)].setValue("validUntil", db::Value(until));
            return selectionsDone();
        });
}

rx::SignalProducer<rx::Unit, KovaError> CheckoutSelections::handleTimeSlotReservation(std::int64_t index) {
    std::weak_ptr<bool> alive = alive_;
    const auto checkout = checkout_();
    std::weak_ptr<DefaultCheckoutDataModel> weak = checkout;
    // A release that fails must not stop the pick.
    return releaseActiveTimeSlot()
        .flatMapError([](const KovaError&) { return selectionsDone(); })
        .flatMap(rx::FlattenStrategy::latest, [this, alive, index](const rx::Unit&) {
            if (!alive.lock()) return selectionsFail("The index of active time slot is not valid");
            return reserveTimeSlot(index);
        })
        .flatMap(rx::FlattenStrategy::latest, [weak, index](const rx::Unit&) {
            const auto model = weak.lock();
            if (!model) return selectionsFail("Time slot is not exist");
            return model->setActiveTimeslot(index);
        });
}

bool CheckoutSelections::checkIfTimeSlotExpired() const {
    const auto checkout = checkout_();
    if (!checkout || !checkout->shippingDetails || !checkout->shippingDetails->activeTimeslot) return false;
    const auto until = checkout->shippingDetails->activeTimeslot->validUntil();
    if (!until) return false;
    return until->secondsSince1970 - foundation::Date::now().secondsSince1970 > 0;
}

rx::SignalProducer<rx::Unit, KovaError> CheckoutSelections::reserveIfNeeded(bool reserved) {
    if (reserved) {
        return rx::SignalProducer<rx::Unit, KovaError>(
            [](const rx::Observer<rx::Unit, KovaError>& out, const rx::Lifetime&) { out.sendCompleted(); });
    }
    const auto checkout = checkout_();
    if (!checkout || !checkout->shippingDetails || !checkout->shippingDetails->activeTimeslot) {
        return selectionsFail("There is not active time slot");
    }
    const auto& details = *checkout->shippingDetails;
    const auto at = std::find_if(details.timeslots.begin(), details.timeslots.end(), [&](const TimeSlot& slot) {
        return slot.slotId() == details.activeTimeslot->slotId();
    });
    if (at == details.timeslots.end()) return selectionsFail("The index of active time slot is not valid");
    const auto index = static_cast<std::int64_t>(at - details.timeslots.begin());
    std::weak_ptr<DefaultCheckoutDataModel> weak = checkout;
    return reserveTimeSlot(index).on({.value = [weak, index](const rx::Unit&) {
        // The renewed reservation's end is the active slot's too.
        if (const auto model = weak.lock(); model && model->shippingDetails) {
            model->shippingDetails->activeTimeslot = model->shippingDetails->timeslots[static_cast<std::size_t>(index)];
        }
    }});
}

}  // namespace kartova
