// The order details screen as a shopper meets it: orders from the demo backend's history (and the
// order the checkout walk places), stored by the real orders layer; the details built on their
// own (construct, then set the order) with the Brenmoor looks; the actions run against the backend.
#include "demobackend/OrderHistoryFixtures.hpp"
#include "demobackend/TestBackend.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/orders/tests/OrderTestCatalogue.hpp"
#include "kartova/orders/ConfirmationPopTip.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/orders/DefaultOrderHistoryCustomizationLayer.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/orders/OrderHistoryAction.hpp"
#include "kartova/orders/OrderHistoryViewController.hpp"
#include "kartova/orders/OrderScreens.hpp"
#include "kartova/orders/SimpleWebViewController.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "objectdb/Database.hpp"
#include "render/Renderer.hpp"
#include "security/Keychain.hpp"
#include "support/LoopbackClient.hpp"
#include "ui/app/Application.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kartova {
namespace {

using apitest::runAndWait;

/// Makes the window's root whatever it is given.
class WindowShell : public KartovaDelegate {
public:
    explicit WindowShell(std::shared_ptr<ui::Window> window) : window_(std::move(window)) {}
    void changeRootViewController(std::shared_ptr<ui::ViewController> controller, bool,
                                  std::function<void(bool)> completion) override {
        roots.push_back(controller);
        ui::setRootViewController(*window_, std::move(controller));
        if (completion) completion(true);
        if (afterChange) std::exchange(afterChange, nullptr)();
    }
    std::shared_ptr<ui::Window> window() const override { return window_; }
    std::vector<std::shared_ptr<ui::ViewController>> roots;
    /// Runs once, in the turn of the next change, after its completion.
    std::function<void()> afterChange;

private:
    std::shared_ptr<ui::Window> window_;
};

class OrderDetailsScreenTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(test::useGeneratedCatalogue(makeTempDir("catalogue") / "catalogue.kdb", 30, 8, true, ids));
        ASSERT_GE(ids.size(), 6u);

        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(backend->apiURL());
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        user = *backend->state().createUser("dana@example.com", "pw-1");
        Manager::getKeychain().set(backend->state().issueToken(user), "userToken");
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));
        Manager::defaultsSave(true, "modules.cancel_order_enable", DataStorageIdentificators::platform);

        demo::addOrderHistory(backend->state(), user, ids);
        ASSERT_EQ(runAndWait(orders().history()).values.size(), 1u);
        shell = std::make_shared<WindowShell>(windowPtr());
        setAppDelegate(shell);
        ui::Application::shared().allowScheme("tel");
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        ExtractedLogic::setPlatformID(PlatformId::unknown);
        BrenmoorScreenTest::TearDown();
    }

    OrderAPILayerProtocol& orders() { return *layer->apiCustomizationLayer()->orderAPILayer(); }

    /// Places an order of these lines as the checkout does (a reserved slot, started, continued)
    /// and loads the history again.
    void placeOrder(const Json& products, const std::string& cardId = "-1") {
        const auto slots = runAndWait(orders().getTimeSlots(DeliveryMethods::homeDelivery, "12")).values.front();
        ASSERT_FALSE(slots.empty());
        ASSERT_EQ(runAndWait(orders().reserve(slots[0])).values.size(), 1u);
        const Json body = {{"applicationId", "10042"}, {"retailerId", 1}, {"orderId", ""}, {"rate", 0}, {"cartId", 9},
                           {"deliveryInfo", {{"method", "address"}, {"objectId", "12"}, {"timeSlot", slots[0]}}},
                           {"paymentInfo", {{"method", "creditCard"}, {"objectId", cardId}, {"iframeURL", ""}}},
                           {"products", products}, {"upsaleProducts", Json::array()}, {"promotions", Json::array()},
                           {"giftCarts", Json::array()}};
        ASSERT_EQ(runAndWait(orders().startOrder(body)).values.size(), 1u);
        ASSERT_EQ(runAndWait(orders().continueOrder(body)).completed, 1);
        ASSERT_EQ(runAndWait(orders().history()).values.size(), 1u);
    }

    static Order stored(const std::string& status) {
        auto found = Manager::getLocalDB(true)->objects<Order>().filter("orderStatusName == %@", status);
        EXPECT_GT(found.count(), 0u) << status;
        return found[0];
    }

    /// What the carousel does before it presents the screen, then shown as presented.
    std::shared_ptr<OrderHistoryViewController> open(const Order& order) {
        auto screen = std::make_shared<OrderHistoryViewController>();
        showOrderDetails(*screen, order);
        show(screen);
        settle();
        return screen;
    }

    static std::vector<std::string> actionTitles(OrderHistoryViewController& screen) {
        std::vector<std::string> titles;
        for (const auto& action : screen.actions) titles.push_back(action->text.value_or(""));
        return titles;
    }

    /// Taps the strip's button with that title.
    void tapAction(OrderHistoryViewController& screen, const std::string& title) {
        auto& strip = *screen.orderHistoryHeader->actionsView->collectionView;
        strip.layoutIfNeeded();
        for (long item = 0; item < strip.numberOfItems(0); ++item) {
            auto* cell = dynamic_cast<ActionCellProtocol*>(strip.cellForItem({item, 0}));
            if (cell && cell->button().titleLabel().text() == title) {
                touch().tap(*strip.cellForItem({item, 0}));
                settle(0.1);
                return;
            }
        }
        ADD_FAILURE() << "no action " << title;
    }

    ConfirmationPopTip& popTip() {
        return *DefaultOrderCustomizationLayer::active()->orderHistoryCustomizationLayer->confirmationPopTip;
    }

    demo::TestBackend backend;
    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::shared_ptr<WindowShell> shell;
    std::vector<std::string> ids;
    std::int64_t user = 0;
};

