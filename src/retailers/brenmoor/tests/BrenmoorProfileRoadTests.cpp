// The Brenmoor shopper's profile, reached as she reaches it: the avatar in the real shelf's
// navigation bar opens it through the variant's profile layer; the layer's bar buttons open the
// settings and the edit form, its back button returns her to the shelf with her picture, and the
// bar keeps its places in Hebrew; signing out in its settings ends on the sign-in road.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"

#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/ManagerRelogin.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/entry/StartUpWiring.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/api/SDKConsumerSession.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "net/Request.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"
#include "support/WallTime.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/profile/PopupViewController.hpp"
#include "kartova/profile/CreditCardViewController.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"
#include "support/LoopbackClient.hpp"
#include "kartova/profile/PageViewController.hpp"
#include "kartova/profile/ProfileBottomBar.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Reachability.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"
#include "demobackend/TestBackend.hpp"
#include "demobackend/UserData.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/testkit/AlertDriver.hpp"
#include "kartova/elements/tests/WindowShell.hpp"
#include "kartova/entry/tests/AppStartRoadTest.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace kartova {
namespace {

class BrenmoorProfileRoadTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        // The shelf opens the profile only while the backend can be reached.
        reachability = test::reachableBackend(backend->port());
        drain();
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        registerProfileScreens(ui::ScreenRegistry::shared());
        for (const auto key : {Platform::Modules::K_Aditional_Addresses_Support, Platform::Modules::K_Address_Support,
                               Platform::Modules::K_CreditCard_Support}) {
            Manager::defaultsSave(Json(true), key, DataStorageIdentificators::platform);
        }
        // The shopper at the demo backend, which also serves the look, and on the phone.
        Constants::setURL_API(backend->apiURL());
        auto environment = ExtractedLogic::currentEnvironment();
        environment.resourcesBaseURL = backend->baseURL();
        ExtractedLogic::setCurrentEnvironment(environment);
        account = *backend->state().createUser("noa.levi@example.com", "olive-2020");
        backend->state().updateUser(account, [](demo::DemoUser& shopper) {
            auto& profile = demo::userdata::profileOf(shopper);
            profile["firstName"] = "Noa";
            profile["lastName"] = "Levi";
            profile["email"] = "noa.levi@example.com";
        });
        Json user{{"userID", account},
                  {"anonymous", false},
                  {"active", Json::object()},
                  {"profile", {{"externalId", "e-7"}, {"firstName", "Noa"}, {"lastName", "Levi"},
                               {"email", "noa.levi@example.com"}}}};
        // Stored as the variant's user type, which the profile's refreshes write.
        const auto type = layer->dataCustomizationLayer()->getUserType().className();
        localRealmWriterWithRealm([&](db::Database& database) { database.create(type, user, db::UpdatePolicy::all); });
        shell = std::make_shared<test::WindowShell>(windowPtr());
        setAppDelegate(shell);
        Manager::getKeychain().set(backend->state().issueToken(account), "userToken");
    }
    void TearDown() override {
        setAppDelegate(nullptr);
        BrenmoorScreenTest::TearDown();
    }

    // The real shelf at the root of the stack, and a tap on the avatar side of its user area.
    std::shared_ptr<ProfileViewController> openFromTheShelf() {
        shelf = show(std::make_shared<ShelfViewController>(), Container::navigation);
        settle();
        // The shopper's own corner of the bar, at whichever end the language puts it.
        const auto& window = shelf->userAreaOnTheRight() ? shelf->rightButtonWindow : shelf->leftButtonWindow;
        EXPECT_TRUE(window);
        if (!window) return nullptr;
        const auto& area = *window;
        const double x = shelf->userAreaOnTheRight() ? area.bounds().width() - 5 : 5;
        touch().tap(area.convertPointTo({x, area.bounds().height() / 2}, nullptr));
        settle(2);
        return std::dynamic_pointer_cast<ProfileViewController>(
            navigation()->topViewController() ? navigation()->topViewController()->shared_from_this() : nullptr);
    }

    std::shared_ptr<BrenmoorProfileCustomizationLayer> profileLayer() {
        return std::dynamic_pointer_cast<BrenmoorProfileCustomizationLayer>(DefaultProfileCustomizationLayer::active());
    }

    // A tap where the shopper sees `view` on the screen.
    void tapShown(const ui::View& view) {
        touch().tap(view.convertPointTo({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr));
        settle();
    }

    // The frame of `view` in the window.
    static ui::Rect onScreen(const ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); }

    ProfileSettingsViewController* settingsOnTop() {
        auto* top = navigation()->topViewController();
        return dynamic_cast<ProfileSettingsViewController*>(top);
    }

    demo::TestBackend backend;
    std::int64_t account = 0;
    std::shared_ptr<test::WindowShell> shell;
    std::shared_ptr<net::Reachability> reachability;
    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::shared_ptr<ShelfViewController> shelf;
};

