#include "notifications/UserNotificationCenter.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <utility>

namespace kartova::notifications {

struct UserNotificationCenter::State {
    std::shared_ptr<dispatch::DispatchQueue> queue = dispatch::DispatchQueue::create("notifications.center");
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    bool grantAnswer = true;
    int systemMajorVersion = 17;
    int setCategoriesCount = 0;
    std::vector<NotificationCategory> categories;
    std::vector<NotificationRequest> pending;
    std::weak_ptr<UserNotificationCenterDelegate> delegate;
    // Completion bookkeeping, under its own lock: handlers are called from any thread.
    std::mutex completionMutex;
    std::vector<bool> completed;
    int extraCalls = 0;
    int dropped = 0;
};

namespace {

/// Shared by every copy of one response's completion handler: the first call completes the
/// response, later ones are counted, and a handler dropped uncalled is counted too.
class CompletionGuard {
public:
    CompletionGuard(std::shared_ptr<UserNotificationCenter::State> state, int index)
        : state_(std::move(state)), index_(index) {}
    ~CompletionGuard() {
        std::lock_guard lock(state_->completionMutex);
        if (!state_->completed[static_cast<std::size_t>(index_)]) ++state_->dropped;
    }
    CompletionGuard(const CompletionGuard&) = delete;
    CompletionGuard& operator=(const CompletionGuard&) = delete;

    void call() {
        std::lock_guard lock(state_->completionMutex);
        const auto at = static_cast<std::size_t>(index_);
        if (state_->completed[at]) {
            ++state_->extraCalls;
        } else {
            state_->completed[at] = true;
        }
    }

private:
    std::shared_ptr<UserNotificationCenter::State> state_;
    int index_;
};

}  // namespace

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

void UserNotificationCenter::setDelegate(std::weak_ptr<UserNotificationCenterDelegate> delegate) {
    std::lock_guard lock(mutex_);
    state_->delegate = std::move(delegate);
}

std::shared_ptr<UserNotificationCenterDelegate> UserNotificationCenter::delegate() const {
    std::lock_guard lock(mutex_);
    return state_->delegate.lock();
}

int UserNotificationCenter::deliverResponse(NotificationResponse response) {
    std::shared_ptr<State> state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
    }
    int index = 0;
    {
        std::lock_guard lock(state->completionMutex);
        index = static_cast<int>(state->completed.size());
        state->completed.push_back(false);
    }
    dispatch::MainQueue::shared().async([this, state, index, response = std::move(response)] {
        auto guard = std::make_shared<CompletionGuard>(state, index);
        auto receiver = state->delegate.lock();
        if (!receiver) {
            guard->call();  // nobody to handle it: the system completes it itself
            return;
        }
        receiver->userNotificationCenterDidReceive(*this, response, [guard] { guard->call(); });
    });
    return index;
}

bool UserNotificationCenter::isResponseCompleted(int response) const {
    std::shared_ptr<State> state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
    }
    std::lock_guard lock(state->completionMutex);
    return response >= 0 && static_cast<std::size_t>(response) < state->completed.size() &&
           state->completed[static_cast<std::size_t>(response)];
}

int UserNotificationCenter::extraCompletionCalls() const {
    std::shared_ptr<State> state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
    }
    std::lock_guard lock(state->completionMutex);
    return state->extraCalls;
}

int UserNotificationCenter::droppedCompletions() const {
    std::shared_ptr<State> state;
    {
        std::lock_guard lock(mutex_);
        state = state_;
    }
    std::lock_guard lock(state->completionMutex);
    return state->dropped;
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
