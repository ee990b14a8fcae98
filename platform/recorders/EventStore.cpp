#include "recorders/EventStore.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <atomic>
#include <mutex>

namespace kartova::recorders {
namespace {

struct CalendarState {
    std::mutex mutex;
    AuthorizationStatus status[2] = {AuthorizationStatus::notDetermined, AuthorizationStatus::notDetermined};
    bool answer[2] = {true, true};
    bool hasCalendar = true;
    std::vector<Event> saved;
    int nextIdentifier = 1;
    int reviews = 0;

    void reset() {
        std::lock_guard lock(mutex);
        status[0] = status[1] = AuthorizationStatus::notDetermined;
        answer[0] = answer[1] = true;
        hasCalendar = true;
        saved.clear();
        nextIdentifier = 1;
        reviews = 0;
    }
};

CalendarState& state() {
    static CalendarState* instance = [] {
        auto* made = new CalendarState;
        foundation::registerSharedInstanceReset("recorders.EventStore", [made] { made->reset(); });
        return made;
    }();
    return *instance;
}

int slot(EventStore::EntityType type) { return type == EventStore::EntityType::event ? 0 : 1; }

const Calendar kDefaultCalendar{"calendar.default", "Calendar"};

}  // namespace

AuthorizationStatus EventStore::authorizationStatus(EntityType type) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.status[slot(type)];
}

void EventStore::requestAccess(EntityType type, std::function<void(bool, const std::optional<std::string>&)> completion) {
    auto& s = state();
    bool granted = false;
    {
        std::lock_guard lock(s.mutex);
        auto& status = s.status[slot(type)];
        if (status == AuthorizationStatus::notDetermined) {
            status = s.answer[slot(type)] ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
        }
        granted = status == AuthorizationStatus::authorized;
    }
    if (!completion) return;
    dispatch::MainQueue::shared().async([completion = std::move(completion), granted] { completion(granted, std::nullopt); });
}

std::optional<Calendar> EventStore::defaultCalendarForNewEvents() const {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.hasCalendar || s.status[0] != AuthorizationStatus::authorized) return std::nullopt;
    return kDefaultCalendar;
}

bool EventStore::save(Event& event, Span, bool, std::string* error) {
    const auto refuse = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.status[0] != AuthorizationStatus::authorized) return refuse("Access to the calendar has not been granted.");
    if (!event.calendar) return refuse("No calendar has been set.");
    if (!event.startDate) return refuse("No start date has been set.");
    if (!event.endDate) return refuse("No end date has been set.");
    if (*event.endDate < *event.startDate) return refuse("The start date must be before the end date.");
    if (event.eventIdentifier.empty()) event.eventIdentifier = "event-" + std::to_string(s.nextIdentifier++);
    s.saved.push_back(event);
    return true;
}

std::vector<Event> EventStore::savedEvents() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.saved;
}

void EventStore::setAuthorizationStatus(EntityType type, AuthorizationStatus status) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.status[slot(type)] = status;
}

void EventStore::setAccessAnswer(EntityType type, bool granted) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.answer[slot(type)] = granted;
}

void EventStore::setHasDefaultCalendar(bool has) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.hasCalendar = has;
}

void StoreReviewController::requestReview() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    ++s.reviews;
}

int StoreReviewController::requestCount() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.reviews;
}

}  // namespace kartova::recorders