TEST_F(BrenmoorProfileRoadTest, TheShelfsAvatarOpensTheLayersProfileWithItsTabsTitledInItsOrder) {
    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    const auto profileLayer = DefaultProfileCustomizationLayer::active();
    ASSERT_TRUE(profileLayer);
    EXPECT_EQ(profileLayer->profileVC, profile) << "the screen the layer made and keeps";
    std::vector<std::string> keys, titles;
    for (const auto& item : profile->bottomBar->profileItems()) {
        keys.push_back(item->accessibilityIdentifier());
        titles.push_back(item->title().value_or(""));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"stores", "orders", "adresses", "creditCard"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"My stores", "Orders", "Addresses", "Cards"}));
    EXPECT_EQ(profile->userNameLabel->text(), "Noa Levi");

    // Every tab shows its page.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        touch().tap(*profile->bottomBar->buttons()[i]);
        settle();
        ASSERT_FALSE(profile->pageControll->viewControllers().empty()) << keys[i];
        EXPECT_EQ(profile->pageControll->viewControllers().front(), profile->reorderVC[i]) << keys[i];
    }
}

TEST_F(BrenmoorProfileRoadTest, TheBackButtonReturnsToTheShelfWithThePicture) {
    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    std::shared_ptr<const ui::Image> picture = ui::Image::filled({40, 40}, ui::Color::rgb255(30, 120, 80));
    profile->loadUserData(picture);
    settle();
    const auto layerButtons = profileLayer();
    ASSERT_TRUE(layerButtons);
    tapShown(*layerButtons->backButton());
    EXPECT_EQ(navigation()->topViewController(), shelf.get());
    EXPECT_TRUE(shelf->isFromProfile);
    ASSERT_TRUE(shelf->userProfileImageView);
    ASSERT_TRUE(shelf->userProfileImageView->image());
    EXPECT_EQ(shelf->userProfileImageView->image()->pixels(), picture->pixels());
}

class CountingHost : public KVDelegate {
public:
    void userRegistered(const KVUser&) override {}
    void userLoggedIn(const KVUser&) override {}
    void userLoggedOut() override { ++loggedOut; }
    void flowFinished() override {}
    int loggedOut = 0;
};

