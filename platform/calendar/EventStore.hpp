#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova::calendar {

enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

/// A reminder at an absolute time (seconds since 1970).
struct Alarm {
    double absoluteDate = 0;
    friend bool operator==(const Alarm&, const Alarm&) = default;
};

struct StructuredLocation {
    std::string title;
    friend bool operator==(const StructuredLocation&, const StructuredLocation&) = default;
};

/// A calendar entry; times in seconds since 1970.
struct Event {
    std::string title;
    std::optional<double> startDate;
    std::optional<double> endDate;
    std::optional<StructuredLocation> location;
    std::vector<Alarm> alarms;
    std::string calendarIdentifier;
};

/// Stand-in for the system's calendar store of events: the application's authorisation, the
/// access request and saving into the default calendar. It reaches no system service; it keeps
/// what the store keeps (authorisation and saved events, process-wide), answers the access
/// request as a test scripts it, and refuses what the system refuses.
class EventStore {
public:
    static constexpr const char* kDefaultCalendarIdentifier = "default";

    static AuthorizationStatus authorizationStatus();
    /// Asks for access to events. The answer comes on a background queue; while not determined
    /// it is the scripted answer (refused unless scripted), which also becomes the status.
    void requestAccess(std::function<void(bool granted, std::optional<std::string> error)> completion);
    std::string defaultCalendarForNewEvents() const { return kDefaultCalendarIdentifier; }
    /// Saves and commits; the error's description when refused: no access, no calendar, no
    /// title, no start or end date, or an end before the start.
    std::optional<std::string> save(const Event& event);

    // --- Scripting and records (tests) ------------------------------------------------------
    static void setAuthorizationStatus(AuthorizationStatus status);
    static void setAccessAnswer(bool granted);
    static std::vector<Event> savedEvents();
    static int accessRequests();
    /// Not determined, nothing saved, refused access requests.
    static void reset();
};

}  // namespace kartova::calendar
