#pragma once

#include "kartova/api/KovaError.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/SignalProducer.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kartova {

class DefaultCheckoutDataModel;
class OrderAPILayerProtocol;
class PurchaseCheckoutViewController;

/// The server work of choosing slot `index` of the checkout's list: the reserved slot is
/// cleared locally at once, then released on the server (a failed release is ignored), slot
/// `index` is reserved, its reservation end stored as `validUntil` and the slot made the active
/// one. Stages after the server calls run on the main queue.
rx::SignalProducer<rx::Unit, KovaError> handleTimeSlotReservation(const std::shared_ptr<DefaultCheckoutDataModel>& checkout,
                                                                 std::int64_t index,
                                                                 std::shared_ptr<OrderAPILayerProtocol> orders);

/// The body the reservation calls send for a slot.
Json timeSlotReservationParams(const TimeSlot& slot);

/// The bottom popup of the checkout in which the shopper picks the delivery or pick-up slot: a
/// carousel of time-slot cards; choosing the centre card reserves that slot and closes the
/// popup, a failed reservation veils the card as unavailable. Main queue only.
class PurchaseTimeslotsPopupView : public ui::View, public ScalledCollectionViewDelegate {
public:
    /// What the popup reaches of the checkout screen; every member may be left empty.
    struct Host {
        std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkout;
        std::function<void(DefaultPurchaseBottomPanelStates)> setBottomPanelState;
        std::function<void()> reloadTable;
        std::function<void()> reloadPriceData;
        std::function<void()> hidePopup;
        std::function<std::shared_ptr<OrderAPILayerProtocol>()> orders;
    };
    /// The host of the checkout page (held weakly); the orders layer of the active
    /// customization layer.
    static Host hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen);

    explicit PurchaseTimeslotsPopupView(const ui::Rect& frame = {}, Host host = {});
    ~PurchaseTimeslotsPopupView() override;
    const char* typeName() const override { return "PurchaseTimeslotsPopupView"; }

    std::shared_ptr<ScalledView> collection;
    std::vector<TimeSlot> deliveryTimes;
    std::string logoURL;
    Host host;

    void layoutSubviews() override;
    void createScalledScrollDeliveryView();
    /// Replaces the slots (forgetting which were refused: they belong to the old list) and
    /// reserves the only slot of a one-slot list at once.
    void setData(std::string logo, std::vector<TimeSlot> timeSlots);
    void setInactiveCell(int forIndex, bool inactive);
    void updateStateForVisibleCells();
    void handlerForOneTimeSlot();
    /// Cancels the reservation now running; the bottom bar returns to `popup`.
    void disposeActiveTimeSlotRequest();
    bool isReserving() const { return disposableChosenTimeSlot_ != nullptr; }
    /// Ids of the shown slots whose reservation failed, in the order of failure.
    const std::vector<std::string>& inactiveSlotIds() const { return inactiveSlotIds_; }

    // --- ScalledCollectionViewDelegate ------------------------------------------------------------
    int numberOfItems() override;
    std::shared_ptr<ReusebleCell> cellForItemAt(ReusebleScrollView& scaleView, int index) override;
    void scaledScrollDidSelectViewAtIndex(int index) override;

private:
    void chooseSlot(int index);
    bool isInactive(const std::string& slotId) const;

    std::vector<std::string> inactiveSlotIds_;
    rx::DisposablePtr disposableChosenTimeSlot_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
