#include "kartova/config/ServerErrorHooks.hpp"

#include "foundation/SharedInstances.hpp"
#include "kartova/backend/PlatformError.hpp"

#include <mutex>

namespace kartova {
namespace {

struct Hooks {
    ServerErrorHooks::WindowProvider window;
    ServerErrorHooks::BaseScreenCheck baseScreen;
    ServerErrorHooks::SignOutHandler signOut;
    std::optional<ServerErrorHooks::AdditionalToken> additionalToken;
    ServerErrorHooks::ConfigurationReloader reloader;
    std::function<std::string()> pushToken;
    std::function<std::int64_t()> userId;
};

std::mutex& hooksMutex() {
    static std::mutex mutex;
    return mutex;
}

Hooks& hooks() {
    static Hooks* instance = [] {
        foundation::registerSharedInstanceReset("ServerErrorHooks", [] { ServerErrorHooks::reset(); });
        return new Hooks();
    }();
    return *instance;
}

// Copies the hook out so it runs without the lock.
template <class Member>
auto read(Member Hooks::*member) {
    std::lock_guard lock(hooksMutex());
    return hooks().*member;
}

template <class Member, class Value>
void write(Member Hooks::*member, Value value) {
    std::lock_guard lock(hooksMutex());
    hooks().*member = std::move(value);
}

}  // namespace

void ServerErrorHooks::setWindowProvider(WindowProvider provider) { write(&Hooks::window, std::move(provider)); }
std::shared_ptr<ui::Window> ServerErrorHooks::window() {
    const auto provider = read(&Hooks::window);
    return provider ? provider() : nullptr;
}

void ServerErrorHooks::setBaseScreenCheck(BaseScreenCheck check) { write(&Hooks::baseScreen, std::move(check)); }
bool ServerErrorHooks::isBaseScreen(const ui::ViewController& screen) {
    const auto check = read(&Hooks::baseScreen);
    return check && check(screen);
}

void ServerErrorHooks::setSignOutHandler(SignOutHandler handler) { write(&Hooks::signOut, std::move(handler)); }
void ServerErrorHooks::signOut() {
    if (const auto handler = read(&Hooks::signOut)) handler();
}

void ServerErrorHooks::setAdditionalToken(std::optional<AdditionalToken> token) {
    write(&Hooks::additionalToken, std::move(token));
}
ServerErrorHooks::AdditionalToken ServerErrorHooks::additionalToken() {
    auto token = read(&Hooks::additionalToken).value_or(AdditionalToken{});
    if (!token.refresh) {
        token.refresh = [](std::function<void(bool, std::optional<PlatformError>)> done) { done(true, std::nullopt); };
    }
    return token;
}

void ServerErrorHooks::setConfigurationReloader(ConfigurationReloader reloader) {
    write(&Hooks::reloader, std::move(reloader));
}
bool ServerErrorHooks::reloadConfiguration(std::int64_t appId, std::function<void(bool ok)> done) {
    const auto reloader = read(&Hooks::reloader);
    if (!reloader) return false;
    reloader(appId, std::move(done));
    return true;
}

void ServerErrorHooks::setPushTokenProvider(std::function<std::string()> provider) {
    write(&Hooks::pushToken, std::move(provider));
}
std::string ServerErrorHooks::pushToken() {
    const auto provider = read(&Hooks::pushToken);
    return provider ? provider() : std::string();
}
void ServerErrorHooks::setCurrentUserIdProvider(std::function<std::int64_t()> provider) {
    write(&Hooks::userId, std::move(provider));
}
std::int64_t ServerErrorHooks::currentUserId() {
    const auto provider = read(&Hooks::userId);
    return provider ? provider() : -999;
}

void ServerErrorHooks::reset() {
    std::lock_guard lock(hooksMutex());
    hooks() = Hooks();
}

}  // namespace kartova
