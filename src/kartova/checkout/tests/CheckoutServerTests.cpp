// The checkout against the demo backend on loopback: the price call, suggestions, the order
// record, starting and placing the order, leaving with changes, and the calendar reminder.
#include "CheckoutTest.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerStockUpdates.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "recorders/EventStore.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/AlertController.hpp"

#include <chrono>
#include <future>
#include <optional>
#include <string>

namespace kartova {
namespace {

class CheckoutServerTest : public test::CheckoutTest {
protected:
    OrderAPILayerProtocol& orders() { return *layer->apiCustomizationLayer()->orderAPILayer(); }

    static UserAddress address(const std::string& city = "Haarlem") {
        UserAddress a;
        a.set("addressId", std::int64_t{12});
        a.set("city", db::Value(city));
        return a;
    }
    static FavoriteStore store() {
        FavoriteStore s;
        s.set("favoriteStoreID", std::string("3"));
        return s;
    }
    /// The backend's first slot for the method, reserved.
    TimeSlot reservedSlot(DeliveryMethods method, const std::string& target) {
        const auto slots = apitest::runAndWait(orders().getTimeSlots(method, target));
        EXPECT_EQ(slots.values.size(), 1u);
        const auto first = slots.values.front().front();
        EXPECT_EQ(apitest::runAndWait(orders().reserve(first)).values.size(), 1u);
        return TimeSlot::fromTimeSlotParams(first);
    }
    /// The purchase layer over a checkout of the active basket, as the purchase screen opens it.
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchase() {
        auto purchase = std::make_shared<DefaultPurchaseCustomizationLayer>();
        purchase->createPurchaseObject();
        model = purchase->checkoutModel();
        return purchase;
    }
    bool start(DefaultPurchaseCustomizationLayer& purchase) {
        bool done = false;
        bool ok = false;
        purchase.startOrder().start(rx::Observer<rx::Unit, KovaError>({
            .failed = [&](const KovaError&) { done = true; },
            .completed = [&] { done = ok = true; },
        }));
        EXPECT_TRUE(runUntil([&] { return done; }, 10));
        return ok;
    }
    void place(DefaultPurchaseCustomizationLayer& purchase) {
        purchase.placeOrder();
        EXPECT_TRUE(purchase.isPlacingOrder().value());
        EXPECT_TRUE(runUntil([&] { return !purchase.isPlacingOrder().value(); }, 10));
    }
};

TEST_F(CheckoutServerTest, PriceCallBodiesPerDeliveryChoice) {
    item("a", 2.0, {{"productAgeRestriction", 18}, {"productSaleStep", 0.5}});
    item("b", 3.0);
    line("a", 3);
    line("b", 1);
    openCheckout();
    auto& shipping = *model->shippingDetails;

    auto body = model->collectDataForCLPE();
    EXPECT_FALSE(body.contains("deliveryInfo"));
    ASSERT_EQ(body["products"].size(), 2u);
    EXPECT_EQ(body["products"][0]["quantity"], "3");
    EXPECT_EQ(body["products"][0]["productSaleStep"], 0.5);
    EXPECT_EQ(body["products"][0]["productAgeRestriction"], 18);

    shipping.activeAddress = address();
    shipping.activeTimeslot = TimeSlot::fromTimeSlotParams({{"slotId", "s-1"}});
    body = model->collectDataForCLPE();
    EXPECT_EQ(body["deliveryInfo"], (Json{{"method", "address"}, {"objectId", 12}, {"timeSlot", {{"slotId", "s-1"}}}}));

    // A pick-up is priced for its store.
    shipping.deliveryMethod = DeliveryMethods::pickUpInStore;
    shipping.activeShop = store();
    body = model->collectDataForCLPE();
    EXPECT_EQ(body["deliveryInfo"], (Json{{"method", "store"}, {"objectId", "3"}, {"timeSlot", {{"slotId", "s-1"}}}}));
}

TEST_F(CheckoutServerTest, AReplyReplacesThePricesAndAFailureKeepsThem) {
    item("a", 2.0);
    item("b", 3.0);
    line("a", 3);
    line("b", 1);
    openCheckout();
    std::vector<DefaultCheckoutDataModel::Change> changes;
    model->changes().observeValues([&](DefaultCheckoutDataModel::Change c) { changes.push_back(c); });
    EXPECT_EQ(calculate(), true);
    EXPECT_FALSE(model->isCalculating());
    EXPECT_EQ(model->currentError(), DefaultPurchaseAPIErrors::none);
    EXPECT_EQ(DefaultCheckoutPriceObject::numberOrZero(model->prices->total), 9.0);
    EXPECT_TRUE(std::count(changes.begin(), changes.end(), DefaultCheckoutDataModel::Change::calculating) >= 2);

    const auto before = model->prices->total;
    backend.reset();  // nobody listens any more
    EXPECT_EQ(calculate(), false);
    EXPECT_EQ(model->prices->total, before);
    EXPECT_EQ(model->currentError(), DefaultPurchaseAPIErrors::clpe);
}

// 0.3 kg of cod at 27.37 a kilogram and two pieces at 3: the checkout's summary and the started
// order both cost 8.21 + 6, what the rows show, not three whole kilograms, and both add the
// reserved window's delivery fee.
TEST_F(CheckoutServerTest, AWeighedLineCostsItsWeightInThePriceCallAndTheOrder) {
    item("cod", 27.37, {{"productMeasure", 1}, {"productSaleStep", 0.1}});
    item("b", 3.0);
    line("cod", 3);
    line("b", 2);
    auto layer = purchase();
    model->shippingDetails->activeAddress = address();
    model->shippingDetails->activeTimeslot = reservedSlot(DeliveryMethods::homeDelivery, "12");
    EXPECT_EQ(calculate(), true);
    EXPECT_EQ(model->prices->total, "14.21");
    EXPECT_EQ(model->prices->delivery, "15.00");
    EXPECT_EQ(model->prices->final, "29.21");
    // The call names whole steps; the order names kilograms.
    EXPECT_EQ(bodiesOf("/api/carts/price").back()["products"][0]["quantity"], "3");

    ASSERT_TRUE(start(*layer));
    const auto kilograms = bodiesOf("/api/orders/start").front()["products"][0]["quantity"].get<std::string>();
    EXPECT_NEAR(std::stod(kilograms), 0.3, 1e-9) << kilograms;
    EXPECT_EQ(model->prices->total, "14.21");
    EXPECT_EQ(model->prices->delivery, "15.00");
    EXPECT_EQ(model->prices->final, "29.21");
}

TEST_F(CheckoutServerTest, AProductMissingFromTheCatalogueIsSkippedAndFlaggedNotTheRest) {
    item("a", 2.0);
    item("x", 4.0);
    item("b", 3.0);
    line("a", 1);
    line("x", 1);
    line("b", 1);
    openCheckout();
    ASSERT_EQ(model->allProducts->count(), 3u);
    const auto catalogue = db::Database::open();
    catalogue->write([&] { catalogue->remove(*catalogue->object<Product>(db::Value(std::string("x")))); });

    EXPECT_EQ(calculate(), true);
    const auto posted = bodiesOf("/api/carts/price");
    ASSERT_EQ(posted.size(), 1u);
    ASSERT_EQ(posted[0]["products"].size(), 2u);
    EXPECT_EQ(posted[0]["products"][1]["productId"], "b");
    EXPECT_EQ(idsOf(*model->allProducts), (std::vector<std::string>{"a", "b"}));
    const auto order = model->toOrder();
    ASSERT_EQ(order.products().count(), 2u);
    EXPECT_EQ(order.products()[1].productId(), "b");
}

TEST_F(CheckoutServerTest, AnOlderReplyNeverOverwritesANewerOne) {
    item("a", 2.0);
    line("a", 1);
    openCheckout();
    // The first reply is held until the second calculation has been answered.
    std::promise<void> releaseFirst;
    const auto released = releaseFirst.get_future().share();
    test::LoopbackServer server;
    server.on("POST", "/api/carts/price", [released](const test::RecordedRequest& request) {
        const auto body = Json::parse(request.body);
        const auto quantity = body["products"][0]["quantity"].get<std::string>();
        if (quantity == "1") released.wait_for(std::chrono::seconds(30));
        const Json reply = {{"data", {{"summaryPrice", {{"finalPrice", quantity + ".00"}, {"canPurchase", true}}}}}};
        return test::Reply::json(reply.dump());
    });
    Constants::setURL_API(server.url("/api/"));

    std::optional<bool> first;
    std::optional<bool> second;
    model->performPriceCalculation().startWithValues([&](bool applied) { first = applied; });
    ASSERT_TRUE(server.waitForCount("/api/carts/price", 1));
    model->changeProductQty("a", 2);
    model->performPriceCalculation().startWithValues([&](bool applied) { second = applied; });
    ASSERT_TRUE(runUntil([&] { return second.has_value(); }, 10));
    EXPECT_EQ(model->prices->final, "2.00");
    releaseFirst.set_value();
    ASSERT_TRUE(runUntil([&] { return first.has_value(); }, 10));
    EXPECT_EQ(first, false);
    EXPECT_EQ(model->prices->final, "2.00");
    EXPECT_FALSE(model->isCalculating());
}

TEST_F(CheckoutServerTest, AStockRowWithoutAPositiveQuantityNeverSetsAPrice) {
    const auto product = item("a", 2.0);
    const auto catalogue = db::Database::open();
    for (const char* quantity : {"0", "-2", "0.0"}) {
        SCOPED_TRACE(quantity);
        catalogue->write([&] {
            Manager::updateRealmProductVariantsInventoryAvailableIfNeeded(
                {{"productId", "a"}, {"isAvailable", true}, {"totalPriceBeforeDiscount", "6.00"}, {"quantity", quantity}},
                *catalogue);
        });
        EXPECT_DOUBLE_EQ(*product.activeVariant()->productVariantInventoryPrice(), 2.0);
    }
    catalogue->write([&] {
        Manager::updateRealmProductVariantsInventoryAvailableIfNeeded(
            {{"productId", "a"}, {"isAvailable", true}, {"totalPriceBeforeDiscount", "6.00"}, {"quantity", "3"}},
            *catalogue);
    });
    EXPECT_DOUBLE_EQ(*product.activeVariant()->productVariantInventoryPrice(), 2.0);
    EXPECT_FALSE(product.activeVariant()->productVariantIsUpdated());
}

TEST_F(CheckoutServerTest, SuggestionsFromTheUpsaleCall) {
    // The backend suggests 100000.. leaving out what the checkout holds.
    for (int i = 0; i < 6; ++i) item(std::to_string(100000 + i), 1.0 + i);
    line("100001", 1);
    openCheckout();
    bool done = false;
    model->fetchSliderObjects([&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    EXPECT_EQ(idsOf(*model->sliderProducts), (std::vector<std::string>{"100000", "100002", "100003", "100004", "100005"}));
    // One less than the smallest position in the store, which holds the basket's product at 0.
    EXPECT_EQ((*model->sliderProducts)[0].order(), -1);
    EXPECT_EQ(idsOf(*model->allProducts), std::vector<std::string>{"100001"});

    // Added to the order, a suggestion is listed; deleted again, it returns to the slider.
    auto added = (*model->sliderProducts)[0];
    model->getCheckoutRealm()->write([&] { added.sliderObject()->moveToOrder(); });
    EXPECT_EQ(model->allProducts->count(), 2u);
    model->deleteProduct(added);
    EXPECT_EQ(model->allProducts->count(), 1u);
    EXPECT_EQ(model->sliderProducts->count(), 5u);
}

TEST_F(CheckoutServerTest, TheOrderRecordAndItsBody) {
    item("half", 2.0, {{"productSaleStep", 0.5}, {"productMeasure", 1}});
    item("whole", 1.0);
    line("half", 3);
    line("whole", 2);
    openCheckout();
    model->orderComment = "ring twice";
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    auto order = model->toOrder();
    EXPECT_EQ(order.applicationId(), "10042");
    ExtractedLogic::setPlatformID(PlatformId::unknown);
    Manager::defaultsSave(Json(42), Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
    EXPECT_EQ(model->toOrder().applicationId(), "42");
    EXPECT_EQ(order.retailerId(), 1);
    EXPECT_EQ(order.paymentInfo()->objectId(), "-1");
    EXPECT_EQ(order.paymentInfo()->method(), "creditCard");
    ASSERT_EQ(order.products().count(), 2u);
    EXPECT_EQ(order.products()[0].quantity(), "1.5");
    EXPECT_EQ(order.products()[1].quantity(), "2.0");

    auto& shipping = *model->shippingDetails;
    shipping.deliveryMethod = DeliveryMethods::pickUpInStore;
    shipping.activeShop = store();
    shipping.activeAddress = address();
    order = model->toOrder();
    EXPECT_EQ(order.deliveryInfo()->method(), "store");
    EXPECT_EQ(order.deliveryInfo()->objectId(), "3");
    EXPECT_TRUE(order.deliveryInfo()->address());

    const auto body = model->orderBody();
    EXPECT_EQ(body["cartId"], 9);
    EXPECT_EQ(body["orderComment"], "ring twice");
    EXPECT_EQ(body["products"][0]["productMeasure"], 1);
    EXPECT_EQ(body["deliveryInfo"]["method"], "store");
}

TEST_F(CheckoutServerTest, StartedThenPlacedOnceEvenWhenSentAgain) {
    item("a", 30.0);
    line("a", 2);
    auto layer = purchase();
    model->shippingDetails->activeAddress = address();
    model->shippingDetails->activeTimeslot = reservedSlot(DeliveryMethods::homeDelivery, "12");
    std::vector<std::string> notified;
    const auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        "PurchasedProductsInList", nullptr, nullptr, [&](const foundation::Notification& n) { notified.push_back(n.name()); });

    ASSERT_TRUE(start(*layer));
    EXPECT_FALSE(model->orderId.empty());
    EXPECT_FALSE(model->externalOrderId.empty());
    EXPECT_EQ(model->prices->delivery, "15.00");
    EXPECT_EQ(bodiesOf("/api/orders/start").front()["cartId"], 9);

    place(*layer);
    ASSERT_TRUE(layer->orderProccessor);
    EXPECT_EQ(layer->orderProccessor->orderID, model->orderId);
    EXPECT_TRUE(layer->isFinishViewShown().value());
    EXPECT_EQ(notified.size(), 1u);
    const auto continued = bodiesOf("/api/orders/continue");
    ASSERT_EQ(continued.size(), 1u);
    EXPECT_EQ(continued[0]["orderId"], model->orderId);
    EXPECT_EQ(continued[0]["cartId"], 9);

    // The answer was lost, say, and the summary page sends again: the same order comes back.
    std::vector<std::string> messages;
    layer->orderMessages().observeValues([&](const std::string& text) { messages.push_back(text); });
    place(*layer);
    EXPECT_EQ(bodiesOf("/api/orders/continue").size(), 2u);
    EXPECT_TRUE(messages.empty());
    const auto history = apitest::runAndWait(orders().history());
    EXPECT_EQ(history.completed, 1);
    EXPECT_EQ(Manager::getLocalDB(true)->objects<Order>().count(), 1u);
}

// The placed order's aftermath does not run in one turn: the basket hears of the order in a turn
// after the one that shows the finish state, and the placement lasts until it has.
TEST_F(CheckoutServerTest, APlacedOrderTellsTheBasketAfterTheFinishStateTurn) {
    item("a", 30.0);
    line("a", 2);
    auto layer = purchase();
    model->shippingDetails->activeAddress = address();
    model->shippingDetails->activeTimeslot = reservedSlot(DeliveryMethods::homeDelivery, "12");
    std::size_t notified = 0;
    const auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        "PurchasedProductsInList", nullptr, nullptr, [&](const foundation::Notification&) { ++notified; });
    std::optional<std::size_t> notifiedByTheNextTurn;
    std::optional<bool> placingWhenShown;
    const auto watching = layer->isFinishViewShown().signal().observeValues([&](bool shown) {
        if (!shown) return;
        placingWhenShown = layer->isPlacingOrder().value();
        dispatch::MainQueue::shared().async([&] { notifiedByTheNextTurn = notified; });
    });
    ASSERT_TRUE(start(*layer));

    place(*layer);
    EXPECT_EQ(placingWhenShown, std::optional<bool>(true));
    EXPECT_EQ(notifiedByTheNextTurn, std::optional<std::size_t>(0));
    EXPECT_EQ(notified, 1u);
    EXPECT_TRUE(layer->isFinishViewShown().value());
}

TEST_F(CheckoutServerTest, AFailedPlacementIsToldAndChangesNothing) {
    item("a", 30.0);
    line("a", 1);
    moduleSwitch(Platform::Modules::K_Basket_Sharing_Support, true);
    auto layer = purchase();
    std::vector<std::string> messages;
    layer->orderMessages().observeValues([&](const std::string& text) { messages.push_back(text); });
    place(*layer);  // never started
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(messages[0].empty());
    EXPECT_FALSE(layer->isFinishViewShown().value());
    EXPECT_FALSE(layer->orderProccessor);
    EXPECT_TRUE(backend->requests("/api/carts/9/status/order").empty());
}

TEST_F(CheckoutServerTest, SharingStatusOnlyWhenBasketsCanBeShared) {
    item("a", 30.0);
    line("a", 2);
    auto layer = purchase();
    model->shippingDetails->activeAddress = address();
    ASSERT_TRUE(start(*layer));
    place(*layer);
    ASSERT_TRUE(layer->isFinishViewShown().value());
    drain();
    for (const auto& request : backend->requests()) EXPECT_EQ(request.path.find("/status/"), std::string::npos);
    const auto before = backend->requests().size();
    moduleSwitch(Platform::Modules::K_Basket_Sharing_Support, true);
    layer->updateCartSharing(Cart::ShareStatus::cart);
    ASSERT_TRUE(runUntil([&] { return backend->requests().size() > before; }, 10));
    EXPECT_NE(backend->requests().back().path.find("/status/cart"), std::string::npos);
}

class ChangedOrderTest : public CheckoutServerTest {
protected:
    void SetUp() override {
        CheckoutServerTest::SetUp();
        item("A", 1.0);
        item("B", 1.0);
        item("C", 1.0);
        item("U", 1.0, {}, false);
    }
    std::int64_t basketCount(const std::string& id) {
        for (const auto& l : basket->products()) {
            if (l.productId() == id && !l.deleted()) return l.quantity();
        }
        return 0;
    }
};

TEST_F(ChangedOrderTest, ComparesTheLinesTheShopperSees) {
    line("B", 1);
    line("A", 2);
    line("Z", 5, {{"deleted", true}});
    line("U", 4);  // unavailable: the checkout does not list it
    auto layer = purchase();
    EXPECT_FALSE(layer->isCurrentOrderChanged());
    model->changeProductQty("A", 3);
    EXPECT_TRUE(layer->isCurrentOrderChanged());
    model->changeProductQty("A", 2);
    EXPECT_FALSE(layer->isCurrentOrderChanged());
    line("C", 1);
    EXPECT_TRUE(layer->isCurrentOrderChanged());
    layer->checkoutLayer->currentPurchase.reset();
    EXPECT_FALSE(layer->isCurrentOrderChanged());
}

TEST_F(ChangedOrderTest, KeepingChangesTouchesOnlyWhatTheCheckoutChanged) {
    line("A", 2);
    line("B", 1);
    line("U", 4);
    line("C", 7, {{"deleted", true}});
    auto layer = purchase();
    model->changeProductQty("A", 5);
    model->deleteProduct(*model->allProducts->filter("productID == %@", std::string("B")).first());
    layer->saveChangedOrderInCart();
    EXPECT_EQ(basketCount("A"), 5);
    EXPECT_EQ(basketCount("B"), 0);
    EXPECT_EQ(basketCount("U"), 4);
    EXPECT_FALSE(layer->isCurrentOrderChanged());
}

constexpr auto kEvents = recorders::EventStore::EntityType::event;

class CalendarReminderTest : public CheckoutServerTest {
protected:
    void SetUp() override {
        CheckoutServerTest::SetUp();
        item("a", 30.0);
        line("a", 2);
    }
    /// A placed order with the finish popup up.
    std::shared_ptr<DefaultPurchaseCustomizationLayer> placed(DeliveryMethods method) {
        auto layer = purchase();
        auto& shipping = *model->shippingDetails;
        shipping.deliveryMethod = method;
        if (method == DeliveryMethods::homeDelivery) {
            shipping.activeAddress = address("Leiden");
            shipping.activeTimeslot = reservedSlot(method, "12");
        } else {
            shipping.activeShop = store();
            shipping.activeTimeslot = reservedSlot(method, "3");
        }
        EXPECT_TRUE(start(*layer));
        place(*layer);
        EXPECT_TRUE(layer->isFinishViewShown().value());
        layer->successfulPurchaseCounter = [this](const std::string& id) { counted.push_back(id); };
        return layer;
    }
    std::vector<std::string> counted;
};

TEST_F(CalendarReminderTest, HomeDeliveryAndPickUpRemindersUseTheSlot) {
    recorders::EventStore::setAuthorizationStatus(kEvents, recorders::AuthorizationStatus::authorized);
    for (const auto method : {DeliveryMethods::homeDelivery, DeliveryMethods::pickUpInStore}) {
        SCOPED_TRACE(std::string(toString(method)));
        counted.clear();
        auto layer = placed(method);
        const auto orderId = layer->orderProccessor->orderID;
        layer->needsAddEventToCalendar = true;
        layer->confirmFinishViewButtonAction();
        EXPECT_EQ(counted, std::vector<std::string>{orderId});
        EXPECT_FALSE(layer->isFinishViewShown().value());
        EXPECT_EQ(layer->page().value(), DefaultPurchaseCustomizationLayer::Page::none);
        EXPECT_TRUE(model->getCheckoutRealm()->objects<DefaultCheckoutProduct>().isEmpty());
    }
    const auto events = recorders::EventStore::savedEvents();
    ASSERT_EQ(events.size(), 2u);
    const auto& home = events[0];
    EXPECT_EQ(home.title, "Save to calendar");
    ASSERT_TRUE(home.startDate && home.endDate);
    EXPECT_DOUBLE_EQ(*home.endDate - *home.startDate, 7200);
    ASSERT_EQ(home.alarms.size(), 1u);
    EXPECT_EQ(home.alarms[0].absoluteDate, home.startDate);
    EXPECT_EQ(home.location, "Leiden");
    const auto& pickUp = events[1];
    EXPECT_EQ(pickUp.title.rfind("Delivery from", 0), 0u);
    ASSERT_TRUE(pickUp.startDate && pickUp.endDate);
    EXPECT_DOUBLE_EQ(*pickUp.endDate - *pickUp.startDate, 7200);
}

TEST_F(CalendarReminderTest, AccessIsAskedOnceAndARefusalOffersTheSettings) {
    recorders::EventStore::setAccessAnswer(kEvents, false);
    auto layer = placed(DeliveryMethods::homeDelivery);
    layer->needsAddEventToCalendar = true;
    layer->confirmFinishViewButtonAction();
    ASSERT_TRUE(runUntil([&] { return layer->permissionAlert() != nullptr; }, 5));
    // The one question was asked and answered no.
    EXPECT_EQ(recorders::EventStore::authorizationStatus(kEvents), recorders::AuthorizationStatus::denied);
    const auto alert = layer->permissionAlert();
    ASSERT_EQ(alert->actions().size(), 2u);
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertAction::Style::cancel);
    EXPECT_EQ(alert->title(), "No calendar access");
    EXPECT_TRUE(recorders::EventStore::savedEvents().empty());
}

TEST_F(CalendarReminderTest, SwitchOffOrNoOrderMeansNoCalendar) {
    auto layer = placed(DeliveryMethods::homeDelivery);
    layer->checkForChanges();  // dragged away, switch off
    EXPECT_EQ(counted.size(), 1u);
    EXPECT_EQ(recorders::EventStore::authorizationStatus(kEvents), recorders::AuthorizationStatus::notDetermined);
    EXPECT_FALSE(layer->permissionAlert());

    recorders::EventStore::setAuthorizationStatus(kEvents, recorders::AuthorizationStatus::authorized);
    layer->showFinishView(FinishViewState::success);
    layer->orderProccessor->orderID.clear();
    layer->hideFinishView(true);
    EXPECT_TRUE(recorders::EventStore::savedEvents().empty());
}

TEST_F(CalendarReminderTest, WithAccessDeniedTheChangeButtonOpensTheSettings) {
    recorders::EventStore::setAuthorizationStatus(kEvents, recorders::AuthorizationStatus::denied);
    auto layer = placed(DeliveryMethods::homeDelivery);
    layer->needsAddEventToCalendar = true;
    layer->confirmFinishViewButtonAction();
    const auto alert = layer->permissionAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(recorders::EventStore::authorizationStatus(kEvents), recorders::AuthorizationStatus::denied);
    alert->actions()[1]->perform();
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), ui::Application::openSettingsURLString);
    EXPECT_TRUE(recorders::EventStore::savedEvents().empty());
}

}  // namespace
}  // namespace kartova
