#pragma once

#include "kartova/slots/CustomizationLayerProtocol.hpp"

namespace kartova {

/// The generic variant: every slot holds its subsystem's `Default...` implementation (empty
/// where that subsystem is not built yet). A retailer layer derives from it, lets this
/// constructor build the defaults, then assigns its own instances to the slots it changes; of
/// the hooks it may replace only splashScreen() and customViewControllerForAnonymousToRegister().
class DefaultCustomizationLayer : public CustomizationLayerProtocol {
public:
    DefaultCustomizationLayer();
    ~DefaultCustomizationLayer() override;

    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const override;
    std::shared_ptr<PushNotificationCustomizationProtocol> pushNotificationsCustomizationLayer() const override;
    std::shared_ptr<ProfileCustomizationLayerProtocol> profileCustomizationLayer() const override;
    std::shared_ptr<StorePickerCustomizationLayerProtocol> storePickerCustomizationLayer() const override;
    std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer() const override;
    std::shared_ptr<HomePageCustomizationLayerProtocol> homePageCustomizationLayer() const override;
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override;
    std::shared_ptr<OnboardingViewCustomizationLayerProtocol> onboardingViewCustomizationLayer() const override;
    std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManagerCustomizationLayer() const override;
    std::shared_ptr<RichContentCustomizationLayerProtocol> richContentCustomizationLayer() const override;
    std::shared_ptr<ProductInfoCustomizationLayerProtocol> productInfoCustomizationLayer() const override;
    std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer() const override;
    std::shared_ptr<PopupCustomizationProtocol> popupCustomizationLayer() const override;
    std::shared_ptr<PurchaseCustomizationLayerProtocol> purchaseCustomizationLayer() const override;
    std::shared_ptr<OrderCustomizationLayerProtocol> orderCustomizationLayer() const override;
    std::shared_ptr<MandatoryUpdateCustomizationLayerProtocol> mandatoryUpdateCustomizationLayer() const override;
    std::shared_ptr<SplashCustomizationLayer> splashCustomizationLayer() const override;
    std::shared_ptr<LoginViewsCustomizationProtocol> loginViewsCustomizationLayer() const override;
    std::shared_ptr<LaunchManagerProtocol> launchManager() const override;
    std::shared_ptr<DefaultDataBaseManager> dataBaseManager() const override;
    std::shared_ptr<AuthManagerProtocol> authManager() const override;
    std::shared_ptr<CartsManagerProtocol> cartsManager() const override;
    void setCartsManager(std::shared_ptr<CartsManagerProtocol> manager) override;

    // Hooks (DefaultCustomizationLayer+Hooks.cpp).
    void shareApp() final;
    void didReceiveRemoteNotification(const Json& payload, FetchCompletionHandler completion) final;
    bool checkReversedNavigationBarItems() final;
    std::shared_ptr<ui::View> createPreloaderView() final;
    std::shared_ptr<ui::ViewController> customViewControllerForAnonymousToRegister() override;
    std::shared_ptr<ui::ViewController> splashScreen() override;
    std::shared_ptr<ui::ViewController> getPurchaseViewController() final;
    std::shared_ptr<ui::View> getCustomInfoMessageView(const std::string& text,
                                                      const std::map<std::string, std::string>& links) final;
    bool didReceiveScheme(const std::string& url, const Json& options) final;
    bool didHandleRemoteNotification(const std::string& identifier, const Json& payload) final;
    std::shared_ptr<URLParsingServiceProtocol> URLParsingService() final;
    std::vector<std::string> getValidLinksArray() final;
    std::shared_ptr<KovaLocalizationManager> getLocalizationManager() final;

protected:
    // In construction order.
    std::shared_ptr<DefaultDataBaseManager> dataBaseManager_;
    std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer_;
    std::shared_ptr<ProfileCustomizationLayerProtocol> profileCustomizationLayer_;
    std::shared_ptr<StorePickerCustomizationLayerProtocol> storePickerCustomizationLayer_;
    std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer_;
    std::shared_ptr<HomePageCustomizationLayerProtocol> homePageCustomizationLayer_;
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer_;
    std::shared_ptr<OnboardingViewCustomizationLayerProtocol> onboardingViewCustomizationLayer_;
    std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManager_;
    std::shared_ptr<RichContentCustomizationLayerProtocol> richContentCustomizationLayer_;
    std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer_;
    std::shared_ptr<AuthManagerProtocol> authManager_;
    std::shared_ptr<CartsManagerProtocol> cartsManager_;
    std::shared_ptr<ProductInfoCustomizationLayerProtocol> productInfoCustomizationLayer_;
    std::shared_ptr<PopupCustomizationProtocol> popupCustomizationLayer_;
    std::shared_ptr<PurchaseCustomizationLayerProtocol> purchaseCustomizationLayer_;
    std::shared_ptr<OrderCustomizationLayerProtocol> orderCustomizationLayer_;
    std::shared_ptr<MandatoryUpdateCustomizationLayerProtocol> mandatoryUpdateCustomizationLayer_;
    std::shared_ptr<LaunchManagerProtocol> launchManager_;
    std::shared_ptr<SplashCustomizationLayer> splashCustomizationLayer_;
    std::shared_ptr<PushNotificationCustomizationProtocol> pushNotificationsCustomizationLayer_;
    std::shared_ptr<LoginViewsCustomizationProtocol> loginViewsCustomizationLayer_;
};

}  // namespace kartova
