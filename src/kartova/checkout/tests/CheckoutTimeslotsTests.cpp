// The time-slot popup driven as a shopper would against the demo backend's slots and
// reservations: picking the centre card, switching, refusals, one-slot lists and closing; the
// time-slot card's texts, badge, check mark and veil; the notice of a lapsed reservation.
#include "CheckoutTest.hpp"

#include "foundation/Date.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/checkout/popups/CheckoutPopupScreens.hpp"
#include "kartova/checkout/popups/DefaultDeliveryCellFrame.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/checkout/popups/ExpiredTimeSlotViewController.hpp"
#include "kartova/checkout/popups/PurchaseTimeslotsPopupView.hpp"
#include "kartova/checkout/views/CheckoutSelections.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "kartova/elements/base/CheckMarkView.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/app/Window.hpp"

#include <vector>

namespace kartova {
namespace {

using State = DefaultPurchaseBottomPanelStates;

Json slotJson(const std::string& id, const std::string& start, const std::string& end,
              std::optional<std::string> price = std::nullopt) {
    Json slot{{"slotId", id}, {"startTime", start}, {"endDate", end}, {"delimeterDate", start.substr(0, 10) + " 00:00:00"}};
    if (price) slot["price"] = *price;
    return slot;
}

class TimeslotsPopupTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        openShippingCheckout();
    }

    /// The demo backend's home-delivery slots for address 12.
    std::vector<TimeSlot> serverSlots() {
        auto& orders = *layer->apiCustomizationLayer()->orderAPILayer();
        const auto answer = apitest::runAndWait(orders.getTimeSlots(DeliveryMethods::homeDelivery, "12"));
        EXPECT_EQ(answer.values.size(), 1u);
        return answer.values.empty() ? std::vector<TimeSlot>{} : TimeSlot::parse(Json(answer.values.front()));
    }

    /// The popup docked at the foot of a bare page, its host recording what it asks of the
    /// checkout screen.
    std::shared_ptr<PurchaseTimeslotsPopupView> showPopup(std::vector<TimeSlot> slots) {
        model->shippingDetails->timeslots = slots;
        page = show(std::make_shared<ui::ViewController>());
        PurchaseTimeslotsPopupView::Host host;
        host.checkout = [this] { return model; };
        host.setBottomPanelState = [this](State state) { bar.push_back(state); };
        host.reloadTable = [this] { ++tableReloads; };
        host.reloadPriceData = [this] { calls.push_back("price"); };
        host.hidePopup = [this] { calls.push_back("hide"); };
        selections = std::make_shared<CheckoutSelections>([this] { return model; }, nullptr, nullptr);
        host.reserve = [this](std::int64_t index) {
            // When the answer is in, on the manual clock: the popup's own timers start there.
            return selections->handleTimeSlotReservation(index).on({.terminated = [this] { answeredAt = clock().uptime(); }});
        };
        const auto size = page->view().bounds().size;
        popup = ui::View::make<PurchaseTimeslotsPopupView>(ui::Rect{0, size.height - 240, size.width, 240}, host);
        page->view().addSubview(popup);
        popup->setData("logo.png", std::move(slots));
        settle(0.1);
        return popup;
    }

    DefaultDeliveryCellFrame* card(int index) {
        for (const auto& cell : popup->collection->collectionView->visibleCells) {
            if (cell->index == index) return dynamic_cast<DefaultDeliveryCellFrame*>(cell.get());
        }
        return nullptr;
    }
    void tapCard(int index) {
        auto* shown = card(index);
        ASSERT_NE(shown, nullptr);
        touch().tap(*shown);
        // The centre card answers after its short press animation.
        advance(0.2);
    }
    bool reservedAt(std::size_t index) {
        const auto& details = *model->shippingDetails;
        return details.activeTimeslot && details.activeTimeslot->isSameObject(details.timeslots.at(index));
    }
    std::vector<std::string> slotIdsSent(std::string_view path) {
        std::vector<std::string> ids;
        for (const auto& body : bodiesOf(path)) ids.push_back(body.value("slotId", ""));
        return ids;
    }
    /// Reserves slot `index` the way the shopper does and waits for the popup to close.
    void pick(int index) {
        popup->collection->collectionView->scrollToIndex(index, false, false, false);
        settle(0.1);
        tapCard(index);
        ASSERT_TRUE(runUntil([&] { return !popup->isReserving(); }, 10));
        advance(0.5);
    }

    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<PurchaseTimeslotsPopupView> popup;
    std::shared_ptr<CheckoutSelections> selections;
    std::vector<State> bar;
    std::vector<std::string> calls;
    int tableReloads = 0;
    std::optional<dispatch::TimeInterval> answeredAt;
};

