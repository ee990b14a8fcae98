#include "kartova/analytics/StatusEvents.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

std::optional<CustomerLoginStatusEvent::LoginSource> CustomerLoginStatusEvent::loginSourceFromString(
    std::string_view text) {
    if (text == "facebook") return LoginSource::facebook;
    if (text == "email") return LoginSource::email;
    return std::nullopt;
}

Json CustomerLoginStatusEvent::EventParams::toParameters() const {
    return Json{{"login_source", loginSource == LoginSource::facebook ? "facebook" : "email"}};
}

CustomerLoginStatusEvent::CustomerLoginStatusEvent(Status status, std::optional<EventParams> params, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), params ? std::make_shared<const EventParams>(*params) : nullptr),
      status_(status) {}

std::string CustomerLoginStatusEvent::name() const {
    return status_ == Status::success ? "customer_system_login_success" : "customer_system_login_fail";
}

std::string KartovaLoginStatusEvent::name() const {
    return status_ == Status::success ? "kartova_login_success" : "kartova_login_fail";
}

std::string PhoneAuthStatusEvent::name() const {
    switch (status_) {
        case Status::success: return "phone_number_request_success";
        case Status::fail: return "phone_number_request_fail";
        case Status::skip: return "phone_number_request_skip";
    }
    return {};
}

Json RegistrationStatusEvent::StatusSuccessEventParams::toParameters() const {
    return Json{{"deliverable_address", deliverableAddress}};
}

RegistrationStatusEvent::RegistrationStatusEvent(StatusSuccessEventParams success, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), std::make_shared<const StatusSuccessEventParams>(success)) {}

std::string ContinueButtonEvent::name() const {
    return status_ == Status::active ? "continue_button_active" : "continue_button_click";
}

Json CityValidationEvent::CityValidationEventParams::toParameters() const {
    return Json{{"is_valid", isValid}};
}

CityValidationEvent::CityValidationEvent(CityValidationEventParams params, KovaEventInfo info)
    : StoredAnalyticsEvent(std::move(info), std::make_shared<const CityValidationEventParams>(params)) {}

}  // namespace kartova
