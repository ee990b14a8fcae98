#pragma once

#include "kartova/slots/NotificationHandlerProtocol.hpp"
#include "ui/core/UiForward.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kartova {

class APICustomizationLayerProtocol;
class AuthManagerProtocol;
class CartsManagerProtocol;
class DataCustomizationLayerProtocol;
class DefaultDataBaseManager;
class EventCustomizationLayerProtocol;
class HomePageCustomizationLayerProtocol;
class KartovaServiceProtocol;
class LaunchManagerProtocol;
class LoginViewsCustomizationProtocol;
class MandatoryUpdateCustomizationLayerProtocol;
class OnboardingViewCustomizationLayerProtocol;
class OrderCustomizationLayerProtocol;
class PopupCustomizationProtocol;
class ProductInfoCustomizationLayerProtocol;
class ProfileCustomizationLayerProtocol;
class PurchaseCustomizationLayerProtocol;
class PushNotificationCustomizationProtocol;
class ResourceManagerCustomizationLayerProtocol;
class RichContentCustomizationLayerProtocol;
class ShelfCustomizationLayerProtocol;
class SplashCustomizationLayer;
class StorePickerCustomizationLayerProtocol;

/// Stand-in for the start-up subsystem's localization manager, whose hook answers nothing until
/// that subsystem provides it.
class KovaLocalizationManager;
class URLParsingServiceProtocol;

/// The active variant's replaceable behaviour: one slot per screen or service, read through the
/// global CustomizationLayer each time it is needed, plus the application-level hooks. Slots are
/// filled while the layer is built; apart from `cartsManager` nothing writes them afterwards.
/// A slot of a subsystem that is not built yet is empty (nullptr).
class CustomizationLayerProtocol {
public:
    virtual ~CustomizationLayerProtocol() = default;

    // --- Read-only slots, in declaration order -------------------------------------------------
    virtual std::shared_ptr<ShelfCustomizationLayerProtocol> shelfCustomizationLayer() const = 0;
    virtual std::shared_ptr<PushNotificationCustomizationProtocol> pushNotificationsCustomizationLayer() const = 0;
    virtual std::shared_ptr<ProfileCustomizationLayerProtocol> profileCustomizationLayer() const = 0;
    virtual std::shared_ptr<StorePickerCustomizationLayerProtocol> storePickerCustomizationLayer() const = 0;
    /// The user database's record types and user class, and the data hooks.
    virtual std::shared_ptr<DataCustomizationLayerProtocol> dataCustomizationLayer() const = 0;
    std::shared_ptr<DataCustomizationLayerProtocol> data() const { return dataCustomizationLayer(); }
    virtual std::shared_ptr<HomePageCustomizationLayerProtocol> homePageCustomizationLayer() const = 0;
    /// The event manager's slot; the default (defined with the analytics code) supplies a
    /// DefaultEventCustomizationLayer.
    virtual std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const;
    virtual std::shared_ptr<OnboardingViewCustomizationLayerProtocol> onboardingViewCustomizationLayer() const = 0;
    /// Which theme and language documents are loaded, and from where.
    virtual std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManagerCustomizationLayer() const = 0;
    std::shared_ptr<ResourceManagerCustomizationLayerProtocol> resourceManager() const {
        return resourceManagerCustomizationLayer();
    }
    virtual std::shared_ptr<RichContentCustomizationLayerProtocol> richContentCustomizationLayer() const = 0;
    virtual std::shared_ptr<ProductInfoCustomizationLayerProtocol> productInfoCustomizationLayer() const = 0;
    virtual std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer() const = 0;
    virtual std::shared_ptr<PopupCustomizationProtocol> popupCustomizationLayer() const = 0;
    virtual std::shared_ptr<PurchaseCustomizationLayerProtocol> purchaseCustomizationLayer() const = 0;
    virtual std::shared_ptr<OrderCustomizationLayerProtocol> orderCustomizationLayer() const = 0;
    virtual std::shared_ptr<MandatoryUpdateCustomizationLayerProtocol> mandatoryUpdateCustomizationLayer() const = 0;
    virtual std::shared_ptr<SplashCustomizationLayer> splashCustomizationLayer() const = 0;
    virtual std::shared_ptr<LoginViewsCustomizationProtocol> loginViewsCustomizationLayer() const = 0;
    virtual std::shared_ptr<LaunchManagerProtocol> launchManager() const = 0;
    virtual std::shared_ptr<DefaultDataBaseManager> dataBaseManager() const = 0;
    virtual std::shared_ptr<AuthManagerProtocol> authManager() const = 0;
    /// The navigation service through which screens show things on the shelf; the default is
    /// the SDK's shared KartovaService.
    virtual KartovaServiceProtocol& kartovaService() const;

    // --- The one slot callers may replace ----------------------------------------------------
    virtual std::shared_ptr<CartsManagerProtocol> cartsManager() const = 0;
    virtual void setCartsManager(std::shared_ptr<CartsManagerProtocol> manager) = 0;

    // --- Application-level hooks (main thread) ---------------------------------------------------
    virtual void shareApp() = 0;
    virtual void didReceiveRemoteNotification(const Json& payload, FetchCompletionHandler completion) = 0;
    virtual bool checkReversedNavigationBarItems() = 0;
    virtual std::shared_ptr<ui::View> createPreloaderView() = 0;
    virtual std::shared_ptr<ui::ViewController> customViewControllerForAnonymousToRegister() = 0;
    virtual std::shared_ptr<ui::ViewController> splashScreen() = 0;
    virtual std::shared_ptr<ui::ViewController> getPurchaseViewController() = 0;
    virtual std::shared_ptr<ui::View> getCustomInfoMessageView(const std::string& text,
                                                              const std::map<std::string, std::string>& links) = 0;
    /// True when the URL was acted on.
    virtual bool didReceiveScheme(const std::string& url, const Json& options) = 0;
    virtual bool didHandleRemoteNotification(const std::string& identifier, const Json& payload) = 0;
    virtual std::shared_ptr<URLParsingServiceProtocol> URLParsingService() = 0;
    virtual std::vector<std::string> getValidLinksArray() = 0;
    virtual std::shared_ptr<KovaLocalizationManager> getLocalizationManager() = 0;
};

}  // namespace kartova