TEST_F(TimeslotsPopupTest, ChoosingTheCentreCardReservesItThenClosesHalfASecondLater) {
    const auto slots = serverSlots();
    ASSERT_GE(slots.size(), 3u);
    showPopup(slots);
    tapCard(0);
    EXPECT_EQ(bar, std::vector<State>{State::loading});
    ASSERT_TRUE(runUntil([&] { return !popup->isReserving(); }, 10));

    EXPECT_TRUE(reservedAt(0));
    EXPECT_TRUE(model->shippingDetails->timeslots[0].validUntil().has_value());
    EXPECT_EQ(slotIdsSent("/api/order/delivery/reserve"), std::vector<std::string>{slots[0].slotId()});
    EXPECT_TRUE(backend->requests("/api/order/delivery/release").empty());
    EXPECT_EQ(card(0)->state, DeliveryCellState::active);
    EXPECT_EQ(card(0)->checkMarkView->state(), CheckMarkState::success);
    // Open for half a second after the answer while the mark draws itself, then the price is
    // asked for and the popup closes, in that order; the bar is left to the price call. (A quick
    // answer can arrive while the tap's press still plays, so the time counts from the answer.)
    ASSERT_TRUE(answeredAt.has_value());
    advance(*answeredAt + 0.45 - clock().uptime());
    EXPECT_TRUE(calls.empty());
    advance(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"price", "hide"}));
    EXPECT_EQ(bar, std::vector<State>{State::loading});
}

TEST_F(TimeslotsPopupTest, ATapOnASideCardOnlyBringsItToTheCentre) {
    showPopup(serverSlots());
    ASSERT_NE(card(1), nullptr);
    // The next card peeks in at the trailing edge.
    const auto peek = card(1)->convertRectTo(card(1)->bounds(), nullptr);
    ASSERT_LT(peek.origin.x, window().bounds().size.width);
    touch().tap(ui::Point{window().bounds().size.width - 4, peek.origin.y + peek.size.height / 2});
    settle();
    EXPECT_EQ(popup->collection->scalledLayout->targetIndex, 1);
    EXPECT_TRUE(bar.empty());
    EXPECT_TRUE(backend->requests("/api/order/delivery/reserve").empty());
}

TEST_F(TimeslotsPopupTest, ChoosingAnotherSlotReleasesTheReservedOneFirst) {
    const auto slots = serverSlots();
    showPopup(slots);
    pick(0);
    pick(2);
    EXPECT_TRUE(reservedAt(2));
    EXPECT_EQ(slotIdsSent("/api/order/delivery/release"), std::vector<std::string>{slots[0].slotId()});
    EXPECT_EQ(slotIdsSent("/api/order/delivery/reserve"),
              (std::vector<std::string>{slots[0].slotId(), slots[2].slotId()}));
    // Choosing the reserved slot again goes through release and reserve once more.
    pick(2);
    EXPECT_TRUE(reservedAt(2));
    EXPECT_EQ(slotIdsSent("/api/order/delivery/release").back(), slots[2].slotId());
}

TEST_F(TimeslotsPopupTest, ARefusedSlotIsVeiledAndTheCheckoutKeepsNoSlot) {
    auto slots = serverSlots();
    ASSERT_GE(slots.size(), 3u);
    // The backend refuses a slot without id.
    auto refused = slots;
    refused[1] = TimeSlot::fromTimeSlotParams(slotJson("", *slots[1].startTime(), *slots[1].endDate()));
    showPopup(refused);
    pick(0);
    calls.clear();
    bar.clear();
    pick(1);

    EXPECT_FALSE(model->shippingDetails->activeTimeslot.has_value());
    EXPECT_FALSE(card(0) && card(0)->checkMarkView->state() == CheckMarkState::success);
    EXPECT_EQ(tableReloads, 1);  // its slot row now shows no slot
    EXPECT_EQ(bar, (std::vector<State>{State::loading, State::popup}));
    EXPECT_TRUE(calls.empty());  // the popup stays open
    settle(0.3);
    EXPECT_FALSE(card(1)->inactiveView->isHidden());
    EXPECT_DOUBLE_EQ(card(1)->inactiveView->alpha(), 1.0);
    EXPECT_EQ(popup->inactiveSlotIds(), std::vector<std::string>{""});
}

