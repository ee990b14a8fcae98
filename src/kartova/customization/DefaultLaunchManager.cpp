#include "kartova/customization/DefaultLaunchManager.hpp"

#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/VersionManager.hpp"
#include "kartova/config/OnboardingSeenFlag.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include "foundation/SharedInstances.hpp"

#include <string>

namespace kartova {
namespace {

const std::string kMain(Constants::storyboardName);

std::atomic<bool>& uiStarted() {
    static auto* value = [] {
        auto* made = new std::atomic<bool>(false);
        foundation::registerSharedInstanceReset("kartova.DefaultLaunchManager.isUIStarted",
                                                [made] { made->store(false); });
        return made;
    }();
    return *value;
}

bool staticFlag(const char* key) {
    return Manager::defaultsGetBool(key, DataStorageIdentificators::staticData, false);
}

bool hasStoredToken() {
    const auto token = Manager::getKeychain().get("userToken");
    return token && token->find_first_not_of(" \t\r\n") != std::string::npos;
}

// The controller on top of the window: presented screens first, then a navigation stack's top.
ui::ViewController* topScreenOf(const ui::Window& window) {
    auto* top = ui::rootViewController(window);
    while (top) {
        if (auto* presented = top->presentedViewController()) {
            top = presented;
        } else if (auto* navigation = dynamic_cast<ui::NavigationController*>(top); navigation && navigation->topViewController()) {
            top = navigation->topViewController();
        } else {
            break;
        }
    }
    return top;
}

std::shared_ptr<ui::ViewController> makeLoginScreen(bool fromSessionExpired) {
    auto login = ui::ScreenRegistry::shared().instantiateViewController(kMain, "LoginViewController");
    if (auto* screen = dynamic_cast<LoginScreen*>(login.get())) screen->setLaunchFromSessionExpired(fromSessionExpired);
    return login;
}

}  // namespace

DefaultLaunchManager::DefaultLaunchManager(std::shared_ptr<DefaultDataBaseManager> databaseManager,
                                           std::shared_ptr<AuthManagerProtocol> authManager)
    : authManager_(std::move(authManager)),
      dbLoader_(std::move(databaseManager)),
      versionManager_(std::make_shared<VersionManager>()) {}

bool DefaultLaunchManager::isUIStarted() {
    return uiStarted().load();
}

void DefaultLaunchManager::setIsUIStarted(bool started) {
    uiStarted().store(started);
}

void DefaultLaunchManager::setCurrentAppState(LaunchState state) {
    state_ = state;
    loginUIShown_ = false;
    Utilities::print("LaunchState: " + std::string(toString(state)));
}

void DefaultLaunchManager::show(std::shared_ptr<ui::ViewController> controller) {
    if (!controller) return;
    if (const auto shell = appDelegate()) shell->changeRootViewController(std::move(controller), true, nullptr);
}

void DefaultLaunchManager::openSplashScreen() {
    if (state_ == LaunchState::splashScreen) return;
    setCurrentAppState(LaunchState::splashScreen);
    show(CustomizationLayer::current()->splashScreen());
}

void DefaultLaunchManager::goToSelectPlatforms() {
    if (ExtractedLogic::platformID() != PlatformId::unknown || state_ == LaunchState::selectPlatorm) return;
    setCurrentAppState(LaunchState::selectPlatorm);
    show(ui::ScreenRegistry::shared().instantiateViewController(kMain, "SelectPlatformViewController"));
}

void DefaultLaunchManager::openLoginView(bool fromSessionExpired) {
    if (state_ == LaunchState::loginView) return;
    auto login = makeLoginScreen(fromSessionExpired);
    if (login) show(std::make_shared<ui::NavigationController>(login));
    setCurrentAppState(LaunchState::loginView);
}

void DefaultLaunchManager::launchIfLoggedIn() {
    if (hasStoredToken()) {
        openApp();
        return;
    }
    if (staticFlag("isMobileVerified") && ExtractedLogic::platformID() == PlatformId::unknown) {
        goToSelectPlatforms();
        return;
    }
    // The layer's own launch manager: a retailer's subclass may stand there.
    if (const auto launch = CustomizationLayer::current()->launchManager()) launch->openLoginView(false);
}

void DefaultLaunchManager::launchAsRegistered(std::function<void(bool, std::optional<KovaError>)> completion) {
    if (!isInApp()) openApp();
    if (completion) completion(true, std::nullopt);
}

void DefaultLaunchManager::openApp() {
    (void)Manager::DBGetCurrentUser(true);
    auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        ui::ScreenRegistry::shared().instantiateViewController(kMain, std::string(Constants::storyboardShelf)));
    if (!navigation) return;
    if (ExtractedLogic::isHomepageFirst()) {
        if (auto home = ui::ScreenRegistry::shared().instantiateViewController(kMain, "HomePageController")) {
            navigation->pushViewController(home, false);
        }
    } else {
        const auto database = dbLoader_ ? dbLoader_ : CustomizationLayer::current()->dataBaseManager();
        if (!database || database->dbState != DefaultDataBaseManager::DataBaseState::prepared) {
            // The splash waits for the catalogue; the state stays as it was.
            openSplashScreen();
            return;
        }
    }
    show(navigation);
    setCurrentAppState(LaunchState::inapp);
}

