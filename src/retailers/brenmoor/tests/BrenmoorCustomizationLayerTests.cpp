#include "retailers/brenmoor/customization/BrenmoorAPICustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorDataBaseManager.hpp"
#include "retailers/brenmoor/customization/BrenmoorDataCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorLaunchManager.hpp"
#include "retailers/brenmoor/splash/BrenmoorSplashCustomizationLayer.hpp"
#include "retailers/brenmoor/splash/BrenmoorSplashViewController.hpp"
#include "retailers/brenmoor/shelf/BrenmoorShelfCustomizationLayer.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "retailers/brenmoor/analytics/BrenmoorEventCustomizationLayer.hpp"
#include "kartova/api/AddressAPILayerProtocol.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/api/DefaultAddressAPILayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorAddressAPILayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/api/PlatformAPILayerProtocol.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/DefaultAuthManager.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/profile/ProfileViewController.hpp"
#include "kartova/customization/login/LoginViewsCustomizationVariants.hpp"
#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "support/KartovaTest.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/ViewController.hpp"

// The screen layers' slots and their answers.
#include "kartova/richcontent/RichContentView.hpp"
#include "kartova/storepicker/KovaStorePickerMapHandler.hpp"
#include "retailers/brenmoor/customization/BrenmoorAlternativeProductsCustomLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorStorePickerCustomizationLayer.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageCustomizationLayer.hpp"
#include "retailers/brenmoor/onboarding/BrenmoorOnboardingViewCustomizationLayer.hpp"
#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCustomizationLayer.hpp"
#include "retailers/brenmoor/richcontent/BrenmoorRichContentTopView.hpp"

#include <gtest/gtest.h>

#include <type_traits>
#include <typeindex>

namespace kartova {
namespace {

template <class T>
std::type_index typeOf(const std::shared_ptr<T>& object) {
    return object ? std::type_index(typeid(*object)) : std::type_index(typeid(void));
}

/// The sign-in walk-through as the launch manager sees it.
class RegistrationLoginScreen : public ui::ViewController, public LoginScreen {
public:
    void setLaunchFromSessionExpired(bool) override {}
    void setLaunchFromRegistration(bool fromRegistration) override { launchFromRegistration = fromRegistration; }
    bool launchFromRegistration = false;
};

class BrenmoorLayerTest : public test::KartovaTest {};

TEST_F(BrenmoorLayerTest, EachSlotHoldsTheVariantsObject) {
    const DefaultCustomizationLayer generic;
    BrenmoorCustomizationLayer layer;
    // Slot, what the variant holds there (the generic object where the variant has none yet).
    const std::vector<std::pair<const char*, std::pair<std::type_index, std::type_index>>> slots = {
        {"0 dataBaseManager", {typeOf(layer.dataBaseManager()), typeid(BrenmoorDataBaseManager)}},
        {"1 authManager", {typeOf(layer.authManager()), typeid(DefaultAuthManager)}},
        {"2 cartsManager", {typeOf(layer.cartsManager()), typeOf(generic.cartsManager())}},
        {"3 popupCustomizationLayer",
         {typeOf(layer.popupCustomizationLayer()), typeid(WhiteBlurredBackgroundPopupCustomization)}},
        {"5 shelfCustomizationLayer",
         {typeOf(layer.shelfCustomizationLayer()), typeid(BrenmoorShelfCustomizationLayer)}},
        {"6 profileCustomizationLayer",
         {typeOf(layer.profileCustomizationLayer()), typeid(BrenmoorProfileCustomizationLayer)}},
        {"8 dataCustomizationLayer",
         {typeOf(layer.dataCustomizationLayer()), typeid(BrenmoorDataCustomizationLayer)}},
        {"10 eventMangerCustomizationLayer",
         {typeOf(layer.eventMangerCustomizationLayer()), typeid(BrenmoorEventCustomizationLayer)}},
        {"12 resourceManagerCustomizationLayer",
         {typeOf(layer.resourceManagerCustomizationLayer()), typeid(DefaultResourceManagerCustomizationLayer)}},
        {"15 apiCustomizationLayer",
         {typeOf(layer.apiCustomizationLayer()), typeid(BrenmoorAPICustomizationLayer)}},
        {"18 launchManager", {typeOf(layer.launchManager()), typeid(BrenmoorLaunchManager)}},
        {"20 splashCustomizationLayer",
         {typeOf(layer.splashCustomizationLayer()), typeid(BrenmoorSplashCustomizationLayer)}},
        {"21 pushNotificationsCustomizationLayer",
         {typeOf(layer.pushNotificationsCustomizationLayer()), typeid(DefaultPushNotificationCustomizationLayer)}},
        {"22 loginViewsCustomizationLayer",
         {typeOf(layer.loginViewsCustomizationLayer()), typeid(LoginViewsCustomizationVariant2)}},
    };
    for (const auto& [slot, types] : slots) EXPECT_EQ(types.first, types.second) << "slot " << slot;

    // The replaced objects are new ones, and the launch manager is bound to slots 0 and 1.
    EXPECT_NE(typeOf(generic.popupCustomizationLayer()), typeOf(layer.popupCustomizationLayer()));
    const auto launch = std::dynamic_pointer_cast<BrenmoorLaunchManager>(layer.launchManager());
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->dbLoader(), layer.dataBaseManager());
    EXPECT_EQ(launch->authManager(), layer.authManager());
    EXPECT_EQ(launch->currentAppState(), LaunchManagerProtocol::LaunchState::initial);
    EXPECT_TRUE(launch->versionManager());
    const auto database = layer.dataBaseManager();
    EXPECT_FALSE(database->needPreinstallDataBase);
    EXPECT_FALSE(database->needUseOnlyPreinstallDataBase);