TEST_F(TimeslotsPopupTest, ANewListForgetsTheSlotsRefusedInTheOldOne) {
    auto slots = serverSlots();
    ASSERT_GE(slots.size(), 3u);
    auto refused = slots;
    refused[1] = TimeSlot::fromTimeSlotParams(slotJson("", *slots[1].startTime(), *slots[1].endDate()));
    showPopup(refused);
    pick(1);
    ASSERT_FALSE(card(1)->inactiveView->isHidden());
    // The next list puts another slot at that position: it is offered as available.
    model->shippingDetails->timeslots = slots;
    popup->setData("logo.png", slots);
    settle(0.1);
    EXPECT_TRUE(popup->inactiveSlotIds().empty());
    ASSERT_NE(card(1), nullptr);
    EXPECT_TRUE(card(1)->inactiveView->isHidden());
    // And a later success on a refused slot lifts its veil.
    pick(1);
    EXPECT_TRUE(reservedAt(1));
    EXPECT_TRUE(card(1)->inactiveView->isHidden());
}

TEST_F(TimeslotsPopupTest, AOneSlotListIsReservedOnEveryHandOverAndAnEmptyOneNever) {
    const auto slots = serverSlots();
    showPopup({});
    EXPECT_EQ(popup->numberOfItems(), 0);
    EXPECT_TRUE(bar.empty());
    // The checkout holds the list before the popup is handed it.
    model->shippingDetails->timeslots = {slots[0]};
    popup->setData("logo.png", {slots[0]});
    ASSERT_TRUE(runUntil([&] { return !popup->isReserving(); }, 10));
    EXPECT_TRUE(reservedAt(0));
    popup->setData("logo.png", {slots[0]});
    ASSERT_TRUE(runUntil([&] { return !popup->isReserving(); }, 10));
    EXPECT_EQ(backend->requests("/api/order/delivery/reserve").size(), 2u);
    EXPECT_EQ(backend->requests("/api/order/delivery/release").size(), 1u);
}

TEST_F(TimeslotsPopupTest, ANewChoiceCancelsTheRunningOneWithoutFlashingTheBar) {
    const auto slots = serverSlots();
    showPopup(slots);
    popup->scaledScrollDidSelectViewAtIndex(0);
    popup->scaledScrollDidSelectViewAtIndex(1);
    ASSERT_TRUE(runUntil([&] { return !popup->isReserving(); }, 10));
    EXPECT_TRUE(reservedAt(1));
    // The first run's interruption comes before the second run's loading state.
    EXPECT_EQ(bar, (std::vector<State>{State::loading, State::popup, State::loading}));
}

TEST_F(TimeslotsPopupTest, ClosingThePopupCancelsTheReservationAndFreesTheBar) {
    showPopup(serverSlots());
    // The server keeps the reservation's answer, so the popup closes while it waits.
    backend->holdAnswers("/api/order/delivery/reserve");
    tapCard(0);
    ASSERT_TRUE(popup->isReserving());
    popup->disposeActiveTimeSlotRequest();
    backend->releaseAnswers();
    EXPECT_EQ(bar, (std::vector<State>{State::loading, State::popup}));
    settle();
    EXPECT_FALSE(model->shippingDetails->activeTimeslot.has_value());
    EXPECT_TRUE(calls.empty());
}

