#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/user/FavoriteStore.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/SignalProducer.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kartova {

class DefaultCheckoutDataModel;

/// What the checkout's popups report and the time slots behind them: the shopper's delivery
/// method, address, store and card are written into the checkout, the slots for the chosen
/// address or store are loaded, a picked slot is reserved on the server (the one given up is
/// released), and a reservation that ran out is renewed before the order starts.
/// Main queue only; replies are applied only while the checkout still exists.
class CheckoutSelections {
public:
    using Checkout = std::function<std::shared_ptr<DefaultCheckoutDataModel>()>;
    /// Asked to close the open popup; `reloadProducts` when more than the data rows changed.
    using ClosePopup = std::function<void(double delay, bool reloadProducts)>;

    CheckoutSelections(Checkout checkout, ClosePopup closePopup, std::function<void()> pricesChanged);
    ~CheckoutSelections();

    /// A method by its text ("address", "store", ...); an unknown or unchanged one does nothing.
    void selectedMethod(std::string_view text);
    void selectedAddress(const UserAddress& address);
    /// The chosen address is ready: prices and slots for it.
    void addressDidLoad();
    void selectedStore(const FavoriteStore& store);
    void selectedCreditCard(const UserCreditCard& card);

    /// Forgets the offered slots and loads those of the chosen address or store.
    void updateTimeSlots(std::function<void()> completion = nullptr);
    void handleTimeSlots(DeliveryMethods method, const std::string& objectId);
    /// Gives the reserved slot back and forgets the offered ones.
    void clearTimeSlots();
    rx::SignalProducer<rx::Unit, KovaError> releaseActiveTimeSlot();
    rx::SignalProducer<rx::Unit, KovaError> reserveTimeSlot(std::int64_t index);
    /// The whole pick of a slot: the old one released, the new one reserved and made active.
    rx::SignalProducer<rx::Unit, KovaError> handleTimeSlotReservation(std::int64_t index);
    /// Whether the active slot's reservation still holds (its end strictly after now).
    bool checkIfTimeSlotExpired() const;
    /// Renews the active slot's reservation unless `reserved`.
    rx::SignalProducer<rx::Unit, KovaError> reserveIfNeeded(bool reserved);
    /// The id the slot request names for the chosen method: the address id, the store id.
    std::string objectId() const;

    /// Told after a new slot list is in the checkout (the slot popup shows it).
    std::function<void()> onTimeSlotsLoaded;

private:
    Checkout checkout_;
    ClosePopup closePopup_;
    std::function<void()> pricesChanged_;
    rx::DisposablePtr slotsDisposable_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
