#include "kartova/customization/KartovaService.hpp"
#include "kartova/customization/tests/RecordingEventsTest.hpp"
#include "kartova/customization/tests/NavigationTestSupport.hpp"

#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/app/Application.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using Calls = std::vector<std::string>;

class KartovaServiceTest : public test::RecordingEventsTest {
protected:
    void SetUp() override {
        RecordingEventsTest::SetUp();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        shelf = ui::ViewController::make<test::RecordingShelf>();
    }
    // The navigation root with the shelf at the bottom and `above` pushed over it.
    std::shared_ptr<ui::NavigationController> stack(std::vector<std::shared_ptr<ui::ViewController>> above = {}) {
        auto navigation = ui::ViewController::make<ui::NavigationController>(shelf);
        for (auto& controller : above) navigation->pushViewController(controller, false);
        ui::setRootViewController(*window, navigation);
        settle();
        return navigation;
    }
    void settle() {
        drain();
        advance(1);
        drain();
    }
    KartovaService& service() { return KartovaService::main(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<test::RecordingShelf> shelf;
};

TEST_F(KartovaServiceTest, RegisteredShelfGetsEachRequestAtOnce) {
    stack();
    ASSERT_EQ(service().pushDelegate().get(), shelf.get());
    shelf->calls.clear();
    service().showProducts({"1", "2"}, false);
    service().showSearchResults("milk", {ProductsFilterType{}}, true);
    service().showSmartShelf(false);
    service().showProduct("7", true, true);
    service().showCategory("5", std::nullopt, {}, true);
    service().showPromotion("promo/1", {}, true);
    service().addProduct("9");
    const Calls expected = {"products 1,2 animated", "search milk filters 1", "root shelf", "product 7 animated buy",
                            "category 5", "promotion promo/1", "add 9"};
    EXPECT_EQ(shelf->calls, expected);
    EXPECT_FALSE(service().hasPendingShowRequest());
}

TEST_F(KartovaServiceTest, RequestsWaitForTheShelfWithoutRetrying) {
    // The splash screen is the root: no navigation, no shelf.
    ui::setRootViewController(*window, ui::ViewController::make<ui::ViewController>());
    settle();
    service().showProduct("1", true, false);
    service().showProduct("2", true, false);  // replaces the first
    service().showCategory("5", "6", {}, true);  // replaces the product
    service().addProduct("9");
    EXPECT_TRUE(service().hasPendingShowRequest());
    EXPECT_TRUE(service().hasPendingAddRequest());
    // Time passing does nothing: nothing is retried on a timer.
    EXPECT_EQ(drain(), 0u);
    advance(60);
    EXPECT_EQ(drain(), 0u);

    stack();
    const Calls expected = {"loaded", "category 5 at 6", "add 9"};
    EXPECT_EQ(shelf->calls, expected);
    EXPECT_FALSE(service().hasPendingShowRequest());
    EXPECT_FALSE(service().hasPendingAddRequest());
}

TEST_F(KartovaServiceTest, ShowProductTwiceBeforeRegistrationShowsOnlyTheSecond) {
    ui::setRootViewController(*window, ui::ViewController::make<ui::ViewController>());
    service().showProduct("1", true, false);
    service().showProduct("2", false, true);
    stack();
    const Calls expected = {"loaded", "product 2 buy"};
    EXPECT_EQ(shelf->calls, expected);
}

TEST_F(KartovaServiceTest, ShelfBelowOtherScreensIsPoppedBackAndThenGetsTheRequest) {
    auto product = ui::ViewController::make<ui::ViewController>();
    auto navigation = stack({product});
    EXPECT_EQ(service().pushDelegate(), nullptr);  // the shelf disappeared under the product screen
    shelf->calls.clear();

    service().showPromotion("promo/3", {}, true);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    settle();
    EXPECT_EQ(shelf->calls, (Calls{"loaded", "promotion promo/3"}));  // first time on screen

    // The same for the requests whose shelf call the pop alone would not make.
    navigation->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
    settle();
    shelf->calls.clear();
    service().showSmartShelf(false);
    settle();
    EXPECT_EQ(shelf->calls, Calls{"root shelf"});
}

TEST_F(KartovaServiceTest, NoShelfInTheStackDropsTheShowRequest) {
    auto navigation = ui::ViewController::make<ui::NavigationController>(ui::ViewController::make<ui::ViewController>());
    ui::setRootViewController(*window, navigation);
    settle();
    service().showProduct("1", true, false);
    EXPECT_FALSE(service().hasPendingShowRequest());
}

TEST_F(KartovaServiceTest, RequestsWaitWhileTheShelfIsGoneAgainBeforeTheirTurn) {
    ui::setRootViewController(*window, ui::ViewController::make<ui::ViewController>());
    service().addProduct("4");
    service().setPushDelegate(shelf);
    service().setPushDelegate(nullptr);
    drain();
    EXPECT_TRUE(shelf->calls.empty());
    EXPECT_TRUE(service().hasPendingAddRequest());
    service().setPushDelegate(shelf);
    drain();
    EXPECT_EQ(shelf->calls, Calls{"add 4"});
}

TEST_F(KartovaServiceTest, HomePage) {
    int completions = 0;
    auto done = [&] { ++completions; };

    // No navigation: the completion runs at once.
    service().showHomePage(done);
    EXPECT_EQ(completions, 1);

    // Home page visible: the completion runs and the stack stays.
    auto home = ui::ViewController::make<test::HomeScreen>();
    auto navigation = stack({home});
    service().showHomePage(done);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    // Shelf registered: back to it without animation, it opens the home page, then the completion.
    navigation->popViewController(false);
    settle();
    shelf->calls.clear();
    service().showHomePage(done);
    EXPECT_EQ(shelf->calls, Calls{"home page"});
    EXPECT_EQ(completions, 3);
}

TEST_F(KartovaServiceTest, HomePageWaitsForTheShelfWhenItIsNotRegistered) {
    auto other = ui::ViewController::make<ui::ViewController>();
    stack({other});
    shelf->calls.clear();
    int completions = 0;
    service().showHomePage([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(service().hasPendingShowRequest());
    service().showProduct("3", true, false);  // a newer show request replaces it
    settle();
    EXPECT_EQ(shelf->calls, (Calls{"loaded", "product 3 animated"}));
    EXPECT_EQ(completions, 0);
}

TEST_F(KartovaServiceTest, ResignAndBecomeActiveAreRelayedToTheVisibleScreen) {
    auto& application = ui::Application::shared();
    stack();
    shelf->calls.clear();
    service().applicationWillResignActive(application, window.get());
    EXPECT_EQ(shelf->calls, (Calls{"deinitNotifications", "appWillResignActive"}));
    EXPECT_EQ(service().pushDelegate(), nullptr);

    shelf->calls.clear();
    service().applicationDidBecomeActive(application, window.get());
    EXPECT_EQ(shelf->calls, Calls{"initNotifications"});
    EXPECT_EQ(service().pushDelegate().get(), shelf.get());
    EXPECT_TRUE(Manager::defaultsGetBool("appState", DataStorageIdentificators::data, false));

    // The shelf as the window's root: it is also told to close whatever mode it is in.
    auto rootShelf = ui::ViewController::make<test::RecordingShelf>();
    ui::setRootViewController(*window, rootShelf);
    settle();
    rootShelf->calls.clear();
    service().setPushDelegate(shelf);
    service().applicationWillResignActive(application, window.get());
    EXPECT_EQ(rootShelf->calls, Calls{"deinitNotifications"});
    EXPECT_EQ(shelf->calls.back(), "normal state");

    service().applicationWillResignActive(application, nullptr);  // no window: nothing
}

TEST_F(KartovaServiceTest, CatalogueUpdateWhileInactiveIsAnnouncedOnceWhenActive) {
    test::PostCounter finished(DefaultDataBaseManager::DataBaseDownloadFinished);
    service().applicationDidBecomeActive(ui::Application::shared(), nullptr);
    drain();
    EXPECT_EQ(finished.count(), 0u);
    Manager::defaultsSave(Json(true), Platform::Realm::K_did_db_update, DataStorageIdentificators::platform);
    service().applicationDidBecomeActive(ui::Application::shared(), nullptr);
    service().checkDatabaseWasUpdated();
    drain();
    EXPECT_EQ(finished.count(), 1u);
    EXPECT_FALSE(Manager::defaultsGetBool(Platform::Realm::K_did_db_update, DataStorageIdentificators::platform, true));
}

TEST_F(KartovaServiceTest, ShelfWaitingInTheStackIsLoadedAhead) {
    auto navigation = ui::ViewController::make<ui::NavigationController>(shelf);
    navigation->pushViewController(ui::ViewController::make<ui::ViewController>(), false);
    ui::setRootViewController(*window, navigation);
    drain();
    EXPECT_FALSE(shelf->isViewLoaded());
    service().cacheShelfViewController();
    EXPECT_TRUE(shelf->isViewLoaded());
}

}  // namespace
}  // namespace kartova
