#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/TimeSlot.hpp"
#include "kartova/checkout/views/DefaultPurchaseBottomPanel.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "reactive/Disposable.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kartova {

class DefaultCheckoutDataModel;
class PurchaseCheckoutViewController;

/// The bottom popup of the checkout in which the shopper picks the delivery or pick-up slot: a
/// carousel of time-slot cards; choosing the centre card reserves that slot and closes the
/// popup, a failed reservation veils the card as unavailable. Main queue only.
class PurchaseTimeslotsPopupView : public ui::View, public ScalledCollectionViewDelegate {
public:
    /// How long the check stays on a reserved card before the checkout is priced again and the
    /// popup sinks.
    static constexpr double kPriceAfterReserveSeconds = 0.5;
    /// What the popup reaches of the checkout screen; every member may be left empty.
    struct Host {
        std::function<std::shared_ptr<DefaultCheckoutDataModel>()> checkout;
        std::function<void(DefaultPurchaseBottomPanelStates)> setBottomPanelState;
        std::function<void()> reloadTable;
        std::function<void()> reloadPriceData;
        std::function<void()> hidePopup;
        /// The whole pick of slot `index`: the reserved one released, the new one reserved and
        /// made active (the checkout's selections).
        std::function<rx::SignalProducer<rx::Unit, KovaError>(std::int64_t index)> reserve;
    };
    /// The host of the checkout page, held weakly; its selections reserve the slots.
    static Host hostFor(const std::shared_ptr<PurchaseCheckoutViewController>& screen);
    /// The popup as the checkout page builds it from its nib ("PurchaseTimeslotsPopupView").
    static void registerNib(ui::ScreenRegistry& registry);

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

/// Hands every slot list the page's selections load to its slot popup, made (hidden) on the
/// first list.
void attachTimeslotsPopup(PurchaseCheckoutViewController& screen);

}  // namespace kartova
