#include "ShelfScreenTest.hpp"

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/basket/BasicMessagesManager.hpp"
#include "kartova/basket/BasicPromoMoreNotificationView.hpp"
#include "kartova/basket/KovaMessagesManager.hpp"
#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/categories/CategoryController.hpp"
#include "kartova/categories/FavoritesCategory.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/customization/DefaultURLParsingService.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/home/HomePageController.hpp"
#include "kartova/home/HomePageScreens.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/ProductView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/ManagerFeedback.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/UserDefaults.hpp"
#include "haptics/Feedback.hpp"
#include "objectdb/Database.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/MessageView.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/CollectionView.hpp"
#include "kartova/slots/CustomizationLayer.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace kartova::test {
namespace {

// The shelf in a navigation controller, as the SDK shows it, with its real basket drawer and
// the analytics events it sends written down.
class ShelfRoads : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        events = std::make_shared<analyticstest::RecordingDelegate>();
        KovaEventManager::current()->setDelegate(events);
    }

    std::shared_ptr<ShelfViewController> showInNavigation(const std::vector<std::string>& ids) {
        auto made = std::make_shared<ShelfViewController>();
        made->alreadySet = true;
        made->dataManager.setProducts(made->createShelfProvider(ShelfProviderType::Category, ids), false);
        show(made, Container::navigation);
        settle();
        return made;
    }

    /// The typed events of one name, as sent.
    std::vector<Json> sent(const std::string& name) const { return events->typed(name); }

    static std::int64_t quantityOf(const std::optional<Cart>& cart, const std::string& id) {
        auto carts = CartsManager::current();
        const auto line = carts ? carts->fetchCartProduct(cart, id, true) : std::nullopt;
        return line ? line->quantity() : 0;
    }

    static void setPermission(const Cart& cart, const std::string& permission) {
        localRealmWriterWithRealm([&](db::Database& database) {
            database.create("Cart", {{"uniqLocalId", cart.uniqLocalId()}, {"permissionId", permission}},
                            db::UpdatePolicy::modified);
        });
    }

    static std::string bannerText() {
        auto* message = dynamic_cast<ui::MessageView*>(ui::BannerPresenter::shared().current());
        return message ? message->bodyLabel().text() : std::string();
    }

    /// A hand drag of the centred tile down onto the basket drawer.
    void dragCentreToBasket(ShelfViewController& shelf) {
        const auto tile = shelf.getCenterShelfView();
        const auto drawer = shelf.cartView.lock();
        ASSERT_TRUE(tile && drawer);
        const auto from = ui::TouchDriver::centerOf(*tile);
        const auto to = ui::TouchDriver::centerOf(*drawer);
        touch().pan(from, to, 0.5, 0.1);
    }

    std::shared_ptr<analyticstest::RecordingDelegate> events;
};

// ---- Links from outside the shelf ----------------------------------------------------------------

// The shelf on screen is the navigation service's shelf: a home-page link, a scanned shelf code
// and a list link each move the real strip.
TEST_F(ShelfRoads, LinksFromOutsideMoveTheShelfOnScreen) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    ASSERT_TRUE(KartovaService::main().pushDelegate());
    struct Case {
        const char* name;
        std::function<void()> link;
        const char* centred;
    };
    const std::vector<Case> cases = {
        {"a product link", [] { KartovaService::main().showProduct("100007", false, false); }, "100007"},
        {"a scanned shelf code",
         [] { DefaultURLParsingService().performActionFor("https://brenmoor.example/link/shelf/open/product/100011", false); },
         "100011"},
        {"a list of products", [] { KartovaService::main().showProducts({"100020", "100021", "100022"}, false); },
         "100021"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.link();
        settle();
        EXPECT_EQ(shelf->getCentralProductID(), c.centred);
    }
}

// A link that comes before the shelf is on screen waits and lands once it appears.
TEST_F(ShelfRoads, ALinkBeforeTheShelfLandsWhenItAppears) {
    KartovaService::main().showProduct("100009", false, false);
    EXPECT_TRUE(KartovaService::main().hasPendingShowRequest());
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    settle();
    EXPECT_FALSE(KartovaService::main().hasPendingShowRequest());
    EXPECT_EQ(shelf->getCentralProductID(), "100009");
}

