// The purchase screen's road past the checkout page: to the summary and back, placing the order
// on the demo backend, and the finish card of that order with its reminder switch and rating.
#include "CheckoutTest.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/api/APICustomizationLayerProtocol.hpp"
#include "kartova/api/OrderAPILayerProtocol.hpp"
#include "kartova/checkout/views/DefaultFinishView.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/profile/PopUpContainerView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controls/ImageView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/util/tests/LogCapture.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/Switch.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

/// Counts the summary's back taps as the retailer's event manager would send them.
class BackTapEvents : public KovaEventManager {
public:
    void backToCheckout() override { ++backToCheckoutCalls; }
    int backToCheckoutCalls = 0;
};

class BackTapEventsLayer : public apitest::TestCustomizationLayer {
public:
    class Slot : public EventCustomizationLayerProtocol {
    public:
        explicit Slot(std::shared_ptr<BackTapEvents> events) : events_(std::move(events)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return events_; }

    private:
        std::shared_ptr<BackTapEvents> events_;
    };
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return slot_; }
    std::shared_ptr<BackTapEvents> events = std::make_shared<BackTapEvents>();

private:
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>(events);
};

class PurchaseFlowTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        test::CheckoutTest::SetUp();
        events = std::make_shared<BackTapEventsLayer>();
        // The first layer's profile upload may still be under way; it keeps its layer.
        firstLayer_ = layer;
        layer = events;
        CustomizationLayer::set(layer);
        item("a", 30.0);
        line("a", 2);
        registerCheckoutScreens(ui::ScreenRegistry::shared());
    }
    std::shared_ptr<DefaultPurchaseCustomizationLayer> purchase() {
        return std::dynamic_pointer_cast<DefaultPurchaseCustomizationLayer>(layer->purchaseCustomizationLayer());
    }
    /// The purchase screen pushed as the buy button pushes it, its first prices answered.
    std::shared_ptr<PurchaseMainViewController> openPurchase() {
        show(std::make_shared<ui::ViewController>(), Container::navigation);
        auto pager = ui::ScreenRegistry::shared().instantiate<PurchaseMainViewController>("Purchase", "PurchaseMainViewController");
        EXPECT_NE(pager, nullptr);
        navigation()->pushViewController(pager, false);
        settle();
        model = purchase()->checkoutModel();
        EXPECT_TRUE(runUntil([&] { return !model->isCalculating(); }, 10));
        settle();
        return pager;
    }
    std::shared_ptr<ui::ViewController> shownPage(PurchaseMainViewController& pager) {
        const auto& pages = pager.pageController->viewControllers();
        return pages.empty() ? nullptr : pages.front();
    }
    /// Address, a slot reserved on the backend and a card, as the popups leave them.
    void chooseDetails(PurchaseCheckoutViewController& page) {
        UserAddress address;
        address.set("addressId", std::int64_t{12});
        address.set("city", db::Value("Haarlem"));
        address.set("street", db::Value("Grote Markt"));
        model->shippingDetails->activeAddress = address;
        auto& orders = *layer->apiCustomizationLayer()->orderAPILayer();
        const auto slots = apitest::runAndWait(orders.getTimeSlots(DeliveryMethods::homeDelivery, "12"));
        ASSERT_EQ(slots.values.size(), 1u);
        const auto first = slots.values.front().front();
        auto slot = TimeSlot::fromTimeSlotParams(first);
        const auto reserved = apitest::runAndWait(orders.reserve(first));
        ASSERT_EQ(reserved.values.size(), 1u);
        slot.set("validUntil", db::Value(reserved.values.front()));
        model->shippingDetails->timeslots = {slot};
        model->shippingDetails->activeTimeslot = slot;
        UserCreditCard card;
        card.set("id", std::int64_t{77});
        card.set("lastDigits", db::Value("1234"));
        card.set("type", db::Value("Visa"));
        model->creditCard = card;
        page.reloadCheckout();
    }
    /// The checkout page's bar tapped until the order has started and the summary slid in.
    std::shared_ptr<PurchaseSummuryViewController> acceptCheckout(PurchaseMainViewController& pager) {
        auto page = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(pager.checkoutVC);
        EXPECT_NE(page, nullptr);
        touch().tap(*page->bottomPanelContainer);
        EXPECT_TRUE(runUntil([&] { return !page->isStartingOrder(); }, 10));
        settle();
        return std::dynamic_pointer_cast<PurchaseSummuryViewController>(shownPage(pager));
    }
    static void storeOlderOrder() {
        localRealmWriterWithRealm([](db::Database& database) {
            database.create("Order", {{"orderId", "older-1"}, {"externalOrderId", "OLD-0001"}}, db::UpdatePolicy::all);
        });
    }

    std::shared_ptr<BackTapEventsLayer> events;

