#include "kartova/entry/AppDelegate.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/analytics/AnalyticsProviderEvents.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/api/FacebookLoginService.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/common/BuildSettings.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/KartovaService.hpp"
#include "kartova/entry/Kartova.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "kartova/util/ApplicationObservers.hpp"
#include "kartova/util/Reachability.hpp"
#include "kartova/util/Utilities.hpp"
#include "notifications/UserNotificationCenter.hpp"
#include "services/OutsideServices.hpp"
#include "services/PushMessagingClient.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace kartova {
namespace {

std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        const bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
        if (!ok) return {};
    }
    return url.substr(0, colon);
}

struct ForegroundHooks {
    std::mutex mutex;
    AppDelegate::ContactsRefresher contacts;
    AppDelegate::ForegroundScreenRestorer restorer;
};

ForegroundHooks& foregroundHooks() {
    static auto* hooks = [] {
        auto* made = new ForegroundHooks;
        foundation::registerSharedInstanceReset("kartova.AppDelegate.foreground", [made] {
            std::lock_guard lock(made->mutex);
            made->contacts = nullptr;
            made->restorer = nullptr;
        });
        return made;
    }();
    return *hooks;
}

// The screen on top: what the root presents, or the top of a navigation stack.
ui::ViewController* visibleScreen(ui::ViewController* controller) {
    while (controller) {
        if (auto* presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto* navigation = dynamic_cast<ui::NavigationController*>(controller);
                   navigation && navigation->visibleViewController()) {
            controller = navigation->visibleViewController();
        } else {
            break;
        }
    }
    return controller;
}

}  // namespace

void AppDelegate::setContactsRefresher(ContactsRefresher refresher) {
    auto& hooks = foregroundHooks();
    std::lock_guard lock(hooks.mutex);
    hooks.contacts = std::move(refresher);
}

void AppDelegate::setForegroundScreenRestorer(ForegroundScreenRestorer restorer) {
    auto& hooks = foregroundHooks();
    std::lock_guard lock(hooks.mutex);
    hooks.restorer = std::move(restorer);
}

AppDelegate::AppDelegate() = default;

bool AppDelegate::didFinishLaunching(const Json& launchOptions) {
    auto& sdk = KartovaSDK::shared();
    sdk.launch(launchOptions);
    sdk.initialize("brenmoor");
    registerThirdPartyLibraries();
    ui::Application::shared().setApplicationIconBadgeNumber(0);
    if (window) {
        // The launch callback returns first.
        dispatch::DispatchQueue::main().async([host = window] {
            KartovaSDK::shared().startKartovaFlow(host, nullptr, std::nullopt, std::nullopt);
        });
    }
    // The application's state changes reach the delegate as the platform's notifications.
    auto& center = foundation::NotificationCenter::defaultCenter();
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    const auto forward = [&center, weak](const char* name, void (AppDelegate::*handler)()) {
        return center.addObserver(name, [weak, handler](const foundation::Notification&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        });
    };
    observers_.clear();
    observers_.push_back(forward(ui::Application::willResignActiveNotification, &AppDelegate::applicationWillResignActive));
    observers_.push_back(forward(ui::Application::didBecomeActiveNotification, &AppDelegate::applicationDidBecomeActive));
    observers_.push_back(forward(ui::Application::didEnterBackgroundNotification, &AppDelegate::applicationDidEnterBackground));
    observers_.push_back(forward(ui::Application::willEnterForegroundNotification, &AppDelegate::applicationWillEnterForeground));
    observers_.push_back(center.addObserver(ui::Application::willChangeStatusBarFrameNotification,
                                            [weak](const foundation::Notification& note) {
                                                const auto& frame = note.userInfo()["frame"];
                                                if (auto self = weak.lock(); self && frame.is_array() && frame.size() == 4) {
                                                    self->willChangeStatusBarFrame(frame[3].get<double>());
                                                }
                                            }));
    return true;
}