// The service lets go of a shelf that has left the screen, and holds no closed shelf alive.
TEST_F(ShelfRoads, AShelfOffScreenIsNoLongerTheServicesShelf) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    EXPECT_FALSE(KartovaService::main().pushDelegate());
    navigation()->popViewController(false);
    settle();
    EXPECT_TRUE(KartovaService::main().pushDelegate());

    std::weak_ptr<ShelfViewController> weak = shelf;
    navigation()->setViewControllers({std::make_shared<ui::ViewController>()}, false);
    shelf.reset();
    settle();
    EXPECT_TRUE(weak.expired());
}

// ---- Notifications the shelf answers ---------------------------------------------------------------

TEST_F(ShelfRoads, AnOrderPlacedStartsANewEmptyList) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto drawer = shelf->cartView.lock();
    ASSERT_TRUE(drawer && drawer->basketEngineView);
    shelf->didTapToAddButton();
    settle();
    const auto filled = drawer->focusedBasket();
    ASSERT_TRUE(filled);
    ASSERT_EQ(quantityOf(filled, "100002"), 1);

    foundation::NotificationCenter::defaultCenter().post("PurchasedProductsInList");
    settle();
    const auto fresh = drawer->focusedBasket();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh->uniqLocalId(), filled->uniqLocalId());
    EXPECT_EQ(CartsManager::current()->productsArray(*fresh).size(), 0u);
}

TEST_F(ShelfRoads, AskingForTheBasketOpensTheDrawerAndFullScreenVideoIsLogged) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    foundation::NotificationCenter::defaultCenter().post("OpenCartNotification");
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::cartViewState);

    LogCapture log;
    foundation::NotificationCenter::defaultCenter().post(ui::Window::didBecomeVisibleNotification);
    bool logged = false;
    for (const auto& line : log.lines()) logged = logged || line.find("Entered fullscreen mode") != std::string::npos;
    EXPECT_TRUE(logged);
}

// ---- Adds and removals: analytics, refusals, the fly-in ----------------------------------------------

// A hand drag onto the basket reports one add from the shelf by drag; the copy flies to its
// tile in the basket grid and goes once there, the tile then showing.
TEST_F(ShelfRoads, ADropReportsOneDragAddAndFliesToItsTile) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto drawer = shelf->cartView.lock();
    const auto strip = shelf->shelfView.lock();
    const auto before = quantityOf(drawer->focusedBasket(), "100002");
    dragCentreToBasket(*shelf);
    ASSERT_FALSE(strip->draggedViews().empty()) << "the drop leaves its copy to the shelf";
    const auto copy = strip->draggedViews().back();
    drain();
    EXPECT_TRUE(copy->superview()) << "still flying";
    settle(0.3);
    EXPECT_FALSE(copy->superview());
    EXPECT_EQ(quantityOf(drawer->focusedBasket(), "100002"), before + 1);
    const auto page = drawer->basketEngineView->getFocusedCell();
    ASSERT_TRUE(page && page->collectionView);
    const auto position = page->getProductIndexPath(CartsManager::current()->fetchCartProduct(drawer->focusedBasket(), "100002", true));
    auto* cell = page->collectionView->cellForItem(position);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->isHidden());
    settle(1);
    EXPECT_EQ(shelf->countOfAnimatedProducts(), 0);

    const auto adds = sent("add_product_tocart");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].at("location"), "shelf");
    EXPECT_EQ(adds[0].at("gesture"), "drag");
    EXPECT_EQ(adds[0].at("product_id"), "100002");
}

// A category change made while another screen covers the shelf (here a first favourite, which
// brings the favourites node to the root) shows in the browser's root when the shelf is back.
TEST_F(ShelfRoads, TheBrowsersRootShowsWhatChangedWhileTheShelfWasCovered) {
    // A catalogue whose root holds the top categories.
    catalog_generator::CatalogSpec spec;
    spec.products = 120;
    spec.rootCategory = true;
    test::writeSharedCatalogue(spec, root() / "browsed.kdb");
    Manager::platformRealmConfigurator(root() / "browsed.kdb");
    auto shelf = showInNavigation({"100000", "100001", "100002"});
    ASSERT_TRUE(shelf->categoriesVC && !shelf->categoriesVC->views.empty());
    const auto favouritesFirst = [&] {
        const auto root = std::dynamic_pointer_cast<CategoriesView>(shelf->categoriesVC->views.front());
        if (!root) return false;
        const auto& nodes = root->catArray;
        return !nodes.empty() && dynamic_cast<const FavoritesCategory*>(nodes.front().get()) != nullptr;
    };
    ASSERT_FALSE(std::dynamic_pointer_cast<CategoriesView>(shelf->categoriesVC->views.front())->catArray.empty());
    ASSERT_FALSE(favouritesFirst());
    navigation()->pushViewController(std::make_shared<ui::ViewController>(), false);
    settle();
    Manager::setFavorite(true, "100001", false);
    navigation()->popViewController(false);
    settle();
    EXPECT_TRUE(favouritesFirst());
}

