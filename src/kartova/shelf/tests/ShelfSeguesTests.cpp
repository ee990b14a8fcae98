#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/DefaultBuyButtonView.hpp"
#include "kartova/carts/Cart.hpp"
#include "kartova/carts/CartsManagerProtocol.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/carts/DefaultActivationService.hpp"
#include "kartova/slots/PreparedBeforeView.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/home/HomePageScreens.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "objectdb/Database.hpp"
#include "ui/components/BannerPresenter.hpp"
#include "ui/components/MessageView.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controllers/NavigationController.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace kartova {
namespace {

// A retailer layer with a sign-in screen for anonymous shoppers (the default layer has none).
class SignInLayer : public DefaultCustomizationLayer {
public:
    std::shared_ptr<ui::ViewController> customViewControllerForAnonymousToRegister() override {
        auto screen = std::make_shared<ui::ViewController>();
        lastSignIn = screen;
        return screen;
    }
    std::weak_ptr<ui::ViewController> lastSignIn;
};

class ShelfSeguesTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        reachability = net::Reachability::create("127.0.0.1", {.port = server.port(), .probeInterval = 3600});
        Reachability::useManager(reachability);
        online(true);
    }

    void online(bool on) {
        (void)Reachability::isReachable();  // starts listening, so the forced status reaches it
        reachability->forceStatus(on ? net::Reachability::Status::reachable : net::Reachability::Status::notReachable);
        drain();
    }

    static void storeShopper(bool signedIn) {
        Json user{{"userID", 7}, {"anonymous", !signedIn}, {"active", Json::object()}};
        if (signedIn) user["profile"] = {{"externalId", "e-7"}, {"firstName", "Dana"}};
        localRealmWriterWithRealm(
            [&](db::Database& database) { database.create("KartovaUser", user, db::UpdatePolicy::all); });
    }

    std::shared_ptr<ShelfViewController> showShelf() {
        shelf_ = show(std::make_shared<ShelfViewController>(), Container::navigation);
        settle();
        return shelf_;
    }

    // The user data view's tap area in the navigation bar.
    void tapUserArea() {
        ASSERT_TRUE(shelf_ && shelf_->leftButtonWindow);
        touch().tap(*shelf_->leftButtonWindow);
    }

    static bool logged(const test::LogCapture& log, const std::string& text) {
        for (const auto& line : log.lines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    std::size_t screens() const { return navigation() ? navigation()->viewControllers().size() : 0; }

    test::LoopbackServer server;
    std::shared_ptr<net::Reachability> reachability;
    std::shared_ptr<ShelfViewController> shelf_;
};

TEST_F(ShelfSeguesTest, AGuestWithoutASignInScreenStaysOnAUsableShelf) {
    storeShopper(false);
    auto shelf = showShelf();
    test::LogCapture log;
    tapUserArea();
    settle();
    EXPECT_TRUE(logged(log, "Returned nil in custom login screen request"));
    EXPECT_FALSE(shelf->isTransitioning);
    EXPECT_NE(shelf->currentTransitionState(), ShelfViewControllerTransitionState::authentificationTransition);
    EXPECT_EQ(screens(), 1u);

    // The logo still works: nothing was left locked.
    shelf->goToLogin();
    EXPECT_FALSE(shelf->isTransitioning);
}

// A signed-in shopper's avatar tap with no profile screen to open changes nothing: the shelf's
// elements stay, nothing is locked, and a later segue still leaves.
TEST_F(ShelfSeguesTest, AnAvatarTapWithoutAProfileScreenLeavesTheShelfUsable) {
    storeShopper(true);
    auto shelf = showShelf();
    ASSERT_FALSE(ui::ScreenRegistry::shared().hasScreen("KartovaMain", "ProfileViewController"));
    ASSERT_TRUE(shelf->leftButtonWindow);
    const auto& area = *shelf->leftButtonWindow;
    const bool reversed = shelf->userAreaOnTheRight();
    const double x = reversed ? area.bounds().width() - 5 : 5;
    test::LogCapture log;
    touch().tap(area.convertPointTo({x, area.bounds().height() / 2}, nullptr));
    settle();
    EXPECT_TRUE(logged(log, "No profile screen to open"));
    EXPECT_FALSE(shelf->isTransitioning);
    EXPECT_NE(shelf->currentTransitionState(), ShelfViewControllerTransitionState::profileTransition);
    EXPECT_EQ(screens(), 1u);
    const auto basket = shelf->cartView.lock();
    ASSERT_TRUE(basket);
    EXPECT_EQ(basket->alpha(), 1) << "nothing was hidden";

    // The home page still opens afterwards.
    registerHomePageScreens(ui::ScreenRegistry::shared());
    Manager::defaultsSave(Json(true), Platform::Modules::K_Homepage_Support, DataStorageIdentificators::platform);
    shelf->rightButtonSegue();
    settle();
    EXPECT_EQ(screens(), 2u);
}

TEST_F(ShelfSeguesTest, AGuestTappingTheUserAreaIsSentToSignInOnce) {
    auto layer = std::make_shared<SignInLayer>();
    CustomizationLayer::set(layer);
    storeShopper(false);
    auto shelf = showShelf();
    tapUserArea();
    EXPECT_TRUE(shelf->isTransitioning);
    EXPECT_EQ(shelf->currentTransitionState(), ShelfViewControllerTransitionState::authentificationTransition);
    // A second tap during the transition does nothing.
    tapUserArea();
    advance(0.3);
    settle();
    EXPECT_EQ(screens(), 2u);
    EXPECT_EQ(navigation()->topViewController(), layer->lastSignIn.lock().get());
}

TEST_F(ShelfSeguesTest, OfflineTapsAndBuysTellTheShopper) {
    storeShopper(true);
    auto shelf = showShelf();
    online(false);
    shelf->goToMultiPurchase();
    advance(0.5);
    auto* message = dynamic_cast<ui::MessageView*>(ui::BannerPresenter::shared().current());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->bodyLabel().text(), "Offline mode");
    EXPECT_FALSE(shelf->isTransitioning);
    EXPECT_EQ(screens(), 1u);
}

