#include "CustomizationTest.hpp"

#include "kartova/carts/DefaultCartsManager.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/elements/extensions/LocalizationManager.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/customization/login/LoginViewsCustomizationVariants.hpp"
#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"
#include "kartova/user/ManagerPhoneNumber.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "notifications/UserNotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using test::CustomizationTest;

TEST_F(CustomizationTest, SlotsHoldTheirDefaultsOnceAndTheGlobalCartsManagerIsTakenOnce) {
    EXPECT_EQ(layer->pushNotificationsCustomizationLayer(), layer->pushNotificationsCustomizationLayer());
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultPushNotificationCustomizationLayer>(
        layer->pushNotificationsCustomizationLayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<TransparentBackgroundPopupCustomization>(layer->popupCustomizationLayer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<LoginViewsCustomizationVariant2>(layer->loginViewsCustomizationLayer()));
    EXPECT_NE(layer->dataBaseManager(), nullptr);
    EXPECT_NE(layer->apiCustomizationLayer(), nullptr);
    EXPECT_NE(layer->eventMangerCustomizationLayer(), nullptr);
    EXPECT_EQ(layer->resourceManager(), layer->resourceManagerCustomizationLayer());
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultShelfCustomizationLayer>(layer->shelfCustomizationLayer()));
    EXPECT_EQ(layer->shelfCustomizationLayer(), layer->shelfCustomizationLayer());
    EXPECT_TRUE(std::dynamic_pointer_cast<DefaultLaunchManager>(layer->launchManager()));
    // The start-up error bar's look: the generic answers, never an empty slot.
    const auto splash = layer->splashCustomizationLayer();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash, layer->splashCustomizationLayer());
    EXPECT_EQ(splash->textForErrorMessage().string(), "Occurred an error");
    EXPECT_EQ(splash->imageForErrorMessage(), nullptr);

    const auto first = std::make_shared<DefaultCartsManager>();
    layer->setCartsManager(first);
    EXPECT_EQ(CartsManager::current(), first);
    layer->setCartsManager(std::make_shared<DefaultCartsManager>());
    EXPECT_EQ(CartsManager::current(), first);  // never refreshed
}

TEST_F(CustomizationTest, LoginVariantIsChosenByExactName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"variant1", "1"}, {"variant2", "2"}, {"variant3", "3"}, {"Variant2", "default"},
        {"variant4", "default"}, {" variant2", "default"}, {"", "default"},
    };
    for (const auto& [name, expected] : cases) {
        LoginCustomization settings;
        settings.loginVariant = name;
        ExtractedLogic::setLoginCustomization(settings);
        const auto views = DefaultCustomizationLayer().loginViewsCustomizationLayer();
        std::string kind = "default";
        if (std::dynamic_pointer_cast<LoginViewsCustomizationVariant1>(views)) kind = "1";
        if (std::dynamic_pointer_cast<LoginViewsCustomizationVariant2>(views)) kind = "2";
        if (std::dynamic_pointer_cast<LoginViewsCustomizationVariant3>(views)) kind = "3";
        EXPECT_EQ(kind, expected) << name;
        if (kind == "default") {
            EXPECT_EQ(views->countryCode(), "");
            EXPECT_EQ(views->countryISO3(), "");
            EXPECT_TRUE(views->shouldShowCountryCode());
            EXPECT_EQ(views->navigationTitleType(), NavigationTitleType::image);
            EXPECT_TRUE(views->loginNavigationBarIsHidden());
            EXPECT_EQ(views->firstLoginScreen(), nullptr);
        } else {
            EXPECT_EQ(views->countryCode(), settings.countryCode);
            EXPECT_EQ(views->navigationTitleType(), kind == "1" ? NavigationTitleType::title : NavigationTitleType::image);
        }
    }
}