TEST_F(TimeslotsPopupTest, AFailureOffScreenLeavesTheCardLookingAvailable) {
    auto slots = serverSlots();
    ASSERT_GE(slots.size(), 6u);
    slots[0] = TimeSlot::fromTimeSlotParams(slotJson("", *slots[0].startTime(), *slots[0].endDate()));
    showPopup(slots);
    popup->scaledScrollDidSelectViewAtIndex(0);
    popup->collection->collectionView->scrollToIndex(5, false, false, false);
    ASSERT_TRUE(runUntil([&] { return !popup->isReserving(); }, 10));
    EXPECT_TRUE(popup->inactiveSlotIds().empty());
    popup->collection->collectionView->scrollToIndex(0, false, false, false);
    settle(0.1);
    ASSERT_NE(card(0), nullptr);
    EXPECT_TRUE(card(0)->inactiveView->isHidden());
}

TEST_F(TimeslotsPopupTest, APopupFirstLaidOutEmptyFillsItsSizeWithTheStripInBothDirections) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        // As the checkout page makes it: from its nib with no size, sized once it is added.
        auto grown = ui::View::make<PurchaseTimeslotsPopupView>(ui::Rect{});
        grown->layoutIfNeeded();
        grown->setFrame({0, 300, 335, 240});
        grown->layoutIfNeeded();
        ASSERT_NE(grown->collection, nullptr);
        EXPECT_EQ(grown->collection->bounds().size, (ui::Size{335, 240}));
        EXPECT_EQ(grown->collection->frame(), (ui::Rect{0, 0, 335, 240}));
    }
}

// --- On the checkout page ------------------------------------------------------------------------

class CheckoutPageSlotsTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        layer->apiCustomizationLayer()->setOrderAPILayer(orders);
        // As the start-up wiring does: the page builds its slot popup from this nib.
        registerCheckoutPopupScreens(ui::ScreenRegistry::shared());
    }

    /// Lets the price call and the suggestion replies still due arrive: each redraws the bar.
    void quiet() {
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating() && *orders->answered == orders->asked; }, 10));
        settle();
    }

    /// The checkout page of a one-line basket on screen, its first price in.
    std::shared_ptr<PurchaseCheckoutViewController> showOneLineCheckout() {
        item("a", 10.0);
        line("a", 1);
        return showCheckoutPage();
    }

    std::shared_ptr<test::CountingOrdersLayer> orders = std::make_shared<test::CountingOrdersLayer>();
};

TEST_F(CheckoutPageSlotsTest, TheSlotsOfTheChosenAddressArePickedInThePagesPopup) {
    auto screen = showOneLineCheckout();
    UserAddress address;
    address.set("addressId", std::int64_t{12});
    address.set("city", db::Value("Haarlem"));
    screen->selections->selectedAddress(address);
    screen->selections->addressDidLoad();
    ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty(); }, 10));
    quiet();

    // The list reached the popup before it was ever shown.
    const auto popup =
        std::dynamic_pointer_cast<PurchaseTimeslotsPopupView>(screen->popupView(DefaultCheckoutPopupState::timeslot));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->numberOfItems(), static_cast<int>(model->shippingDetails->timeslots.size()));
    EXPECT_DOUBLE_EQ(popup->alpha(), 0);

    screen->showPopup(DefaultCheckoutPopupState::timeslot);
    settle();
    ASSERT_TRUE(screen->isPopUpOpened());
    std::shared_ptr<ReusebleCell> centre;
    for (const auto& cell : popup->collection->collectionView->visibleCells) {
        if (cell->index == 0) centre = cell;
    }
    ASSERT_NE(centre, nullptr);
    // The server keeps the reservation's answer while the waiting bar is read: a quick answer
    // would otherwise have moved the bar on already.
    backend->holdAnswers("/api/order/delivery/reserve");
    touch().tap(*centre);
    advance(0.2);
    EXPECT_EQ(screen->bottomPanel->lastState, State::loading);
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !popup->isReserving(); }, 10));
    const auto& details = *model->shippingDetails;
    ASSERT_TRUE(details.activeTimeslot.has_value());
    EXPECT_TRUE(details.activeTimeslot->isSameObject(details.timeslots[0]));
    EXPECT_TRUE(screen->isPopUpOpened());
    // Half a second later the popup sinks and the page prices the slot.
    advance(0.5);
    settle();
    EXPECT_FALSE(screen->isPopUpOpened());
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::none);
    EXPECT_DOUBLE_EQ(popup->alpha(), 0);
}