TEST_F(OrderDetailsScreenTest, AnOrderOnItsWayShowsItsNumberStatusSectionsAndActions) {
    const auto order = stored("IN_DELIVERY");
    auto screen = open(order);
    auto& header = *screen->orderHistoryHeader;
    EXPECT_EQ(header.orderNumberLabel->text(), "Order no. " + order.externalOrderId().value_or("?"));
    EXPECT_EQ(header.orderStatusLabel->attributedText().string(), "Status: On its way");
    EXPECT_EQ(header.orderStatusView->numberOfPoints(), 2);
    EXPECT_EQ(header.orderStatusView->currentIndex(), 1) << "on its way: received and packed, the whole two-point bar";
    EXPECT_EQ(header.orderStatusView->transform(), ui::AffineTransform::identity()) << "in English the bar runs left to right";
    // English dates, day before month.
    const auto created = *order.createdAt();
    EXPECT_EQ(header.orderDateLabel->text(),
              foundation::DateFormatter("EEEE, dd.MM.yy", foundation::TimeZone::current(), "en_GB")
                  .format(foundation::Date{created.secondsSince1970}));
    EXPECT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Receipt", "Call us"}));

    auto& table = *screen->tableView;
    EXPECT_EQ(table.numberOfSections(), 4);
    EXPECT_EQ(table.numberOfItemsInSection(3), static_cast<long>(order.products().count()));
    EXPECT_EQ(screen->heightForRowAt(table, {0, 2}), 40) << "the order has a comment";
    auto comment = std::dynamic_pointer_cast<DefaultOrderHistoryCommentCell>(screen->cellForRowAt(table, {0, 2}));
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->commentLabel->text(), "Please ring twice, the bell is broken");
    auto delivery = std::dynamic_pointer_cast<DefaultOrderHistoryDeliveryStandardCell>(screen->cellForRowAt(table, {0, 1}));
    ASSERT_NE(delivery, nullptr);
    EXPECT_NE(delivery->textLabel->text().find("Herzl"), std::string::npos);
    // The card reads as the app writes a card everywhere, its hidden digits as dots.
    const auto& written = delivery->textLabel->text();
    EXPECT_EQ(written.substr(written.rfind('\n') + 1), "Visa \u2022\u2022\u2022\u2022 4242");
    auto product = std::dynamic_pointer_cast<DefaultOrderProductCell>(screen->cellForRowAt(table, {0, 3}));
    ASSERT_NE(product, nullptr);
    const auto first = Manager::DBGetProductByID(order.products()[0].productId());
    ASSERT_TRUE(first);
    EXPECT_EQ(product->productNameLabel->text(), first->productName());
    // The digital ticket mark is there, but the shopper never sees it.
    ASSERT_NE(product->digitalTicketImageView, nullptr);
    EXPECT_EQ(product->digitalTicketImageView->superview(), product->mainView.get());
    EXPECT_EQ(product->digitalTicketImageView->alpha(), 0);
    png("order-details-in-delivery");
}

