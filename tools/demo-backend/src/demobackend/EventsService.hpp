#pragma once

#include "demobackend/Routes.hpp"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kartova::demo {

/// What the events service received, for tests and the demo to read back. Thread-safe.
class EventsLog {
public:
    void add(Json bulk);
    /// Every accepted bulk, oldest first.
    std::vector<Json> bulks() const;
    /// The events of every accepted bulk, in order.
    std::vector<Json> events() const;

private:
    mutable std::mutex mutex_;
    std::vector<Json> bulks_;
};

struct EventsServiceOptions {
    /// The function's path below the server root ("bm_get_events_tst").
    std::string path = "bm_get_events_tst";
    /// The value the "sec_token" header must carry; requests without it get 401.
    std::string key;
    /// The server time it reports, in milliseconds since 1970; 0 reads the clock.
    double fixedTimeMillis = 0;
};

/// The analytics events service: POST "/<path>" with "{}" asks for the server time
/// ({"time": ms}); any other JSON object is a bulk of events, kept in the log.
std::unique_ptr<Service> makeEventsService(EventsServiceOptions options, std::shared_ptr<EventsLog> log);

}  // namespace kartova::demo