private:
    std::shared_ptr<apitest::TestCustomizationLayer> firstLayer_;
};

TEST_F(PurchaseFlowTest, AcceptingShowsTheSummaryAndBackSlidesTheCheckoutIn) {
    auto pager = openPurchase();
    EXPECT_EQ(purchase()->controllVC.lock(), pager);
    auto checkoutPage = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager));
    ASSERT_NE(checkoutPage, nullptr);
    // Right after loading only the checkout page is on screen.
    ASSERT_NE(pager->summuryVC, nullptr);
    EXPECT_EQ(pager->summuryVC->parent(), nullptr);
    chooseDetails(*checkoutPage);

    auto summary = acceptCheckout(*pager);
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary, pager->summuryVC);
    EXPECT_EQ(backend->requests("/api/orders/start").size(), 1u);
    EXPECT_EQ(summary->bottomBarLabel->text(), ResourceManager::shared().LocalizedStringBy("Purchase.BottomPanel.PayAndPlaceOrder"));
    EXPECT_FALSE(summary->bottomBarLabel->text().empty());

    // Back: the summary leaves towards the trailing side as the checkout comes in from the
    // leading one, and the tap is reported once.
    summary->backButton->sendActionsForControlEvents(ui::touchUpInside);
    EXPECT_EQ(shownPage(*pager), checkoutPage);
    EXPECT_TRUE(pager->pageController->isTransitioning());
    EXPECT_GT(summary->view().frame().origin.x, 0);
    settle();
    EXPECT_EQ(checkoutPage->view().frame().origin.x, 0);
    EXPECT_EQ(summary->parent(), nullptr);
    EXPECT_EQ(events->events->backToCheckoutCalls, 1);
    EXPECT_EQ(purchase()->page().value(), DefaultPurchaseCustomizationLayer::Page::checkout);
}

TEST_F(PurchaseFlowTest, AnOpenPopupSinksBeforeTheSummarySlidesIn) {
    auto pager = openPurchase();
    auto checkoutPage = std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager));
    ASSERT_NE(checkoutPage, nullptr);
    chooseDetails(*checkoutPage);
    checkoutPage->showPopup(DefaultCheckoutPopupState::creditCard);
    settle();
    ASSERT_TRUE(checkoutPage->isPopUpOpened());

    touch().tap(*checkoutPage->bottomPanelContainer);
    ASSERT_TRUE(runUntil([&] { return !checkoutPage->isStartingOrder(); }, 10));
    // The order has started; the popup is still sinking, so the checkout stays.
    EXPECT_EQ(backend->requests("/api/orders/start").size(), 1u);
    EXPECT_FALSE(checkoutPage->isPopUpOpened());
    EXPECT_EQ(shownPage(*pager), checkoutPage);
    EXPECT_EQ(purchase()->page().value(), DefaultPurchaseCustomizationLayer::Page::checkout);
    settle();
    EXPECT_EQ(shownPage(*pager), pager->summuryVC);
}

