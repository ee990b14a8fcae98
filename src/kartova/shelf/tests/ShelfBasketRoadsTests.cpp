#include "ShelfScreenTest.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/BasketButtonsView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/CircleContactsView.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/SharedBasketPushHandling.hpp"
#include "kartova/carts/tests/StoredBasket.hpp"
#include "kartova/carts/ActivationServiceProtocol.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/query/ProductSortingTypes.hpp"
#include "kartova/slots/CartPushContainer.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/shelf/ShelfAnalytics.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/elements/reusable/ScalledView.hpp"
#include "kartova/storage/catalog/Categories.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "objectdb/Database.hpp"
#include "notifications/UserNotificationCenter.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/text/Label.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/app/Window.hpp"
#include "dispatch/MainQueue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace kartova {
namespace {

/// What the shelf reported to analytics, by event name.
class ShelfRoadsEvents : public EventManagerDelegate {
public:
    void sendEvent(const std::string&, const Json&) override {}
    void sendEvent(const AnalyticsEventProtocol& event) override { sent.emplace_back(event.name(), event.toParameters()); }
    void sendUserIDToProvider(const std::string&) override {}
    void sendUserProperties(const std::optional<std::string>&, const std::string&) override {}
    void resetAnalyticsData() override {}
    std::vector<Json> named(const std::string& name) const {
        std::vector<Json> out;
        for (const auto& [n, parameters] : sent)
            if (n == name) out.push_back(parameters);
        return out;
    }
    std::vector<std::pair<std::string, Json>> sent;
};

/// The default shelf layer that writes down when the plus and minus are hidden and shown.
class CountingShelfLayer : public DefaultShelfCustomizationLayer {
public:
    void hidePlusMinusButtons(bool animated, bool withAlpha) override {
        hides.push_back(dispatch::MainQueue::shared().now());
        DefaultShelfCustomizationLayer::hidePlusMinusButtons(animated, withAlpha);
    }
    void showPlusMinusButtons(bool animated, bool withAlpha) override {
        ++shows;
        DefaultShelfCustomizationLayer::showPlusMinusButtons(animated, withAlpha);
    }
    std::shared_ptr<KovaMessagesManager> getMessagesManagerView() override {
        if (!ownManager) return DefaultShelfCustomizationLayer::getMessagesManagerView();
        made = std::make_shared<BasicMessagesManager>(shelf().get());
        return made;
    }
    std::vector<double> hides;
    int shows = 0;
    bool ownManager = false;
    std::shared_ptr<KovaMessagesManager> made;
};

class ShelfRoadsLayer : public apitest::TestCustomizationLayer {
public:
    ShelfRoadsLayer() { shelfCustomizationLayer_ = shelfLayer; }
    std::shared_ptr<CountingShelfLayer> shelfLayer = std::make_shared<CountingShelfLayer>();
};

/// The running shelf with its real basket panel over the generated catalogue, a signed-in
/// shopper with baskets in the user database and a loopback backend.
class ShelfBasketRoadsTest : public test::ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        layer = std::make_shared<ShelfRoadsLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
        events = std::make_shared<ShelfRoadsEvents>();
        KovaEventManager::current()->setDelegate(events);
        auto user = Manager::DBGetCurrentUser(true);
        ASSERT_TRUE(user);
        localRealmWriter([&] { user->set("anonymous", false); });
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));
        pickProducts();
    }
    void TearDown() override {
        shelf.reset();
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        ShelfScreenTest::TearDown();
    }

    static std::string leastCategory(const Product& product) {
        const auto ids = product.getCategoriesIDs();
        return Manager::findLessCategory(std::set<std::string>(ids.begin(), ids.end()));
    }
    // The shelf's category (its available products by rank) and a product of another one.
    void pickProducts() {
        for (int n = 100000; n < 100200; ++n) {
            const auto product = Manager::DBGetProductByID(std::to_string(n));
            if (!product || !product->productInventoryAvailable() || !product->productIsActive()) continue;
            const auto category = leastCategory(*product);
            if (category.empty() || category == emptyStringID) continue;
            if (shelfCategory.empty()) {
                const auto record = Manager::DBGetCategoryByPrimaryKey(db::Value(category));
                if (!record || record->getAvailableProductsIds().size() < 4) continue;
                shelfCategory = category;
                const auto ranked = Manager::fetchProductsWithIDs(record->getAvailableProductsIds(),
                                                                  getDescriptor({ProductSortingTypes::byRank}), false);
                for (const auto& p : *ranked) shelfIds.push_back(p.productId());
            } else if (category != shelfCategory &&
                       std::find(shelfIds.begin(), shelfIds.end(), product->productId()) == shelfIds.end()) {
                other = product->productId();
                otherCategory = category;
                break;
            }
        }
        ASSERT_FALSE(shelfCategory.empty());
        ASSERT_FALSE(other.empty());
    }

    Cart cart(std::int64_t localId, const std::string& permission = "owner", std::int64_t cartId = -1) {
        return test::storedBasket(localId, permission, cartId);
    }
    static void add(const Cart& basket, const std::string& productId, std::int64_t quantity = 1) {
        CartsManager::current()->addCartProduct(productId, basket, quantity);
    }

    void showTheShelf() {
        shelf = showShelf(shelfIds);
        settle(1);
        ASSERT_TRUE(panel());
        ASSERT_TRUE(page());
    }
    std::shared_ptr<BasketView> panel() { return shelf->cartView.lock(); }
    BasketEngineView& engine() { return *panel()->basketEngineView; }
    std::shared_ptr<BasketCartCell> page() { return panel()->basketEngineView->getFocusedCell(); }
    /// The carousel on the page of the basket with that local id (the picker open).
    void focusBasket(std::int64_t localId) {
        for (std::size_t i = 0; i < engine().listOfCarts.size(); ++i) {
            if (engine().listOfCarts[i].uniqLocalId() != localId) continue;
            engine().scalledCollection->collectionView->scrollToIndex(static_cast<int>(i), false, false, false);
            settle(0.5);
            return;
        }
        FAIL() << "no page for basket " << localId;
    }
    std::size_t backStackSize() { return BackButtonManager::sharedInstance().backStack().size(); }

    test::LoopbackServer server;
    std::shared_ptr<ShelfRoadsLayer> layer;
    std::shared_ptr<ShelfRoadsEvents> events;
    std::shared_ptr<ShelfViewController> shelf;
    std::string shelfCategory;
    std::vector<std::string> shelfIds;
    std::string other;
    std::string otherCategory;
};

