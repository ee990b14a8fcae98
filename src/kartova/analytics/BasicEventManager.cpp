#include "kartova/analytics/BasicEventManager.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "kartova/config/PlatformGetters.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

namespace {
constexpr const char* kEmptyStringID = "-999";
constexpr std::int64_t kMinimumStayMilliseconds = 1000;
}  // namespace

AnalyticEvent::AnalyticEvent(std::int64_t appID, std::optional<ContextType> contextType, std::string contextID,
                             std::string contextName, std::optional<ActionType> actionType, std::string productID,
                             std::int64_t stayTime, bool isMainEvent)
    : appID(appID),
      contextType(contextType),
      contextID(std::move(contextID)),
      contextName(std::move(contextName)),
      actionType(actionType),
      stayTime(stayTime),
      productID(std::move(productID)),
      isMainEvent(isMainEvent) {}

Json AnalyticEvent::prepareData() const {
    Json data{{"app_id", std::to_string(PlatformApplicationId())},
              {"context_id", contextID},
              {"product_id", productID},
              {"stay_time", std::to_string(stayTime)},
              {"context_name", contextName}};
    if (contextType) data["context_type"] = "";
    if (actionType) data["action_type"] = "";
    return data;
}

std::string AnalyticEvent::getEventName() const {
    return contextType ? "" : "error_name";
}

void BasicEventManager::prepareToSend(const AnalyticEvent& event) {
    bool primed;
    {
        std::lock_guard lock(mutex_);
        primed = currentEvent_.has_value();
    }
    if (primed)
        mergeAndSend(event);
    else
        createNewEvent(event);
}

void BasicEventManager::createNewEvent(const AnalyticEvent& event) {
    std::lock_guard lock(mutex_);
    currentEvent_.emplace(PlatformApplicationId(), event.contextType, "", "", event.actionType, kEmptyStringID, 0,
                          false);
}

void BasicEventManager::mergeAndSend(const AnalyticEvent& event) {
    if (event.stayTime < kMinimumStayMilliseconds) return;
    std::optional<AnalyticEvent> merged;
    {
        std::lock_guard lock(mutex_);
        if (!currentEvent_) return;
        merged.emplace(currentEvent_->appID, currentEvent_->contextType, currentEvent_->contextID,
                       currentEvent_->contextName, currentEvent_->actionType, event.productID, event.stayTime, false);
    }
    send(std::move(*merged));
}

void BasicEventManager::send(AnalyticEvent event) {
    // The block keeps the manager alive while it waits on the queue.
    dispatch::DispatchQueue::global(dispatch::QoS::utility).async([self = shared_from_this(), event = std::move(event)] {
        self->sendRawEvent(event.getEventName(), event.prepareData());
    });
}

}  // namespace kartova