TEST_F(PurchaseFlowTest, PlacingShowsTheFinishCardOfThisOrder) {
    auto pager = openPurchase();
    chooseDetails(*std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager)));
    auto summary = acceptCheckout(*pager);
    ASSERT_NE(summary, nullptr);
    // An older order in the local database must not lend the card its number.
    storeOlderOrder();
    touch().tap(*summary->bottomBar);
    EXPECT_TRUE(purchase()->isPlacingOrder().value());
    EXPECT_EQ(summary->bottomBar->alpha(), PurchaseSummuryViewController::placingBarAlpha);
    // A second tap while the order is placed sends nothing more.
    touch().tap(*summary->bottomBar);
    ASSERT_TRUE(runUntil([&] { return !purchase()->isPlacingOrder().value(); }, 10));
    settle();
    EXPECT_EQ(backend->requests("/api/orders/continue").size(), 1u);
    EXPECT_EQ(summary->bottomBar->alpha(), 1);
    EXPECT_FALSE(alerts().isShowing());
    ASSERT_NE(pager->finishView, nullptr);
    const auto number = pager->finishView->middleTextlabel->text();
    ASSERT_FALSE(model->externalOrderId.empty());
    EXPECT_NE(number.find(" " + model->externalOrderId + " "), std::string::npos) << number;
    EXPECT_EQ(number.find("OLD-0001"), std::string::npos) << number;

    // The rating is written to the log, nowhere else.
    auto& rating = *pager->finishView->ratingView;
    ASSERT_EQ(rating.ratingButtons().size(), 5u);
    {
        test::LogCapture log;
        const auto& fourth = *rating.ratingButtons()[3];
        touch().tap(fourth.convertPointTo({fourth.bounds().width() / 2, fourth.bounds().height() / 2}, nullptr));
        settle();
        // Utilities::print writes the number in the SDK log format.
        EXPECT_EQ(log.lines(), std::vector<std::string>{"[Core] [[4]]"});
    }
    EXPECT_EQ(events->events->backToCheckoutCalls, 0);

    touch().tap(*pager->finishView->confirmButton);
    settle();
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
    EXPECT_EQ(purchase()->checkoutLayer->currentPurchase.lock(), nullptr);
}

TEST_F(PurchaseFlowTest, ARefusedPlacementIsToldAndTheSummaryStays) {
    auto pager = openPurchase();
    chooseDetails(*std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*pager)));
    auto summary = acceptCheckout(*pager);
    ASSERT_NE(summary, nullptr);
    backend.reset();
    touch().tap(*summary->bottomBar);
    ASSERT_TRUE(runUntil([&] { return !purchase()->isPlacingOrder().value(); }, 20));
    settle();
    EXPECT_FALSE(summary->lastOrderMessage().empty());
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().message(), summary->lastOrderMessage());
    EXPECT_EQ(pager->finishView, nullptr);
    EXPECT_EQ(shownPage(*pager), summary);
}

TEST_F(PurchaseFlowTest, OpeningAgainReplacesThePurchaseScreenTheLayerHolds) {
    auto first = openPurchase();
    navigation()->popViewController(false);
    settle();
    auto second = openPurchase();
    EXPECT_NE(first, second);
    EXPECT_EQ(purchase()->controllVC.lock(), second);
    // A new flow opens on the checkout page.
    EXPECT_NE(std::dynamic_pointer_cast<PurchaseCheckoutViewController>(shownPage(*second)), nullptr);
}

// ---- The finish card on its own -----------------------------------------------------------

class FinishCardChoice : public FinishViewProtocol {
public:
    bool needsAddEventToCalendar() const override { return on; }
    void saveToCalendar(bool state) override { on = state; }
    bool on = false;
};

class FinishCardTest : public test::BrenmoorScreenTest {};

