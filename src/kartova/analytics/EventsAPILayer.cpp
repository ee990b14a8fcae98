#include "kartova/analytics/EventsAPILayer.hpp"

#include "kartova/analytics/EventsBulk.hpp"
#include "kartova/api/EventsAPIRequests.hpp"
#include "kartova/backend/HttpClient.hpp"

#include <nlohmann/json.hpp>

#include <memory>

namespace kartova {

namespace {

// Calls `completion` exactly once with what the exchange produced.
template <class V>
void load(Json body, std::function<std::optional<V>(const Json&)> read,
          std::function<void(EventsOutcome<V>)> completion) {
    auto done = std::make_shared<std::function<void(EventsOutcome<V>)>>(std::move(completion));
    auto finish = [done](EventsOutcome<V> outcome) {
        if (auto callback = std::exchange(*done, nullptr)) callback(std::move(outcome));
    };
    auto value = std::make_shared<std::optional<Json>>();
    HttpClient::shared()
        .load(EventsAPIRequests(std::move(body)), dispatch::QoS::defaultLevel)
        .start(rx::Observer<Json, KovaError>({
            .value = [value](const Json& data) { *value = data; },
            .failed = [finish](const KovaError& error) { finish({error}); },
            .completed =
                [finish, value, read] {
                    auto result = *value ? read(**value) : std::nullopt;
                    if (result)
                        finish({std::move(*result)});
                    else
                        finish({KovaError::badServerResponse()});
                },
            .interrupted = [finish] { finish({typename EventsOutcome<V>::Unanswered{}}); },
        }));
}

}  // namespace

void EventsAPILayer::sendBulk(const EventsBulk& bulk, std::function<void(EventsOutcome<Accepted>)> completion) {
    load<Accepted>(
        bulk.toServerParameters(), [](const Json&) { return std::optional<Accepted>(Accepted{}); },
        std::move(completion));
}

void EventsAPILayer::getServerTime(std::function<void(EventsOutcome<double>)> completion) {
    load<double>(
        Json::object(),
        [](const Json& data) -> std::optional<double> {
            if (!data.is_object()) return std::nullopt;
            auto time = data.find("time");
            if (time == data.end() || !time->is_number()) return std::nullopt;
            return time->get<double>();
        },
        std::move(completion));
}

}  // namespace kartova