// A tile of another category's product takes the shelf to that product in its smallest
// category, titled and reported; a tile of the product already centred moves nothing.
TEST_F(ShelfBasketRoadsTest, ABasketTileOfAnotherCategoryTakesTheShelfThere) {
    const Cart basket = cart(1);
    add(basket, other);
    ActivationService::current()->setActive(basket);
    showTheShelf();
    const auto before = backStackSize();
    page()->collectionView->layoutIfNeeded();
    ASSERT_TRUE(page()->collectionView->cellForItem({0, 0}));
    events->sent.clear();

    page()->didSelectItemAt(*page()->collectionView, {0, 0});
    settle(1);
    EXPECT_EQ(shelf->getCentralProductID(), other);
    ASSERT_TRUE(shelf->dataManager.shelfProvider());
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::Basket);
    EXPECT_EQ(shelf->currentCategoryID, otherCategory);
    const auto category = Manager::DBGetCategoryByPrimaryKey(db::Value(otherCategory));
    ASSERT_TRUE(category);
    EXPECT_EQ(shelf->titleLabel->text(), category->categoryName());
    EXPECT_EQ(backStackSize(), before + 1);
    // The basket's shelf went onto the back stack.
    EXPECT_EQ(BackButtonManager::sharedInstance().backStack().back()->type, ShelfProviderType::Basket);
    const auto probe = ShelfAnalytics::shelfChangeEvent(other, ShelfChangeEvent::Context::cart,
                                                        ShelfChangeEvent::Action::productClick);
    const auto changes = events->named(probe.name());
    ASSERT_EQ(changes.size(), 1u);
    for (const auto* key : {"context_id", "shelf_action_type", "shelf_context_type"}) {
        EXPECT_EQ(changes[0][key], probe.toParameters()[key]) << key;
    }

    // The same tile again: the product is already in front of the shopper.
    const auto shown = shelf->dataManager.shelfProvider();
    page()->didSelectItemAt(*page()->collectionView, {0, 0});
    settle(1);
    EXPECT_EQ(shelf->dataManager.shelfProvider(), shown);
    EXPECT_EQ(events->named(probe.name()).size(), 1u);
    EXPECT_EQ(backStackSize(), before + 1);
}

