#include "kartova/config/AppStatusEvents.hpp"

#include "kartova/analytics/KovaEventManager.hpp"

namespace kartova::AppStatusEvents {

void report(const Json& status) { KovaEventManager::current()->appStatusChange(status); }

}  // namespace kartova::AppStatusEvents
