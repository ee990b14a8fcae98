#include "kartova/analytics/EventsServiceHeaders.hpp"

#include "kartova/common/EventsAccessToken.hpp"

namespace kartova {

std::map<std::string, std::string> eventsServiceHeaders() {
    return {{"sec_token", KARTOVA_EVENTS_TOKEN}};
}

}  // namespace kartova
