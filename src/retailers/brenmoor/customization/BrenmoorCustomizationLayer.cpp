#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/profile/BrenmoorCreditCardInfoViewController.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/brenmoor/customization/BrenmoorStorePickerCustomizationLayer.hpp"

#include "retailers/brenmoor/checkout/BrenmoorPurchaseCustomizationLayer.hpp"
#include "retailers/brenmoor/checkout/BrenmoorSummaryViewController.hpp"
#include "retailers/brenmoor/checkout/BrenmoorPurchaseHeaderSummaryView.hpp"
#include "retailers/brenmoor/BrenmoorScreens.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/DefaultAuthManager.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/util/Utilities.hpp"
#include "retailers/brenmoor/analytics/BrenmoorEventCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorAPICustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorProfileCustomizationLayer.hpp"
#include "kartova/address/DefaultAddressPopup.hpp"
#include "retailers/brenmoor/customization/BrenmoorDataBaseManager.hpp"
#include "retailers/brenmoor/customization/BrenmoorDataCustomizationLayer.hpp"
#include "retailers/brenmoor/customization/BrenmoorLaunchManager.hpp"
#include "retailers/brenmoor/home/BrenmoorHomeCells.hpp"
#include "retailers/brenmoor/home/BrenmoorHomePageCustomizationLayer.hpp"
#include "retailers/brenmoor/onboarding/BrenmoorOnboardingViewCustomizationLayer.hpp"
#include "retailers/brenmoor/shelf/BrenmoorShelfCustomizationLayer.hpp"
#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"
#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCustomizationLayer.hpp"
#include "retailers/brenmoor/richcontent/BrenmoorRichContentTopView.hpp"
#include "retailers/brenmoor/splash/BrenmoorSplashCustomizationLayer.hpp"
#include "retailers/brenmoor/splash/BrenmoorSplashViewController.hpp"
#include "retailers/brenmoor/storepicker/BrenmoorStorePickerDescrView.hpp"
// The home page's delivery options cell.
#include "retailers/brenmoor/home/BrenmoorDeliveryOptionsScreens.hpp"
// The shelf's bottom bar and its states.
#include "kartova/shelf/BottomBarStatesScreen.hpp"
#include "retailers/brenmoor/shelf/BrenmoorBottomBar.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
// The variant's order cards in every order carousel.
#include "retailers/brenmoor/order/BrenmoorOrderCustomizationLayer.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderScreens.hpp"

namespace kartova {

// Slots without a variant layer keep the generic objects.
BrenmoorCustomizationLayer::BrenmoorCustomizationLayer() {
    dataBaseManager_ = std::make_shared<BrenmoorDataBaseManager>();
    authManager_ = std::make_shared<DefaultAuthManager>();
    resourceManager_ = std::make_shared<DefaultResourceManagerCustomizationLayer>();
    // The generic launch manager was bound to the replaced database and auth managers.
    launchManager_ = std::make_shared<BrenmoorLaunchManager>(dataBaseManager_, authManager_);
    loginViewsCustomizationLayer_ =
        LoginViewsCustomizationFactory::main().makeCustomization(ExtractedLogic::loginCustomization());
    apiCustomizationLayer_ = std::make_shared<BrenmoorAPICustomizationLayer>();
    profileCustomizationLayer_ = std::make_shared<BrenmoorProfileCustomizationLayer>();
    richContentCustomizationLayer_ = std::make_shared<BrenmoorRichContentCustomizationLayer>();
    purchaseCustomizationLayer_ = std::make_shared<BrenmoorPurchaseCustomisationLayer>();
    shelfCustomizationLayer_ = std::make_shared<BrenmoorShelfCustomizationLayer>();
    popupCustomizationLayer_ =
        PopupCustomizationFactory::makeCustomization(ExtractedLogic::popupCustomization().popupType);
    dataCustomizationLayer_ = std::make_shared<BrenmoorDataCustomizationLayer>();
    splashCustomizationLayer_ = std::make_shared<BrenmoorSplashCustomizationLayer>();
    eventMangerCustomizationLayer_ = std::make_shared<BrenmoorEventCustomizationLayer>();
    onboardingViewCustomizationLayer_ = std::make_shared<BrenmoorOnboardingViewCustomizationLayer>();
    storePickerCustomizationLayer_ = std::make_shared<BrenmoorStorePickerCustomizationLayer>();
    homePageCustomizationLayer_ = std::make_shared<BrenmoorHomePageCustomizationLayer>();
    // The product panels' nutritional names.
    productInfoCustomizationLayer_ = std::make_shared<BrenmoorProductInfoCustomizationLayer>();
    // The order carousels show the variant's cards.
    orderCustomizationLayer_ = std::make_shared<BrenmoorOrderCustomizationLayer>();
    registerBrenmoorScreens(ui::ScreenRegistry::shared());
}

std::shared_ptr<ui::ViewController> BrenmoorCustomizationLayer::customViewControllerForAnonymousToRegister() {
    auto login = ui::ScreenRegistry::shared().instantiateViewController("KartovaMain", "LoginViewController");
    if (launchManager_) launchManager_->setCurrentAppState(LaunchManagerProtocol::LaunchState::inapp);
    if (auto* screen = dynamic_cast<LoginScreen*>(login.get())) screen->setLaunchFromRegistration(true);
    return login;
}

std::shared_ptr<ui::ViewController> BrenmoorCustomizationLayer::splashScreen() {
    return ui::ScreenRegistry::shared().instantiateViewController(BrenmoorSplashViewController::kStoryboardName,
                                                                  BrenmoorSplashViewController::kStoryboardName);
}

void registerBrenmoorScreens(ui::ScreenRegistry& registry) {
    const auto splash = ui::ScreenRegistry::factoryOf<BrenmoorSplashViewController>();
    registry.registerStoryboard(BrenmoorSplashViewController::kStoryboardName,
                                {{BrenmoorSplashViewController::kStoryboardName, splash, nullptr, true}});
    registry.registerStoryboard("Brenmoor", {{"Splash", splash}});
    registerBrenmoorProductInfoCells(registry);
    // The purchase flow's summary page, for every variant of this build.
    registerBrenmoorSummaryScreens(registry);
    // The address page's popup, made from the variant's nib.
    DefaultAddressPopup::registerNibs(registry);
    // The store description's rows.
    BrenmoorStorePickerDescrView::registerNibs(registry);
    registerBrenmoorHomeCellNibs(registry);
    // The home page's delivery options cell.
    registerBrenmoorDeliveryOptionsScreens(registry);
    // The order cards, drawn in a carousel of the card's size.
    registerBrenmoorOrderScreens(registry);
    // The checkout header's price card (every variant's checkout loads it by its nib name).
    registerBrenmoorCheckoutHeaderScreens(registry);
    // The shelf's bottom bar, and its states as Brenmoor's shelf layer sets them.
    BrenmoorBottomBar::registerNib(registry);
    registerBottomBarStatesScreen(registry, "Brenmoor", "BottomBarStates",
                                  [] { return std::make_shared<BrenmoorShelfCustomizationLayer>(); },
                                  /*richStateHasLook=*/false);
    // The card entry screen; the gallery shows the demo backend's card page in it.
    registry.registerScreen("Brenmoor", "CreditCardInfo",
                            ui::ScreenRegistry::factoryOf<BrenmoorCreditCardInfoViewController>());
}

}  // namespace kartova