// The captions under the action pictures read in one size: where the longest must shrink to fit
// its button, the others are drawn at its size, never larger than the theme's; also once the
// row is set anew for the order's next state.
TEST_F(OrderDetailsScreenTest, TheActionsCaptionsAreDrawnInOneSize) {
    const auto captionSizes = [](OrderHistoryViewController& screen) {
        auto& strip = *screen.orderHistoryHeader->actionsView->collectionView;
        screen.view().layoutIfNeeded();
        std::vector<double> sizes;
        for (long item = 0; item < strip.numberOfItems(0); ++item) {
            auto* cell = dynamic_cast<ActionCellProtocol*>(strip.cellForItem({item, 0}));
            EXPECT_NE(cell, nullptr);
            if (!cell) continue;
            sizes.push_back(cell->button().titleLabel().effectiveFontSize());
            const auto themed = cell->action()->font;
            EXPECT_LE(sizes.back(), themed ? themed->pointSize : 0.0) << cell->action()->text.value_or("");
        }
        return sizes;
    };
    const auto order = stored("COLLECTION_PROCESS");
    auto screen = open(order);
    ASSERT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Edit", "Cancel order", "Call us"}));
    const auto four = captionSizes(*screen);
    ASSERT_EQ(four.size(), 4u);
    for (const double size : four) EXPECT_DOUBLE_EQ(size, four.front());

    localRealmWriter([&] {
        auto record = order;
        record.set("orderStatusName", std::string("CANCELED"));
    });
    settle();
    ASSERT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Call us"}));
    const auto two = captionSizes(*screen);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_DOUBLE_EQ(two[0], two[1]);
}

// A second tap on the action while its question is up closes the question; the next one asks again.
TEST_F(OrderDetailsScreenTest, ASecondShowOfTheQuestionClosesTheFirst) {
    auto screen = open(stored("COLLECTION_PROCESS"));
    ASSERT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Edit", "Cancel order", "Call us"}));
    tapAction(*screen, "Cancel order");
    settle();
    ASSERT_TRUE(popTip().isVisible());
    tapAction(*screen, "Cancel order");
    settle(1);
    EXPECT_FALSE(popTip().isVisible()) << "the second show closed the open question";
    tapAction(*screen, "Cancel order");
    settle();
    EXPECT_TRUE(popTip().isVisible());
    EXPECT_EQ(popTip().confirmationView().titleLabel->text(), "Cancel this order?");
    EXPECT_FALSE(popTip().errorLabel().superview() && !popTip().errorLabel().isHidden());
}

TEST_F(OrderDetailsScreenTest, TheScreenFollowsItsStoredOrder) {
    const auto order = stored("COLLECTION_PROCESS");
    auto screen = open(order);
    EXPECT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Edit", "Cancel order", "Call us"}));
    EXPECT_EQ(screen->orderHistoryHeader->orderStatusView->numberOfPoints(), 2);
    localRealmWriter([&] {
        auto record = order;
        record.set("orderStatusName", std::string("CANCELED"));
    });
    settle();
    EXPECT_EQ(screen->orderHistoryHeader->orderStatusView->numberOfPoints(), 1);
    EXPECT_EQ(screen->orderHistoryHeader->orderStatusLabel->attributedText().string(), "Status: Cancelled");
    EXPECT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Call us"}))
        << "a cancelled order can be neither edited nor cancelled";
    EXPECT_EQ(screen->orderHistoryHeader->actionsView->collectionView->numberOfItems(0), 2);
    // Deleting the record leaves the screen as it is.
    localRealmWriterWithRealm([&](db::Database& database) { database.remove(Order(order)); });
    settle();
    EXPECT_EQ(screen->orderHistoryHeader->orderStatusView->numberOfPoints(), 1);
}

