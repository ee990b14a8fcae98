#include "kartova/api/EventsAPIRequests.hpp"

#include "kartova/common/ExtractedLogic.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

// Shared so that copies of a request (one per load) never copy a large bulk.
struct EventsAPIRequests::Body {
    Json parameters;
};

EventsAPIRequests::EventsAPIRequests(Json bulkParameters)
    : body_(std::make_shared<const Body>(Body{std::move(bulkParameters)})) {}

EventsAPIRequests::~EventsAPIRequests() = default;

std::string EventsAPIRequests::requestBaseURL() const {
    return ExtractedLogic::currentEnvironment().eventsBaseURLString;
}

std::string EventsAPIRequests::path() const {
    return ExtractedLogic::currentEnvironment().eventsPath;
}

Json EventsAPIRequests::parameters() const {
    return body_->parameters;
}

std::optional<std::map<std::string, std::string>> EventsAPIRequests::headers() const {
    return ExtractedLogic::currentEnvironment().eventsHeaders;
}

}  // namespace kartova
