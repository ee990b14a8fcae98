#include "kartova/analytics/StatusEvents.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace kartova {
namespace {

using Screen = AnalyticsEvent::Screen;

KovaEventInfo statusInfo(std::optional<Screen> screen = std::nullopt) {
    return KovaEventInfo("ID", "1", screen);
}

Json withStatusInfo(Json parameters, std::optional<Screen> screen = std::nullopt) {
    const Json information = statusInfo(screen).toParameters();
    for (const auto& [key, value] : information.items()) parameters[key] = value;
    return parameters;
}

TEST(StatusEventsTest, NamesAndParameters) {
    using Customer = CustomerLoginStatusEvent;
    struct Case {
        std::shared_ptr<AnalyticsEventProtocol> event;
        const char* name;
        Json parameters;
    };
    const std::vector<Case> cases = {
        {std::make_shared<Customer>(Customer::Status::fail, Customer::EventParams(Customer::LoginSource::email),
                                    statusInfo(Screen::login)),
         "customer_system_login_fail", withStatusInfo({{"login_source", "email"}}, Screen::login)},
        {std::make_shared<Customer>(Customer::Status::success, Customer::EventParams(Customer::LoginSource::facebook),
                                    statusInfo()),
         "customer_system_login_success", withStatusInfo({{"login_source", "facebook"}})},
        {std::make_shared<KartovaLoginStatusEvent>(KartovaLoginStatusEvent::Status::success, statusInfo()),
         "kartova_login_success", withStatusInfo(Json::object())},
        {std::make_shared<KartovaLoginStatusEvent>(KartovaLoginStatusEvent::Status::fail, statusInfo()), "kartova_login_fail",
         withStatusInfo(Json::object())},
        {std::make_shared<PhoneAuthStatusEvent>(PhoneAuthStatusEvent::Status::success, statusInfo()),
         "phone_number_request_success", withStatusInfo(Json::object())},
        {std::make_shared<PhoneAuthStatusEvent>(PhoneAuthStatusEvent::Status::fail, statusInfo()),
         "phone_number_request_fail", withStatusInfo(Json::object())},
        {std::make_shared<PhoneAuthStatusEvent>(PhoneAuthStatusEvent::Status::skip, statusInfo()),
         "phone_number_request_skip", withStatusInfo(Json::object())},
        {std::make_shared<RegistrationStatusEvent>(RegistrationStatusEvent::StatusSuccessEventParams(false),
                                                   statusInfo(Screen::registrationComplete)),
         "customer_registration_success", withStatusInfo({{"deliverable_address", false}}, Screen::registrationComplete)},
        {std::make_shared<ContinueButtonEvent>(ContinueButtonEvent::Status::active, statusInfo()), "continue_button_active",
         withStatusInfo(Json::object())},
        {std::make_shared<ContinueButtonEvent>(ContinueButtonEvent::Status::clicked, statusInfo(Screen::privacyPolicy)),
         "continue_button_click", withStatusInfo(Json::object(), Screen::privacyPolicy)},
        {std::make_shared<CityValidationEvent>(CityValidationEvent::CityValidationEventParams(true), statusInfo()),
         "city_validation", withStatusInfo({{"is_valid", true}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event->name(), c.name);
        EXPECT_EQ(c.event->toParameters(), c.parameters) << c.name;
    }
}

TEST(StatusEventsTest, LoginSourceReadsOnlyItsTwoTexts) {
    EXPECT_EQ(CustomerLoginStatusEvent::loginSourceFromString("facebook"), CustomerLoginStatusEvent::LoginSource::facebook);
    EXPECT_EQ(CustomerLoginStatusEvent::loginSourceFromString("email"), CustomerLoginStatusEvent::LoginSource::email);
    EXPECT_FALSE(CustomerLoginStatusEvent::loginSourceFromString("Email"));
}

}  // namespace
}  // namespace kartova