TEST_F(OrderDetailsScreenTest, TheOrderTheWalkPlacedIsFoundOpenedAndCancelled) {
    // The checkout walk's order: a reserved slot, then placed; the history lists it first.
    ASSERT_NO_FATAL_FAILURE(placeOrder(Json::array({{{"productId", ids[0]}, {"quantity", "2.0"}}})));
    auto newest = Manager::getLocalDB(true)->objects<Order>().sorted("createdAt", false);
    ASSERT_EQ(newest.count(), 13u);
    const auto placed = newest[0];
    ASSERT_TRUE(placed.isEditAvailable().value_or(false));

    auto screen = open(placed);
    ASSERT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Edit", "Cancel order", "Call us"}));
    std::vector<ConfirmationState> states;
    tapAction(*screen, "Cancel order");
    ASSERT_TRUE(popTip().isVisible());
    EXPECT_EQ(popTip().confirmationView().titleLabel->text(), "Cancel this order?");
    png("order-details-cancel-question");
    backend->holdAnswers("/api/orders/cancel");
    touch().tap(*popTip().confirmationView().yesButton);
    EXPECT_TRUE(runUntil([&] { return !backend->requests().empty() && backend->requests().back().path == "/api/orders/cancel"; }));
    EXPECT_NE(popTip().loadingView().superview(), nullptr) << "the dots while the server answers";
    EXPECT_FALSE(popTip().shouldDismissOnTapOutside);
    backend->releaseAnswers();
    EXPECT_TRUE(runUntil([&] { return !popTip().isVisible(); }));
    const auto sent = nlohmann::json::parse(backend->requests().back().body);
    EXPECT_EQ(sent.value("externalOrderId", ""), placed.externalOrderId().value_or("?"));
    EXPECT_EQ(sent.value("applicationId", ""), "10042");
    settle();
    EXPECT_EQ(placed.orderStatusName(), "CANCELED");
    EXPECT_EQ(screen->orderHistoryHeader->orderStatusView->numberOfPoints(), 1);
    EXPECT_EQ(actionTitles(*screen), (std::vector<std::string>{"Order again", "Call us"}));
}

TEST_F(OrderDetailsScreenTest, APlacedOrderNamesItsCardNotThePaymentKey) {
    localRealmWriter([&] {
        auto shopper = *Manager::DBGetCurrentUser(false);
        UserCreditCard card;
        card.set("id", std::int64_t{55});
        card.set("type", db::Value(std::string("Visa")));
        card.set("lastDigits", db::Value(std::string("2243")));
        shopper.creditCards().append(card);
    });
    struct Case {
        std::string cardId;
        std::string language;
        std::string payment;
    };
    for (const auto& [cardId, language, payment] : std::vector<Case>{{"55", "en", "Visa \u2022\u2022\u2022\u2022 2243"},
                                                                     {"-1", "en", "Credit card"},
                                                                     {"-1", "he", "כרטיס אשראי"}}) {
        SCOPED_TRACE(cardId + " " + language);
        speak(language);
        ASSERT_NO_FATAL_FAILURE(placeOrder(Json::array({{{"productId", ids[0]}, {"quantity", "1.0"}}}), cardId));
        auto placed = Manager::getLocalDB(true)->objects<Order>().filter("paymentInfo.objectId == %@", cardId);
        ASSERT_GT(placed.count(), 0u);
        auto screen = open(placed[0]);
        auto delivery =
            std::dynamic_pointer_cast<DefaultOrderHistoryDeliveryStandardCell>(screen->cellForRowAt(*screen->tableView, {0, 1}));
        ASSERT_NE(delivery, nullptr);
        const auto text = delivery->textLabel->text();
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), payment);
        EXPECT_EQ(text.find("creditCard"), std::string::npos);
    }
}

TEST_F(OrderDetailsScreenTest, ARefusedCancelShowsItsErrorForThreeSecondsAndKeepsTheOrder) {
    const auto order = stored("NEW");
    auto screen = open(order);
    backend->failAnswers("/api/orders/cancel", 500);
    tapAction(*screen, "Cancel order");
    touch().tap(*popTip().confirmationView().yesButton);
    EXPECT_TRUE(runUntil([&] { return !popTip().errorLabel().isHidden(); }));
    EXPECT_EQ(popTip().errorLabel().text(), "The order could not be cancelled");
    EXPECT_TRUE(popTip().isVisible());
    png("order-details-cancel-refused");
    advance(2.9);
    EXPECT_TRUE(popTip().isVisible()) << "the error stays for three seconds";
    advance(0.2);
    EXPECT_FALSE(popTip().isVisible());
    EXPECT_EQ(order.orderStatusName(), "NEW");
    EXPECT_EQ(screen->actions.size(), 4u);
}

TEST_F(OrderDetailsScreenTest, SayingNoClosesTheQuestionAndUnselectsTheButton) {
    auto screen = open(stored("NEW"));
    tapAction(*screen, "Cancel order");
    ASSERT_TRUE(popTip().isVisible());
    touch().tap(*popTip().confirmationView().noButton);
    EXPECT_FALSE(popTip().isVisible());
    EXPECT_TRUE(backend->requests().empty() || backend->requests().back().path != "/api/orders/cancel");
    EXPECT_EQ(stored("NEW").orderStatusName(), "NEW");
}

