#include "kartova/checkout/popups/PurchaseTimeslotsPopupView.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/api/APICustomizationLayerProtocol.hpp"
#include "kartova/api/OrderAPILayerProtocol.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/DefaultDeliveryCellFrame.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/CustomizationLayerProtocol.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/views/TableView.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {

using Unit = rx::Unit;
using Reservation = rx::SignalProducer<Unit, KovaError>;

KovaError invalidSlotIndex() { return KovaError{std::nullopt, "The index of active time slot is not valid", 404}; }

std::optional<TimeSlot> slotAt(const std::weak_ptr<DefaultCheckoutDataModel>& weak, std::int64_t index) {
    const auto model = weak.lock();
    if (!model || !model->shippingDetails || index < 0 ||
        static_cast<std::size_t>(index) >= model->shippingDetails->timeslots.size()) {
        return std::nullopt;
    }
    return model->shippingDetails->timeslots[static_cast<std::size_t>(index)];
}

}  // namespace

Json timeSlotReservationParams(const TimeSlot& slot) {
    Json params{{"slotId", slot.slotId()}};
    if (const auto start = slot.startTime()) params["startTime"] = *start;
    if (const auto end = slot.endDate()) params["endDate"] = *end;
    if (const auto day = slot.delimeterDate()) params["delimeterDate"] = *day;
    return params;
}

Reservation handleTimeSlotReservation(const std::shared_ptr<DefaultCheckoutDataModel>& checkout, std::int64_t index,
                                      std::shared_ptr<OrderAPILayerProtocol> orders) {
    if (!checkout || !orders) return Reservation::error(invalidSlotIndex());
    std::optional<TimeSlot> previous;
    if (checkout->shippingDetails) previous = checkout->shippingDetails->activeTimeslot;
    // Cleared before any answer: while the server works the checkout holds no slot.
    if (previous) checkout->resetActiveTimeSlot();
    std::weak_ptr<DefaultCheckoutDataModel> weak = checkout;

    // A release that fails changes nothing for the shopper: the new slot is still reserved.
    Reservation release = previous ? orders->release(timeSlotReservationParams(*previous))
                                         .flatMapError([](const KovaError&) { return Reservation::value(Unit{}); })
                                   : Reservation::value(Unit{});
    return release.observeOn(rx::QueueScheduler::main())
        .flatMap(rx::FlattenStrategy::latest,
                 [weak, index, orders](const Unit&) -> rx::SignalProducer<db::Date, KovaError> {
                     const auto slot = slotAt(weak, index);
                     if (!slot) return rx::SignalProducer<db::Date, KovaError>::error(invalidSlotIndex());
                     return orders->reserve(timeSlotReservationParams(*slot));
                 })
        .observeOn(rx::QueueScheduler::main())
        .flatMap(rx::FlattenStrategy::latest,
                 [weak, index](const db::Date& until) -> Reservation {
                     auto slot = slotAt(weak, index);
                     if (!slot) return Reservation::error(invalidSlotIndex());
                     if (auto* database = slot->database()) {
                         database->write([&] { slot->setValue("validUntil", db::Value(until)); });
                     } else {
                         slot->setValue("validUntil", db::Value(until));
                     }
                     return Reservation::value(Unit{});
                 })
        .flatMap(rx::FlattenStrategy::latest, [weak, index](const Unit&) -> Reservation {
            const auto model = weak.lock();
            if (!model) return Reservation::error(KovaError{std::nullopt, "Time slot is not exist", 404});
            return model->setActiveTimeslot(index);
        });
}

PurchaseTimeslotsPopupView::Host PurchaseTimeslotsPopupView::hostFor(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    Host host;
    host.checkout = [weak]() -> std::shared_ptr<DefaultCheckoutDataModel> {
        const auto page = weak.lock();
        return page ? page->currentPurchase() : nullptr;
    };
    host.setBottomPanelState = [weak](DefaultPurchaseBottomPanelStates state) {
        if (const auto page = weak.lock(); page && page->bottomPanel) page->bottomPanel->setState(state);
    };
    host.reloadTable = [weak] {
        if (const auto page = weak.lock(); page && page->tableView) page->tableView->reloadData();
    };
    host.reloadPriceData = [weak] {
        if (const auto page = weak.lock()) page->reloadPriceData();
    };
    host.hidePopup = [weak] {
        if (const auto page = weak.lock()) page->setIsPopUpOpened(false);
    };
    host.orders = []() -> std::shared_ptr<OrderAPILayerProtocol> {
        const auto layer = CustomizationLayer::current();
        const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
        return api ? api->orderAPILayer() : nullptr;
    };
    return host;
}