TEST_F(CheckoutPageSlotsTest, AnAddressTheCheckoutOpenedWithHasItsSlotsAskedForAtOnceAndAgainByTheBarWhenNoneCame) {
    item("a", 10.0);
    line("a", 1);
    enterCheckoutPage();
    // The shopper's saved address, taken when the checkout was made: no popup chose it.
    UserAddress address;
    address.set("addressId", std::int64_t{12});
    model->shippingDetails->activeAddress = address;
    auto screen = show(std::make_shared<PurchaseCheckoutViewController>());
    // The page asks for the address's slots as it opens.
    ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty(); }, 10));
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    EXPECT_EQ(backend->requests("/api/order/delivery/address/12").size(), 1u);
    // Had that answer been lost, the bar asks again when it asks the shopper for a slot.
    model->shippingDetails->timeslots.clear();
    ASSERT_EQ(model->notFilledDataView(), DefaultPurchaseDataViews::timeslotView);

    touch().tap(*screen->bottomPanelContainer);
    ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty(); }, 10));
    settle();
    EXPECT_EQ(backend->requests("/api/order/delivery/address/12").size(), 2u);
    EXPECT_TRUE(screen->isPopUpOpened());
    EXPECT_EQ(model->currentPopupState, DefaultCheckoutPopupState::timeslot);
    const auto popup =
        std::dynamic_pointer_cast<PurchaseTimeslotsPopupView>(screen->popupView(DefaultCheckoutPopupState::timeslot));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->numberOfItems(), static_cast<int>(model->shippingDetails->timeslots.size()));

    // With the slots offered, another tap asks for nothing more.
    screen->hidePopupAnimation(0, false);
    settle();
    touch().tap(*screen->bottomPanelContainer);
    settle();
    EXPECT_EQ(backend->requests("/api/order/delivery/address/12").size(), 2u);
}

TEST_F(CheckoutPageSlotsTest, SinkingThePopupGivesUpTheRunningReservation) {
    auto screen = showOneLineCheckout();
    UserAddress address;
    address.set("addressId", std::int64_t{12});
    screen->selections->selectedAddress(address);
    screen->selections->addressDidLoad();
    ASSERT_TRUE(runUntil([&] { return !model->shippingDetails->timeslots.empty(); }, 10));
    // The address also asks for new prices; their answer is not what this test is about.
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    screen->showPopup(DefaultCheckoutPopupState::timeslot);
    settle();
    const auto popup =
        std::dynamic_pointer_cast<PurchaseTimeslotsPopupView>(screen->popupView(DefaultCheckoutPopupState::timeslot));
    ASSERT_NE(popup, nullptr);
    popup->scaledScrollDidSelectViewAtIndex(0);
    ASSERT_TRUE(popup->isReserving());
    screen->showPopup(DefaultCheckoutPopupState::timeslot);  // a second tap on the slot row sinks it
    settle();
    EXPECT_FALSE(popup->isReserving());
    EXPECT_FALSE(model->shippingDetails->activeTimeslot.has_value());
    // The prices asked for with the address may still be on their way; the bar waits for them only.
    ASSERT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
    settle();
    EXPECT_NE(screen->bottomPanel->lastState, State::loading);
}

// --- The card -----------------------------------------------------------------------------------

class DeliveryCardTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        openShippingCheckout();
        cell = ui::View::make<DefaultDeliveryCellFrame>(ui::Rect{0, 0, 335, 240});
        auto attribute = ReusebleCellAttribute(0);
        attribute.frame = {0, 0, 335, 240};
        attribute.originalFrame = {0, 0, 335, 240};
        cell->applyAttribute(attribute);
        cell->layoutIfNeeded();
    }
    std::shared_ptr<DefaultDeliveryCellFrame> cell;
};

