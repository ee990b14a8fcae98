#include "calendar/EventStore.hpp"

#include "dispatch/DispatchQueue.hpp"

#include <mutex>

namespace kartova::calendar {
namespace {

struct StoreState {
    std::mutex mutex;
    AuthorizationStatus status = AuthorizationStatus::notDetermined;
    bool accessAnswer = false;
    int requests = 0;
    std::vector<Event> saved;
};

StoreState& state() {
    static StoreState s;
    return s;
}

}  // namespace

AuthorizationStatus EventStore::authorizationStatus() {
    std::lock_guard lock(state().mutex);
    return state().status;
}

void EventStore::requestAccess(std::function<void(bool, std::optional<std::string>)> completion) {
    bool granted = false;
    {
        std::lock_guard lock(state().mutex);
        ++state().requests;
        auto& s = state();
        if (s.status == AuthorizationStatus::notDetermined) {
            s.status = s.accessAnswer ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
        }
        granted = s.status == AuthorizationStatus::authorized;
    }
    dispatch::DispatchQueue::global().async([completion = std::move(completion), granted] {
        if (completion) completion(granted, std::nullopt);
    });
}

std::optional<std::string> EventStore::save(const Event& event) {
    std::lock_guard lock(state().mutex);
    auto& s = state();
    if (s.status != AuthorizationStatus::authorized) return "No access to the calendar";
    if (event.calendarIdentifier.empty()) return "No calendar has been set.";
    if (event.title.empty()) return "The event has no title.";
    if (!event.startDate) return "No start date has been set.";
    if (!event.endDate) return "No end date has been set.";
    if (*event.endDate < *event.startDate) return "The start date must be before the end date.";
    s.saved.push_back(event);
    return std::nullopt;
}

void EventStore::setAuthorizationStatus(AuthorizationStatus status) {
    std::lock_guard lock(state().mutex);
    state().status = status;
}

void EventStore::setAccessAnswer(bool granted) {
    std::lock_guard lock(state().mutex);
    state().accessAnswer = granted;
}

std::vector<Event> EventStore::savedEvents() {
    std::lock_guard lock(state().mutex);
    return state().saved;
}

int EventStore::accessRequests() {
    std::lock_guard lock(state().mutex);
    return state().requests;
}

void EventStore::reset() {
    std::lock_guard lock(state().mutex);
    state().status = AuthorizationStatus::notDetermined;
    state().accessAnswer = false;
    state().requests = 0;
    state().saved.clear();
}

}  // namespace kartova::calendar