// A purchase screen that notes, each time its data is made, whether its view had loaded and
// whether it was on the navigation stack.
class PreparedPurchaseScreen : public ui::ViewController, public PreparedBeforeView {
public:
    void prepareBeforeView() override {
        preparedWithView.push_back(isViewLoaded());
        preparedOnStack.push_back(navigationController() != nullptr);
        if (onPrepare) onPrepare();
    }
    std::function<void()> onPrepare;
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        loadedAfterData = preparedWithView.size();
    }
    std::vector<bool> preparedWithView;
    std::vector<bool> preparedOnStack;
    std::size_t loadedAfterData = 0;
};

// The buy action readies the purchase screen's data in one turn and pushes the screen in the
// next: the data once, before the view; a second buy meanwhile changes nothing.
TEST_F(ShelfSeguesTest, TheBuyActionMakesThePurchaseDataATurnBeforeThePush) {
    std::vector<std::shared_ptr<PreparedPurchaseScreen>> made;
    ui::ScreenRegistry::shared().registerScreen("Purchase", "PurchaseMainViewController", [&made] {
        made.push_back(std::make_shared<PreparedPurchaseScreen>());
        return made.back();
    });
    storeShopper(true);
    db::Object basket;
    localRealmWriterWithRealm([&](db::Database& database) {
        basket = database.create("Cart",
                                 {{"uniqLocalId", 1},
                                  {"cartId", 1},
                                  {"status", "cart"},
                                  {"products", {{{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 2}}}}},
                                 db::UpdatePolicy::modified);
    });
    DefaultActivationService().setActive(Cart(basket));
    auto shelf = showShelf();
    shelf->goToMultiPurchase();
    shelf->goToMultiPurchase();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->preparedWithView.empty()) << "nothing is made before the shelf has faded";
    advance(0.3);
    settle();
    ASSERT_EQ(made.size(), 1u) << "the second buy made no second screen";
    EXPECT_EQ(made[0]->preparedWithView, std::vector<bool>{false});
    EXPECT_EQ(made[0]->preparedOnStack, std::vector<bool>{false});
    EXPECT_EQ(made[0]->loadedAfterData, 1u) << "the view loads once its data is made";
    EXPECT_EQ(screens(), 2u);
    EXPECT_EQ(navigation()->topViewController(), made[0].get());
}

