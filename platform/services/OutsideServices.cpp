#include "services/OutsideServices.hpp"

#include "foundation/SharedInstances.hpp"

namespace kartova::services {

OutsideServices& OutsideServices::shared() {
    static auto* services = [] {
        auto* made = new OutsideServices;
        foundation::registerSharedInstanceReset("kartova.services.OutsideServices", [made] { made->reset(); });
        return made;
    }();
    return *services;
}

void OutsideServices::reset() {
    std::lock_guard lock(mutex_);
    mapsKey_.reset();
    crashReporter_ = false;
    signInClientID_.reset();
    remoteRegistered_ = false;
    onToken_ = nullptr;
}

void OutsideServices::provideMapsKey(std::string key) {
    std::lock_guard lock(mutex_);
    mapsKey_ = std::move(key);
}

std::optional<std::string> OutsideServices::mapsKey() const {
    std::lock_guard lock(mutex_);
    return mapsKey_;
}

void OutsideServices::startCrashReporter() {
    std::lock_guard lock(mutex_);
    crashReporter_ = true;
}

bool OutsideServices::isCrashReporterStarted() const {
    std::lock_guard lock(mutex_);
    return crashReporter_;
}

void OutsideServices::setSignInClientID(std::string clientID) {
    std::lock_guard lock(mutex_);
    signInClientID_ = std::move(clientID);
}

std::optional<std::string> OutsideServices::signInClientID() const {
    std::lock_guard lock(mutex_);
    return signInClientID_;
}

bool OutsideServices::handleSignInURL(const std::string&) {
    return false;
}

void OutsideServices::registerForRemoteNotifications(std::function<void(const std::string&)> onToken) {
    std::lock_guard lock(mutex_);
    remoteRegistered_ = true;
    onToken_ = std::move(onToken);
}

bool OutsideServices::isRegisteredForRemoteNotifications() const {
    std::lock_guard lock(mutex_);
    return remoteRegistered_;
}

void OutsideServices::deliverDeviceToken(const std::string& deviceToken) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(mutex_);
        if (!remoteRegistered_) return;
        handler = onToken_;
    }
    if (handler) handler(deviceToken);
}

}  // namespace kartova::services
