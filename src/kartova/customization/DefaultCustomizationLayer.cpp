#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/carts/CartAPILayerProtocol.hpp"
#include "kartova/customization/DefaultAPICustomizationLayer.hpp"
#include "kartova/carts/DefaultCartsManager.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/customization/DefaultAuthManager.hpp"
#include "kartova/customization/DefaultDataCustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/customization/login/LoginViewsCustomizationFactory.hpp"
#include "kartova/slots/PopupCustomizationProtocol.hpp"
#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"
#include "kartova/home/HomePageCustomizationLayer.hpp"
#include "kartova/launch/MandatoryUpdateViewController.hpp"
#include "kartova/launch/OnboardingViewController.hpp"
#include "kartova/orders/DefaultOrderCustomizationLayer.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManagerCustomizationLayer.hpp"
#include "kartova/richcontent/RichContentCustomizationLayer.hpp"
#include "kartova/shelf/DefaultShelfCustomizationLayer.hpp"
#include "kartova/storepicker/StorePickerCustomizationLayer.hpp"

namespace kartova {

// Empty slots belong to subsystems not built yet (see SlotInterfaces.hpp); the order follows the
// dependencies: the carts manager needs the API layer, the launch manager the database and auth
// managers, and the login variant the build's sign-in settings, set before any layer is built.
DefaultCustomizationLayer::DefaultCustomizationLayer() {
    dataBaseManager_ = std::make_shared<DefaultDataBaseManager>();
    shelfCustomizationLayer_ = std::make_shared<DefaultShelfCustomizationLayer>();
    richContentCustomizationLayer_ = std::make_shared<DefaultRichContentCustomizationLayer>();
    profileCustomizationLayer_ = std::make_shared<DefaultProfileCustomizationLayer>();
    dataCustomizationLayer_ = std::make_shared<DefaultDataCustomizationLayer>();
    homePageCustomizationLayer_ = std::make_shared<DefaultHomePageCustomizationLayer>();
    eventMangerCustomizationLayer_ = std::make_shared<DefaultEventCustomizationLayer>();
    resourceManager_ = std::make_shared<DefaultResourceManagerCustomizationLayer>();
    productInfoCustomizationLayer_ = std::make_shared<DefaultProductInfoCustomizationLayer>();
    purchaseCustomizationLayer_ = std::make_shared<DefaultPurchaseCustomizationLayer>();
    orderCustomizationLayer_ = std::make_shared<DefaultOrderCustomizationLayer>();
    apiCustomizationLayer_ = std::make_shared<DefaultAPICustomizationLayer>();
    authManager_ = std::make_shared<DefaultAuthManager>();
    // No user yet: sign-in hands it over. An empty cart API layer slot only skips server calls.
    cartsManager_ = std::make_shared<DefaultCartsManager>(MetadataManager::productKinds(), std::nullopt,
                                                          apiCustomizationLayer_->cartAPILayer());
    popupCustomizationLayer_ = std::make_shared<TransparentBackgroundPopupCustomization>();
    pushNotificationsCustomizationLayer_ = std::make_shared<DefaultPushNotificationCustomizationLayer>();
    mandatoryUpdateCustomizationLayer_ = std::make_shared<DefaultMandatoryUpdateCustomizationLayer>();
    onboardingViewCustomizationLayer_ = std::make_shared<DefaultOnboardingViewCustomizationLayer>();
    launchManager_ = std::make_shared<DefaultLaunchManager>(dataBaseManager_, authManager_);
    splashCustomizationLayer_ = std::make_shared<SplashCustomizationLayer>();
    storePickerCustomizationLayer_ = std::make_shared<DefaultStorePickerCustomizationLayer>();
    loginViewsCustomizationLayer_ =
        LoginViewsCustomizationFactory::main().makeCustomization(ExtractedLogic::loginCustomization());
}

DefaultCustomizationLayer::~DefaultCustomizationLayer() = default;

std::shared_ptr<ShelfCustomizationLayerProtocol> DefaultCustomizationLayer::shelfCustomizationLayer() const {
    return shelfCustomizationLayer_;
}
std::shared_ptr<PushNotificationCustomizationProtocol> DefaultCustomizationLayer::pushNotificationsCustomizationLayer()
    const {
    return pushNotificationsCustomizationLayer_;
}
std::shared_ptr<ProfileCustomizationLayerProtocol> DefaultCustomizationLayer::profileCustomizationLayer() const {
    return profileCustomizationLayer_;
}
std::shared_ptr<StorePickerCustomizationLayerProtocol> DefaultCustomizationLayer::storePickerCustomizationLayer() const {
    return storePickerCustomizationLayer_;
}
std::shared_ptr<DataCustomizationLayerProtocol> DefaultCustomizationLayer::dataCustomizationLayer() const {
    return dataCustomizationLayer_;
}
std::shared_ptr<HomePageCustomizationLayerProtocol> DefaultCustomizationLayer::homePageCustomizationLayer() const {
    return homePageCustomizationLayer_;
}
std::shared_ptr<EventCustomizationLayerProtocol> DefaultCustomizationLayer::eventMangerCustomizationLayer() const {
    return eventMangerCustomizationLayer_;
}
std::shared_ptr<OnboardingViewCustomizationLayerProtocol> DefaultCustomizationLayer::onboardingViewCustomizationLayer()
    const {
    return onboardingViewCustomizationLayer_;
}
std::shared_ptr<ResourceManagerCustomizationLayerProtocol>
DefaultCustomizationLayer::resourceManagerCustomizationLayer() const {
    return resourceManager_;
}
std::shared_ptr<RichContentCustomizationLayerProtocol> DefaultCustomizationLayer::richContentCustomizationLayer() const {
    return richContentCustomizationLayer_;
}
std::shared_ptr<ProductInfoCustomizationLayerProtocol> DefaultCustomizationLayer::productInfoCustomizationLayer() const {
    return productInfoCustomizationLayer_;
}
std::shared_ptr<APICustomizationLayerProtocol> DefaultCustomizationLayer::apiCustomizationLayer() const {
    return apiCustomizationLayer_;
}
std::shared_ptr<PopupCustomizationProtocol> DefaultCustomizationLayer::popupCustomizationLayer() const {
    return popupCustomizationLayer_;
}
std::shared_ptr<PurchaseCustomizationLayerProtocol> DefaultCustomizationLayer::purchaseCustomizationLayer() const {
    return purchaseCustomizationLayer_;
}
std::shared_ptr<OrderCustomizationLayerProtocol> DefaultCustomizationLayer::orderCustomizationLayer() const {
    return orderCustomizationLayer_;
}
std::shared_ptr<MandatoryUpdateCustomizationLayerProtocol>
DefaultCustomizationLayer::mandatoryUpdateCustomizationLayer() const {
    return mandatoryUpdateCustomizationLayer_;
}
std::shared_ptr<SplashCustomizationLayer> DefaultCustomizationLayer::splashCustomizationLayer() const {
    return splashCustomizationLayer_;
}
std::shared_ptr<LoginViewsCustomizationProtocol> DefaultCustomizationLayer::loginViewsCustomizationLayer() const {
    return loginViewsCustomizationLayer_;
}
std::shared_ptr<LaunchManagerProtocol> DefaultCustomizationLayer::launchManager() const {
    return launchManager_;
}
std::shared_ptr<DefaultDataBaseManager> DefaultCustomizationLayer::dataBaseManager() const {
    return dataBaseManager_;
}
std::shared_ptr<AuthManagerProtocol> DefaultCustomizationLayer::authManager() const {
    return authManager_;
}
std::shared_ptr<CartsManagerProtocol> DefaultCustomizationLayer::cartsManager() const {
    return cartsManager_;
}
void DefaultCustomizationLayer::setCartsManager(std::shared_ptr<CartsManagerProtocol> manager) {
    cartsManager_ = std::move(manager);
}

}  // namespace kartova