// The basket's buy action: nothing on the Halvessa platform (the buy button keeps taking taps),
// nothing without an active basket, nothing for a signed-in shopper whose basket holds nothing
// that can be bought; a guest with the same basket is led to sign in, and a basket with something
// to buy opens the purchase. Whatever happens, the shelf takes touches again.
TEST_F(ShelfSeguesTest, TheBuyActionOpensThePurchaseOnlyWithSomethingToBuyOrForAGuest) {
    std::vector<std::shared_ptr<PreparedPurchaseScreen>> made;
    ui::ScreenRegistry::shared().registerScreen("Purchase", "PurchaseMainViewController", [&made] {
        made.push_back(std::make_shared<PreparedPurchaseScreen>());
        return made.back();
    });
    // A catalogue with one product that can be bought and one that cannot.
    Manager::platformRealmConfigurator(makeTempDir("catalogue") / "catalog.kdb");
    const auto catalogue = db::Database::open();
    ASSERT_NE(catalogue, nullptr);
    catalogue->write([&] {
        for (const auto& [id, available] : {std::pair{"A", true}, std::pair{"B", false}}) {
            catalogue->create("Product",
                              {{"productId", id}, {"productName", std::string("Name ") + id}, {"productIsActive", true},
                               {"productInventoryAvailable", available},
                               {"productVariants", Json::array({{{"productVariantId", std::string(id) + "-v1"},
                                                                 {"productVariantInventoryPrice", 2.5},
                                                                 {"productVariantInventoryAvailable", available}}})}},
                              db::UpdatePolicy::modified);
        }
    });
    struct Case {
        const char* name;
        PlatformId platform;
        std::optional<const char*> basketOf;  // the active basket's one product, none for no basket
        bool signedIn;
        bool purchase;
        bool signIn;
    };
    const std::vector<Case> cases{
        {"halvessa", PlatformId::halvessa, "A", true, false, false},
        {"no active basket", PlatformId::brenmoor, std::nullopt, true, false, false},
        {"nothing available", PlatformId::brenmoor, "B", true, false, false},
        {"nothing available for a guest", PlatformId::brenmoor, "B", false, false, true},
        {"something to buy", PlatformId::brenmoor, "A", true, true, false},
    };
    struct Unset {
        ~Unset() { ExtractedLogic::setPlatformID(PlatformId::unknown); }
    } unset;
    std::int64_t nextBasket = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        made.clear();
        auto layer = std::make_shared<SignInLayer>();
        CustomizationLayer::set(layer);
        ExtractedLogic::setPlatformID(c.platform);
        storeShopper(c.signedIn);
        CartsManager::current()->setUser(Manager::DBGetCurrentUser(false));
        if (c.basketOf) {
            db::Object basket;
            const auto id = nextBasket++;
            localRealmWriterWithRealm([&](db::Database& database) {
                basket = database.create("Cart",
                                         {{"uniqLocalId", id},
                                          {"cartId", id},
                                          {"status", "cart"},
                                          {"products", {{{"uniqLocalID", id}, {"productId", *c.basketOf}, {"quantity", 2},
                                                         {"productInStock", true}}}}},
                                         db::UpdatePolicy::modified);
            });
            DefaultActivationService().setActive(Cart(basket));
        } else {
            localRealmWriterWithRealm([](db::Database& database) {
                for (auto cart : database.objects<Cart>()) database.remove(cart);
            });
        }
        ASSERT_EQ(DefaultActivationService().findActive().has_value(), c.basketOf.has_value());
        auto shelf = showShelf();
        const auto panel = shelf->cartView.lock();
        ASSERT_TRUE(panel && panel->basketEngineView && panel->basketEngineView->buyButtonView);
        // The panel takes its button while it loads the basket, which real time can outrun.
        ASSERT_TRUE(runUntil([&] {
            settle(0.1);
            return panel->basketEngineView->buyButtonView->isUserInteractionEnabled();
        }, 10)) << c.name;
        shelf->buyProducts();
        EXPECT_TRUE(panel->basketEngineView->buyButtonView->isUserInteractionEnabled());
        EXPECT_TRUE(shelf->view().isUserInteractionEnabled());
        advance(0.5);
        settle();
        EXPECT_EQ(!made.empty(), c.purchase);
        EXPECT_EQ(!layer->lastSignIn.expired(), c.signIn);
        EXPECT_EQ(screens(), c.purchase || c.signIn ? 2u : 1u);
    }
}