// Three quick swipes: each holds the basket's animation count for 0.6 s, the changes go to the
// server once after the last, and the plus and minus are hidden then.
TEST_F(ShelfBasketRoadsTest, QuickSwipeRemovalsSettleOnceAfterTheLast) {
    const Cart basket = cart(1);
    for (int i = 0; i < 3; ++i) add(basket, shelfIds[static_cast<std::size_t>(i)]);
    ActivationService::current()->setActive(basket);
    showTheShelf();
    int settled = 0;
    shelf->onBasketChangesSettled = [&] { ++settled; };
    auto& hides = layer->shelfLayer->hides;
    double third = 0;
    for (int i = 0; i < 3; ++i) {
        page()->collectionView->layoutIfNeeded();
        auto* tile = page()->collectionView->cellForItem({0, 0});
        ASSERT_TRUE(tile);
        const ui::Point onTile = page()->convertPointFrom(tile->center(), page()->collectionView.get());
        page()->didSwipe(onTile, -1);
        EXPECT_EQ(shelf->countOfAnimatedProducts(), i + 1);
        third = dispatch::MainQueue::shared().now();
        if (i < 2) advance(0.1);
    }
    EXPECT_EQ(page()->products().size(), 0u);
    hides.clear();
    advance(0.45);  // only the first hold is over
    EXPECT_EQ(shelf->countOfAnimatedProducts(), 2);
    EXPECT_EQ(settled, 0);
    settle(0.3);
    EXPECT_EQ(shelf->countOfAnimatedProducts(), 0);
    EXPECT_EQ(settled, 1);
    ASSERT_FALSE(hides.empty());
    EXPECT_GE(hides.back(), third + 2 * Constants::animationDuration - 1e-9);
    EXPECT_TRUE(shelf->shelfView.lock()->ignorePlusMinus);
}

// Opening the cart picker hides the shelf's plus and minus; closing it onto a basket holding
// the centred product shows them again.
TEST_F(ShelfBasketRoadsTest, TheCartPickerHidesAndShowsThePlusAndMinus) {
    const Cart first = cart(1);
    const Cart second = cart(2);
    add(first, shelfIds[1]);
    add(second, shelfIds[1]);
    ActivationService::current()->setActive(first);
    showTheShelf();
    ASSERT_EQ(shelf->getCentralProductID(), shelfIds[1]);
    const auto strip = shelf->shelfView.lock();
    auto& counting = *layer->shelfLayer;
    const auto hidesBefore = counting.hides.size();

    panel()->showCartPicker(false, std::nullopt, false);
    settle(0.5);
    ASSERT_TRUE(engine().isCartPickerOpen);
    EXPECT_GT(counting.hides.size(), hidesBefore);
    EXPECT_TRUE(strip->ignorePlusMinus);

    focusBasket(2);
    const int showsBefore = counting.shows;
    panel()->showCartPicker(true, std::nullopt, false);
    settle(1);
    ASSERT_FALSE(engine().isCartPickerOpen);
    EXPECT_EQ(ActivationService::current()->findActive()->uniqLocalId(), 2);
    EXPECT_GT(counting.shows, showsBefore);
    EXPECT_FALSE(strip->ignorePlusMinus);
}