TEST_F(CustomizationTest, PopupStyleByNameAndRowInsetsFollowTheScreenWidth) {
    EXPECT_TRUE(std::dynamic_pointer_cast<WhiteBlurredBackgroundShortButtonPopupCustomization>(
        PopupCustomizationFactory::makeCustomization("whiteBlurredBackgroundShortButton")));
    EXPECT_TRUE(std::dynamic_pointer_cast<TransparentBackgroundPopupCustomization>(
        PopupCustomizationFactory::makeCustomization("transparentBackground")));
    for (const auto* name : {"whiteBlurredBackground", "", "WhiteBlurredBackground", "other"}) {
        const auto style = PopupCustomizationFactory::makeCustomization(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<WhiteBlurredBackgroundPopupCustomization>(style) &&
                    !std::dynamic_pointer_cast<WhiteBlurredBackgroundShortButtonPopupCustomization>(style))
            << name;
    }
    auto profile = ui::Screen::main().profile();
    profile.screenSize = {375, 667};
    ui::Screen::main().setProfile(profile);
    EXPECT_NEAR(WhiteBlurredBackgroundPopupCustomization().buttonStackInsets().left, 38.0, 1e-9);
    EXPECT_NEAR(WhiteBlurredBackgroundShortButtonPopupCustomization().buttonStackInsets().right, 107.75, 1e-9);
    profile.screenSize = {320, 568};
    ui::Screen::main().setProfile(profile);
    EXPECT_NEAR(TransparentBackgroundPopupCustomization().buttonStackInsets().left, 30.96, 1e-9);
    EXPECT_EQ(TransparentBackgroundPopupCustomization().popupInsets().bottom, 30);
    ui::Screen::main().reset();
}

// --- Push dispatch ------------------------------------------------------------------------------

class PushTest : public CustomizationTest {
protected:
    void SetUp() override {
        CustomizationTest::SetUp();
        push = std::dynamic_pointer_cast<DefaultPushNotificationCustomizationLayer>(
            layer->pushNotificationsCustomizationLayer());
        ASSERT_NE(push, nullptr);
    }

    static Json cartPush(const std::string& type, const std::string& performerPhone) {
        return Json{{"type", type},
                    {"cart", R"({"name":"Home","cartId":42})"},
                    {"performer", Json{{"mobilePhone", performerPhone}, {"userId", 9}}.dump()}};
    }

    std::shared_ptr<DefaultPushNotificationCustomizationLayer> push;
};

TEST_F(PushTest, OnlyStringTypesWithTheExactPrefixAreDispatched) {
    int logouts = 0;
    auto token = push->userPushNotifications()->tokenLogout()->asSignal().observeValues([&](const Json&) { ++logouts; });
    EXPECT_FALSE(push->handleNotification(Json{{"type", 5}}, nullptr));
    EXPECT_FALSE(push->handleNotification(Json::object(), nullptr));
    EXPECT_FALSE(push->handleNotification(Json{{"type", "Kartova.user.token.logout"}}, nullptr));
    EXPECT_FALSE(push->handleNotification(Json{{"type", "kartova.unknown"}}, nullptr));
    EXPECT_EQ(logouts, 0);
    EXPECT_TRUE(push->handleNotification(Json{{"type", "kartova.user.token.logout"}, {"extra", 1}}, nullptr));
    EXPECT_FALSE(push->handleNotification(Json{{"type", "kartova.x.kartova.user.token.logout"}}, nullptr));
    EXPECT_EQ(logouts, 1);
    token->dispose();
}

