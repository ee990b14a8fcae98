#include "kartova/api/UserDataRequests.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/config/ManagerServerErrors.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "net/ParameterEncoding.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

#include <memory>

namespace kartova {
namespace {

PlatformError failure(std::string domain, std::int64_t code, std::string description) {
    PlatformError error;
    error.domain = std::move(domain);
    error.code = code;
    error.localizedDescription = std::move(description);
    return error;
}

void send(net::HttpMethod method, std::string url, Json body, UserDataCompletion completion, bool isRepeat) {
    const auto session = sessionManager();
    if (!session) {
        dispatch::DispatchQueue::main().async([completion] {
            completion(std::nullopt, failure("kartova.session", -999, "The SDK's HTTP session is not set up"));
        });
        return;
    }
    net::Request request(method, url);
    for (const auto& [name, value] : createHeaders()) request.setHeader(name, value);
    try {
        if (!body.is_null()) net::encodeParameters(request, body, net::ParameterEncoding::json);
    } catch (const std::exception& error) {
        dispatch::DispatchQueue::main().async([completion, message = std::string(error.what())] {
            completion(std::nullopt, failure("kartova.request", -1000, message));
        });
        return;
    }
    request.validate();
    session->dataTask(
        std::move(request),
        [method, url, body, completion, isRepeat](const net::Response& response) {
            if (response.error) {
                completion(std::nullopt, PlatformError::fromResponse(response));
                return;
            }
            auto answer = foundation::parseJson(response.body);
            if (!answer) {
                completion(std::nullopt,
                           failure("kartova.json", 3840, "The data couldn't be read because it isn't in the correct format."));
                return;
            }
            const bool takenOver = Manager::handleErrors(
                *answer,
                [method, url, body, completion](bool success, std::optional<PlatformError> error) {
                    if (success) {
                        send(method, url, body, completion, true);
                    } else {
                        completion(std::nullopt, std::move(error));
                    }
                },
                isRepeat);
            if (!takenOver) completion(std::move(*answer), std::nullopt);
        },
        dispatch::DispatchQueue::main());
}

}  // namespace

void sendUserDataRequest(net::HttpMethod method, std::string url, Json body, UserDataCompletion completion) {
    if (!completion) completion = [](std::optional<Json>, std::optional<PlatformError>) {};
    send(method, std::move(url), std::move(body), std::move(completion), false);
}

}  // namespace kartova