// Closing the picker onto another basket reports each of its lines as an add from the list,
// each with its own event id; closing it onto the active basket reports nothing.
TEST_F(ShelfBasketRoadsTest, SwitchingBasketReportsOneAddPerLine) {
    // Baskets the server knows: the switch is told by their server ids.
    const Cart first = cart(1, "owner", 101);
    add(first, shelfIds[0]);
    const Cart second = cart(2, "owner", 102);
    const std::vector<std::string> lines{shelfIds[1], shelfIds[2], other};
    for (const auto& id : lines) add(second, id);
    ActivationService::current()->setActive(first);
    showTheShelf();

    panel()->showCartPicker(false, std::nullopt, false);
    settle(0.5);
    focusBasket(2);
    events->sent.clear();
    panel()->showCartPicker(true, std::nullopt, false);
    settle(1);
    const auto adds = events->named("add_product_tocart");
    ASSERT_EQ(adds.size(), 3u);
    std::set<std::string> ids;
    for (std::size_t i = 0; i < adds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(adds[i]["product_id"], lines[i]);
        EXPECT_EQ(adds[i]["location"], "list");
        EXPECT_EQ(adds[i]["screen_class_name"], "Smart shelf screen");
        ids.insert(adds[i]["event_id"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), 3u);

    // Onto the basket that is already active: nothing.
    events->sent.clear();
    panel()->showCartPicker(false, std::nullopt, false);
    settle(0.5);
    panel()->showCartPicker(true, std::nullopt, false);
    settle(1);
    EXPECT_TRUE(events->named("add_product_tocart").empty());
}

// The picker's delete on the active basket reports each of its lines as a removal from the
// list by a button.
TEST_F(ShelfBasketRoadsTest, RemovingTheActiveBasketReportsEachLine) {
    const Cart first = cart(1);
    const Cart second = cart(2);
    add(second, shelfIds[0]);
    add(second, other, 2);
    ActivationService::current()->setActive(second);
    showTheShelf();
    panel()->showCartPicker(false, std::nullopt, false);
    settle(0.5);
    focusBasket(2);
    events->sent.clear();
    engine().didPressDeleteBtn(*engine().scalledCollection->leftButton);
    settle(1);
    const auto removals = events->named("remove_product_from_cart");
    ASSERT_EQ(removals.size(), 2u);
    const auto probe = ShelfAnalytics::removeFromCartEvent("x", CartEvent::Location::list, CartEvent::Gesture::tapButton, 0, 0);
    EXPECT_EQ(removals[0]["product_id"], shelfIds[0]);
    EXPECT_EQ(removals[1]["product_id"], other);
    for (const auto& removal : removals) {
        EXPECT_EQ(removal["location"], probe->toParameters()["location"]);
        EXPECT_EQ(removal["gesture"], probe->toParameters()["gesture"]);
    }
}

// Accept on the invitation notification, delivered through the user-notification centre,
// accepts the invitation on the server, hides the banner first and completes once.
TEST_F(ShelfBasketRoadsTest, TheNotificationsAcceptReachesTheServer) {
    server.on("POST", "/api/carts/7/accept",
              test::Reply::json(R"({"data": {"cartId": 7, "permissionId": "shared", "status": "cart", "name": "Family"}})"));
    const Cart basket = cart(1);
    ActivationService::current()->setActive(basket);
    showTheShelf();
    cart(7, "pending", 7);
    ui::BannerPresenter::shared().show(ui::BannerPresenter::Config{}, ui::View::make<ui::View>(ui::Rect{0, 0, 100, 40}));
    ASSERT_TRUE(ui::BannerPresenter::shared().current());

    CartPushContainer push;
    push.cart = CartPushObject{"Family", "cart", 7};
    notifications::NotificationResponse response;
    response.notification.request.userInfo = Json{{"cart", push.cart->toJson().dump()}};
    response.actionIdentifier = "allowInvite";
    auto& centre = notifications::UserNotificationCenter::current();
    const int answered = centre.deliverResponse(response);
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return centre.isResponseCompleted(answered);
    }, 10));
    settle(1);
    EXPECT_EQ(server.count("/api/carts/7/accept"), 1u);
    EXPECT_EQ(CartsManager::current()->fetchCart(7)->permissionId(), "shared");
    EXPECT_FALSE(ui::BannerPresenter::shared().current());
    centre.flush();
    EXPECT_EQ(centre.extraCompletionCalls(), 0);
}