// Signing out in the settings the menu button opens: the shopper, her session and her data go at
// once and the host is told, the server hears of the sign-out (her picture stays in her account and
// leaves only this device), the retailer's themes and texts are fetched anew, and the splash leads
// to the sign-in road.
TEST_F(BrenmoorProfileRoadTest, SigningOutInTheSettingsDoesTheWholeSignOutAndLeadsToSignIn) {
    Manager::defaultsSave(Json::array({{{"type", "logout"}, {"identifier", "Logout"}}}), "settingsData",
                          DataStorageIdentificators::platform);
    const auto host = std::make_shared<CountingHost>();
    SDKConsumerSession::shared().setDelegate(host);
    int lookReloaded = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(ResourceManager::RemoteResourcesLoaded), [&](const foundation::Notification&) { ++lookReloaded; });
    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    AvatarImageService().clearAvatarImageCache();
    const auto upload = AvatarImageService().updateUserAvatarImage(ui::Image::filled({8, 8}, ui::Color{0.2, 0.5, 0.3, 1}));
    (void)upload;  // never started: the picture is only shown here
    ASSERT_TRUE(AvatarImageService().fetchUserAvatarImage()) << "a picture shown on this device";
    const auto layerButtons = profileLayer();
    ASSERT_TRUE(layerButtons);
    tapShown(*layerButtons->menuButton());
    auto* settings = settingsOnTop();
    ASSERT_TRUE(settings);
    auto* row = settings->tableView->cellForRow(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    touch().tap(*row);
    settle();
    DefaultLaunchManager::setIsUIStarted(false);
    ASSERT_TRUE(alerts().tap("Sign out"));
    drain();

    // At once, before any answer.
    const auto user = Manager::DBGetCurrentUser(false);
    EXPECT_TRUE(!user || user->anonymous()) << "the signed-in shopper is gone";
    EXPECT_FALSE(Manager::getKeychain().get("userToken")) << "and her session";
    EXPECT_EQ(host->loggedOut, 1) << "the host knows";
    EXPECT_FALSE(AvatarImageService().fetchUserAvatarImage()) << "her picture left the device";
    EXPECT_TRUE(DefaultLaunchManager::isUIStarted());
    EXPECT_EQ(layer->launchManager()->currentAppState(), LaunchManagerProtocol::LaunchState::splashScreen);

    // The server hears of both; the look comes again from the resources server.
    const auto reached = [&](std::string_view path, std::string_view method) {
        return runUntil([&] {
            for (const auto& request : backend->requests(path)) {
                if (method.empty() || request.method == method) return true;
            }
            return false;
        }, 10);
    };
    EXPECT_TRUE(reached("/api/auth/signout", "")) << "signed out at the server";
    // Her picture stays in her account (it was sent with the sign-out if at all).
    for (const auto& request : backend->requests("/api/profile/avatar")) EXPECT_NE(request.method, "DELETE") << "the picture kept there";
    EXPECT_TRUE(runUntil([&] {
        for (const auto& request : backend->requests()) {
            if (request.path.starts_with("/Themes/")) return true;
        }
        return false;
    }, 10)) << "the themes fetched";
    EXPECT_TRUE(runUntil([&] {
        drain();
        return lookReloaded > 0;
    }, 10)) << "themes and languages loaded";
    EXPECT_EQ(host->loggedOut, 1) << "told once: the server's answer adds nothing";

    // The splash leads to the sign-in walk-through.
    bool signIn = false;
    for (int i = 0; i < 20 && !signIn; ++i) {
        settle(1);
        signIn = layer->launchManager()->currentAppState() == LaunchManagerProtocol::LaunchState::loginView;
    }
    EXPECT_TRUE(signIn) << "the sign-in road";
    observer.remove();
}

// Noa changed her picture in this run; a call of hers is then refused and she confirms the
// relogin alert, which signs her out to the sign-in road. Yael signs in on the same phone: the
// shelf's avatar and her profile's picture are hers (she gave none), not Noa's.
TEST_F(BrenmoorProfileRoadTest, AfterTheReloginSignOutTheNextShopperSeesNoneOfTheFirstOnesPicture) {
    installStartUpHooks();  // the relogin alert's sign-out
    ServerErrorHooks::setWindowProvider([this] { return windowPtr(); });
    const std::shared_ptr<const ui::Image> noas = ui::Image::filled({40, 40}, ui::Color::rgb255(200, 30, 160));
    const auto upload = AvatarImageService().updateUserAvatarImage(noas);
    (void)upload;  // never started: the picture shows at once
    const auto isNoas = [&](const std::shared_ptr<ui::ImageView>& avatar) {
        return avatar && avatar->image() && avatar->image()->pixels() == noas->pixels();
    };
    // A shelf opened now shows it, and her profile too.
    const auto hers = openFromTheShelf();
    ASSERT_TRUE(hers);
    ASSERT_TRUE(isNoas(shelf->userProfileImageView)) << "her own shelf shows her picture";
    ASSERT_TRUE(isNoas(hers->userImageView)) << "her own profile shows her picture";

    Manager::showAlertWithRelogin();
    settle();
    ASSERT_TRUE(alerts().tap(std::string(Manager::kReloginActionTitle)));
    settle();
    EXPECT_FALSE(Manager::getKeychain().get("userToken")) << "signed out";
    const auto left = Manager::DBGetCurrentUser(false);
    EXPECT_TRUE(!left || !left->profile()) << "her data left the phone";

    // Yael signs in: her account as the sign-in leaves it on the phone.
    const auto yael = *backend->state().createUser("yael.cohen@example.com", "Boker2025");
    backend->state().updateUser(yael, [](demo::DemoUser& shopper) {
        auto& profile = demo::userdata::profileOf(shopper);
        profile["firstName"] = "Yael";
        profile["lastName"] = "Cohen";
        profile["email"] = "yael.cohen@example.com";
    });
    const Json user{{"userID", yael},
                    {"anonymous", false},
                    {"active", Json::object()},
                    {"profile", {{"externalId", "e-8"}, {"firstName", "Yael"}, {"lastName", "Cohen"},
                                 {"email", "yael.cohen@example.com"}}}};
    const auto type = layer->dataCustomizationLayer()->getUserType().className();
    localRealmWriterWithRealm([&](db::Database& database) { database.create(type, user, db::UpdatePolicy::all); });
    Manager::getKeychain().set(backend->state().issueToken(yael), "userToken");

    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->userNameLabel->text(), "Yael Cohen");
    ASSERT_TRUE(shelf->userProfileImageView && shelf->userProfileImageView->image());
    EXPECT_FALSE(isNoas(shelf->userProfileImageView)) << "the shelf's avatar shows Noa's picture to Yael";
    ASSERT_TRUE(profile->userImageView && profile->userImageView->image());
    EXPECT_FALSE(isNoas(profile->userImageView)) << "Yael's profile shows Noa's picture";
}

