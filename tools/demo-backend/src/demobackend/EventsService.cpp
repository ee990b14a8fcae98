#include "demobackend/EventsService.hpp"

#include <chrono>

namespace kartova::demo {

void EventsLog::add(Json bulk) {
    std::lock_guard lock(mutex_);
    bulks_.push_back(std::move(bulk));
}

std::vector<Json> EventsLog::bulks() const {
    std::lock_guard lock(mutex_);
    return bulks_;
}

std::vector<Json> EventsLog::events() const {
    std::vector<Json> events;
    for (const auto& bulk : bulks()) {
        const auto list = bulk.find("events");
        if (list == bulk.end() || !list->is_array()) continue;
        for (const auto& event : *list) events.push_back(event);
    }
    return events;
}

namespace {

// Path text that cannot widen the route's pattern.
std::string escapedPattern(const std::string& path) {
    std::string pattern = "/";
    for (char c : path) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern;
}

class EventsService final : public Service {
public:
    EventsService(EventsServiceOptions options, std::shared_ptr<EventsLog> log)
        : options_(std::move(options)), log_(std::move(log)) {}

    std::string name() const override { return "events"; }

    void registerRoutes(Router& router, BackendState&) override {
        router.raw("POST", escapedPattern(options_.path), [this](const DemoRequest& request) {
            if (options_.key.empty() || request.header("sec_token") != options_.key) {
                return DemoResponse::error(401, "Unknown events key");
            }
            if (!request.json.is_object()) return DemoResponse::error(400, "The body is not a JSON object");
            if (request.json.empty()) return DemoResponse::data(Json{{"time", nowMillis()}});
            if (!request.json.contains("events") || !request.json["events"].is_array()) {
                return DemoResponse::error(400, "A bulk needs its events");
            }
            log_->add(request.json);
            return DemoResponse::data(Json::object());
        });
    }

private:
    double nowMillis() const {
        if (options_.fixedTimeMillis > 0) return options_.fixedTimeMillis;
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    }

    EventsServiceOptions options_;
    std::shared_ptr<EventsLog> log_;
};

}  // namespace

std::unique_ptr<Service> makeEventsService(EventsServiceOptions options, std::shared_ptr<EventsLog> log) {
    return std::make_unique<EventsService>(std::move(options), std::move(log));
}

}  // namespace kartova::demo