TEST_F(DeliveryCardTest, A240PointCardSplitsTwoThirdsOverOneThird) {
    EXPECT_EQ(cell->trackFrameImageView->frame(), (ui::Rect{0, 0, 335, 160}));
    EXPECT_EQ(cell->delivetyDetailsView->frame(), (ui::Rect{0, 160, 335, 80}));
    EXPECT_EQ(cell->delivetyDetailsContent->frame(), (ui::Rect{0, 8, 335, 64}));
    EXPECT_EQ(cell->dateInfoLabel->frame(), (ui::Rect{0, 0, 335, 32}));
    EXPECT_EQ(cell->timeInfoLabel->frame(), (ui::Rect{0, 28, 335, 32}));
    EXPECT_EQ(cell->checkMarkView->frame(), (ui::Rect{275, 20, 40, 40}));
    EXPECT_EQ(cell->priceTagView->frame(), (ui::Rect{15, 15, 65, 65}));
    // Bottom to top: backdrop, truck, lower part, check mark, price badge, veil.
    const auto& stack = cell->containerView->subviews();
    ASSERT_GE(stack.size(), 6u);
    EXPECT_EQ(stack.back().get(), cell->inactiveView.get());
    EXPECT_EQ(stack[stack.size() - 2].get(), cell->priceTagView.get());
    EXPECT_TRUE(cell->inactiveView->isHidden());
    EXPECT_NE(cell->deliveryTrackImageView->image(), nullptr);
}

TEST_F(DeliveryCardTest, ThePriceReadsTheSignTheWholePartAndARaisedFraction) {
    auto slot = TimeSlot::fromTimeSlotParams(slotJson("a", "2026-12-21 10:00:00", "2026-12-21 12:00:00", "12.9"));
    cell->setData(slot, std::nullopt);
    EXPECT_FALSE(cell->priceTagView->isHidden());
    const auto& price = cell->priceTagView->priceLabel->attributedText();
    // The badge's sign is its currency label's text, and the figures follow it with nothing
    // between: the sign, "12." and a raised "90".
    const std::string currency = cell->priceTagView->currencyLabel->text();
    ASSERT_EQ(currency, ResourceManager::shared().LocalizedStringBy("Purchase.DeliveryTimeslot.PriceTag.Currency"));
    ASSERT_FALSE(currency.empty());
    EXPECT_EQ(price.string(), currency + "12.90");
    auto& resources = ResourceManager::shared();
    using Tag = PurchaseTheme::DeliveryTimeslot::PriceTag;
    ASSERT_EQ(price.runs().size(), 3u);
    const auto& sign = price.runs()[0];
    const auto& whole = price.runs()[1];
    const auto& fraction = price.runs()[2];
    EXPECT_EQ(sign.range.length, 1u) << "the sign alone (one UTF-16 unit), no blank";
    EXPECT_EQ(sign.attributes.font, resources.UIFontBy(Tag::currencyFont));
    EXPECT_EQ(whole.range.length, 3u);  // "12."
    EXPECT_EQ(whole.attributes.font, resources.UIFontBy(Tag::digitsFont));
    EXPECT_EQ(fraction.range.length, 2u);  // "90"
    EXPECT_EQ(fraction.attributes.font, resources.UIFontBy(Tag::rightDigitsFont));
    EXPECT_EQ(fraction.attributes.baselineOffset, 5.0);
    // In Hebrew too: the sign, then the figures.
    speak("he");
    cell->setData(slot, std::nullopt);
    EXPECT_EQ(cell->priceTagView->priceLabel->attributedText().string(),
              cell->priceTagView->currencyLabel->text() + "12.90");
    speak("en");
    // A slot without a price hides the badge; the next priced slot on the same card shows it.
    cell->setData(TimeSlot::fromTimeSlotParams(slotJson("b", "2026-12-21 12:00:00", "2026-12-21 14:00:00")), std::nullopt);
    EXPECT_TRUE(cell->priceTagView->isHidden());
    cell->setData(slot, std::nullopt);
    EXPECT_FALSE(cell->priceTagView->isHidden());
}