// A shared-basket banner starts the shelf's promotion timing like a promotion banner does.
TEST_F(ShelfBasketRoadsTest, ASharedBasketBannerStartsThePromotionTiming) {
    const Cart basket = cart(1, "shared", 1);
    ActivationService::current()->setActive(basket);
    showTheShelf();
    ASSERT_TRUE(shelf->sharedBasketPushes);
    EXPECT_FALSE(shelf->promoIsShowing);
    CartPushContainer push;
    push.id = 5;
    push.cart = CartPushObject{"Family", "checkout", 1};
    push.performer = CartPerformerPushObject{std::nullopt, "+972541112222", 31, "Noa", "Bar"};
    shelf->sharedBasketPushes->handleCartStatusChangedNotification(push);
    ASSERT_TRUE(ui::BannerPresenter::shared().current());
    EXPECT_TRUE(shelf->promoIsShowing);
    settle(durationOfPromo + 0.5);
    EXPECT_FALSE(shelf->promoIsShowing);
}

/// Runs `then` once `parts` more of a shelf's load in parts have run: a load part queues the
/// next at its end, so a task that queues itself again after each part runs between two parts.
void afterLoadingParts(int parts, std::function<void()> then) {
    if (parts == 0) return then();
    dispatch::MainQueue::shared().async([parts, then = std::move(then)]() mutable {
        afterLoadingParts(parts - 1, std::move(then));
    });
}

// Built behind another screen, the shelf's basket panel comes a step per turn after the view
// tree (its carousel, its top bar, its baskets, their pages): the loading turn builds none of
// them. Once built the panel is the one a whole load makes: the active basket's page in focus,
// its line count on the top bar, the page speaking to the shelf.
TEST_F(ShelfBasketRoadsTest, ABasketPanelBuiltInPartsComesAStepPerTurnAndEndsAsAWholeLoad) {
    const Cart older = cart(1);
    add(older, shelfIds[2]);
    const Cart active = cart(2);
    add(active, shelfIds[0]);
    add(active, shelfIds[1], 2);
    ActivationService::current()->setActive(active);

    auto behind = std::make_shared<ShelfViewController>();
    behind->alreadySet = true;
    behind->dataManager.setProducts(behind->createShelfProvider(ShelfProviderType::Category, shelfIds), false);
    behind->loadViewInParts();
    const auto built = behind->cartView.lock();
    ASSERT_TRUE(built);
    EXPECT_EQ(built->basketEngineView, nullptr) << "the loading turn built the carts carousel";
    EXPECT_EQ(built->topPanel, nullptr) << "the loading turn built the top bar";

    // After each turn: the carousel made, the top bar made, the carousel's pages made.
    struct Step {
        bool carousel, topBar, pages;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> steps;
    const auto observer = dispatch::MainQueue::shared().addTurnObserver([&] {
        const Step now{built->basketEngineView != nullptr, built->topPanel != nullptr,
                       built->basketEngineView && built->basketEngineView->getFocusedCell() != nullptr};
        if (steps.empty() || !(steps.back() == now)) steps.push_back(now);
    });
    drain();
    dispatch::MainQueue::shared().removeTurnObserver(observer);
    const std::vector<Step> expected{{true, false, false}, {true, true, false}, {true, true, true}};
    EXPECT_TRUE(std::search(steps.begin(), steps.end(), expected.begin(), expected.end()) != steps.end())
        << "the carousel, the top bar and the pages did not come in turns of their own, in that order";

    shelf = show(behind);
    settle(1);
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->basket()->uniqLocalId(), active.uniqLocalId());
    EXPECT_EQ(page()->delegate, panel()->delegate());
    EXPECT_NE(page()->delegate, nullptr);
    ASSERT_TRUE(panel()->topPanel && panel()->topPanel->basketNumberLabel);
    const auto partsLabel = panel()->topPanel->basketNumberLabel->text();
    EXPECT_EQ(partsLabel, "2");
    const auto partsCarts = engine().listOfCarts.size();
    const auto partsSubviews = panel()->subviews().size();

    const auto whole = showShelf(shelfIds);
    settle(1);
    const auto wholePanel = whole->cartView.lock();
    ASSERT_TRUE(wholePanel && wholePanel->basketEngineView && wholePanel->topPanel);
    EXPECT_EQ(wholePanel->topPanel->basketNumberLabel->text(), partsLabel);
    EXPECT_EQ(wholePanel->basketEngineView->listOfCarts.size(), partsCarts);
    EXPECT_EQ(wholePanel->subviews().size(), partsSubviews);
}

