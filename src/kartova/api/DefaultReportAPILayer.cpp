#include "kartova/api/DefaultReportAPILayer.hpp"

#include "kartova/api/ApiRequest.hpp"
#include "kartova/backend/HttpClient.hpp"

namespace kartova {
namespace {

rx::SignalProducer<rx::Unit, KovaError> post(std::string path, Json body) {
    return HttpClient::shared()
        .load(ApiRequest(net::HttpMethod::post, std::move(path), std::move(body)))
        .map([](const Json&) { return rx::Unit{}; });
}

}  // namespace

rx::SignalProducer<rx::Unit, KovaError> DefaultReportAPILayer::sendReport(Json report) {
    return post("report/regular", report.is_null() ? Json::object() : std::move(report));
}

rx::SignalProducer<rx::Unit, KovaError> DefaultReportAPILayer::sendFeedback(Feedback feedback) {
    Json body = Json::object();
    body["text"] = std::move(feedback.text);
    body["rate"] = feedback.rate;
    return post("report/feedback", std::move(body));
}

}  // namespace kartova
