#pragma once

#include "recorders/Authorization.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartova::recorders {

struct Calendar {
    std::string calendarIdentifier;
    std::string title;
};

/// A reminder: at a date, or an offset in seconds from the event's start.
struct Alarm {
    std::optional<double> absoluteDate;
    double relativeOffset = 0;
};

/// Dates are seconds since 1970.
struct Event {
    std::string eventIdentifier;
    std::string title;
    std::optional<double> startDate;
    std::optional<double> endDate;
    bool allDay = false;
    std::string location;
    std::string notes;
    std::vector<Alarm> alarms;
    std::optional<Calendar> calendar;
};

/// The device's calendar. It keeps what is saved and refuses what a calendar store refuses:
/// no access, no calendar, no start or end date, or an end before the start. Thread-safe.
class EventStore {
public:
    enum class EntityType { event, reminder };
    enum class Span { thisEvent, futureEvents };

    static AuthorizationStatus authorizationStatus(EntityType type);
    /// Prompts only while notDetermined; the completion runs later on the main queue.
    void requestAccess(EntityType type, std::function<void(bool granted, const std::optional<std::string>& error)> completion);

    std::optional<Calendar> defaultCalendarForNewEvents() const;
    /// Saves (and gives an identifier to) the event; false with `error` when refused.
    bool save(Event& event, Span span, bool commit, std::string* error = nullptr);

    // --- Scripting and inspection (tests) -------------------------------------------------
    static std::vector<Event> savedEvents();
    static void setAuthorizationStatus(EntityType type, AuthorizationStatus status);
    static void setAccessAnswer(EntityType type, bool granted);
    /// Whether the device has a calendar for new events (it has one by default).
    static void setHasDefaultCalendar(bool has);
};

/// The in-application store review prompt. The system decides whether it shows; here every
/// request is counted.
class StoreReviewController {
public:
    static void requestReview();
    static int requestCount();
};

}  // namespace kartova::recorders