// A product whose tile sits below the grid's first rows: the grid follows the drag to it, so the
// copy lands on that tile where the shopper sees it, not on whatever tile shows at its place.
TEST_F(ShelfRoads, ADraggedProductLowInTheGridLandsOnItsOwnVisibleTile) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto drawer = shelf->cartView.lock();
    const auto cart = drawer->focusedBasket();
    ASSERT_TRUE(cart);
    for (int i = 0; i < 12; ++i) CartsManager::current()->addCartProduct(std::to_string(100100 + i), *cart, 1);
    CartsManager::current()->addCartProduct("100002", *cart, 1);
    const auto page = drawer->basketEngineView->getFocusedCell();
    ASSERT_TRUE(page && page->collectionView);
    page->reloadData();
    settle();
    const auto grid = page->collectionView;
    const auto position = page->getProductIndexPath(CartsManager::current()->fetchCartProduct(cart, "100002", true));
    ASSERT_EQ(position.item, 12);

    const auto strip = shelf->shelfView.lock();
    dragCentreToBasket(*shelf);
    ASSERT_FALSE(strip->draggedViews().empty());
    const auto copy = strip->draggedViews().back();
    drain();
    ASSERT_TRUE(copy->superview()) << "still flying";
    const ui::Rect landing = copy->frame();
    const auto visible = grid->indexPathsForVisibleItems();
    EXPECT_NE(std::find(visible.begin(), visible.end(), position), visible.end()) << "the product's tile is on screen";
    const ui::Rect shown = grid->convertRectTo(grid->bounds(), &shelf->view());
    EXPECT_TRUE(shown.contains(ui::Point{landing.midX(), landing.midY()}))
        << "lands at " << landing.origin.y << " of a grid showing " << shown.origin.y << " to " << shown.maxY();
    // On the tile's own place (the grid shows a dropped-on tile a little smaller afterwards).
    const auto attributes = grid->layoutAttributesForItem(position);
    ASSERT_TRUE(attributes);
    const ui::Rect tile = grid->convertRectTo(attributes->frame, &shelf->view());
    EXPECT_NEAR(landing.midX(), tile.midX(), 0.5);
    EXPECT_NEAR(landing.midY(), tile.midY(), 0.5);
    settle(1.5);
    EXPECT_EQ(CartsManager::current()->fetchCartProduct(cart, "100002", true)->quantity(), 2);
}

// A plus tap reports its own add (tap_plus), and a removal by minus reports the removal; a drag
// that ends away from the basket leaves nothing queued for the next add.
TEST_F(ShelfRoads, PlusAndMinusReportTheirOwnGestures) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto drawer = shelf->cartView.lock();
    const auto tile = shelf->getCenterShelfView();
    ASSERT_TRUE(tile);
    // A drag dropped back on the strip: no add, so nothing of it may reach the next event.
    const auto from = ui::TouchDriver::centerOf(*tile);
    touch().pan(from, {from.x, from.y + 5}, 0.3, 0.1);
    settle();

    shelf->didTapToAddButton();
    settle();
    ASSERT_EQ(quantityOf(drawer->focusedBasket(), "100002"), 1);
    auto adds = sent("add_product_tocart");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].at("gesture"), "tap_plus");
    EXPECT_EQ(adds[0].at("location"), "shelf");

    shelf->didTapToRemoveButton();
    settle();
    EXPECT_EQ(quantityOf(drawer->focusedBasket(), "100002"), 0);
    const auto removals = sent("remove_product_from_cart");
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].at("gesture"), "tap_Minus");
    EXPECT_EQ(removals[0].at("product_id"), "100002");
    // A minus with nothing left removes nothing and reports nothing.
    shelf->didTapToRemoveButton();
    settle();
    EXPECT_EQ(sent("remove_product_from_cart").size(), 1u);
}

