#include "kartova/entry/ExtractedLogic.hpp"

#include "foundation/SharedInstances.hpp"

#include <atomic>
#include <mutex>

namespace kartova {
namespace {

struct State {
    std::mutex mutex;
    EnvironmentConfig environment;
};

State& state() {
    static State* instance = [] {
        auto* made = new State;  // lives for the process: read from any thread at any time
        foundation::registerSharedInstanceReset("kartova.ExtractedLogic", [made] {
            std::lock_guard lock(made->mutex);
            made->environment = {};
        });
        return made;
    }();
    return *instance;
}

}  // namespace

EnvironmentConfig ExtractedLogic::currentEnvironment() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.environment;
}

void ExtractedLogic::setCurrentEnvironment(EnvironmentConfig environment) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.environment = std::move(environment);
}

}  // namespace kartova

// --- Retailer of the build ------------------------------------------------------------------

namespace kartova {
namespace {

std::atomic<PlatformId>& platformIdValue() {
    static auto* value = [] {
        auto* made = new std::atomic<PlatformId>(PlatformId::unknown);
        foundation::registerSharedInstanceReset("kartova.ExtractedLogic.platformID",
                                                [made] { made->store(PlatformId::unknown); });
        return made;
    }();
    return *value;
}

}  // namespace

PlatformId ExtractedLogic::platformID() {
    return platformIdValue().load();
}

void ExtractedLogic::setPlatformID(PlatformId id) {
    platformIdValue().store(id);
}

}  // namespace kartova

namespace kartova {
namespace {

struct ShortVersion {
    std::mutex mutex;
    std::string text;
};

ShortVersion& shortVersion() {
    static auto* value = [] {
        auto* made = new ShortVersion;
        foundation::registerSharedInstanceReset("kartova.ExtractedLogic.shortVersionNumber", [made] {
            std::lock_guard lock(made->mutex);
            made->text.clear();
        });
        return made;
    }();
    return *value;
}

}  // namespace

std::string ExtractedLogic::shortVersionNumber() {
    auto& version = shortVersion();
    std::lock_guard lock(version.mutex);
    return version.text;
}

void ExtractedLogic::setShortVersionNumber(std::string version) {
    auto& stored = shortVersion();
    std::lock_guard lock(stored.mutex);
    stored.text = std::move(version);
}

}  // namespace kartova

// --- Sign-in and popup settings of the build ---------------------------------------------------

namespace kartova {
namespace {

struct Customizations {
    std::mutex mutex;
    LoginCustomization login;
};

Customizations& customizations() {
    static auto* value = [] {
        auto* made = new Customizations;
        foundation::registerSharedInstanceReset("kartova.ExtractedLogic.loginCustomization", [made] {
            std::lock_guard lock(made->mutex);
            made->login = {};
        });
        return made;
    }();
    return *value;
}

}  // namespace

LoginCustomization ExtractedLogic::loginCustomization() {
    auto& c = customizations();
    std::lock_guard lock(c.mutex);
    return c.login;
}

void ExtractedLogic::setLoginCustomization(LoginCustomization customization) {
    auto& c = customizations();
    std::lock_guard lock(c.mutex);
    c.login = std::move(customization);
}

PopupCustomization ExtractedLogic::popupCustomization() {
    return {};
}

}  // namespace kartova

// --- The window shell ----------------------------------------------------------------------------

#include "kartova/entry/Constants.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"

namespace kartova {
namespace {

struct ShellState {
    std::mutex mutex;
    std::shared_ptr<KartovaDelegate> delegate;
};

ShellState& shellState() {
    static auto* value = [] {
        auto* made = new ShellState;
        foundation::registerSharedInstanceReset("kartova.appDelegate", [made] {
            std::lock_guard lock(made->mutex);
            made->delegate.reset();
        });
        return made;
    }();
    return *value;
}

std::atomic<bool>& homepageFirst() {
    static auto* value = [] {
        auto* made = new std::atomic<bool>(true);
        foundation::registerSharedInstanceReset("kartova.ExtractedLogic.isHomepageFirst", [made] { made->store(true); });
        return made;
    }();
    return *value;
}

// Text-bearing controls follow the language's direction; containers stay left to right.
void resetAppearanceDirections() {
    using Attribute = ui::SemanticContentAttribute;
    const auto textDirection = Utilities::isRTL() ? Attribute::forceRightToLeft : Attribute::forceLeftToRight;
    ui::View::setAppearanceSemanticContentAttribute("View", Attribute::forceLeftToRight);
    ui::View::setAppearanceSemanticContentAttribute("NavigationBar", Attribute::forceLeftToRight);
    for (const char* type : {"Label", "TableView", "Switch", "MaterialLikeTextField"}) {
        ui::View::setAppearanceSemanticContentAttribute(type, textDirection);
    }
}

}  // namespace

std::shared_ptr<KartovaDelegate> appDelegate() {
    auto& state = shellState();
    std::lock_guard lock(state.mutex);
    return state.delegate;
}

void setAppDelegate(std::shared_ptr<KartovaDelegate> delegate) {
    auto& state = shellState();
    std::lock_guard lock(state.mutex);
    state.delegate = std::move(delegate);
}

bool ExtractedLogic::isHomepageFirst() {
    return homepageFirst().load();
}

void ExtractedLogic::setIsHomepageFirst(bool first) {
    homepageFirst().store(first);
}

ExtractedLogic::ExtractedLogic(const WindowProvider* windowProvider, EnvironmentConfig envConfig,
                               PlatformId platformID, LoginCustomization loginCustomization)
    : windowProvider_(windowProvider) {
    Constants::setURL_API(envConfig.url);
    setCurrentEnvironment(std::move(envConfig));
    setLoginCustomization(std::move(loginCustomization));
    setPlatformID(platformID);
    setIsHomepageFirst(platformID == PlatformId::brenmoor);
}

std::shared_ptr<ui::Window> ExtractedLogic::window() const {
    return windowProvider_ ? windowProvider_->window() : nullptr;
}

void ExtractedLogic::changeRootViewController(std::shared_ptr<ui::ViewController> viewController, bool animated,
                                              std::function<void(bool)> completion) {
    const auto shown = window();
    if (!shown || !viewController) return;
    auto* oldRoot = ui::rootViewController(*shown);
    // Keep the old root alive until its teardown below has run.
    const auto keptOld = oldRoot ? std::dynamic_pointer_cast<ui::ViewController>(shown->rootViewController()) : nullptr;

    resetAppearanceDirections();
    if (auto* navigation = dynamic_cast<ui::NavigationController*>(oldRoot)) {
        navigation->setViewControllers({}, false);
    }
    viewController->view().setFrame(shown->bounds());
    // The old root is torn down once the new one is in place: presented screens dismissed at
    // once, then its view out of the hierarchy.
    auto teardown = [keptOld] {
        if (!keptOld) return;
        keptOld->dismiss(false, [keptOld] {
            if (keptOld->isViewLoaded()) keptOld->view().removeFromSuperview();
        });
    };
    if (animated) {
        ui::swapRootViewController(*shown, viewController, 0.3,
                                   [teardown, completion = std::move(completion)](bool finished) {
                                       teardown();
                                       if (completion) completion(finished);
                                   });
    } else {
        ui::setRootViewController(*shown, viewController);
        teardown();
        if (completion) completion(true);
    }
}

}  // namespace kartova