// The carousel runs mirrored in Hebrew: the card's badge and mark keep to the corners they turn
// to and the truck drives the reading way; the badge's amount still reads sign first.
TEST_F(DeliveryCardTest, InHebrewTheBadgeMarkAndTruckFollowTheMirroredCarousel) {
    speak("he");
    // As the window shell sets them for every screen: labels in the language's direction.
    resetAppearanceDirections();
    auto hebrew = ui::View::make<DefaultDeliveryCellFrame>(ui::Rect{0, 0, 335, 240});
    auto attribute = ReusebleCellAttribute(0);
    attribute.frame = {0, 0, 335, 240};
    attribute.originalFrame = {0, 0, 335, 240};
    hebrew->applyAttribute(attribute);
    hebrew->layoutIfNeeded();
    EXPECT_EQ(hebrew->checkMarkView->frame(), (ui::Rect{20, 20, 40, 40}));
    EXPECT_EQ(hebrew->priceTagView->frame(), (ui::Rect{255, 15, 65, 65}));
    EXPECT_TRUE(hebrew->deliveryTrackImageView->showsImageMirrored());
    EXPECT_EQ(hebrew->priceTagView->priceLabel->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::leftToRight);
    EXPECT_FALSE(cell->deliveryTrackImageView->showsImageMirrored()) << "the English card's truck";
}

TEST_F(DeliveryCardTest, HoursReadStartToEndAndTheWeekdayIsTheDatesOwn) {
    // 23:30 UTC on a Monday: in a zone ahead of UTC it is already Tuesday, but the card shows
    // the figures the server wrote, weekday included.
    auto slot = TimeSlot::fromTimeSlotParams(slotJson("late", "2026-12-21 23:30:00", "2026-12-22 01:00:00"));
    cell->setData(slot, std::nullopt);
    EXPECT_EQ(cell->timeInfoLabel->text(), "23:30\u00A0-\u2060\u00A001:00");
    const auto monday = ResourceManager::shared().LocalizedStringBy("HomePage.NewShopDescrView.Monday");
    EXPECT_EQ(cell->dateInfoLabel->text(), monday + ", 21.12.26");
}

TEST_F(DeliveryCardTest, OnlyTheReservedSlotRecordCarriesTheCheckMark) {
    const auto json = slotJson("a", "2026-12-21 10:00:00", "2026-12-21 12:00:00");
    const auto reserved = TimeSlot::fromTimeSlotParams(json);
    const auto lookalike = TimeSlot::fromTimeSlotParams(json);
    struct Case {
        std::optional<TimeSlot> active;
        std::optional<TimeSlot> shown;
        DeliveryCellState expected;
    };
    const std::vector<Case> cases = {
        {reserved, reserved, DeliveryCellState::active},
        {reserved, lookalike, DeliveryCellState::inactive},  // same content, another record
        {std::nullopt, reserved, DeliveryCellState::inactive},
        {std::nullopt, std::nullopt, DeliveryCellState::active},
    };
    for (const auto& c : cases) {
        model->shippingDetails->activeTimeslot = c.active;
        cell->timeslot = c.shown;
        cell->updateState();
        settle();
        EXPECT_EQ(cell->state, c.expected);
        EXPECT_EQ(cell->checkMarkView->state(),
                  c.expected == DeliveryCellState::active ? CheckMarkState::success : CheckMarkState::empty);
    }
}

TEST_F(DeliveryCardTest, TheVeilFadesOnlyWhenItsStateChanges) {
    cell->setInactiveStateUI(true, true);
    EXPECT_FALSE(cell->inactiveView->isHidden());
    advance(0.35);
    EXPECT_DOUBLE_EQ(cell->inactiveView->alpha(), 1.0);
    cell->setInactiveStateUI(true, true);  // already shown: nothing starts
    EXPECT_DOUBLE_EQ(cell->inactiveView->alpha(), 1.0);
    cell->setInactiveStateUI(false, true);
    advance(0.2);
    EXPECT_FALSE(cell->inactiveView->isHidden());  // hidden once the fade ends
    advance(0.15);
    EXPECT_TRUE(cell->inactiveView->isHidden());
    cell->setInactiveStateUI(false, false);
    EXPECT_TRUE(cell->inactiveView->isHidden());
    cell->setInactiveStateUI(true, false);
    EXPECT_DOUBLE_EQ(cell->inactiveView->alpha(), 1.0);
}

// --- The lapsed reservation notice ----------------------------------------------------------------

// The drawn checkouts (the gallery's and the summary's own) share one delivery: a whole street
// address (its house number a field of its own, so the address line keeps it) in the language
// drawn, and tomorrow's noon window.
class HomeDeliverySampleTest : public test::CheckoutTest {};