// A shelf shown while its basket panel, or the rest of the shelf, is still being built finishes
// it as it appears, whatever step the build had reached; a tap on the panel then, before the baskets' loads have answered
// (the clock has not moved), opens the active basket with its lines.
TEST_F(ShelfBasketRoadsTest, ATapOnTheBasketBeforeItsBasketsLoadedOpensTheActiveBasket) {
    const Cart older = cart(1);
    add(older, shelfIds[2]);
    const Cart active = cart(2);
    add(active, shelfIds[0]);
    add(active, shelfIds[1], 2);
    ActivationService::current()->setActive(active);

    const std::vector<std::pair<const char*, int>> cases{{"nothing of the panel built", 0},
                                                         {"the carousel built", 1},
                                                         {"the carousel and the top bar built", 2},
                                                         {"the baskets loaded, not their pages", 3},
                                                         {"the panel whole, the rest of the shelf waiting", 4}};
    // The window keeps its root's view, not the screen: each case's shelf outlives the test.
    std::vector<std::shared_ptr<ShelfViewController>> shown;
    for (const auto& [name, parts] : cases) {
        SCOPED_TRACE(name);
        if (shelf) shown.push_back(shelf);
        shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, shelfIds), false);
        shelf->loadViewInParts();
        bool tapped = false;
        afterLoadingParts(parts, [&] {
            ui::setRootViewController(window(), shelf);
            window().layoutIfNeeded();
            ASSERT_TRUE(panel());
            touch().tap(*panel());
            tapped = true;
        });
        drain();
        ASSERT_TRUE(tapped);
        settle(1);
        EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::cartViewState) << "the basket did not open";
        ASSERT_TRUE(page());
        ASSERT_TRUE(page()->basket());
        EXPECT_EQ(page()->basket()->uniqLocalId(), active.uniqLocalId());
        ASSERT_TRUE(panel()->topPanel && panel()->topPanel->basketNumberLabel);
        EXPECT_EQ(panel()->topPanel->basketNumberLabel->text(), "2");
        EXPECT_NE(page()->delegate, nullptr);
    }
}

// A tap on the closed drawer opens it and shows the load-to-shelf button with the picker closed.
TEST_F(ShelfBasketRoadsTest, TheDrawerTapShowsTheLoadToShelfButton) {
    const Cart basket = cart(1);
    add(basket, shelfIds[0]);
    ActivationService::current()->setActive(basket);
    showTheShelf();
    const auto top = panel()->topPanel;
    ASSERT_TRUE(top);
    const auto button = PlatformLoadToShelfButtonRightSide() ? top->rightViewWithButtons->addNewListOfProductsButton
                                                             : top->leftViewWithButtons->addNewListOfProductsButtonLeftSide;
    ASSERT_TRUE(button);
    button->setAlpha(0);
    shelf->cartViewTapGestureHandler(*std::make_shared<ui::TapGestureRecognizer>());
    settle(1);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::cartViewState);
    EXPECT_GT(button->alpha(), 0);
}

// The messages manager comes from the shelf's layer, which may supply its own.
TEST_F(ShelfBasketRoadsTest, TheMessagesManagerComesFromTheShelfLayer) {
    showTheShelf();
    EXPECT_NE(std::dynamic_pointer_cast<BasicMessagesManager>(shelf->messagesManager), nullptr);
    layer->shelfLayer->ownManager = true;
    auto second = showShelf(shelfIds);
    ASSERT_TRUE(layer->shelfLayer->made);
    EXPECT_EQ(second->messagesManager, layer->shelfLayer->made);
}