TEST_F(OrderDetailsScreenTest, OrderAgainFillsANewActiveBasketAndOpensIt) {
    const auto order = stored("PROVIDED_TO_CUSTOMER");
    auto screen = open(order);
    int opened = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(std::string(OpenCartNotification),
                                                                                 [&](const foundation::Notification&) { ++opened; });
    ui::ScreenRegistry::shared().registerScreen("KartovaMain", "MainNavigation",
                                                [] { return std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()); });
    const auto before = DefaultActivationService().findActive();
    tapAction(*screen, "Order again");
    settle();
    const auto active = DefaultActivationService().findActive();
    ASSERT_TRUE(active);
    EXPECT_TRUE(!before || active->uniqLocalId() != before->uniqLocalId()) << "a new basket";
    const auto lines = CartsManager::current()->productsArray(*active);
    ASSERT_EQ(lines.size(), order.products().count());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto line = order.products()[i];
        const auto product = Manager::DBGetProductByID(line.productId());
        const double step = product->productSaleStep() > 0 ? product->productSaleStep() : 1;
        bool found = false;
        for (const auto& cartLine : lines) {
            if (cartLine.productId() != line.productId()) continue;
            found = true;
            EXPECT_DOUBLE_EQ(static_cast<double>(cartLine.quantity()) * step, std::stod(*line.availableQuantity()));
        }
        EXPECT_TRUE(found) << line.productId();
    }
    ASSERT_EQ(shell->roots.size(), 1u);
    EXPECT_NE(dynamic_cast<ui::NavigationController*>(shell->roots.front().get()), nullptr);
    EXPECT_EQ(opened, 1);
}

TEST_F(OrderDetailsScreenTest, ASecondOrderAgainWhileTheNewShelfIsOnItsWayMakesNoSecondBasket) {
    // The new basket's shelf comes on screen turns after the tap; a second tap before it does
    // (both here in one turn) must not make another basket.
    const auto order = stored("PROVIDED_TO_CUSTOMER");
    auto screen = open(order);
    int opened = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(std::string(OpenCartNotification),
                                                                                 [&](const foundation::Notification&) { ++opened; });
    ui::ScreenRegistry::shared().registerScreen("KartovaMain", "MainNavigation",
                                                [] { return std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()); });
    const auto baskets = Manager::getLocalDB(true)->objects<Cart>().count();
    DefaultOrderHistoryAction().addToBasket(order);
    DefaultOrderHistoryAction().addToBasket(order);
    EXPECT_TRUE(shell->roots.empty()) << "shown once built, not in the tap's turn";
    settle();
    EXPECT_EQ(Manager::getLocalDB(true)->objects<Cart>().count(), baskets + 1);
    const auto active = DefaultActivationService().findActive();
    ASSERT_TRUE(active);
    EXPECT_EQ(CartsManager::current()->productsArray(*active).size(), order.products().count());
    EXPECT_EQ(shell->roots.size(), 1u);
    EXPECT_EQ(opened, 1);
    // Once it is shown, the order can be added again.
    DefaultOrderHistoryAction().addToBasket(order);
    settle();
    EXPECT_EQ(Manager::getLocalDB(true)->objects<Cart>().count(), baskets + 2);
    EXPECT_EQ(shell->roots.size(), 2u);
}

TEST_F(OrderDetailsScreenTest, TheNewBasketOpensOnlyOnTheShelfStillShownAfterTheSwap) {
    // The basket opens a turn after the new shelf came on screen; a screen that replaced the
    // shelf meanwhile (a sign-out, say) must not have a basket opened over it.
    const auto order = stored("PROVIDED_TO_CUSTOMER");
    auto screen = open(order);
    int opened = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(std::string(OpenCartNotification),
                                                                                 [&](const foundation::Notification&) { ++opened; });
    ui::ScreenRegistry::shared().registerScreen("KartovaMain", "MainNavigation",
                                                [] { return std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()); });
    const auto other = std::make_shared<ui::ViewController>();
    shell->afterChange = [&] { ui::setRootViewController(*windowPtr(), other); };
    tapAction(*screen, "Order again");
    settle();
    ASSERT_EQ(shell->roots.size(), 1u) << "the new shelf came on screen";
    EXPECT_EQ(ui::rootViewController(*windowPtr()), other.get());
    EXPECT_EQ(opened, 0) << "the basket was opened over the screen that replaced the shelf";
    // The basket itself was made whole, with every line of the order.
    const auto active = DefaultActivationService().findActive();
    ASSERT_TRUE(active);
    EXPECT_EQ(CartsManager::current()->productsArray(*active).size(), order.products().count());
}