// A request of the shopper's session is refused (the server ended that session) and the refusal
// is read on the network thread while she signs out on the main queue: the retrier's sign-out
// of that session comes to the main queue only after hers has ended it, and adds nothing: the
// host hears of one sign-out.
TEST_F(BrenmoorProfileRoadTest, ARefusalReadWhileSigningOutTellsTheHostOnce) {
    const auto host = std::make_shared<CountingHost>();
    SDKConsumerSession::shared().setDelegate(host);
    const auto profileSlot = layer->profileCustomizationLayer();
    ASSERT_TRUE(profileSlot);
    backend->state().signOut(account);

    // Answered off the main queue, so that the main queue has no turn before the sign-out.
    const auto session = sessionManager();
    ASSERT_TRUE(session);
    net::Request request(net::HttpMethod::get, backend->apiURL() + "orders");
    for (const auto& [name, value] : createHeaders()) request.setHeader(name, value);
    std::promise<int> answered;
    auto status = answered.get_future();
    session->dataTask(
        std::move(request), [&answered](const net::Response& response) { answered.set_value(response.statusCode); },
        dispatch::DispatchQueue::global());
    ASSERT_EQ(status.wait_for(std::chrono::duration<double>(test::wallTime(30))), std::future_status::ready);
    ASSERT_EQ(status.get(), 401) << "her session refused";

    profileSlot->logout();
    EXPECT_EQ(host->loggedOut, 1) << "the host knows";
    settle();
    EXPECT_EQ(host->loggedOut, 1) << "told once";
    EXPECT_FALSE(Manager::getKeychain().get("userToken"));
    EXPECT_EQ(layer->launchManager()->currentAppState(), LaunchManagerProtocol::LaunchState::splashScreen);
}

// The leading buttons are told apart by where the tap lands in their bar: edit profile owns the
// edge the two share, the menu the rest of its width, and past both nothing happens. The taps
// land where the shopper sees the bar (the bar's tap area starts a few points in from the edge).
TEST_F(BrenmoorProfileRoadTest, ALeadingTapActsByTheButtonUnderIt) {
    struct Case {
        double x;
        const char* opens;  // "edit", "settings" or ""
    };
    for (const Case& c : {Case{44, "edit"}, Case{10, "settings"}, Case{43, "settings"}, Case{87, "edit"}, Case{100, ""}}) {
        SCOPED_TRACE(c.x);
        auto profile = openFromTheShelf();
        ASSERT_TRUE(profile);
        ASSERT_TRUE(profile->fakeLeftContainer);
        const auto& bar = *profile->fakeLeftContainer;
        touch().tap(bar.convertPointTo({c.x, bar.bounds().height() / 2}, nullptr));
        settle(1);
        auto* popup = dynamic_cast<PopupViewController*>(navigation()->presentedViewController());
        EXPECT_EQ(popup != nullptr, std::string(c.opens) == "edit");
        EXPECT_EQ(settingsOnTop() != nullptr, std::string(c.opens) == "settings")
            << navigation()->topViewController()->typeName();
        if (std::string(c.opens).empty()) {
            EXPECT_EQ(navigation()->topViewController(), profile.get());
        }
        if (popup) {
            navigation()->dismiss(false);
            settle();
        }
    }
}

