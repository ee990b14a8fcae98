// The older orders page of the profile with the Brenmoor looks: a snapshot of the stored orders
// per load, the builds that show none, and a tap that pushes the details on the profile screen.
#include "OrderHistoryTest.hpp"

#include "demobackend/OrderHistoryFixtures.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrdersViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class OrdersPageTest : public test::OrderHistoryTest {
protected:
    void TearDown() override {
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        OrderHistoryTest::TearDown();
    }

    void store(std::size_t from, std::size_t to) {
        std::vector<Json> orders(history.begin() + static_cast<long>(from), history.begin() + static_cast<long>(to));
        DefaultOrdersAPILayer::saveOrders(orders).start();
    }

    /// The profile screen at the top of the application's stack with the page as its tab.
    std::shared_ptr<OrdersViewController> showOnProfile() {
        auto profile = show(std::make_shared<ProfileViewController>(), Container::navigation);
        auto page = std::make_shared<OrdersViewController>();
        profile->addChild(page);
        page->view().setFrame({0, 200, profile->view().bounds().width(), 360});
        profile->view().addSubview(page->viewPtr());
        page->didMoveToParent(profile.get());
        settle();
        return page;
    }

    static std::vector<std::string> shownStatuses(OrdersViewController& page) {
        std::vector<std::string> statuses;
        for (const auto& order : page.orderList.value_or(std::vector<Order>{})) statuses.push_back(order.orderStatusName().value_or(""));
        return statuses;
    }

};

TEST_F(OrdersPageTest, TheOrdersOfALoadStayUntilTheNextLoad) {
    store(0, 3);
    auto page = showOnProfile();
    ASSERT_EQ(page->numberOfItems(), 3);
    EXPECT_EQ(shownStatuses(*page), (std::vector<std::string>{"IN_DELIVERY", "COLLECTION_PROCESS", "NEW"})) << "newest first";
    auto* card = dynamic_cast<OrderCardView*>(page->cellForItemAt(*page->scalledCollection->collectionView, 1).get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->accessibilityIdentifier(), "ordersView_1");
    EXPECT_EQ(card->currentOrder->orderStatusName(), "COLLECTION_PROCESS");
    // Between its tiles and its date line the card says which order it is, what it cost and
    // where it stands.
    const auto summary = card->currentOrder->summaryPrice();
    ASSERT_TRUE(summary);
    ASSERT_NE(card->summaryLabel, nullptr);
    EXPECT_EQ(card->summaryLabel->text(), "Order no. " + card->currentOrder->externalOrderId().value_or("?") + " \u00B7 " +
                                              KovaPriceView::priceText(std::string_view(summary->finalPrice())) + "\nBeing packed");
    // An order stored while the page is shown waits for the next load.
    store(3, 4);
    settle();
    EXPECT_EQ(page->numberOfItems(), 3);
    foundation::NotificationCenter::defaultCenter().post(std::string(UserOrderLoaded));
    settle();
    EXPECT_EQ(page->numberOfItems(), 4);
}

TEST_F(OrdersPageTest, BuildsThatShowNoOrdersGetTheEmptyCard) {
    store(0, 3);
    struct Case {
        const char* name;
        PlatformId platform;
        std::int64_t storedPlatform;
        int items;
    };
    for (const auto& c : {Case{"merivane", PlatformId::merivane, 0, 1}, Case{"unknown, stored 167", PlatformId::unknown, 167, 1},
                          Case{"unknown, stored another", PlatformId::unknown, 12, 3}}) {
        SCOPED_TRACE(c.name);
        ExtractedLogic::setPlatformID(c.platform);
        Manager::defaultsSave(Json(c.storedPlatform), "platformData.platform_id", DataStorageIdentificators::platform);
        auto page = show(std::make_shared<OrdersViewController>());
        settle();
        EXPECT_EQ(page->numberOfItems(), c.items);
        if (c.items == 1) {
            EXPECT_NE(dynamic_cast<DefaultOrderViewEmptyFrameCell*>(page->cellForItemAt(*page->scalledCollection->collectionView, 0).get()),
                      nullptr);
        }
    }
}

TEST_F(OrdersPageTest, ATapPushesTheDetailsOnTheProfileScreenOnlyWhenItIsVisible) {
    store(0, 3);
    auto page = showOnProfile();
    auto* stack = navigation();
    ASSERT_NE(stack, nullptr);
    page->scaledScrollDidSelectViewAtIndex(7);
    page->scaledScrollDidSelectViewAtIndex(-1);
    settle();
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "a tap outside the orders opens nothing";
    EXPECT_EQ(page->selectedIndex, -1);

    page->scaledScrollDidSelectViewAtIndex(1);
    settle(1);
    ASSERT_EQ(stack->viewControllers().size(), 2u);
    auto* details = dynamic_cast<OrderHistoryViewController*>(stack->topViewController());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->orderObject->orderId(), (*page->orderList)[1].orderId()) << "the second-newest order";
    ASSERT_TRUE(details->customizationLayer->orderObject);
    EXPECT_EQ(details->customizationLayer->orderObject->orderId(), (*page->orderList)[1].orderId()) << "its rows too";
    EXPECT_EQ(page->selectedIndex, 1);

    // With the details on top, the profile screen is not the visible one: the tap is ignored.
    page->scaledScrollDidSelectViewAtIndex(0);
    settle(1);
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    EXPECT_EQ(page->selectedIndex, 1);
}

