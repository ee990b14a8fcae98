#include "kartova/pricing/ManagerPriceCall.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/JsonReader.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/util/URLRequestParameters.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "kartova/util/Utilities.hpp"
#include "net/Session.hpp"

#include <nlohmann/json.hpp>

namespace kartova::Manager {

namespace {

class PriceRequest : public URLRequestParameters {
public:
    explicit PriceRequest(Json body) : body_(std::move(body)) {}

    std::string path() const override { return "carts/price"; }
    net::HttpMethod requestMethod() const override { return net::HttpMethod::post; }
    Json parameters() const override { return body_; }
    std::optional<std::map<std::string, std::string>> headers() const override { return createHeaders(); }

private:
    Json body_;
};

void fail(const PriceCallCompletion& completion, KovaError error) {
    Utilities::print("server CLPE", error.message, error.code);
    if (completion) completion(false, std::nullopt, std::move(error));
}

void handle(const net::Response& response, const PriceCallCompletion& completion) {
    if (response.error) {
        const auto& error = *response.error;
        const std::int64_t code = error.isTransport() ? error.numericCode() : error.statusCode.value_or(error.numericCode());
        return fail(completion, KovaError{std::nullopt, error.message, code});
    }
    if (response.statusCode < 200 || response.statusCode > 299) {
        return fail(completion, KovaError{std::nullopt, "Response status code was unacceptable: " +
                                                            std::to_string(response.statusCode),
                                          response.statusCode});
    }
    if (response.body.empty()) {
        if (completion) completion(true, std::nullopt, std::nullopt);
        return;
    }
    auto reply = foundation::parseJson(response.body);
    if (!reply) return fail(completion, KovaError::badServerResponse());
    if (completion) completion(true, std::move(*reply), std::nullopt);
}

}  // namespace

void serverCalculatePrice(Json params, PriceCallCompletion completion) {
    auto& main = dispatch::DispatchQueue::main();
    const auto session = sessionManager();
    if (!session) {
        main.async([completion] { fail(completion, KovaError{std::nullopt, "No session manager layer", -1}); });
        return;
    }
    net::Request request;
    try {
        request = PriceRequest(std::move(params)).asURLRequest();
    } catch (const net::NetException& exception) {
        main.async([completion, error = exception.error()] {
            fail(completion, KovaError{std::nullopt, error.message, error.numericCode()});
        });
        return;
    }
    session->dataTask(
        std::move(request), [completion](const net::Response& response) { handle(response, completion); }, main);
}

}  // namespace kartova::Manager
