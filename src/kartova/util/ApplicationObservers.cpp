#include "kartova/util/ApplicationObservers.hpp"

#include "foundation/Bundle.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/util/Reachability.hpp"
#include "ui/app/Application.hpp"

#include <algorithm>
#include <atomic>

namespace kartova {
namespace {

std::atomic<bool>& inCall() {
    static auto* value = [] {
        auto* made = new std::atomic<bool>(false);
        foundation::registerSharedInstanceReset("kartova.isStatusBarInCall", [made] { made->store(false); });
        return made;
    }();
    return *value;
}

}  // namespace

bool isStatusBarInCall() {
    return inCall().load();
}

void setStatusBarInCall(bool value) {
    inCall().store(value);
}

std::string AppInfo::shortVersionNumber() {
    const auto version = foundation::Bundle::shortVersion();
    return version.empty() ? "0.0.0" : version;
}

std::string AppInfo::buildNumber() {
    const auto build = foundation::Bundle::buildNumber();
    return build.empty() ? "1" : build;
}

ApplicationConnectivityMonitor& ApplicationConnectivityMonitor::shared() {
    static ApplicationConnectivityMonitor monitor;
    return monitor;
}

void ApplicationConnectivityMonitor::start() {
    // Without a reachability manager the listener does nothing.
    Reachability::startListening();
}

ApplicationLifecycleObserver& ApplicationLifecycleObserver::shared() {
    static auto* observer = [] {
        auto* made = new ApplicationLifecycleObserver;  // lives for the process
        foundation::registerSharedInstanceReset("kartova.ApplicationLifecycleObserver", [made] {
            std::lock_guard lock(made->mutex_);
            made->observers_.clear();
            made->becameActive_.remove();
            made->enteredBackground_.remove();
        });
        return made;
    }();
    return *observer;
}

void ApplicationLifecycleObserver::add(std::shared_ptr<ApplicationLifecycleObserverDelegate> observer) {
    if (!observer) return;
    std::lock_guard lock(mutex_);
    if (observers_.empty()) {
        auto& center = foundation::NotificationCenter::defaultCenter();
        enteredBackground_ = center.addObserver(ui::Application::didEnterBackgroundNotification,
                                                [this](const foundation::Notification&) {
                                                    applicationDidEnterBackground();
                                                });
        becameActive_ = center.addObserver(ui::Application::didBecomeActiveNotification,
                                           [this](const foundation::Notification&) { applicationDidBecomeActive(); });
    }
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observers_.push_back(std::move(observer));
}

std::size_t ApplicationLifecycleObserver::count() const {
    std::lock_guard lock(mutex_);
    return observers_.size();
}

std::vector<std::shared_ptr<ApplicationLifecycleObserverDelegate>> ApplicationLifecycleObserver::snapshot() const {
    std::lock_guard lock(mutex_);
    return observers_;
}

void ApplicationLifecycleObserver::applicationDidBecomeActive() {
    for (const auto& observer : snapshot()) observer->applicationDidBecomeActive();
}

void ApplicationLifecycleObserver::applicationDidEnterBackground() {
    for (const auto& observer : snapshot()) observer->applicationDidEnterBackground();
}

}  // namespace kartova