TEST_F(PushTest, LogoutTypeMatchesExactlyWhileCartTypesKeepTheirSuffixRule) {
    writeUser("Profile", Json{{"externalId", "u1"}, {"phone", "054-123-4567"}});
    writeUser("KartovaUser", Json{{"userID", 1}, {"profile", {{"externalId", "u1"}}}});
    std::vector<std::string> taken;
    std::vector<rx::DisposablePtr> tokens;
    tokens.push_back(push->userPushNotifications()->tokenLogout()->asSignal().observeValues(
        [&](const Json&) { taken.push_back("logout"); }));
    const auto cart = push->cartPushNotifications();
    for (const auto& handler : {cart->changed(), cart->userAdded()}) {
        tokens.push_back(handler->asSignal().observeValues(
            [&taken, id = handler->identifier()](const CartPushContainer&) { taken.push_back(id); }));
    }
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"kartova.user.token.logout", "logout"},
        {"kartova.x.kartova.user.token.logout", ""},
        {"kartova.user.token.logout.x", ""},
        {"kartova.user.token.logou", ""},
        {"kartovakartova.user.token.logout", ""},
        {"kartova.cart.changed", "kartova.cart.changed"},
        {"kartova.x.kartova.cart.changed", "kartova.cart.changed"},
        {"kartova.cart.user.added", "kartova.cart.user.added"},
        {"kartova.cart.changed.x", ""},
    };
    for (const auto& [type, handler] : cases) {
        SCOPED_TRACE(type);
        taken.clear();
        EXPECT_EQ(push->handleNotification(cartPush(type, "+972521111111"), nullptr), !handler.empty());
        EXPECT_EQ(taken, handler.empty() ? std::vector<std::string>{} : std::vector<std::string>{handler});
    }
    for (auto& t : tokens) t->dispose();
}

TEST_F(PushTest, CartPushesFromOtherMembersAreTakenByTheirOwnHandlerOnly) {
    writeUser("Profile", Json{{"externalId", "u1"}, {"phone", "054-123-4567"}});
    writeUser("KartovaUser", Json{{"userID", 1}, {"profile", {{"externalId", "u1"}}}});
    const auto cart = push->cartPushNotifications();
    std::vector<std::string> taken;
    std::vector<rx::DisposablePtr> tokens;
    for (const auto& handler : {cart->userAdded(), cart->userChanged(), cart->changed()}) {
        tokens.push_back(handler->asSignal().observeValues(
            [&taken, id = handler->identifier()](const CartPushContainer& c) { taken.push_back(id + ":" + *c.type); }));
    }
    // The user's own number, however written, is recognised in E.164 form.
    EXPECT_FALSE(push->handleNotification(cartPush("kartova.cart.user.added", "+972541234567"), nullptr));
    EXPECT_FALSE(push->handleNotification(cartPush("kartova.cart.user.added", "+972 54-123-4567"), nullptr));
    EXPECT_TRUE(push->handleNotification(cartPush("kartova.cart.user.added", "+972521111111"), nullptr));
    EXPECT_TRUE(push->handleNotification(cartPush("kartova.cart.changed", "+972521111111"), nullptr));
    Json noPerformer = cartPush("kartova.cart.changed", "+972521111111");
    noPerformer.erase("performer");
    EXPECT_FALSE(push->handleNotification(noPerformer, nullptr));
    const std::vector<std::string> expected = {"kartova.cart.user.added:kartova.cart.user.added",
                                               "kartova.cart.changed:kartova.cart.changed"};
    EXPECT_EQ(taken, expected);
    for (auto& t : tokens) t->dispose();
}

TEST_F(PushTest, PhoneNumbersCompareInE164Form) {
    EXPECT_TRUE(Manager::isSamePhoneNumber("054-123-4567", "+972541234567"));
    EXPECT_FALSE(Manager::isSamePhoneNumber("054-123-4567", "+972541234568"));
    EXPECT_TRUE(Manager::isSamePhoneNumber("", ""));
    EXPECT_FALSE(Manager::isSamePhoneNumber("+", "054-123-4567"));
    EXPECT_EQ(Manager::phoneNumberE164("054 123 4567", "IL"), "+972541234567");
    EXPECT_FALSE(Manager::phoneNumberE164("12", "IL"));
}

