#pragma once

#include "dispatch/Clock.hpp"
#include "net/Request.hpp"
#include "net/Response.hpp"

#include <functional>
#include <memory>

namespace kartova::net {

/// What to do with a failed attempt.
struct RetryDecision {
    enum class Kind { doNotRetry, retry, retryWithDelay };
    Kind kind = Kind::doNotRetry;
    dispatch::TimeInterval delay = 0;  // seconds, for retryWithDelay

    static RetryDecision doNotRetry() { return {}; }
    static RetryDecision retry() { return {Kind::retry, 0}; }
    static RetryDecision retryWithDelay(dispatch::TimeInterval seconds) { return {Kind::retryWithDelay, seconds}; }
    bool retries() const { return kind != Kind::doNotRetry; }

    friend bool operator==(const RetryDecision&, const RetryDecision&) = default;
};

/// Decides after a failed attempt whether to send the request again. It is asked for every
/// failure except cancellation: transport errors and validation failures alike. It sees the
/// request as sent, the response (with its error) and how many attempts were made so far (1
/// after the first). It answers through `completion` exactly once, from any thread and at
/// any later time (it may first renew a session with another request). Retriers are asked in
/// the order installed; the first that asks for a retry decides.
///
/// `retry` sends the request again at once; `retryWithDelay` after that many seconds of real
/// time, measured on the session's thread (not the main queue's clock). Each new attempt goes
/// through the adapters again, starting from the request as the caller made it.
class RequestRetrier {
public:
    using Completion = std::function<void(RetryDecision)>;

    virtual ~RequestRetrier() = default;
    virtual void retry(const Request& request, const Response& response, int attemptCount,
                       Completion completion) = 0;

    /// A retrier from a closure.
    static std::shared_ptr<RequestRetrier> make(
        std::function<void(const Request&, const Response&, int, Completion)> decide);
};

}  // namespace kartova::net
