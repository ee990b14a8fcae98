#include "retailers/brenmoor/customization/BrenmoorLaunchManager.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/basket/MessageBar.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "reactive/Scheduler.hpp"
#include "security/Keychain.hpp"

namespace kartova {
namespace {

void brenmoorLaunchedBefore() {
    Manager::defaultsSave(Json(true), "LaunchedBefore", DataStorageIdentificators::staticData);
}

// After the relogin's sign-in the state still reads `inapp`, but the application is gone.
bool brenmoorIsInApp() {
    const auto launch = CustomizationLayer::current()->launchManager();
    return launch && launch->isInApp();
}

}  // namespace

bool BrenmoorLaunchManager::hasSessionToken() {
    // An empty (or blank) token would only send empty credentials: it counts as no session.
    const auto token = Manager::getKeychain().get("userToken");
    return token && token->find_first_not_of(" \t\r\n") != std::string::npos;
}

void BrenmoorLaunchManager::launchIfLoggedIn() {
    const std::weak_ptr<DefaultLaunchManager> weak = weak_from_this();
    checkShowSplashBanner([weak] {
        const auto self = std::static_pointer_cast<BrenmoorLaunchManager>(weak.lock());
        if (!self) return;
        if (hasSessionToken()) {
            if (self->authManager()) self->authManager()->loadUserData();
            self->openApp();
        } else if (ExtractedLogic::platformID() != PlatformId::halvessa) {
            self->openLoginView(false);
        } else {
            self->silentLoginAsAnonymous();
        }
    });
}

void BrenmoorLaunchManager::silentLoginAsAnonymous() {
    const auto api = CustomizationLayer::current()->apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    if (!auth) return;
    const std::weak_ptr<DefaultLaunchManager> weak = weak_from_this();
    const auto retry = [weak] {
        MessageBar::showSplashScreenErrorMessage([weak] {
            MessageBar::hide();
            if (const auto self = std::static_pointer_cast<BrenmoorLaunchManager>(weak.lock())) {
                self->silentLoginAsAnonymous();
            }
        });
    };
    const auto signedInAsGuest = [weak] {
        const auto self = std::static_pointer_cast<BrenmoorLaunchManager>(weak.lock());
        if (!self) return;
        if (self->launchAsAnonymous() && self->authManager()) self->authManager()->loadUserData();
        self->openApp();
        Manager::defaultsSave(Json("anonymous"), "UserSignupType", DataStorageIdentificators::data);
    };
    using Steps = rx::Observer<rx::Unit, KovaError>;
    auth->retrieveToken(false)
        .observeOn(rx::QueueScheduler::main())
        .start(Steps({.failed = [retry](const KovaError&) { retry(); },
                      .completed =
                          [auth, retry, signedInAsGuest] {
                              brenmoorLaunchedBefore();
                              auth->signinAsGuest()
                                  .observeOn(rx::QueueScheduler::main())
                                  .start(Steps({.failed = [retry](const KovaError&) { retry(); },
                                                .completed = signedInAsGuest,
                                                .interrupted = retry}));
                          },
                      .interrupted = retry}));
}

bool BrenmoorLaunchManager::launchAsAnonymous() {
    brenmoorLaunchedBefore();
    if (isInApp()) return true;
    const auto database = dbLoader();
    const auto stateBefore = database ? database->dbState.load() : DefaultDataBaseManager::DataBaseState::inited;
    if (authManager()) authManager()->loginAsAnonymous();
    if (stateBefore == DefaultDataBaseManager::DataBaseState::dbLoaded) return false;
    return isInApp();
}

void BrenmoorLaunchManager::launchAsRegistered(std::function<void(bool, std::optional<KovaError>)> completion) {
    brenmoorLaunchedBefore();
    if (const auto user = Manager::DBGetCurrentUser(false); user && !user->anonymous() && !brenmoorIsInApp()) {
        openApp();
    }
    const auto auth = authManager();
    if (!auth) {
        if (completion) completion(false, std::nullopt);
        return;
    }
    const std::weak_ptr<DefaultLaunchManager> weak = weak_from_this();
    auth->loadRegisteredUserData([weak, completion](bool success, std::optional<KovaError> error) {
        // Opened whatever the outcome: a failed load still leaves the shopper in the application.
        if (!brenmoorIsInApp()) {
            if (const auto self = weak.lock()) self->openApp();
        }
        if (completion) completion(success, std::move(error));
    });
}

}  // namespace kartova