void AppDelegate::registerThirdPartyLibraries() {
    auto& outside = services::OutsideServices::shared();
    outside.provideMapsKey(KARTOVA_MAPS_KEY);
    const auto push = services::PushMessagingClient::shared();
    push->configure();
    outside.startCrashReporter();
    AnalyticsProviderEvents::setManager();
    outside.setSignInClientID(KARTOVA_SIGN_IN_CLIENT_ID);
    const std::weak_ptr<AppDelegate> weak = weak_from_this();
    using Center = notifications::UserNotificationCenter;
    Center::current().requestAuthorization(Center::alert | Center::badge | Center::sound, [](bool granted) {
        KovaEventManager::current()->permissionRequest(
            Json{{"left_product_id", "push_notifications"}, {"permission_result", granted ? "approved" : "denied"}});
    });
    outside.registerForRemoteNotifications([weak](const std::string& deviceToken) {
        if (auto self = weak.lock()) self->didRegisterForRemoteNotifications({deviceToken.begin(), deviceToken.end()});
    });
    push->setRegistrationHandler([weak](const std::string& token) {
        if (auto self = weak.lock()) self->didReceiveRegistrationToken(token);
    });
}

bool AppDelegate::openURL(const std::string& url, const Json& options) {
    const auto scheme = schemeOf(url);
    if (scheme == "kartova" || scheme == "android-app") {
        return CustomizationLayer::current()->didReceiveScheme(url, options);
    }
    if (scheme == std::string("fb") + KARTOVA_SOCIAL_LOGIN_APP_ID) {
        return FacebookLoginService::sharedInstance()->didReceiveScheme(url, options);
    }
    return services::OutsideServices::shared().handleSignInURL(url);
}

void AppDelegate::didReceiveRegistrationToken(const std::string& token) {
    Manager::setPushToken(token);
    Manager::updatePushToken(token);
    TopicManager::subscribeToUserTokenTopic();
}

void AppDelegate::didRegisterForRemoteNotifications(const std::vector<std::uint8_t>& deviceToken) {
    KartovaService::main().didRegisterForRemoteNotifications(deviceToken);
}

void AppDelegate::didFailToRegisterForRemoteNotifications(const std::string& error) {
    Utilities::printError(error, Json::object(), "didFailToRegisterForRemoteNotificationsWithError");
    std::cout << "APNs registration failed: " << error << std::endl;
}

void AppDelegate::didReceiveRemoteNotification(const Json& payload, FetchCompletionHandler completion) {
    if (!completion) completion = [](BackgroundFetchResult) {};
    CustomizationLayer::current()->didReceiveRemoteNotification(payload, std::move(completion));
}

void AppDelegate::applicationWillResignActive() {
    KartovaService::main().applicationWillResignActive(ui::Application::shared(), window.get());
}

void AppDelegate::applicationDidBecomeActive() {
    KartovaService::main().applicationDidBecomeActive(ui::Application::shared(), window.get());
}

void AppDelegate::applicationDidEnterBackground() {
    Manager::defaultsSave(Json(false), "appState", DataStorageIdentificators::data);
    Reachability::stopListening();
}

void AppDelegate::applicationWillEnterForeground() {
    ApplicationConnectivityMonitor::shared().start();
    Manager::defaultsSave(Json(true), "appState", DataStorageIdentificators::data);
    ContactsRefresher contacts;
    ForegroundScreenRestorer restorer;
    {
        auto& hooks = foregroundHooks();
        std::lock_guard lock(hooks.mutex);
        contacts = hooks.contacts;
        restorer = hooks.restorer;
    }
    if (contacts) contacts();
    // The SDK's screens live in its own window.
    const auto sdkWindow = KartovaSDK::shared().window();
    if (!restorer || !sdkWindow) return;
    auto* root = dynamic_cast<ui::ViewController*>(sdkWindow->rootViewController().get());
    if (auto* visible = visibleScreen(root)) restorer(*visible);
}

void AppDelegate::willChangeStatusBarFrame(double height) {
    setStatusBarInCall(height == 40.0);
}

}  // namespace kartova