PurchaseTimeslotsPopupView::PurchaseTimeslotsPopupView(const ui::Rect& frame, Host popupHost)
    : ui::View(frame), host(std::move(popupHost)) {
    setBackgroundColor(ui::Color::white());
    setAlpha(1);
    setClipsToBounds(true);
    createScalledScrollDeliveryView();
}

PurchaseTimeslotsPopupView::~PurchaseTimeslotsPopupView() {
    *alive_ = false;
    if (collection) collection->delegate = nullptr;
    if (disposableChosenTimeSlot_) disposableChosenTimeSlot_->dispose();
}

void PurchaseTimeslotsPopupView::layoutSubviews() {
    ui::View::layoutSubviews();
    createScalledScrollDeliveryView();
}

void PurchaseTimeslotsPopupView::createScalledScrollDeliveryView() {
    const auto size = bounds().size;
    const ui::Rect full{0, 0, size.width, size.height};
    if (!collection) {
        collection = std::make_shared<ScalledView>(full, false, false, std::nullopt, false);
        addSubview(collection);
        collection->delegate = this;
        collection->setBackgroundColor(ui::Color::clear());
        collection->collectionView->scrollToIndex(0, false, false, false);
        collection->collectionView->longPressScalling = false;
        collection->collectionView->registerCell<DefaultDeliveryCellFrame>(DefaultDeliveryCellFrame::reuseIdentifier);
    }
    const ui::Size item{size.width, std::round(size.height)};
    collection->scalledLayout->configurator.itemSize = item;
    collection->scalledLayout->configurator.itemMegaSize = item;
    collection->scalledLayout->configurator.megaOffsetY = 0;
    if (collection->frame() != full) {
        collection->setFrame(full);
        collection->updateCollectionViewFrame();
        collection->collectionView->updateVisibleCells(false);
    }
}

void PurchaseTimeslotsPopupView::setData(std::string logo, std::vector<TimeSlot> timeSlots) {
    logoURL = std::move(logo);
    deliveryTimes = std::move(timeSlots);
    // The refused slots belong to the list they were refused in.
    inactiveSlotIds_.clear();
    if (collection) {
        collection->reloadData(false, false, true);
        collection->updateCollectionViewFrame();
    }
    if (deliveryTimes.size() == 1) handlerForOneTimeSlot();
}

int PurchaseTimeslotsPopupView::numberOfItems() { return static_cast<int>(deliveryTimes.size()); }

std::shared_ptr<ReusebleCell> PurchaseTimeslotsPopupView::cellForItemAt(ReusebleScrollView& scaleView, int index) {
    auto cell = scaleView.dequeueReusableCell(DefaultDeliveryCellFrame::reuseIdentifier, index);
    auto card = std::dynamic_pointer_cast<DefaultDeliveryCellFrame>(cell);
    if (!card || index < 0 || static_cast<std::size_t>(index) >= deliveryTimes.size()) {
        return std::make_shared<ReusebleCell>();
    }
    const auto& slot = deliveryTimes[static_cast<std::size_t>(index)];
    card->setData(slot, logoURL);
    card->updateState();
    card->setInactiveStateUI(isInactive(slot.slotId()), false);
    return card;
}

void PurchaseTimeslotsPopupView::scaledScrollDidSelectViewAtIndex(int index) { chooseSlot(index); }

bool PurchaseTimeslotsPopupView::isInactive(const std::string& slotId) const {
    return std::find(inactiveSlotIds_.begin(), inactiveSlotIds_.end(), slotId) != inactiveSlotIds_.end();
}