// The theme's style number, in the system's numbering, picks how the details cover the profile.
TEST(OrderDetailsPresentationTest, TheThemesStyleNumberPicksWhetherThePageStaysBeneath) {
    const std::pair<int, ui::ModalPresentationStyle> cases[] = {
        {0, ui::ModalPresentationStyle::fullScreen},   {1, ui::ModalPresentationStyle::fullScreen},
        {4, ui::ModalPresentationStyle::custom},       {5, ui::ModalPresentationStyle::overFullScreen},
        {6, ui::ModalPresentationStyle::overCurrentContext}, {-1, ui::ModalPresentationStyle::fullScreen},
        {42, ui::ModalPresentationStyle::fullScreen},
    };
    for (const auto& [number, style] : cases) {
        EXPECT_EQ(OrderHistoryViewController::presentationStyle(number), style) << number;
    }
}

// The window the profile runs in, as the SDK's shell gives it.
class ProfileWindowShell : public KartovaDelegate {
public:
    explicit ProfileWindowShell(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}
    void changeRootViewController(std::shared_ptr<ui::ViewController>, bool, std::function<void(bool)>) override {}
    std::shared_ptr<ui::Window> window() const override { return window_; }

private:
    std::shared_ptr<ui::Window> window_;
};

// The carousel presents the details in the demo theme's style, over the full screen: the profile
// stays in the window beneath the details' blurred backdrop, as the shopper sees it.
TEST_F(OrdersPageTest, TheCarouselsDetailsArePresentedOverTheProfile) {
    store(0, 3);
    setAppDelegate(std::make_shared<ProfileWindowShell>(windowPtr()));
    auto profile = show(std::make_shared<ProfileViewController>(), Container::navigation);
    settle();
    const auto orders = DefaultOrderCustomizationLayer::active();
    ASSERT_TRUE(orders);
    const auto stored = Manager::getLocalDB(true)->objects<Order>();
    ASSERT_GT(stored.count(), 0u);
    orders->presentOrderHistoryModalController(stored[0]);
    settle(1);
    auto* details = dynamic_cast<OrderHistoryViewController*>(navigation()->presentedViewController());
    ASSERT_NE(details, nullptr) << "the details are presented from the profile's stack";
    EXPECT_EQ(details->presentationStyleNumber, 5);
    EXPECT_EQ(details->modalPresentationStyle(), ui::ModalPresentationStyle::overFullScreen);
    EXPECT_EQ(profile->view().window(), &window()) << "the profile stays beneath the details";
    EXPECT_EQ(details->view().window(), &window());
    setAppDelegate(nullptr);
}

// A retailer's profile layer that makes its own details screen: the carousel's card opens that
// one, asked for with the card's order.
class RetailerOrderDetails : public OrderHistoryViewController {
public:
    const char* typeName() const override { return "RetailerOrderDetails"; }
};

class OwnDetailsProfileLayer : public apitest::RecordingProfileLayer {
public:
    std::shared_ptr<ui::ViewController> getOrderHistoryViewController(const std::any& object) override {
        const auto* order = std::any_cast<Order>(&object);
        asked.push_back(order ? order->orderId() : "not an order");
        auto screen = std::make_shared<RetailerOrderDetails>();
        screen->set(object);
        return screen;
    }
    std::vector<std::string> asked;
};

class OwnDetailsLayer : public apitest::TestCustomizationLayer {
public:
    OwnDetailsLayer() {
        own = std::make_shared<OwnDetailsProfileLayer>();
        profile = own;
        profileCustomizationLayer_ = own;
    }
    std::shared_ptr<OwnDetailsProfileLayer> own;
};

TEST_F(OrdersPageTest, TheCardOpensTheDetailsScreenTheProfileLayerMakes) {
    auto own = std::make_shared<OwnDetailsLayer>();
    layer = own;
    CustomizationLayer::set(own);
    store(0, 3);
    setAppDelegate(std::make_shared<ProfileWindowShell>(windowPtr()));
    show(std::make_shared<ProfileViewController>(), Container::navigation);
    settle();
    const auto orders = DefaultOrderCustomizationLayer::active();
    ASSERT_TRUE(orders);
    const auto stored = Manager::getLocalDB(true)->objects<Order>();
    ASSERT_GT(stored.count(), 0u);
    const auto order = stored[0];
    orders->presentOrderHistoryModalController(order);
    settle(1);
    EXPECT_EQ(own->own->asked, std::vector<std::string>{order.orderId()});
    auto* details = dynamic_cast<RetailerOrderDetails*>(navigation()->presentedViewController());
    ASSERT_NE(details, nullptr) << "the profile layer's screen, not the generic one";
    EXPECT_EQ(details->presentationStyleNumber, orders->orderHistoryCustomizationLayer->orderHistoryModalPresentationStyle());
    ASSERT_TRUE(orders->orderHistoryCustomizationLayer->orderObject);
    EXPECT_EQ(orders->orderHistoryCustomizationLayer->orderObject->orderId(), order.orderId());
    setAppDelegate(nullptr);
}

}  // namespace
}  // namespace kartova