// The bar keeps its places in every language: the menu and edit-profile buttons at the left end,
// the menu outermost, and the back button at the right end with its arrow as drawn, pointing
// right, the way back in Hebrew; only the title scrolls the other way. Each button keeps its
// action.
TEST_F(BrenmoorProfileRoadTest, TheBarKeepsItsPlacesInEveryLanguageAndItsButtonsTheirActions) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool rtl = language == "he";
        auto profile = openFromTheShelf();
        ASSERT_TRUE(profile);
        const auto buttons = profileLayer();
        ASSERT_TRUE(buttons);
        const double width = profile->fakeNavigationBar->bounds().width();
        const auto menu = onScreen(*buttons->menuButton());
        const auto edit = onScreen(*buttons->editProfileButton());
        const auto back = onScreen(*buttons->backButton());
        EXPECT_DOUBLE_EQ(menu.minX(), 0) << "the menu is outermost on the left";
        EXPECT_DOUBLE_EQ(edit.minX(), menu.maxX());
        EXPECT_DOUBLE_EQ(back.maxX(), width) << "back at the right end";
        EXPECT_FALSE(buttons->backButton()->imageView().showsImageMirrored());
        EXPECT_FALSE(buttons->menuButton()->imageView().showsImageMirrored());
        ASSERT_TRUE(profile->navBarTitleLabel);
        EXPECT_EQ(profile->navBarTitleLabel->type(), rtl ? MarqueeType::rightLeft : MarqueeType::leftRight);

        tapShown(*buttons->editProfileButton());
        EXPECT_TRUE(dynamic_cast<PopupViewController*>(navigation()->presentedViewController())) << "edit profile";
        navigation()->dismiss(false);
        settle();
        tapShown(*buttons->menuButton());
        ASSERT_TRUE(settingsOnTop()) << "the menu";
        navigation()->popViewController(false);
        settle();
        tapShown(*buttons->backButton());
        EXPECT_EQ(navigation()->topViewController(), shelf.get()) << "back";
    }
}


// Without a server the sign-out still happens here, and the host hears of it; a second one
// while the splash already shows runs every clean-up step again but keeps that splash.
TEST_F(BrenmoorProfileRoadTest, SigningOutWithoutAServerStillTellsTheHostAndKeepsAShownSplash) {
    const auto host = std::make_shared<CountingHost>();
    SDKConsumerSession::shared().setDelegate(host);
    backend->stop();
    const auto profileSlot = layer->profileCustomizationLayer();
    ASSERT_TRUE(profileSlot);

    profileSlot->logout();
    settle();
    EXPECT_EQ(host->loggedOut, 1);
    EXPECT_FALSE(Manager::getKeychain().get("userToken"));
    const auto user = Manager::DBGetCurrentUser(false);
    EXPECT_TRUE(!user || user->anonymous());
    EXPECT_TRUE(DefaultLaunchManager::isUIStarted());
    ASSERT_EQ(layer->launchManager()->currentAppState(), LaunchManagerProtocol::LaunchState::splashScreen);
    auto* splash = ui::rootViewController(window());
    ASSERT_TRUE(splash);

    DefaultLaunchManager::setIsUIStarted(false);
    Manager::getKeychain().set("token-8", "userToken");
    profileSlot->logout();
    settle();
    EXPECT_EQ(host->loggedOut, 2);
    EXPECT_FALSE(Manager::getKeychain().get("userToken")) << "cleaned again";
    EXPECT_TRUE(DefaultLaunchManager::isUIStarted());
    EXPECT_EQ(ui::rootViewController(window()), splash) << "the splash shown stays";
}