void DefaultLaunchManager::openOnboardingView(std::function<void()> completion) {
    const auto done = [&completion] {
        if (completion) completion();
    };
    if (state_ == LaunchState::inapp) return done();
    if (Manager::defaultsGetBool(onboardingSeenFlagKey(), DataStorageIdentificators::staticData, false)) {
        if (state_ == LaunchState::loginView) setCurrentAppState(LaunchState::onboarding);
        openApp();
        return done();
    }
    if (state_ == LaunchState::onboarding) {
        Utilities::print("Canceled segue to onboarding, currentState: " + std::string(toString(state_)));
        return done();
    }
    auto pager = ui::ScreenRegistry::shared().instantiateViewController("Onboarding",
                                                                        std::string(Constants::storyboardOnboarding));
    auto* onboarding = dynamic_cast<OnboardingScreen*>(pager.get());
    if (!onboarding) {
        openApp();
        return done();
    }
    pager->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    onboarding->setNeedToDismiss(true);
    // The completion runs once, when the presentation has finished.
    const auto shell = appDelegate();
    const auto window = shell ? shell->window() : nullptr;
    if (auto* root = window ? ui::rootViewController(*window) : nullptr) {
        root->present(pager, true, std::move(completion));
    } else {
        done();  // nothing to present on: the caller still goes on
    }
    setCurrentAppState(LaunchState::onboarding);
}

void DefaultLaunchManager::checkShowSplashBanner(std::function<void()> completion) {
    const auto done = [&completion] {
        if (completion) completion();
    };
    if (ExtractedLogic::platformID() == PlatformId::halvessa || staticFlag("ShowedSplashBannerBefore")) return done();
    auto banner = ui::ScreenRegistry::shared().instantiateViewController(kMain, "SplashBannerViewController");
    auto* window = ui::Application::shared().keyWindow();
    if (!window) return done();
    // The banner never covers the mandatory-update screen.
    if (dynamic_cast<MandatoryUpdateScreen*>(topScreenOf(*window))) return done();
    auto* showing = dynamic_cast<SplashBannerScreen*>(banner.get());
    if (!showing) return done();
    window->addSubview(banner->viewPtr());
    // Kept here while it is up; its view on the window does not keep it.
    splashBanner_ = banner;
    const std::weak_ptr<DefaultLaunchManager> weak = weak_from_this();
    showing->showBanner([weak, completion = std::move(completion)] {
        if (const auto self = weak.lock()) self->splashBanner_.reset();
        if (completion) completion();
    });
}

void DefaultLaunchManager::startLoginUI(bool withNavigationController) {
    auto login = makeLoginScreen(false);
    if (!login) return;
    loginUIShown_ = true;
    if (withNavigationController) {
        show(std::make_shared<ui::NavigationController>(login));
    } else {
        show(login);
    }
}

}  // namespace kartova