TEST_F(OrderDetailsScreenTest, OrderAgainOfAPlacedOrderKeepsEachLinesAmount) {
    // A placed order names amounts (0.3 kg of a weighed product, two packs); ordering it again must
    // put the same amounts in the basket, not one kilogram or one pack of each.
    const auto catalogue = db::Database::open();
    const auto weighed = catalogue->objects<Product>().filter(
        "productSaleStep > 0 AND productSaleStep < 1 AND productInventoryAvailable == true AND productIsActive == true");
    ASSERT_GT(weighed.count(), 0u) << "the generated catalogue holds a weighed product";
    const std::string loose = weighed[0].productId();
    const double step = weighed[0].productSaleStep();
    std::string packed;
    for (const auto& id : ids) {
        if (id != loose && Manager::DBGetProductByID(id)->productSaleStep() == 1) packed = id;
    }
    ASSERT_FALSE(packed.empty());
    struct Case {
        std::string productId;
        double amount;
    };
    const Case cases[] = {{loose, 3 * step}, {packed, 2}};
    Json products = Json::array();
    for (const auto& c : cases) products.push_back({{"productId", c.productId}, {"quantity", std::to_string(c.amount)}});
    ASSERT_NO_FATAL_FAILURE(placeOrder(products));
    const auto placed = Manager::getLocalDB(true)->objects<Order>().sorted("createdAt", false)[0];
    ASSERT_EQ(placed.products().count(), std::size(cases));

    auto screen = open(placed);
    ui::ScreenRegistry::shared().registerScreen("KartovaMain", "MainNavigation",
                                                [] { return std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>()); });
    tapAction(*screen, "Order again");
    settle();
    const auto active = DefaultActivationService().findActive();
    ASSERT_TRUE(active);
    const auto lines = CartsManager::current()->productsArray(*active);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.productId);
        const double saleStep = Manager::DBGetProductByID(c.productId)->productSaleStep();
        bool found = false;
        for (const auto& line : lines) {
            if (line.productId() != c.productId) continue;
            found = true;
            EXPECT_NEAR(static_cast<double>(line.quantity()) * saleStep, c.amount, 1e-9);
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(OrderDetailsScreenTest, TheReceiptOpensInAWebViewWithTheSessionsHeaders) {
    const auto order = stored("IN_DELIVERY");
    auto screen = open(order);
    tapAction(*screen, "Receipt");
    settle();
    auto* page = dynamic_cast<SimpleWebViewController*>(screen->presentedViewController());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->request());
    const auto& request = *page->request();
    EXPECT_EQ(request.url, backend->apiURL() + "orders/invoice/" + order.orderId());
    httplib::Headers headers;
    bool authorised = false;
    for (const auto& [name, value] : request.headers) {
        headers.emplace(name, value);
        if (name == "Authorization" && !value.empty()) authorised = true;
    }
    EXPECT_TRUE(authorised);
    // The backend serves that page to exactly these headers.
    auto client = test::loopbackClient(backend->apiURL().substr(0, backend->apiURL().find("/api/")));
    const auto answer = client.Get("/api/orders/invoice/" + order.orderId(), headers);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_NE(answer->body.find("Invoice " + order.orderId()), std::string::npos);
    EXPECT_EQ(page->webView->webView->loads().size(), 1u);
}

// The receipt page's close button stands at the bar's trailing end, the left one in Hebrew; it
// wears the theme's cross, which points no way, so it is drawn unturned in both languages.
TEST_F(OrderDetailsScreenTest, TheReceiptsCloseButtonStandsAtTheBarsTrailingEnd) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool rtl = std::string_view(language) == "he";
        const auto order = stored("IN_DELIVERY");
        auto screen = open(order);
        tapAction(*screen, rtl ? "קבלה" : "Receipt");
        settle();
        auto* page = dynamic_cast<SimpleWebViewController*>(screen->presentedViewController());
        ASSERT_NE(page, nullptr);
        page->view().layoutIfNeeded();
        const auto width = page->view().bounds().width();
        const auto arrow = page->backButton->frame();
        EXPECT_DOUBLE_EQ(rtl ? arrow.minX() : width - arrow.maxX(), 50 - arrow.width()) << "as far in from the bar's end";
        EXPECT_FALSE(page->backButton->imageView().showsImageMirrored());
        screen->dismiss(false);
        settle();
    }
}

