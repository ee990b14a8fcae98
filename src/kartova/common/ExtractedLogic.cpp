#include "kartova/common/ExtractedLogic.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/common/Constants.hpp"

#include <atomic>
#include <mutex>

namespace kartova {
namespace {

struct ExtractedLogicState {
    std::mutex mutex;
    EnvironmentConfig environment;
};

ExtractedLogicState& extractedLogicState() {
    static ExtractedLogicState* instance = [] {
        auto* made = new ExtractedLogicState;  // lives for the process: read from any thread at any time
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
    auto& s = extractedLogicState();
    std::lock_guard lock(s.mutex);
    return s.environment;
}

void ExtractedLogic::setCurrentEnvironment(EnvironmentConfig environment) {
    auto& s = extractedLogicState();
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

// --- The window shell's state --------------------------------------------------------------------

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

}  // namespace kartova