    // The platform and address layers of the API layers are the variant's own.
    const auto api = layer.apiCustomizationLayer();
    EXPECT_EQ(typeOf(api->platformAPILayer()), std::type_index(typeid(BrenmoorPlatformAPILayer)));
    EXPECT_EQ(typeOf(api->authAPILayer()), std::type_index(typeid(DefaultAuthAPILayer)));
    EXPECT_EQ(typeOf(api->addressAPILayer()), std::type_index(typeid(BrenmoorAddressAPILayer)));
    EXPECT_EQ(typeOf(api->cartAPILayer()), typeOf(generic.apiCustomizationLayer()->cartAPILayer()));
    EXPECT_FALSE(layer.checkReversedNavigationBarItems());
}

// Brenmoor writes the currency symbol before the amount: on the shelf's price texts and on every
// amount the application writes with its one price formatter; the generic layer writes it after.
TEST_F(BrenmoorLayerTest, AmountsCarryTheCurrencySymbolBeforeThem) {
    const auto symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    const auto brenmoor = std::make_shared<BrenmoorCustomizationLayer>();
    CustomizationLayer::set(brenmoor);
    const auto shelf = std::dynamic_pointer_cast<ShelfCustomizationLayer>(brenmoor->shelfCustomizationLayer());
    ASSERT_TRUE(shelf);
    EXPECT_EQ(shelf->priceCurrencySymbolType(), CurrencySymbolType::before);
    EXPECT_EQ(shelf->priceWithCurrencySymbol("12.50"), symbol + "12.50");
    EXPECT_EQ(KovaPriceView::priceText(12.5), symbol + "12.50");
    EXPECT_EQ(KovaPriceView::priceText(std::string_view("152.07")), symbol + "152.07");

    CustomizationLayer::set(std::make_shared<DefaultCustomizationLayer>());
    EXPECT_EQ(KovaPriceView::priceText(12.5), "12.50" + symbol);
}

TEST_F(BrenmoorLayerTest, TheLoginVariantIsChosenByItsExactName) {
    const std::vector<std::pair<std::string, std::type_index>> table = {
        {"variant1", typeid(LoginViewsCustomizationVariant1)},
        {"variant2", typeid(LoginViewsCustomizationVariant2)},
        {"variant3", typeid(LoginViewsCustomizationVariant3)},
        {"Variant2", typeid(DefaultLoginViewsCustomizationVariant)},
        {"", typeid(DefaultLoginViewsCustomizationVariant)},
    };
    for (const auto& [name, type] : table) {
        LoginCustomization settings;
        settings.loginVariant = name;
        ExtractedLogic::setLoginCustomization(settings);
        const BrenmoorCustomizationLayer layer;
        const auto login = layer.loginViewsCustomizationLayer();
        EXPECT_EQ(typeOf(login), type) << "'" << name << "'";
        if (type == std::type_index(typeid(DefaultLoginViewsCustomizationVariant))) {
            EXPECT_EQ(login->countryCode(), "");
            EXPECT_EQ(login->countryISO3(), "");
            EXPECT_TRUE(login->shouldShowCountryCode());
            EXPECT_EQ(login->navigationTitleType(), NavigationTitleType::image);
        }
    }
}

TEST_F(BrenmoorLayerTest, AnAnonymousShopperWhoRegistersGetsANewWalkThroughAndTheAppState) {
    BrenmoorCustomizationLayer layer;
    ui::ScreenRegistry::shared().registerScreen("KartovaMain", "LoginViewController",
                                                ui::ScreenRegistry::factoryOf<RegistrationLoginScreen>());
    const auto first = layer.customViewControllerForAnonymousToRegister();
    EXPECT_EQ(layer.launchManager()->currentAppState(), LaunchManagerProtocol::LaunchState::inapp);
    layer.launchManager()->setCurrentAppState(LaunchManagerProtocol::LaunchState::loginView);
    const auto second = layer.customViewControllerForAnonymousToRegister();
    EXPECT_EQ(layer.launchManager()->currentAppState(), LaunchManagerProtocol::LaunchState::inapp);
    for (const auto& screen : {first, second}) {
        const auto login = std::dynamic_pointer_cast<RegistrationLoginScreen>(screen);
        ASSERT_TRUE(login);
        EXPECT_TRUE(login->launchFromRegistration);
    }
    EXPECT_NE(first, second);
}

TEST_F(BrenmoorLayerTest, EachSplashIsANewBrenmoorSplash) {
    BrenmoorCustomizationLayer layer;
    const auto first = std::dynamic_pointer_cast<BrenmoorSplashViewController>(layer.splashScreen());
    const auto second = std::dynamic_pointer_cast<BrenmoorSplashViewController>(layer.splashScreen());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(ui::ScreenRegistry::shared().hasScreen("Brenmoor", "Splash"));
}

TEST_F(BrenmoorLayerTest, ProfileTabsPutOrdersAfterStoresAndShowEveryTitle) {
    BrenmoorProfileCustomizationLayer profile;
    EXPECT_EQ(profile.bottonTabBarTextMode(), ProfileBottomBarTextMode::always);
    profile.profileVC = std::make_shared<ProfileViewController>();
    const struct {
        bool stores, addresses, cards;
        std::map<std::string, int> expected;
    } cases[] = {
        {true, true, true, {{"stores", 0}, {"orders", 1}, {"adresses", 2}, {"creditCard", 3}, {"preferences", 4}}},
        {false, true, false, {{"orders", 0}, {"adresses", 1}, {"preferences", 4}}},
    };
    for (const auto& c : cases) {
        Manager::defaultsSave(Json(c.stores), Platform::Modules::K_Aditional_Addresses_Support, DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(c.addresses), Platform::Modules::K_Address_Support, DataStorageIdentificators::platform);
        Manager::defaultsSave(Json(c.cards), Platform::Modules::K_CreditCard_Support, DataStorageIdentificators::platform);
        // Unlike the generic layer, this one leaves "preferences" alone.
        profile.profileVC->tabBarDict = {{"membership", 9}, {"preferences", 4}};
        profile.cofigurateTabBarOrder();
        EXPECT_EQ(profile.profileVC->tabBarDict, c.expected);
    }
}

// The screen layers: the variant's own object in each of their slots, each answering as the
// variant does and leaving the rest to its base.
TEST_F(BrenmoorLayerTest, EachScreenSlotHoldsTheVariantsLayer) {
    const DefaultCustomizationLayer generic;
    BrenmoorCustomizationLayer layer;
    const std::vector<std::pair<const char*, std::pair<std::type_index, std::type_index>>> slots = {
        {"7 storePickerCustomizationLayer",
         {typeOf(layer.storePickerCustomizationLayer()), typeid(BrenmoorStorePickerCustomizationLayer)}},
        {"9 homePageCustomizationLayer",
         {typeOf(layer.homePageCustomizationLayer()), typeid(BrenmoorHomePageCustomizationLayer)}},
        {"11 onboardingViewCustomizationLayer",
         {typeOf(layer.onboardingViewCustomizationLayer()), typeid(BrenmoorOnboardingViewCustomizationLayer)}},
        {"13 richContentCustomizationLayer",
         {typeOf(layer.richContentCustomizationLayer()), typeid(BrenmoorRichContentCustomizationLayer)}},
        {"14 productInfoCustomizationLayer",
         {typeOf(layer.productInfoCustomizationLayer()), typeid(BrenmoorProductInfoCustomizationLayer)}},
    };
    for (const auto& [slot, types] : slots) EXPECT_EQ(types.first, types.second) << "slot " << slot;

    // The store picker opens with its stores; the map handler and the first store stay the base's.
    const auto picker = layer.storePickerCustomizationLayer();
    const auto genericPicker = generic.storePickerCustomizationLayer();
    ASSERT_TRUE(picker && genericPicker);
    EXPECT_TRUE(picker->shouldShowStoresAtBeginning());
    EXPECT_FALSE(genericPicker->shouldShowStoresAtBeginning());
    EXPECT_EQ(picker->getCustomInitialStoreToShow(), std::nullopt);
    EXPECT_EQ(typeOf(picker->getCustomStorePickerMapHandler()()), typeOf(genericPicker->getCustomStorePickerMapHandler()()));

    // The rich content pages get the variant's bar, made with the frame's width, over plain pages.
    const auto rich = layer.richContentCustomizationLayer();
    const auto bar = rich->initRichContentTopView({0, 0, 390, 80});
    ASSERT_TRUE(std::dynamic_pointer_cast<BrenmoorRichContentTopView>(bar));
    EXPECT_EQ(bar->frame().size.width, 390);
    EXPECT_EQ(typeOf(rich->getRichContentView()), typeOf(generic.richContentCustomizationLayer()->getRichContentView()));

    // Nutritional names are shortened only by the variant's product panels.
    const std::string name = "Saturated fat \u05DC-100 g";
    EXPECT_EQ(layer.productInfoCustomizationLayer()->parseText(name), "Saturated fat");
    EXPECT_EQ(generic.productInfoCustomizationLayer()->parseText(name), name);

    // The alternatives layer is the generic one under the variant's name; no slot holds it.
    static_assert(std::is_base_of_v<DefaultAlternativeProductsCustomLayer, BrenmoorAlternativeProductsCustomLayer>);
}

}  // namespace
}  // namespace kartova
