#include "kartova/backend/DefaultResponseHandlers.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/SessionManagerAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "net/Session.hpp"
#include "net/SessionTask.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

void handToSessionLayer(const PlatformError& error) {
    const auto api = ActiveSlots::apiCustomizationLayer();
    if (!api) return;
    if (const auto layer = api->sessionManagerAPILayer()) layer->handle(error);
}

ResponseTimeline timelineOf(const net::Response& response) {
    const auto& m = response.metrics;
    return {m.startWallTime, m.startWallTime + m.firstByte, m.startWallTime + m.duration,
            m.startWallTime + m.duration};
}

PlatformError unreadableBody() {
    PlatformError error;
    error.domain = "kartova.json";
    error.code = 3840;  // the platform's code for text that is not JSON
    error.localizedDescription = "The data couldn't be read because it isn't in the correct format.";
    return error;
}

PlatformError missingDataSection() {
    PlatformError error;
    error.code = kMissingDataSectionCode;
    error.localizedDescription = "Failed to parse response contract";
    error.failureReason = "Failed to find 'data' section";
    return error;
}

}  // namespace

void deliverDefaultResponse(const net::Response& response, const RawResponseHandler& completion) {
    if (response.error) handToSessionLayer(PlatformError::fromResponse(response));
    if (completion) completion(response);
}

void deliverDefaultResponseJSON(const net::Response& response, const JSONResponseHandler& completion) {
    JSONResponse answer{response, Json(), timelineOf(response)};
    if (response.error) {
        answer.result = PlatformError::fromResponse(response);
    } else {
        auto parsed = foundation::parseJson(response.body);
        if (!parsed) {
            answer.result = unreadableBody();
        } else if (parsed->is_object() && parsed->contains("data")) {
            answer.result = std::move((*parsed)["data"]);
            answer.timeline = {};
        } else {
            // Not the backend's envelope: the caller's failure, not the server's state.
            answer.result = missingDataSection();
            answer.timeline = {};
            if (completion) completion(answer);
            return;
        }
    }
    if (const auto* error = answer.error()) handToSessionLayer(*error);
    if (completion) completion(answer);
}

std::shared_ptr<net::DataTask> defaultResponse(net::Session& session, net::Request request,
                                               RawResponseHandler completion) {
    return session.dataTask(
        std::move(request),
        [completion = std::move(completion)](const net::Response& response) {
            deliverDefaultResponse(response, completion);
        },
        dispatch::DispatchQueue::main());
}

std::shared_ptr<net::DataTask> defaultResponseJSON(net::Session& session, net::Request request,
                                                   JSONResponseHandler completion) {
    return session.dataTask(
        std::move(request),
        [completion = std::move(completion)](const net::Response& response) {
            deliverDefaultResponseJSON(response, completion);
        },
        dispatch::DispatchQueue::main());
}

}  // namespace kartova
