#include "kartova/analytics/StatusEvents.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

namespace kartova {
namespace {

using Screen = AnalyticsEvent::Screen;

KovaEventInfo info(std::optional<Screen> screen = std::nullopt) {
    return KovaEventInfo("ID", "1", screen);
}

Json withInfo(Json parameters, std::optional<Screen> screen = std::nullopt) {
    const Json information = info(screen).toParameters();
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
                                    info(Screen::login)),
         "customer_system_login_fail", withInfo({{"login_source", "email"}}, Screen::login)},
        {std::make_shared<Customer>(Customer::Status::success, Customer::EventParams(Customer::LoginSource::facebook),
                                    info()),
         "customer_system_login_success", withInfo({{"login_source", "facebook"}})},
        {std::make_shared<KartovaLoginStatusEvent>(KartovaLoginStatusEvent::Status::success, info()),
         "kartova_login_success", withInfo(Json::object())},
        {std::make_shared<KartovaLoginStatusEvent>(KartovaLoginStatusEvent::Status::fail, info()), "kartova_login_fail",
         withInfo(Json::object())},
        {std::make_shared<PhoneAuthStatusEvent>(PhoneAuthStatusEvent::Status::success, info()),
         "phone_number_request_success", withInfo(Json::object())},
        {std::make_shared<PhoneAuthStatusEvent>(PhoneAuthStatusEvent::Status::fail, info()),
         "phone_number_request_fail", withInfo(Json::object())},
        {std::make_shared<PhoneAuthStatusEvent>(PhoneAuthStatusEvent::Status::skip, info()),
         "phone_number_request_skip", withInfo(Json::object())},
        {std::make_shared<RegistrationStatusEvent>(RegistrationStatusEvent::StatusSuccessEventParams(false),
                                                   info(Screen::registrationComplete)),
         "customer_registration_success", withInfo({{"deliverable_address", false}}, Screen::registrationComplete)},
        {std::make_shared<ContinueButtonEvent>(ContinueButtonEvent::Status::active, info()), "continue_button_active",
         withInfo(Json::object())},
        {std::make_shared<ContinueButtonEvent>(ContinueButtonEvent::Status::clicked, info(Screen::privacyPolicy)),
         "continue_button_click", withInfo(Json::object(), Screen::privacyPolicy)},
        {std::make_shared<CityValidationEvent>(CityValidationEvent::CityValidationEventParams(true), info()),
         "city_validation", withInfo({{"is_valid", true}})},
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
