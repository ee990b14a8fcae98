#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "net/Request.hpp"
#include "net/Response.hpp"

#include <functional>
#include <memory>
#include <variant>

namespace kartova::net {
class Session;
class DataTask;
}  // namespace kartova::net

// Response handlers for the calls that talk to a session directly. Failures go to the active
// session manager layer's handle(error) before the caller hears of them; the caller's handler
// always runs exactly once, on the main queue.
namespace kartova {

/// The four times of an answer, in seconds; all 0 for an answer made by the handlers.
struct ResponseTimeline {
    double requestStartTime = 0;
    double initialResponseTime = 0;
    double requestCompletedTime = 0;
    double serializationCompletedTime = 0;
};

/// A JSON answer: the raw answer and either the JSON value or the failure.
struct JSONResponse {
    net::Response response;
    std::variant<Json, PlatformError> result;
    ResponseTimeline timeline;

    bool isSuccess() const { return std::holds_alternative<Json>(result); }
    const Json* value() const { return std::get_if<Json>(&result); }
    const PlatformError* error() const { return std::get_if<PlatformError>(&result); }
};

using RawResponseHandler = std::function<void(const net::Response& response)>;
using JSONResponseHandler = std::function<void(const JSONResponse& response)>;

/// Code and texts of a JSON answer that has no "data" member.
inline constexpr std::int64_t kMissingDataSectionCode = 2;

/// Sends `request` on `session`; the raw answer goes to `completion` on the main queue.
std::shared_ptr<net::DataTask> defaultResponse(net::Session& session, net::Request request,
                                               RawResponseHandler completion);
/// Sends `request` on `session`; its body, read as JSON (fragments allowed), goes to
/// `completion` on the main queue: the "data" member as the value, or a failure.
std::shared_ptr<net::DataTask> defaultResponseJSON(net::Session& session, net::Request request,
                                                   JSONResponseHandler completion);

/// What defaultResponse does with a finished answer (main queue).
void deliverDefaultResponse(const net::Response& response, const RawResponseHandler& completion);
/// What defaultResponseJSON does with a finished answer (main queue).
void deliverDefaultResponseJSON(const net::Response& response, const JSONResponseHandler& completion);

}  // namespace kartova
