#include "retailers/brenmoor/customization/BrenmoorAddressAPILayer.hpp"

#include "kartova/address/AddressValidationStatus.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "net/Request.hpp"
#include "net/Response.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

void BrenmoorAddressAPILayer::validateAddress(const Json& parameters, ValidationCompletion completion) {
    auto done = [completion = std::move(completion)](bool valid, std::optional<Json> answer,
                                                     std::optional<PlatformError> error) {
        if (completion) completion(valid, std::move(answer), std::move(error));
    };
    const auto fail = [done](PlatformError error) {
        dispatch::DispatchQueue::main().async([done, error = std::move(error)] { done(false, std::nullopt, error); });
    };
    const auto session = sessionManager();
    if (!session) return fail(PlatformError{"kartova.net", -1, nullptr, "No session", {}});
    net::Request request(net::HttpMethod::post, Constants::URL_API() + "addresses/validate");
    for (const auto& [header, value] : createHeaders()) request.setHeader(header, value);
    request.setHeader("Accept", "application/json");
    try {
        request.encode(parameters, net::ParameterEncoding::json);
    } catch (const std::exception&) {
        return fail(PlatformError{"kartova.net", -1, nullptr, "The request could not be built", {}});
    }
    request.validate();
    session->dataTask(
        std::move(request),
        [done](const net::Response& response) {
            if (response.error || !response.hasHTTPResponse()) return done(false, std::nullopt, PlatformError::fromResponse(response));
            const auto body = foundation::parseJson(response.body);
            if (!body) return done(false, std::nullopt, PlatformError{"kartova.json", 3840, nullptr, "The answer is not JSON", {}});
            const auto data = body->is_object() && body->contains("data") ? (*body)["data"] : Json();
            if (const auto status = AddressValidationStatus::fromServerData(data)) {
                return done(true, Json{{"status", status->toJson()}}, std::nullopt);
            }
            done(false, std::nullopt, PlatformError{AddressValidationStatus::unknownAnswerDomain, 404, nullptr, "Unknown address validation answer", {}});
        },
        dispatch::DispatchQueue::main());
}

}  // namespace kartova