// The details' close button stands at the bar's far end, 18 points in: the left one in Hebrew.
TEST_F(OrderDetailsScreenTest, TheCloseButtonStandsAtTheBarsFarEndInEitherLanguage) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        auto screen = open(stored("IN_DELIVERY"));
        ASSERT_NE(screen->backButton, nullptr);
        screen->view().layoutIfNeeded();
        const auto width = screen->view().bounds().width();
        const auto button = screen->backButton->frame();
        EXPECT_DOUBLE_EQ(std::string_view(language) == "he" ? button.minX() : width - button.maxX(), 18);
        EXPECT_GT(button.width(), 0);
        screen->dismiss(false);
        settle();
    }
}

TEST_F(OrderDetailsScreenTest, CallUsDialsTheStoredServiceNumberOrTheBuiltInOne) {
    auto screen = open(stored("IN_DELIVERY"));
    foundation::UserDefaults::standard().removeObjectForKey("contact_tel");
    tapAction(*screen, "Call us");
    foundation::UserDefaults::standard().setString("contact_tel", "03-7654321");
    tapAction(*screen, "Call us");
    EXPECT_EQ(ui::Application::shared().openedURLs(),
              (std::vector<std::string>{std::string("tel://") + DefaultOrderHistoryAction::defaultServiceNumber, "tel://03-7654321"}));
}

// The delivery line wraps on a phone's width; the slot's hours move to the next line together, in
// either language, instead of leaving the "-" alone at a line's end.
TEST_F(OrderDetailsScreenTest, TheDeliverySlotsHoursWrapTogether) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        if (std::string(language) != "en") speak(language);
        auto screen = open(stored("IN_DELIVERY"));
        auto& table = *screen->tableView;
        table.layoutIfNeeded();
        auto* delivery = dynamic_cast<DefaultOrderHistoryDeliveryStandardCell*>(table.cellForRow({0, 1}));
        ASSERT_NE(delivery, nullptr);
        delivery->layoutIfNeeded();
        const auto layout = delivery->textLabel->currentLayout();
        ASSERT_GT(layout.lines().size(), 2u) << "the address and the slot take more than one line each";
        // The slot's two hours ("HH:mm") sit on one line.
        const std::regex hour("[0-9]{2}:[0-9]{2}");
        std::vector<std::ptrdiff_t> hoursPerLine;
        for (const auto& line : layout.lines()) {
            const auto n = std::distance(std::sregex_iterator(line.text.begin(), line.text.end(), hour), std::sregex_iterator());
            if (n > 0) hoursPerLine.push_back(n);
        }
        EXPECT_EQ(hoursPerLine, std::vector<std::ptrdiff_t>{2}) << delivery->textLabel->text();
        png(std::string("order-details-slot-") + language);
    }
}

// The lit points are those the status has passed, from the side where a reader of the language
// starts: an order waiting for processing has been received; one on its way has also been packed.
TEST_F(OrderDetailsScreenTest, TheLitPointIsTheStatusStepOnTheReadingSide) {
    struct Case {
        const char* status;
        int lit;  // points lit, counted the reading way
    };
    const Case cases[] = {{"WAITING_FOR_PROCESSING", 1}, {"COLLECTION_PROCESS", 1}, {"IN_DELIVERY", 2}, {"PROVIDED_TO_CUSTOMER", 2}};
    for (const char* language : {"en", "he"}) {
        if (std::string(language) != "en") speak(language);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(language) + " " + c.status);
            auto screen = open(stored(c.status));
            auto& bar = *screen->orderHistoryHeader->orderStatusView;
            ASSERT_EQ(bar.numberOfPoints(), 2);
            EXPECT_EQ(std::min(bar.currentIndex() + 1, bar.numberOfPoints()), c.lit);
            ASSERT_EQ(bar.centerPoints().size(), 2u);
            // Where the first point stands on the screen: left in English, right in Hebrew.
            const auto first = bar.convertPointTo(bar.centerPoints()[0], nullptr);
            const auto second = bar.convertPointTo(bar.centerPoints()[1], nullptr);
            if (std::string(language) == "he") {
                EXPECT_GT(first.x, second.x);
            } else {
                EXPECT_LT(first.x, second.x);
            }
        }
    }
}