// The add-card road: the profile's cards tab, its add button, the card processor's page the
// backend names, the page's own move to its confirm page; the new card comes back active on
// the cards page once the refreshed cards show it. A refused card, or a refresh that fails,
// offers to try the same page again without a new request.
// The card processor's page is left from its bar's trailing end, as the profile under it: at the
// right end in English, at the left end in Hebrew, as far from the edge either way.
TEST_F(BrenmoorProfileRoadTest, TheCardPageClosesFromItsBarsTrailingEnd) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool rtl = language == "he";
        auto profile = openFromTheShelf();
        ASSERT_TRUE(profile);
        const auto at = profile->tabBarDict.find("creditCard");
        ASSERT_NE(at, profile->tabBarDict.end());
        touch().tap(*profile->bottomBar->buttons()[static_cast<std::size_t>(at->second)]);
        settle();
        auto cards = std::dynamic_pointer_cast<CreditCardViewController>(profile->pageControll->viewControllers().front());
        ASSERT_TRUE(cards && cards->scalledCollection && cards->scalledCollection->rightButton);
        touch().tap(*cards->scalledCollection->rightButton);
        settle();
        auto* entry = dynamic_cast<BrenmoorCreditCardInfoViewController*>(navigation()->topViewController());
        ASSERT_TRUE(entry && entry->backButton && entry->fakeNavigationBar);
        const auto mark = onScreen(*entry->backButton);
        const double width = entry->fakeNavigationBar->bounds().width();
        if (rtl) {
            EXPECT_DOUBLE_EQ(mark.minX(), 49) << "at the left end";
        } else {
            EXPECT_DOUBLE_EQ(mark.maxX(), width - 49) << "at the right end";
        }
        tapShown(*entry->backButton);
        settle();
        EXPECT_EQ(navigation()->topViewController(), profile.get()) << "the page is left";
    }
}

TEST_F(BrenmoorProfileRoadTest, ACardAddedOnTheProcessorsPageComesBackActiveOnTheCardsPage) {
    auto profile = openFromTheShelf();
    ASSERT_TRUE(profile);
    const auto at = profile->tabBarDict.find("creditCard");
    ASSERT_NE(at, profile->tabBarDict.end());
    touch().tap(*profile->bottomBar->buttons()[static_cast<std::size_t>(at->second)]);
    settle();
    auto cards = std::dynamic_pointer_cast<CreditCardViewController>(profile->pageControll->viewControllers().front());
    ASSERT_TRUE(cards && cards->scalledCollection && cards->scalledCollection->rightButton);
    ASSERT_TRUE(cards->creditCards().empty());
    touch().tap(*cards->scalledCollection->rightButton);
    settle();
    auto* entry = dynamic_cast<BrenmoorCreditCardInfoViewController*>(navigation()->topViewController());
    ASSERT_TRUE(entry) << "the add button opens the card processor's page";

    // The page the backend named, loaded as the backend wrote it.
    ASSERT_TRUE(runUntil([&] {
        drain();
        return entry->webView->webView && !entry->webView->webView->loads().empty();
    }, 10));
    const auto address = entry->webView->webView->loads().back().request.url.value_or("");
    ASSERT_EQ(entry->urlStringForIFrame, address);
    ASSERT_TRUE(address.starts_with(backend->baseURL() + "/creditCards/page/")) << address;
    // Byte for byte what the backend wrote, its own escape kept (escaping again gives %2520).
    EXPECT_TRUE(address.ends_with("?title=Payment%20card")) << address;
    const auto& page = entry->webView->webView;

    // First the processor refuses: the alert's try-again loads the same page, nothing asked anew.
    const auto asked = backend->requests("/api/creditCards/validate").size();
    page->navigate(backend->baseURL() + BrenmoorCreditCardInfoViewController::failPath);
    settle();
    ASSERT_TRUE(alerts().tap("Try again"));
    settle();
    EXPECT_EQ(page->loads().back().request.url, address);
    EXPECT_EQ(backend->requests("/api/creditCards/validate").size(), asked);

    // What the web view fetches: the processor saves the card and moves on to its confirm page.
    auto web = test::loopbackClient(backend->baseURL());
    const auto answer = web.Get(address.substr(backend->baseURL().size()));
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200);
    const auto refresh = answer->body.find(BrenmoorCreditCardInfoViewController::successPath);
    ASSERT_NE(refresh, std::string::npos) << answer->body;
    page->commitNavigation(answer->body);
    page->finishNavigation();
    const auto confirm = backend->baseURL() + BrenmoorCreditCardInfoViewController::successPath;

    // The cards cannot be fetched again: nothing is reported, the shopper may try again.
    backend->failAnswers("/api/profile/full", 500);
    EXPECT_FALSE(page->navigate(confirm)) << "the confirm page is not shown";
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        return !backend->requests("/api/profile/full").empty() && alerts().isShowing();
    }, 10)) << "the failure alert";
    EXPECT_EQ(alerts().title(), "Card not saved");
    EXPECT_EQ(navigation()->topViewController(), entry) << "still on the card page";
    EXPECT_TRUE(cards->creditCards().empty()) << "no card reported from a failed refresh";
    backend->answersRestored();
    ASSERT_TRUE(alerts().tap("Try again"));
    settle();

    EXPECT_FALSE(page->navigate(confirm));
    ASSERT_TRUE(runUntil([&] {
        settle(0.2);
        return navigation()->topViewController() == profile.get() && !cards->creditCards().empty();
    }, 10)) << "the entry closes after the refresh and the cards page hears of the card";
    const auto latest = UserCreditCard::fetchLatestCreditCard();
    ASSERT_TRUE(latest);
    ASSERT_EQ(cards->creditCards().size(), 1u);
    EXPECT_EQ(cards->creditCards().front().id(), latest->id());
    const auto user = Manager::DBGetCurrentUser(false);
    ASSERT_TRUE(user && user->getActiveCreditCard());
    EXPECT_EQ(user->getActiveCreditCard()->id(), latest->id()) << "the new card is the active one";
}

