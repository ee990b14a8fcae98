#include "kartova/checkout/popups/PurchaseTimeslotsPopupView.hpp"

#include "kartova/checkout/popups/CheckoutPopupOwner.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/popups/DefaultDeliveryCellFrame.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "kartova/util/Utilities.hpp"
#include "reactive/Scheduler.hpp"
#include "ui/views/TableView.hpp"

#include <algorithm>
#include <cmath>

namespace kartova {

namespace {
using Unit = rx::Unit;
}  // namespace

PurchaseTimeslotsPopupView::Host PurchaseTimeslotsPopupView::hostFor(
    const std::shared_ptr<PurchaseCheckoutViewController>& screen) {
    std::weak_ptr<PurchaseCheckoutViewController> weak = screen;
    Host host;
    host.checkout = checkoutOf(screen);
    host.setBottomPanelState = bottomPanelOf(screen);
    host.reloadTable = [weak] {
        if (const auto page = weak.lock(); page && page->tableView) page->tableView->reloadData();
    };
    host.reloadPriceData = [weak] {
        if (const auto page = weak.lock()) page->reloadPriceData();
    };
    host.hidePopup = [weak] {
        if (const auto page = weak.lock()) page->hidePopupAnimation(0, false);
    };
    host.reserve = [weak](std::int64_t index) -> rx::SignalProducer<Unit, KovaError> {
        const auto page = weak.lock();
        if (!page || !page->selections) {
            return rx::SignalProducer<Unit, KovaError>::error(
                KovaError{std::nullopt, "The index of active time slot is not valid", 404});
        }
        return page->selections->handleTimeSlotReservation(index);
    };
    return host;
}

void PurchaseTimeslotsPopupView::registerNib(ui::ScreenRegistry& registry) {
    registry.registerNib("PurchaseTimeslotsPopupView", [](std::any& owner) -> std::shared_ptr<ui::View> {
        const auto screen = checkoutPageOwning(owner);
        auto popup = ui::View::make<PurchaseTimeslotsPopupView>(ui::Rect{}, hostFor(screen));
        if (screen) {
            if (const auto checkout = screen->currentPurchase(); checkout && checkout->shippingDetails) {
                popup->setData(checkout->logoURL.value_or(""), checkout->shippingDetails->timeslots);
            }
        }
        return popup;
    });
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
    // Sized by bounds and centre: mirrored right to left, the strip carries a transform, and a
    // transformed view's frame cannot size it (a popup first laid out empty kept a 0 x 0 strip).
    const ui::Point middle{size.width / 2, size.height / 2};
    if (collection->bounds().size != full.size || collection->center() != middle) {
        collection->setBounds({collection->bounds().origin, full.size});
        collection->setCenter(middle);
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
    if (!checkout || !host.reserve) return;
    const bool hadActiveSlot = checkout->shippingDetails && checkout->shippingDetails->activeTimeslot.has_value();
    const auto setBar = [this](DefaultPurchaseBottomPanelStates state) {
        if (host.setBottomPanelState) host.setBottomPanelState(state);
    };
    // The earlier request goes first, so its interruption cannot put the bar back to `popup`
    // while the new one runs.
    disposeActiveTimeSlotRequest();
    setBar(DefaultPurchaseBottomPanelStates::loading);
    auto request = host.reserve(index);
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
                                                Utilities::delay(kPriceAfterReserveSeconds, [self] {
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

void attachTimeslotsPopup(PurchaseCheckoutViewController& screen) {
    if (!screen.selections) return;
    auto* page = &screen;
    std::weak_ptr<CheckoutSelections> alive = screen.selections;
    screen.selections->onTimeSlotsLoaded = [page, alive] {
        // The selections live as long as the page.
        if (!alive.lock()) return;
        const auto checkout = page->currentPurchase();
        if (!checkout || !checkout->shippingDetails) return;
        const auto popup = std::dynamic_pointer_cast<PurchaseTimeslotsPopupView>(
            page->popupView(DefaultCheckoutPopupState::timeslot));
        if (!popup) return;
        const auto& slots = checkout->shippingDetails->timeslots;
        // A popup made just now from its nib was handed this very list already.
        const bool shown = popup->deliveryTimes.size() == slots.size() &&
                           std::equal(slots.begin(), slots.end(), popup->deliveryTimes.begin(),
                                      [](const TimeSlot& a, const TimeSlot& b) { return a.isSameObject(b); });
        if (!shown) popup->setData(checkout->logoURL.value_or(""), slots);
    };
}

}  // namespace kartova