TEST_F(FinishCardTest, PaddingsByDevice) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        ui::Float top;
        ui::Float bottom;
    };
    const std::vector<Case> cases{{"small", ui::DeviceProfile::compact(), 12, 16},
                                  {"standard", ui::DeviceProfile::standard(), 56, 42},
                                  {"notch", ui::DeviceProfile::tall(), 112, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useDevice(c.device);
        const auto card = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1");
        EXPECT_EQ(card->topPadding, c.top);
        EXPECT_EQ(card->bottomPadding, c.bottom);
    }
}

TEST_F(FinishCardTest, TheSwitchStartsAtTheChoiceAndTheRatingRowIsReady) {
    auto choice = std::make_shared<FinishCardChoice>();
    choice->on = true;
    const auto card = DefaultFinishView::initFinishView(FinishViewState::success, choice, "K-1");
    EXPECT_TRUE(card->switcher->isOn());
    card->switcher->setOn(false);
    card->switcher->sendActionsForControlEvents(ui::valueChanged);
    EXPECT_FALSE(choice->on);
    // Without a delegate the switch starts off.
    EXPECT_FALSE(DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1")->switcher->isOn());

    auto& rating = *card->ratingView;
    EXPECT_EQ(rating.selectedScale, 1);
    EXPECT_TRUE(rating.rangeFromFirstSelection);
    EXPECT_EQ(rating.rating(), -1);
    ASSERT_EQ(rating.emoji().size(), 5u);
    ASSERT_EQ(rating.deselectedEmoji().size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(rating.emoji()[i], nullptr) << i;
        EXPECT_NE(rating.deselectedEmoji()[i], nullptr) << i;
    }
    // Five different faces when not chosen.
    EXPECT_NE(rating.deselectedEmoji()[0], rating.deselectedEmoji()[4]);
}

// Without any theme loaded, no theme has the success picture.
class FinishCardWithoutThemeTest : public test::ScreenTest {};

TEST_F(FinishCardWithoutThemeTest, TheCardLoadsThePlatformLogoInstead) {
    struct Case {
        const char* logo;
        bool loads;
    };
    for (const auto& c : {Case{"http://127.0.0.1:9/logo.png", true}, Case{"not an address", false}, Case{"", false}}) {
        SCOPED_TRACE(c.logo);
        Manager::defaultsSave(Json(c.logo), Platform::Images::K_Logo_Url, DataStorageIdentificators::platform);
        const auto card = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1");
        const auto loading = ImageViewExtensions::currentImageURL(*card->retailerImage);
        ASSERT_EQ(loading.has_value(), c.loads);
        if (loading) {
            EXPECT_EQ(*loading, c.logo);
        } else {
            // No green error square in place of a missing picture.
            EXPECT_EQ(card->retailerImage->image(), nullptr);
        }
    }
}

TEST_F(FinishCardTest, DraggingOverTheEmojisHoldsOnlyTheSurroundingPopup) {
    const auto card = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-1");
    auto container = ui::View::make<PopUpContainerView>(nullptr, nullptr, card);
    auto pan = std::make_shared<ui::PanGestureRecognizer>([](ui::GestureRecognizer&) {});
    container->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([](ui::GestureRecognizer&) {}));
    container->addGestureRecognizer(pan);
    card->setScrollingBlock(true);
    EXPECT_FALSE(pan->isEnabled());
    card->setScrollingBlock(false);
    EXPECT_TRUE(pan->isEnabled());

    // Outside a popup container nothing is held.
    const auto loose = DefaultFinishView::initFinishView(FinishViewState::success, nullptr, "K-2");
    auto plain = ui::View::make<ui::View>();
    auto plainPan = std::make_shared<ui::PanGestureRecognizer>([](ui::GestureRecognizer&) {});
    plain->addGestureRecognizer(plainPan);
    plain->addSubview(loose);
    loose->setScrollingBlock(true);
    EXPECT_TRUE(plainPan->isEnabled());
}

}  // namespace
}  // namespace kartova