// Two plus taps 0.1 s apart make one send and one price calculation, once the second add's copy
// has landed and held for 0.9 s: about 1.3 s after the first tap, never while a copy still flies.
TEST_F(ShelfRoads, TwoQuickPlusTapsSendOnceAfterTheSecondFlyInHasHeld) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto drawer = shelf->cartView.lock();
    const auto strip = shelf->shelfView.lock();
    const auto calculationsBefore = drawer->priceCalculationCount();
    const double start = clock().uptime();
    std::vector<double> sends;
    std::vector<std::shared_ptr<ui::View>> copies;
    const auto noteCopies = [&] {
        for (const auto& copy : strip->draggedViews()) {
            if (std::find(copies.begin(), copies.end(), copy) == copies.end()) copies.push_back(copy);
        }
    };
    bool copyFlying = false;
    shelf->onBasketChangesSettled = [&] {
        sends.push_back(clock().uptime() - start);
        for (const auto& copy : copies) copyFlying = copyFlying || copy->superview() != nullptr;
    };
    shelf->didTapToAddButton();
    for (int step = 0; step < 2; ++step) {
        advance(0.05);
        noteCopies();
    }
    shelf->didTapToAddButton();
    for (int step = 0; step < 50; ++step) {
        advance(0.05);
        noteCopies();
    }
    drain();
    EXPECT_EQ(copies.size(), 2u);
    EXPECT_EQ(quantityOf(drawer->focusedBasket(), "100002"), 2);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_GE(sends[0], 1.25);
    EXPECT_LE(sends[0], 1.45);
    EXPECT_FALSE(copyFlying);
    EXPECT_EQ(drawer->priceCalculationCount() - calculationsBefore, 1);
}

// The plus, a drop and a played add on an invitation not yet accepted add nothing and tell the
// shopper; the carts manager refuses such an add too. What the refused adds queued for their
// events is gone: the next real add reports its own gesture.
TEST_F(ShelfRoads, AnInvitedBasketTakesNoProducts) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto drawer = shelf->cartView.lock();
    const auto cart = drawer->focusedBasket();
    ASSERT_TRUE(cart);
    const auto permission = cart->permissionId();
    setPermission(*cart, "pending");

    shelf->didTapToAddButton();
    settle(0.2);
    EXPECT_EQ(bannerText(), "You can't add product to shared basket");
    ui::BannerPresenter::shared().hide(false);
    settle();

    // A banner's add button plays the drag; the drop is refused.
    ASSERT_TRUE(shelf->addProduct(CartEvent::Gesture::tapButton));
    settle(0.2);
    EXPECT_EQ(bannerText(), "You can't add product to shared basket");
    EXPECT_FALSE(CartsManager::current()->addCartProduct("100002", *cart, 1));
    EXPECT_EQ(quantityOf(cart, "100002"), 0);
    EXPECT_TRUE(sent("add_product_tocart").empty());
    ui::BannerPresenter::shared().hide(false);
    settle();

    setPermission(*cart, permission);
    shelf->didTapToAddButton();
    settle();
    EXPECT_EQ(quantityOf(cart, "100002"), 1);
    const auto adds = sent("add_product_tocart");
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].at("gesture"), "tap_plus");
}

// Without any basket to add to, the plus says so and adds nothing.
TEST_F(ShelfRoads, APlusWithoutABasketIsAnUnknownError) {
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    auto bare = std::make_shared<BasketView>();
    shelf->cartView = bare;  // a panel with no cart page
    shelf->didTapToAddButton();
    settle(0.2);
    EXPECT_EQ(bannerText(), "Unknown error");
    EXPECT_TRUE(sent("add_product_tocart").empty());
}

// ---- The bottom bar's home button and the navigation bar's avatar -----------------------------------

TEST_F(ShelfRoads, TheHomeButtonEndsOnTheHomePage) {
    registerHomePageScreens(ui::ScreenRegistry::shared());
    Manager::defaultsSave(Json(true), Platform::Modules::K_Homepage_Support, DataStorageIdentificators::platform);
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto bar = shelf->shelfBottomBar();
    ASSERT_TRUE(bar && bar->homeButton);
    touch().tap(*bar->homeButton);
    settle(1);
    EXPECT_TRUE(dynamic_cast<HomePageController*>(navigation()->topViewController()));
    EXPECT_EQ(shelf->currentTransitionState(), ShelfViewControllerTransitionState::homePageTransition);
}