// Where a navigation of the card page leads: only the page's own site can confirm or refuse,
// by the exact path, the refusal looked at first; a confirm path on another site, or only in
// a query, confirms nothing.
TEST(BrenmoorCardEntryEndPages, OnlyThePagesOwnConfirmPagesEndIt) {
    using E = BrenmoorCreditCardInfoViewController::EndPage;
    const std::string card = "https://pay.example.com:8443/v/page/abc?lang=he";
    struct Case {
        const char* url;
        E expected;
    };
    for (const auto& c : {
             Case{"https://pay.example.com:8443/card/validation/confirm/success", E::confirmed},
             Case{"https://PAY.example.com:8443/card/validation/confirm/success?id=7", E::confirmed},
             Case{"https://pay.example.com:8443/card/validation/confirm/fail", E::refused},
             Case{"https://pay.example.com:8443/card/validation/confirm/fail?next=/card/validation/confirm/success",
                  E::refused},
             Case{"https://pay.example.com:8443/v/form?back=/card/validation/confirm/success", E::none},
             Case{"https://pay.example.com:8443/v/page/abc", E::none},
             Case{"https://evil.example.net/card/validation/confirm/success", E::foreign},
             Case{"http://pay.example.com:8443/card/validation/confirm/success", E::foreign},
             Case{"https://pay.example.com/card/validation/confirm/success", E::foreign},
             Case{"", E::none},
             // Read as a browser reads them.
             Case{"https://pay.example.com:8443/v/../card/validation/confirm/success", E::confirmed},
             Case{"/card/validation/confirm/success", E::confirmed},   // relative: the page's own site
             Case{"//evil.example.net/card/validation/confirm/success", E::foreign},
             Case{"https://evil.example.net\\@pay.example.com:8443/card/validation/confirm/success", E::none},
             Case{"https://pay.example.com:8443@evil.example.net/card/validation/confirm/success", E::foreign},
             Case{"https:///card/validation/confirm/success", E::none},  // host "card"
         }) {
        EXPECT_EQ(BrenmoorCreditCardInfoViewController::endPageOf(c.url, card), c.expected) << c.url;
    }
    // A numeric host is one address however it is written.
    const std::string numeric = "https://127.1:8443/v/page/abc";
    for (const auto& c : {
             Case{"https://127.0.0.1:8443/card/validation/confirm/success", E::confirmed},
             Case{"https://0x7f.0.0.1:8443/card/validation/confirm/fail", E::refused},
             Case{"https://2130706433:8443/card/validation/confirm/success", E::confirmed},
             Case{"https://10.127.1:8443/card/validation/confirm/success", E::foreign},
         }) {
        EXPECT_EQ(BrenmoorCreditCardInfoViewController::endPageOf(c.url, numeric), c.expected) << c.url;
    }
    // A card page without a host has no site of its own: nothing confirms on it.
    for (const char* hostless : {"https://#", "https://", "https:///", "about:blank"}) {
        for (const char* url : {"https:///card/validation/confirm/success", "https:///card/validation/confirm/fail",
                                "https://#/card/validation/confirm/success"}) {
            const auto end = BrenmoorCreditCardInfoViewController::endPageOf(url, hostless);
            EXPECT_TRUE(end == E::none || end == E::foreign) << hostless << " " << url;
        }
    }
}

}  // namespace
}  // namespace kartova