TEST_F(HomeDeliverySampleTest, AWholeAddressInTheDrawnLanguageAndTomorrowsNoonWindow) {
    struct Case {
        bool hebrew;
        const char* street;
        const char* city;
    };
    for (const auto& c : {Case{false, "Dizengoff", "Tel Aviv"},
                          Case{true, "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3", "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1"}}) {
        SCOPED_TRACE(c.hebrew ? "he" : "en");
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(c.hebrew), "kartovaRTLNB", DataStorageIdentificators::data);
        DefaultCheckoutShippingData details;
        details.deliveryMethod = DeliveryMethods::pickUpInStore;
        fillHomeDeliverySample(details);
        EXPECT_EQ(details.deliveryMethod, DeliveryMethods::homeDelivery);
        ASSERT_TRUE(details.activeAddress);
        EXPECT_EQ(details.activeAddress->addressId(), 12);
        EXPECT_EQ(details.activeAddress->street(), c.street);
        EXPECT_EQ(details.activeAddress->house(), "50");
        EXPECT_EQ(details.activeAddress->city(), c.city);
        ASSERT_TRUE(details.activeTimeslot);
        EXPECT_EQ(details.activeTimeslot->slotId(), "summary-sample");
        const double tomorrow = (std::floor(foundation::Date::now().secondsSince1970 / 86400) + 1) * 86400;
        const foundation::DateFormatter text(foundation::DateFormats::dateTime, foundation::TimeZone::utc());
        EXPECT_EQ(details.activeTimeslot->startTime(), text.format(foundation::Date{tomorrow + 12 * 3600}));
        EXPECT_EQ(details.activeTimeslot->endDate(), text.format(foundation::Date{tomorrow + 14 * 3600}));
    }
}

class ExpiredTimeSlotTest : public test::CheckoutTest {};

TEST_F(ExpiredTimeSlotTest, ContinueClosesTheNoticeOverTheCheckout) {
    auto below = show(std::make_shared<ui::ViewController>());
    auto notice = std::make_shared<ExpiredTimeSlotViewController>();
    below->present(notice, true);
    settle();
    auto& button = find<ui::Button>("ExpiredTimeSlotViewController_continueButton");
    EXPECT_DOUBLE_EQ(button.layer().cornerRadius(), button.frame().size.height / 2);
    EXPECT_GT(button.frame().size.height, 0);
    auto& resources = ResourceManager::shared();
    EXPECT_EQ(find<ui::Label>("ExpiredTimeSlotViewController_titleLabel").text(),
              resources.LocalizedStringBy("Purchase.ExpiredTimeSlotViewController.TitleLabelText"));
    EXPECT_EQ(button.titleForState(ui::controlStateNormal),
              resources.LocalizedStringBy("Purchase.ExpiredTimeSlotViewController.ContinueButtonText"));
    EXPECT_NE(find<ui::ImageView>("ExpiredTimeSlotViewController_failureImage").image(), nullptr);
    touch().tap(button);
    settle();
    EXPECT_EQ(below->presentedViewController(), nullptr);
}

// The drawn checkouts' slots fall on days the shops deliver: never on a Saturday (Shabbat).
TEST(SampleDeliveryDays, SkipSaturday) {
    constexpr double day = 86400;
    const double friday = 20819 * day;  // Friday 1 January 2027, 00:00 UTC
    struct Case {
        double now;
        std::vector<double> days;
    };
    const Case cases[] = {
        {friday + 13 * 3600, {friday + 2 * day, friday + 3 * day}},  // Sunday, Monday
        {friday - 2 * 3600, {friday, friday + 2 * day}},             // Thursday evening: Friday, Sunday
        {friday + 1 * day + 10, {friday + 2 * day, friday + 3 * day}},  // on Shabbat itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        EXPECT_EQ(sampleDeliveryDays(c.now, 2), c.days);
    }
    const foundation::DateFormatter weekday("EEEE", foundation::TimeZone::utc(), "en_GB");
    EXPECT_EQ(weekday.format(foundation::Date{friday}), "Friday");
    EXPECT_EQ(weekday.format(foundation::Date{friday + 2 * day}), "Sunday");
}

}  // namespace
}  // namespace kartova