TEST_F(ShelfRoads, WithoutAHomePageTheHomeButtonLeavesTheShelfUsable) {
    Manager::defaultsSave(Json(true), Platform::Modules::K_Homepage_Support, DataStorageIdentificators::platform);
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    ASSERT_FALSE(ui::ScreenRegistry::shared().hasScreen("KartovaMain", "HomePageController"));
    shelf->openHomePage();
    settle(1);
    EXPECT_FALSE(shelf->isTransitioning);
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

// With the product in the basket, a tap on the plus zone plays the medium haptic once, bursts a
// copy of the plus over it for 0.15 s and, 0.1 s after the tap, tells the promotion banner of the
// product again; a tap on the minus zone plays the same haptic with its own burst, and
// once nothing is left to remove the buttons shrink away and the strip ignores their zones.
TEST_F(ShelfRoads, ThePlusAndMinusZonesPlayTheirHapticBurstAndFollowUp) {
    Manager::setRoughFeedbackTurnOff(false);
    foundation::UserDefaults::standard().setBool("hapticEnabled", true);
    auto shelf = showInNavigation({"100001", "100002", "100003"});
    const auto drawer = shelf->cartView.lock();
    const auto plus = shelf->plusImageView.lock();
    const auto minus = shelf->minusImageView.lock();
    const auto strip = shelf->shelfView.lock();
    ASSERT_TRUE(drawer && plus && minus && strip);
    ASSERT_TRUE(std::dynamic_pointer_cast<BasicMessagesManager>(shelf->messagesManager));
    // The buttons come once the product is in the basket.
    dragCentreToBasket(*shelf);
    settle(2);
    ASSERT_EQ(quantityOf(drawer->focusedBasket(), "100002"), 1);
    ASSERT_EQ(plus->alpha(), 1) << "the plus is shown";
    // The last banner shown: "buy 3 for a price" on the centred product.
    Promotion promo;
    promo.set("promotionId", std::string("three-for"));
    promo.set("promotionType", std::int64_t(2));
    promo.set("promotionLimit", std::int64_t(5));
    promo.set("promotionAttributes", std::string(R"({"units": 3})"));
    auto banner = ui::View::make<BasicPromoMoreNotificationView>();
    banner->messageLabel->setText("Three for a price");
    lastMessage() = LastMessage{banner, shelf->messagesManager->setupPromoConfig(), promo, *Manager::DBGetProductByID("100002")};

    const auto mediums = [] {
        const auto played = haptics::playedFeedback();
        return std::count(played.begin(), played.end(), "impact medium");
    };
    const auto before = mediums();
    const auto plusSubviews = plus->subviews().size();
    touch().tap(ui::TouchDriver::centerOf(*plus));
    EXPECT_EQ(mediums() - before, 1);
    EXPECT_TRUE(shelf->plusImageViewIsAnimated);
    EXPECT_EQ(plus->subviews().size(), plusSubviews + 1) << "the burst's copy";
    // The played drag's own add tells the banner at once; the follow-up tells it again at 0.1 s.
    advance(0.08);
    EXPECT_NE(banner->messageLabel->text(), "Three for a price") << "told by the add";
    banner->messageLabel->setText("Three for a price");
    advance(0.01);
    EXPECT_EQ(banner->messageLabel->text(), "Three for a price") << "before the follow-up";
    advance(0.02);
    const std::string told = banner->messageLabel->text();
    EXPECT_TRUE(told.starts_with("Three for a price\n") && told.size() > 18) << "told again: " << told;
    advance(0.05);
    EXPECT_FALSE(shelf->plusImageViewIsAnimated);
    EXPECT_EQ(plus->subviews().size(), plusSubviews);
    settle(2);
    ASSERT_EQ(quantityOf(drawer->focusedBasket(), "100002"), 2);
    EXPECT_EQ(mediums() - before, 1) << "the add itself plays no medium haptic";
    lastMessage().reset();

    const auto minusSubviews = minus->subviews().size();
    for (const std::int64_t left : {1, 0}) {
        SCOPED_TRACE(left);
        const auto played = mediums();
        touch().tap(ui::TouchDriver::centerOf(*minus));
        EXPECT_EQ(mediums() - played, 1);
        EXPECT_TRUE(shelf->minusImageViewIsAnimated);
        EXPECT_EQ(minus->subviews().size(), minusSubviews + 1);
        advance(0.2);
        EXPECT_FALSE(shelf->minusImageViewIsAnimated);
        EXPECT_EQ(minus->subviews().size(), minusSubviews);
        settle(1);
        EXPECT_EQ(quantityOf(drawer->focusedBasket(), "100002"), left);
        EXPECT_EQ(strip->ignorePlusMinus, left == 0);
    }
    EXPECT_NEAR(plus->transform().a, 0.001, 1e-9) << "nothing left to remove";
    EXPECT_NEAR(minus->transform().a, 0.001, 1e-9);
}

}  // namespace
}  // namespace kartova::test