// The carousel's add button makes a new basket and reports each line of the basket that was on
// the page as a removal from the list by a button, in the lines' order.
TEST_F(ShelfBasketRoadsTest, AddingABasketReportsThePreviousPagesLinesAsRemovals) {
    const Cart first = cart(1);
    add(first, shelfIds[1]);
    add(first, other, 3);
    add(first, shelfIds[0]);
    ActivationService::current()->setActive(first);
    showTheShelf();
    panel()->showCartPicker(false, std::nullopt, false);
    settle(0.5);
    const auto basketsBefore = engine().listOfCarts.size();
    events->sent.clear();
    engine().didPressAddBtn(*engine().scalledCollection->rightButton);
    settle(1);
    EXPECT_EQ(engine().listOfCarts.size(), basketsBefore + 1) << "a new basket";
    const auto removals = events->named("remove_product_from_cart");
    ASSERT_EQ(removals.size(), 3u);
    const std::vector<std::string> lines{shelfIds[1], other, shelfIds[0]};
    const auto probe = ShelfAnalytics::removeFromCartEvent("x", CartEvent::Location::list, CartEvent::Gesture::tapButton, 0, 0);
    for (std::size_t i = 0; i < removals.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(removals[i]["product_id"], lines[i]);
        EXPECT_EQ(removals[i]["location"], probe->toParameters()["location"]);
        EXPECT_EQ(removals[i]["gesture"], probe->toParameters()["gesture"]);
    }
}

// Scrolling the picker's carousel shows the contact circles of the basket it heads for, and
// only when that basket changes: a scroll that stays on the same page leaves the circles alone.
TEST_F(ShelfBasketRoadsTest, ScrollingTheCarouselReloadsTheCirclesWhenItsTargetChanges) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Basket_Sharing_Support, DataStorageIdentificators::platform);
    const auto member = [](const Cart& basket, std::int64_t userId, const std::string& name) {
        localRealmWriterWithRealm([&](db::Database& database) {
            auto list = basket.usersInCart();
            list.append(UserInCart(database.create("UserInCart",
                                                   {{"userId", userId},
                                                    {"mobilePhone", "+97254200000" + std::to_string(userId)},
                                                    {"permissionId", "shared"},
                                                    {"firstName", name}},
                                                   db::UpdatePolicy::modified)));
        });
    };
    const Cart first = cart(1);
    member(first, 2, "Bo");
    const Cart second = cart(2);
    member(second, 3, "Cy");
    ActivationService::current()->setActive(first);
    showTheShelf();
    auto circles = std::dynamic_pointer_cast<CircleContactsView>(panel()->circleContactsView);
    ASSERT_TRUE(circles);
    const auto shown = [&] {
        settle(0.3);
        std::vector<std::string> out;
        for (int tag = 1; tag <= 3; ++tag) {
            auto* circle = circles->circle(tag);
            out.push_back(circle && circle->alpha() > 0 ? circle->label->text() : "");
        }
        return out;
    };
    using Circles = std::vector<std::string>;
    panel()->showCartPicker(false, std::nullopt, false);
    settle(0.5);
    focusBasket(1);
    EXPECT_EQ(shown(), (Circles{"BO", "", ""}));

    focusBasket(2);
    EXPECT_EQ(shown(), (Circles{"CY", "", ""})) << "the target changed";

    // A new member of the second basket; a small scroll that keeps the same target.
    member(second, 4, "Di");
    auto& scroll = *engine().scalledCollection->collectionView;
    const auto at = scroll.contentOffset();
    scroll.setContentOffset({at.x + 2, at.y});
    settle(0.5);
    EXPECT_EQ(shown(), (Circles{"CY", "", ""})) << "same target: not reloaded";

    focusBasket(1);
    focusBasket(2);
    EXPECT_EQ(shown(), (Circles{"CY", "DI", ""})) << "heading there again reloads";
}

}  // namespace
}  // namespace kartova
