#pragma once

#include "foundation/Json.hpp"
#include "kartova/analytics/KovaEventManager.hpp"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace kartova {

/// The older stay-time event of the shelf. Context and action types matter only by presence.
class AnalyticEvent {
public:
    struct ContextType {};
    struct ActionType {};

    AnalyticEvent(std::int64_t appID, std::optional<ContextType> contextType, std::string contextID,
                  std::string contextName, std::optional<ActionType> actionType, std::string productID,
                  std::int64_t stayTime, bool isMainEvent);

    std::int64_t appID;
    std::optional<ContextType> contextType;
    std::string contextID;
    std::string contextName;
    std::optional<ActionType> actionType;
    std::int64_t stayTime;  // milliseconds
    std::string productID;
    bool isMainEvent;

    /// String values only; "app_id" is the build's application id, not `appID`.
    Json prepareData() const;
    /// "" with a context type, "error_name" without.
    std::string getEventName() const;
};

/// The default manager: adds the stay-time path on top of the typed events.
class BasicEventManager : public KovaEventManager {
public:
    /// The first stay only primes the manager; later stays of a second or more are sent.
    void prepareToSend(const AnalyticEvent& event) override;

protected:
    void createNewEvent(const AnalyticEvent& event);
    void mergeAndSend(const AnalyticEvent& event);
    /// Builds the dictionary and delivers it on the utility queue; returns at once.
    void send(AnalyticEvent event);

private:
    std::mutex mutex_;
    std::optional<AnalyticEvent> currentEvent_;
};

}  // namespace kartova