// A shelf gone between the data's turn and the push's pushes nothing.
TEST_F(ShelfSeguesTest, AShelfGoneBeforeThePushPushesNoPurchaseScreen) {
    std::vector<std::shared_ptr<PreparedPurchaseScreen>> made;
    ui::ScreenRegistry::shared().registerScreen("Purchase", "PurchaseMainViewController", [&made] {
        made.push_back(std::make_shared<PreparedPurchaseScreen>());
        return made.back();
    });
    storeShopper(true);
    db::Object basket;
    localRealmWriterWithRealm([&](db::Database& database) {
        basket = database.create("Cart",
                                 {{"uniqLocalId", 1},
                                  {"cartId", 1},
                                  {"status", "cart"},
                                  {"products", {{{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 2}}}}},
                                 db::UpdatePolicy::modified);
    });
    DefaultActivationService().setActive(Cart(basket));
    std::weak_ptr<ShelfViewController> shelf = showShelf();
    shelf.lock()->goToMultiPurchase();
    ASSERT_EQ(made.size(), 1u);
    // The shelf leaves in the data's turn, before the push's.
    made[0]->onPrepare = [this] {
        navigation()->setViewControllers({}, false);
        shelf_.reset();
    };
    advance(0.3);
    settle();
    EXPECT_TRUE(shelf.expired());
    EXPECT_EQ(made[0]->preparedWithView, std::vector<bool>{false});
    EXPECT_EQ(screens(), 0u);
    EXPECT_FALSE(made[0]->isViewLoaded());
}

TEST_F(ShelfSeguesTest, CheckoutAfterSignInIsResumedOnlyOnce) {
    storeShopper(true);
    auto shelf = showShelf();
    shelf->segueTargetDefinition = std::string(ShelfConstants::segueToPurchasesAfterwards);
    EXPECT_TRUE(shelf->finishSegueingForRegisteredUser());
    EXPECT_FALSE(shelf->segueTargetDefinition);
    // Later returns to the shelf no longer reopen the road to checkout.
    EXPECT_FALSE(shelf->finishSegueingForRegisteredUser());
}

TEST_F(ShelfSeguesTest, AGuestComingBackWithoutSigningInDropsTheRoad) {
    storeShopper(false);
    auto shelf = showShelf();
    shelf->segueTargetDefinition = std::string(ShelfConstants::segueToPurchasesAfterwards);
    EXPECT_FALSE(shelf->finishSegueingForRegisteredUser());
    EXPECT_FALSE(shelf->segueTargetDefinition);
}

TEST_F(ShelfSeguesTest, HidingBeforeATransitionWithoutDurationIsImmediate) {
    storeShopper(true);
    auto shelf = showShelf();
    shelf->hideElementsBeforeTransition(0, false);
    ASSERT_TRUE(shelf->titleLabel);
    EXPECT_EQ(shelf->titleLabel->alpha(), 0);
    EXPECT_EQ(shelf->productNameLabel.lock()->alpha(), 0);
    EXPECT_TRUE(shelf->dontShowPromo);
}

// Leaving for checkout hides the basket panel and the side buttons too; other segues keep them.
TEST_F(ShelfSeguesTest, HidingWithTheButtonsFadesTheBasketPanelAndTheSideButtons) {
    storeShopper(true);
    auto shelf = showShelf();
    std::vector<std::shared_ptr<ui::View>> faded;
    if (auto basket = shelf->cartView.lock()) faded.push_back(basket);
    if (shelf->multiShelfButton) faded.push_back(shelf->multiShelfButton);
    if (shelf->voiceButton) faded.push_back(shelf->voiceButton);
    ASSERT_FALSE(faded.empty());
    for (bool includeButtons : {false, true}) {
        SCOPED_TRACE(includeButtons);
        shelf->changeAlphaOfButtonsAndCartView(1, false);
        for (const auto& view : faded) EXPECT_EQ(view->alpha(), 1);
        shelf->hideElementsBeforeTransition(0.3, includeButtons);
        settle();
        for (const auto& view : faded) EXPECT_EQ(view->alpha(), includeButtons ? 0 : 1);
    }
}

}  // namespace
}  // namespace kartova
