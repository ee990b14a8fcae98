#include "notifications/UserNotificationCenter.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/SharedInstances.hpp"

namespace kartova::notifications {

struct UserNotificationCenter::State {
    std::shared_ptr<dispatch::DispatchQueue> queue = dispatch::DispatchQueue::create("notifications.center");
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    bool grantAnswer = true;
    int systemMajorVersion = 17;
    int setCategoriesCount = 0;
    std::vector<NotificationCategory> categories;
    std::vector<NotificationRequest> pending;
};

UserNotificationCenter::UserNotificationCenter() : state_(std::make_shared<State>()) {}

UserNotificationCenter& UserNotificationCenter::current() {
    static UserNotificationCenter* instance = [] {
        auto* made = new UserNotificationCenter;  // lives for the process: completions may outlive a test
        foundation::registerSharedInstanceReset("notifications.UserNotificationCenter", [made] { made->reset(); });
        return made;
    }();
    return *instance;
}

void UserNotificationCenter::requestAuthorization(unsigned, std::function<void(bool)> completion) {
    std::shared_ptr<State> state;
    bool granted = false;
    {
        std::lock_guard lock(mutex_);
        state = state_;
        granted = state->grantAnswer;
        state->status = granted ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
    }
    if (completion) state->queue->async([completion = std::move(completion), granted] { completion(granted); });
}

UserNotificationCenter::AuthorizationStatus UserNotificationCenter::authorizationStatus() const {
    std::lock_guard lock(mutex_);
    return state_->status;
}

void UserNotificationCenter::getNotificationCategories(
    std::function<void(std::vector<NotificationCategory>)> completion) {
    std::shared_ptr<State> state;
    std::vector<NotificationCategory> categories;
    {
        std::lock_guard lock(mutex_);
        state = state_;
        categories = state->categories;
    }
    if (completion) {
        state->queue->async([completion = std::move(completion), categories = std::move(categories)] {
            completion(categories);
        });
    }
}

void UserNotificationCenter::setNotificationCategories(std::vector<NotificationCategory> categories) {
    std::lock_guard lock(mutex_);
    state_->categories = std::move(categories);
    ++state_->setCategoriesCount;
}

std::vector<NotificationCategory> UserNotificationCenter::notificationCategories() const {
    std::lock_guard lock(mutex_);
    return state_->categories;
}

void UserNotificationCenter::add(NotificationRequest request) {
    std::lock_guard lock(mutex_);
    state_->pending.push_back(std::move(request));
}

std::vector<NotificationRequest> UserNotificationCenter::pendingRequests() const {
    std::lock_guard lock(mutex_);
    return state_->pending;
}

int UserNotificationCenter::systemMajorVersion() const {
    std::lock_guard lock(mutex_);
    return state_->systemMajorVersion;
}

void UserNotificationCenter::setAuthorizationAnswer(bool granted) {
    std::lock_guard lock(mutex_);
    state_->grantAnswer = granted;
}

void UserNotificationCenter::setSystemMajorVersion(int version) {
    std::lock_guard lock(mutex_);
    state_->systemMajorVersion = version;
}

int UserNotificationCenter::setCategoriesCount() const {
    std::lock_guard lock(mutex_);
    return state_->setCategoriesCount;
}

void UserNotificationCenter::flush() {
    std::shared_ptr<State> state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
    }
    state->queue->sync([] {});
}

void UserNotificationCenter::reset() {
    std::shared_ptr<State> old;
    {
        std::lock_guard lock(mutex_);
        old = std::exchange(state_, std::make_shared<State>());
    }
    // Completions still queued on the old queue finish against the old state.
}

}  // namespace kartova::notifications