TEST_F(PushTest, CategoriesAreRegisteredOnceBesideTheApplicationsOwn) {
    auto& center = notifications::UserNotificationCenter::current();
    center.setNotificationCategories({{.identifier = "host.reminder"}, {.identifier = "kartova.cart", .options = 2}});
    EXPECT_FALSE(push->handleNotification(Json{{"type", "kartova.nothing"}}, nullptr));
    EXPECT_FALSE(push->handleNotification(Json{{"type", "kartova.nothing"}}, nullptr));
    center.flush();
    const auto categories = center.notificationCategories();
    ASSERT_EQ(categories.size(), 3u);
    EXPECT_EQ(categories[0].identifier, "host.reminder");
    EXPECT_EQ(categories[1].identifier, "kartova.cart");
    EXPECT_EQ(categories[1].options, 0u);
    EXPECT_EQ(categories[1].hiddenPreviewsBodyPlaceholder, "%u notifications");
    EXPECT_EQ(categories[2].identifier, "kartova.cart.invite");
    ASSERT_EQ(categories[2].actions.size(), 2u);
    EXPECT_EQ(categories[2].actions[0].identifier, "allowInvite");
    EXPECT_EQ(categories[2].actions[0].options, notifications::NotificationAction::foreground);
    EXPECT_EQ(categories[2].actions[1].identifier, "declineInvite");
    EXPECT_EQ(center.setCategoriesCount(), 2);  // the test's own, then one registration
}

// --- URL scheme ----------------------------------------------------------------------------------

class RecordingShelf : public DeepLinkingDelegate {
public:
    void addProduct(const std::string& id) override { calls.push_back("add " + id); }
    void showProduct(const std::string& id, bool, bool) override { calls.push_back("show " + id); }
    void showProducts(const std::vector<std::string>&, bool) override { calls.push_back("products"); }
    void showSearchResults(const std::string&, const std::vector<ProductsFilterType>&, bool) override {
        calls.push_back("search");
    }
    void showCategory(const std::string&, const std::optional<std::string>&, const std::vector<ProductsFilterType>&,
                      bool) override {
        calls.push_back("category");
    }
    void showPromotion(const std::string&, const std::vector<ProductsFilterType>&, bool) override {
        calls.push_back("promotion");
    }
    void scrollToRootShelf() override { calls.push_back("root"); }
    bool returnToNormalState() override {
        calls.push_back("normal");
        return false;
    }
    void rightButtonSegue() override { calls.push_back("home"); }
    std::vector<std::string> calls;
};

TEST_F(CustomizationTest, UrlsAreTakenOnlyWhenAProductActionHappened) {
    product("123");
    auto shelf = std::make_shared<RecordingShelf>();
    struct Case {
        std::string url;
        bool shelfRegistered;
        bool taken;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"kartova://open/product/123?add_to_basket=true", true, true, {"show 123", "add 123"}},
        {"kartova://open/product/123?add_to_basket=true&add_to_basket=true", true, true, {"show 123", "add 123", "add 123"}},
        {"kartova://open/product/123?add_to_basket=TRUE", true, true, {"show 123"}},
        {"kartova://add/product/123", true, true, {"add 123"}},
        {"kartova://add/product/123", false, false, {}},
        {"kartova://open/product/999", true, false, {}},  // not in the catalogue
        {"kartova://open/product/123/", true, false, {}},  // the empty text is the id
        {"kartova://open/richcontent/5", true, false, {}},
        {"kartova://share/product/123", true, false, {}},
        {"kartova://open", true, false, {}},
        {"android-app://123%7Cadd", true, true, {"add 123"}},
        {"android-app://123", true, false, {}},
        {"android-app:123%7Cadd", true, false, {}},
        {"no scheme", true, false, {}},
    };
    for (const auto& c : cases) {
        shelf->calls.clear();
        KartovaService::main().setPushDelegate(c.shelfRegistered ? shelf : nullptr);
        EXPECT_EQ(layer->didReceiveScheme(c.url, Json::object()), c.taken) << c.url;
        EXPECT_EQ(shelf->calls, c.calls) << c.url;
    }

    // Opened before the shelf registered (the link launched the application): the requests wait.
    KartovaService::main().setPushDelegate(nullptr);
    drain();
    shelf->calls.clear();
    EXPECT_TRUE(layer->didReceiveScheme("kartova://open/product/123?add_to_basket=true", Json::object()));
    EXPECT_FALSE(layer->didReceiveScheme("kartova://open/product/999?add_to_basket=true", Json::object()));
    EXPECT_TRUE(shelf->calls.empty());
    KartovaService::main().setPushDelegate(shelf);
    drain();
    EXPECT_EQ(shelf->calls, (std::vector<std::string>{"show 123", "add 123"}));
}

