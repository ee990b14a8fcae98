#pragma once

#include "kartova/backend/KovaError.hpp"

#include <functional>
#include <optional>
#include <variant>

namespace kartova {

class EventsBulk;

/// How one exchange with the events service ended: accepted (with the value), refused with an
/// error, or without any answer (lost connection, unusable address, unexpected status).
template <class V>
struct EventsOutcome {
    struct Unanswered {};
    std::variant<V, KovaError, Unanswered> result;

    bool succeeded() const { return result.index() == 0; }
    const KovaError* error() const { return std::get_if<KovaError>(&result); }
};

struct Accepted {};

/// The events service. Completions arrive on the HTTP client's response queue.
class EventsAPILayerProtocol {
public:
    virtual ~EventsAPILayerProtocol() = default;
    virtual void sendBulk(const EventsBulk& bulk, std::function<void(EventsOutcome<Accepted>)> completion) = 0;
    /// The service's time in milliseconds since 1970; a reply without a numeric "time" fails
    /// as a bad server response.
    virtual void getServerTime(std::function<void(EventsOutcome<double>)> completion) = 0;
};

/// Both calls POST through the shared HttpClient to the environment's events address.
class EventsAPILayer final : public EventsAPILayerProtocol {
public:
    void sendBulk(const EventsBulk& bulk, std::function<void(EventsOutcome<Accepted>)> completion) override;
    void getServerTime(std::function<void(EventsOutcome<double>)> completion) override;
};

}  // namespace kartova
