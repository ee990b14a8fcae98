#include "kartova/entry/KartovaSDK.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/common/Environments.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/entry/AppLauncher.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ViewController.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <iostream>

namespace kartova {
namespace {

// Signs out a stored registered user; an anonymous one stays.
void signOutStoredRegisteredUser() {
    const auto user = Manager::DBGetCurrentUser(false);
    if (!user || user->anonymous()) return;
    if (const auto profile = CustomizationLayer::current()->profileCustomizationLayer()) profile->logout();
}

void showOnMain(const std::shared_ptr<ui::Window>& window) {
    if (!window) return;
    if (dispatch::isMainThread()) {
        window->makeKeyAndVisible();
    } else {
        dispatch::DispatchQueue::main().async([window] { window->makeKeyAndVisible(); });
    }
}

}  // namespace

KartovaSDK::KartovaSDK() : window_(std::make_shared<ui::Window>()) {
    ui::setRootViewController(*window_, std::make_shared<ui::ViewController>());
}

KartovaSDK& KartovaSDK::shared() {
    static auto* sdk = [] {
        auto* made = new KartovaSDK;  // lives for the process, like its window
        // A start after the reset begins as a new process would: no retailer's layer chosen
        // and the window showing an empty root, not the screens of the start before.
        foundation::registerSharedInstanceReset("kartova.KartovaSDK", [made] {
            made->launcher_.reset();
            made->launchOptions_ = Json();
            made->layerFactory_ = nullptr;
            ui::setRootViewController(*made->window_, std::make_shared<ui::ViewController>());
        });
        return made;
    }();
    return *sdk;
}

void KartovaSDK::launch(Json launchOptions) {
    launchOptions_ = std::move(launchOptions);
}

bool KartovaSDK::initialize(const std::string& platformID) {
    PlatformId platform;
    LoginCustomization login;
    if (platformID == "halvessa") {
        platform = PlatformId::halvessa;
        login.loginVariant = "variant1";
    } else if (platformID == "brenmoor") {
        platform = PlatformId::brenmoor;
    } else {
        Utilities::print("Trying to initialize KartovaSDK with unknown platformID");
        return false;
    }
    launcher_.reset();
    launcher_ = std::make_unique<AppLauncher>(launchOptions_, platform, this, preProductionEnvironment(), login);
    if (layerFactory_) launcher_->setLayerFactory(layerFactory_);
    launcher_->launch();
    return true;
}

void KartovaSDK::startKartovaFlow(std::shared_ptr<ui::Window> window, const std::shared_ptr<KVDelegate>& delegate,
                                  std::optional<KVUser> user, std::optional<KVRedirectAction>) {
    auto& session = SDKConsumerSession::shared();
    session.setWindow(std::move(window));
    session.setDelegate(delegate);
    // Without a user the host has nothing to say about who is signed in: the stored one stays.
    if (user) loadKartovaUser(*user);
    showOnMain(window_);
}

void KartovaSDK::loadKartovaUser(const KVUser& user) {
    auto& session = SDKConsumerSession::shared();
    if (session.userSessionToken() == user.sessionToken) return;
    signOutStoredRegisteredUser();
    const auto layer = CustomizationLayer::current();
    const auto auth = layer->authManager();
    const auto api = layer->apiCustomizationLayer();
    const auto authAPI = api ? api->authAPILayer() : nullptr;
    if (!auth || !authAPI) {
        Utilities::print("The host's user cannot be adopted: no sign-in is installed");
        return;
    }
    const std::string hostToken = user.sessionToken;
    auth->fetchKartovaToken(false, [authAPI, hostToken](bool, const std::optional<KovaError>&) {
        // Only a completed silent sign-in goes on; a failure ends the chain silently.
        authAPI->signinSilently(hostToken).startWithCompleted([hostToken] {
            const auto manager = CustomizationLayer::current()->authManager();
            if (!manager) return;
            manager->loadRegisteredUserData([hostToken](bool success, const std::optional<KovaError>&) {
                if (!success) return;
                // Remembered so that the next start with the same host user does not sign in again.
                SDKConsumerSession::shared().setUserSessionToken(hostToken);
                std::cout << "Kartova user was loaded" << std::endl;
            });
        });
    });
}

}  // namespace kartova
