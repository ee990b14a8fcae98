#pragma once

// The purchase screen pushed as the buy button pushes it, over the demo backend, with the
// details the popups would leave chosen: the checkout page as a shopper reaches it.
#include "CheckoutTest.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/checkout/views/DefaultFinishView.hpp"
#include "kartova/checkout/views/PurchaseCheckoutViewController.hpp"
#include "kartova/checkout/views/PurchaseMainViewController.hpp"
#include "kartova/checkout/views/PurchaseSummuryViewController.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/base/PopUpContainerView.hpp"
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

namespace kartova::test {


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

class PurchaseFlowTest : public CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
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
    /// The purchase screen pushed as the buy button pushes it (over `below`, a plain screen
    /// when none), its first prices answered.
    std::shared_ptr<PurchaseMainViewController> openPurchase(std::shared_ptr<ui::ViewController> below = nullptr) {
        show(below ? std::move(below) : std::make_shared<ui::ViewController>(), Container::navigation);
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

}  // namespace kartova::test