// Every day the details write (the order's date, a delivery slot's day, a pick-up day) has one
// style in either language: the weekday, a comma, then day.month.two-digit year.
TEST_F(OrderDetailsScreenTest, TheDetailsWriteEveryDayInOneStyle) {
    const std::regex day("^[^,0-9\n]+, [0-9]{2}\\.[0-9]{2}\\.[0-9]{2}");
    const std::regex otherStyle("[0-9]/[0-9]");
    for (const char* language : {"en", "he"}) {
        if (std::string(language) != "en") speak(language);
        // A home delivery and a pick-up.
        for (const char* status : {"IN_DELIVERY", "WAITING_FOR_PROCESSING"}) {
            SCOPED_TRACE(std::string(language) + " " + status);
            auto screen = open(stored(status));
            const auto date = screen->orderHistoryHeader->orderDateLabel->text();
            EXPECT_TRUE(std::regex_search(date, day)) << date;
            auto delivery =
                std::dynamic_pointer_cast<DefaultOrderHistoryDeliveryStandardCell>(screen->cellForRowAt(*screen->tableView, {0, 1}));
            ASSERT_NE(delivery, nullptr);
            const auto text = delivery->textLabel->text();
            const auto second = text.find('\n');
            ASSERT_NE(second, std::string::npos) << text;
            const auto when = text.substr(second + 1);
            EXPECT_TRUE(std::regex_search(when, day)) << when;
            EXPECT_FALSE(std::regex_search(text, otherStyle)) << text;
        }
    }
}

// The section titles keep their frame, as tall as their font's size, yet draw their letters
// whole: the descenders of "Payment summary" and "Delivery to" show under the frame's bottom
// instead of being cut flat there.
TEST_F(OrderDetailsScreenTest, TheSectionTitlesDrawTheirDescendersWhole) {
    auto screen = open(stored("IN_DELIVERY"));
    auto& table = *screen->tableView;
    // The two titles with descenders; the third has none.
    for (const long section : {0L, 1L}) {
        SCOPED_TRACE(section);
        auto header = screen->viewForHeaderInSection(table, section);
        ASSERT_NE(header, nullptr);
        ASSERT_EQ(header->subviews().size(), 1u);
        auto* title = dynamic_cast<ui::Label*>(header->subviews().front().get());
        ASSERT_NE(title, nullptr);
        ASSERT_FALSE(title->text().empty());
        // The theme's heading face, bold, as the shopper's app has it once its fonts are in.
        title->setFont(ui::Font::boldSystem(title->font().pointSize));
        const ui::Rect frame = title->frame();
        EXPECT_EQ(frame.height(), title->font().pointSize);
        const auto ink = render::renderView(*header, {.scale = 1});
        ASSERT_NE(ink, nullptr);
        // Dark letters on the light header, in the rows under the title's frame.
        bool below = false;
        for (int y = int(frame.maxY()); y < int(frame.maxY()) + 6 && y < ink->pixelHeight(); ++y) {
            for (int x = int(frame.minX()); x < int(frame.maxX()); ++x) {
                const auto p = ink->pixel(x, y);
                if (p.alpha > 0.5 && p.red + p.green + p.blue < 1.5) below = true;
            }
        }
        EXPECT_TRUE(below) << title->text() << ": no letter reaches under the frame";
    }
}

TEST_F(OrderDetailsScreenTest, ACancelledOrderInHebrew) {
    speak("he");
    auto screen = open(stored("CANCELED"));
    EXPECT_EQ(screen->orderHistoryHeader->orderStatusView->numberOfPoints(), 1);
    EXPECT_EQ(screen->orderHistoryHeader->orderStatusLabel->attributedText().string(), "סטטוס: בוטלה");
    // Hebrew dates in the Hebrew locale.
    const auto created = *stored("CANCELED").createdAt();
    EXPECT_EQ(screen->orderHistoryHeader->orderDateLabel->text(),
              foundation::DateFormatter("EEEE, dd.MM.yy", foundation::TimeZone::current(), "he_IL")
                  .format(foundation::Date{created.secondsSince1970}));
    png("order-details-cancelled-he");
}

}  // namespace
}  // namespace kartova