void PurchaseTimeslotsPopupView::disposeActiveTimeSlotRequest() {
    if (auto running = std::exchange(disposableChosenTimeSlot_, nullptr)) running->dispose();
}

void PurchaseTimeslotsPopupView::chooseSlot(int index) {
    const auto checkout = host.checkout ? host.checkout() : nullptr;
    // Without a checkout there is nothing to reserve for.
    if (!checkout) return;
    const bool hadActiveSlot = checkout->shippingDetails && checkout->shippingDetails->activeTimeslot.has_value();
    const auto setBar = [this](DefaultPurchaseBottomPanelStates state) {
        if (host.setBottomPanelState) host.setBottomPanelState(state);
    };
    // The earlier request goes first, so its interruption cannot put the bar back to `popup`
    // while the new one runs.
    disposeActiveTimeSlotRequest();
    setBar(DefaultPurchaseBottomPanelStates::loading);
    auto request = handleTimeSlotReservation(checkout, index, host.orders ? host.orders() : nullptr);
    // The handlers keep the popup until they run; `alive_` guards the window of teardown.
    auto self = std::static_pointer_cast<PurchaseTimeslotsPopupView>(shared_from_this());
    disposableChosenTimeSlot_ = request.observeOn(rx::QueueScheduler::main())
                                    .start(rx::Observer<Unit, KovaError>({
                                        .value = {},
                                        .failed =
                                            [self, index, hadActiveSlot, setBar](const KovaError&) {
                                                self->disposableChosenTimeSlot_.reset();
                                                self->updateStateForVisibleCells();
                                                if (hadActiveSlot && self->host.reloadTable) self->host.reloadTable();
                                                setBar(DefaultPurchaseBottomPanelStates::popup);
                                                self->setInactiveCell(index, true);
                                            },
                                        .completed =
                                            [self, index] {
                                                self->disposableChosenTimeSlot_.reset();
                                                self->setInactiveCell(index, false);
                                                self->updateStateForVisibleCells();
                                                Utilities::delay(0.5, [self] {
                                                    if (self->host.reloadPriceData) self->host.reloadPriceData();
                                                    if (self->host.hidePopup) self->host.hidePopup();
                                                });
                                            },
                                        .interrupted = [setBar] { setBar(DefaultPurchaseBottomPanelStates::popup); },
                                    }));
}

void PurchaseTimeslotsPopupView::setInactiveCell(int forIndex, bool inactive) {
    if (!collection || forIndex < 0 || static_cast<std::size_t>(forIndex) >= deliveryTimes.size()) return;
    const auto& visible = collection->collectionView->visibleCells;
    const auto it = std::find_if(visible.begin(), visible.end(), [&](const auto& cell) { return cell->index == forIndex; });
    // A card off screen gets its look when it is filled again.
    if (it == visible.end()) return;
    const auto card = std::dynamic_pointer_cast<DefaultDeliveryCellFrame>(*it);
    if (!card) return;
    card->setInactiveStateUI(inactive, true);
    const auto slotId = deliveryTimes[static_cast<std::size_t>(forIndex)].slotId();
    if (inactive) {
        if (!isInactive(slotId)) inactiveSlotIds_.push_back(slotId);
    } else {
        std::erase(inactiveSlotIds_, slotId);
    }
}

void PurchaseTimeslotsPopupView::updateStateForVisibleCells() {
    if (!collection) return;
    for (const auto& cell : collection->collectionView->visibleCells) {
        if (const auto card = std::dynamic_pointer_cast<DefaultDeliveryCellFrame>(cell)) card->updateState();
    }
}

void PurchaseTimeslotsPopupView::handlerForOneTimeSlot() {
    if (dispatch::DispatchQueue::main().isMainThread()) {
        chooseSlot(0);
        return;
    }
    std::weak_ptr<PurchaseTimeslotsPopupView> weak = std::static_pointer_cast<PurchaseTimeslotsPopupView>(shared_from_this());
    dispatch::DispatchQueue::main().async([weak] {
        if (const auto popup = weak.lock()) popup->chooseSlot(0);
    });
}

}  // namespace kartova