TEST_F(CustomizationTest, TypedPushesCompleteLaterAndIdentifiedOnesAtOnce) {
    std::vector<BackgroundFetchResult> results;
    auto record = [&](BackgroundFetchResult r) { results.push_back(r); };
    layer->didReceiveRemoteNotification(Json{{"type", "kartova.nothing"}}, record);
    EXPECT_TRUE(results.empty());
    advance(1.5);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], BackgroundFetchResult::newData);
    layer->didReceiveRemoteNotification(Json{{"identifier", "somethingElse"}}, record);
    layer->didReceiveRemoteNotification(Json::object(), record);
    const std::vector<BackgroundFetchResult> expected = {BackgroundFetchResult::newData, BackgroundFetchResult::newData,
                                                         BackgroundFetchResult::noData};
    EXPECT_EQ(results, expected);
}

}  // namespace
}  // namespace kartova

namespace kartova {
namespace {

TEST_F(CustomizationTest, MandatoryPushStoresItsMessageAndAsksForAVersionCheck) {
    int checks = 0;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(versionServiceCheck), [&](const foundation::Notification&) { ++checks; });
    const auto stored = [] {
        return std::pair(Manager::defaultsGetAny(Platform::Mandatory::Messages::message, DataStorageIdentificators::platform),
                         Manager::defaultsGetAny(Platform::Mandatory::mandatory, DataStorageIdentificators::platform));
    };
    EXPECT_TRUE(layer->didHandleRemoteNotification("mandatory_topic_ios", Json{{"message", R"({"default":"true"})"}}));
    EXPECT_EQ(stored().first, Json("true"));
    EXPECT_EQ(stored().second, Json(true));
    EXPECT_TRUE(layer->didHandleRemoteNotification("mandatory_topic_ios", Json{{"message", R"({"default":"later"})"}}));
    EXPECT_EQ(stored().first, Json("later"));
    EXPECT_EQ(stored().second, Json(false));
    EXPECT_TRUE(layer->didHandleRemoteNotification("mandatory_topic_ios", Json{{"message", "not json"}}));
    EXPECT_TRUE(!stored().first || stored().first->is_null());
    EXPECT_TRUE(!stored().second || stored().second->is_null());
    EXPECT_FALSE(Manager::defaultsGetBool(Platform::Mandatory::mandatory, DataStorageIdentificators::platform, false));
    EXPECT_EQ(checks, 3);
    EXPECT_FALSE(layer->didHandleRemoteNotification("unknow", Json::object()));
    observer.remove();
}

TEST_F(CustomizationTest, CatalogueUpdatePushWithoutVersionReloadsTheConfiguration) {
    std::vector<std::int64_t> reloads;
    ServerErrorHooks::setConfigurationReloader(
        [&](std::int64_t appId, std::function<void(bool)> done) { reloads.push_back(appId); done(true); });
    ExtractedLogic::setPlatformID(PlatformId::brenmoor);
    EXPECT_TRUE(layer->didHandleRemoteNotification("database_update", Json{{"last_db_version", 57}}));
    EXPECT_EQ(reloads, std::vector<std::int64_t>{10042});
    ServerErrorHooks::reset();
}

/// Counts the update starts that a catalogue push leads to; the stored version is the real one.
class CountingDataBaseManager : public DefaultDataBaseManager {
public:
    void startUpdate() override { ++starts; }
    int starts = 0;
};

class CataloguePushLayer : public DefaultCustomizationLayer {
public:
    CataloguePushLayer() { dataBaseManager_ = manager; }
    std::shared_ptr<CountingDataBaseManager> manager = std::make_shared<CountingDataBaseManager>();
};

TEST_F(CustomizationTest, CatalogueUpdatePushWithAVersionStoresItAndStartsTheUpdate) {
    auto pushLayer = std::make_shared<CataloguePushLayer>();
    CustomizationLayer::set(pushLayer);
    int reloads = 0;
    ServerErrorHooks::setConfigurationReloader([&](std::int64_t, std::function<void(bool)> done) {
        ++reloads;
        done(true);
    });
    struct Case {
        const char* version;
        int starts;  // in total so far
        std::int64_t stored;
    };
    const std::vector<Case> cases = {
        {"57", 1, 57},
        {"57", 1, 57},  // the same push again changes nothing
        {"40", 1, 57},  // a late push of an older version
        {"fifty", 1, 57},
        {"58", 2, 58},
    };
    for (const auto& c : cases) {
        std::vector<BackgroundFetchResult> results;
        pushLayer->didReceiveRemoteNotification(Json{{"identifier", "database_update"}, {"last_db_version", c.version}},
                                                [&](BackgroundFetchResult r) { results.push_back(r); });
        EXPECT_EQ(results, std::vector<BackgroundFetchResult>{BackgroundFetchResult::newData}) << c.version;
        EXPECT_EQ(pushLayer->manager->starts, c.starts) << c.version;
        EXPECT_EQ(pushLayer->manager->lastDBVersion(), c.stored) << c.version;
    }
    EXPECT_EQ(reloads, 0);  // a text version never reloads the configuration
    ServerErrorHooks::reset();
}

TEST_F(CustomizationTest, EveryLocalizationManagerIsANewBasicOne) {
    const auto first = layer->getLocalizationManager();
    const auto second = layer->getLocalizationManager();
    EXPECT_TRUE(std::dynamic_pointer_cast<BasicLocalizationManager>(first));
    EXPECT_TRUE(std::dynamic_pointer_cast<BasicLocalizationManager>(second));
    EXPECT_NE(first, second);
}

/// The start-up shell as the share sheet sees it: only its window.
class WindowShell : public KartovaDelegate {
public:
    void changeRootViewController(std::shared_ptr<ui::ViewController>, bool, std::function<void(bool)>) override {}
    std::shared_ptr<ui::Window> window() const override { return window_; }
    std::shared_ptr<ui::Window> window_;
};

TEST_F(CustomizationTest, ShareSheetOffersTheShareLinkOnlyWhenItIsAURL) {
    struct Case {
        const char* link;
        bool shell;
        bool root;
        std::optional<std::vector<ui::ActivityItem>> presented;  // none: nothing presented
    };
    const std::string url = "https://brenmoor.example/app?ref=share";
    const std::vector<Case> cases = {
        {url.c_str(), true, true, std::vector{ui::ActivityItem::makeURL(url)}},
        {"Get the app in the store", true, true, std::vector<ui::ActivityItem>{}},
        {"", true, true, std::vector<ui::ActivityItem>{}},
        {url.c_str(), false, true, std::nullopt},
        {url.c_str(), true, false, std::nullopt},
    };
    for (const auto& c : cases) {
        useLanguage(Json{{"HomePage", {{"ShareAppLink", c.link}}}});
        auto shell = std::make_shared<WindowShell>();
        shell->window_ = std::make_shared<ui::Window>();
        shell->window_->makeKeyAndVisible();
        // The sheet goes over what is on top: here a screen pushed on the root navigation, which
        // presents for it.
        auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        auto top = std::make_shared<ui::ViewController>();
        navigation->pushViewController(top, false);
        if (c.root) ui::setRootViewController(*shell->window_, navigation);
        setAppDelegate(c.shell ? shell : nullptr);

        layer->shareApp();
        advance(0.3);
        auto* sheet = dynamic_cast<ui::ActivityViewController*>(navigation->presentedViewController());
        ASSERT_EQ(sheet != nullptr, c.presented.has_value()) << c.link;
        if (sheet) {
            EXPECT_EQ(sheet->activityItems(), *c.presented) << c.link;
            EXPECT_TRUE(sheet->applicationActivities().empty());
            EXPECT_EQ(sheet->view().window(), shell->window_.get());
        }
    }
}

}  // namespace
}  // namespace kartova
