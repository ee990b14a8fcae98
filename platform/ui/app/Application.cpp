#include "ui/app/Application.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/core/ViewLayerReset.hpp"

#include <algorithm>
#include <cctype>

namespace kartova::ui {

namespace {

std::string schemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    }
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

}  // namespace

const char* toString(Application::State state) {
    switch (state) {
        case Application::State::active: return "active";
        case Application::State::inactive: return "inactive";
        case Application::State::background: return "background";
    }
    return "active";
}

Application::Application() : statusBarHeight_(Screen::main().profile().statusBarHeight) {}

Application& Application::shared() {
    static Application* app = [] {
        registerViewLayerReset();
        return new Application();
    }();
    return *app;
}

void Application::transition(State to, const char* notification) {
    state_ = to;
    foundation::NotificationCenter::defaultCenter().post(notification, this);
}

void Application::resignActive() {
    if (state_ == State::active) transition(State::inactive, willResignActiveNotification);
}

void Application::becomeActive() {
    if (state_ == State::background) enterForeground();
    if (state_ == State::inactive) transition(State::active, didBecomeActiveNotification);
}

void Application::enterBackground() {
    resignActive();
    if (state_ == State::inactive) transition(State::background, didEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (state_ == State::background) transition(State::inactive, willEnterForegroundNotification);
}

void Application::allowScheme(std::string scheme) {
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    allowedSchemes_.push_back(std::move(scheme));
}

bool Application::canOpenURL(const std::string& url) const {
    if (url == openSettingsURLString) return true;
    if (canOpenRule_) return canOpenRule_(url);
    const std::string scheme = schemeOf(url);
    if (scheme.empty()) return false;
    if (scheme == "http" || scheme == "https") return true;
    return std::find(allowedSchemes_.begin(), allowedSchemes_.end(), scheme) != allowedSchemes_.end();
}

void Application::openURL(const std::string& url, std::function<void(bool)> completion) {
    const bool ok = canOpenURL(url);
    if (ok) opened_.push_back(url);
    if (completion) dispatch::MainQueue::shared().async([completion = std::move(completion), ok] { completion(ok); });
}

Rect Application::statusBarFrame() const {
    return {0, 0, Screen::main().bounds().size.width, statusBarHeight_};
}

void Application::setStatusBarHeight(double height) {
    if (height == statusBarHeight_) return;
    const Rect next{0, 0, Screen::main().bounds().size.width, height};
    const Json frame = Json::array({next.origin.x, next.origin.y, next.size.width, next.size.height});
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(willChangeStatusBarFrameNotification, this, Json{{"frame", frame}});
    statusBarHeight_ = height;
    center.post(didChangeStatusBarFrameNotification, this, Json{{"frame", frame}});
}

std::vector<Window*> Application::windows() const { return windows_; }

Window* Application::keyWindow() const { return keyWindow_; }

void Application::registerWindow(Window* window) { windows_.push_back(window); }

void Application::unregisterWindow(Window* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (keyWindow_ == window) keyWindow_ = nullptr;
}

void Application::setKeyWindow(Window* window) {
    if (keyWindow_ == window) return;
    auto& center = foundation::NotificationCenter::defaultCenter();
    Window* old = keyWindow_;
    keyWindow_ = window;
    if (old) center.post(Window::didResignKeyNotification, old);
    if (window) center.post(Window::didBecomeKeyNotification, window);
}

void Application::reset() {
    state_ = State::active;
    badge_ = 0;
    allowedSchemes_.clear();
    canOpenRule_ = nullptr;
    opened_.clear();
    statusBarHeight_ = Screen::main().profile().statusBarHeight;
    keyWindow_ = nullptr;  // windows unregister themselves when they go
}

}  // namespace kartova::ui
