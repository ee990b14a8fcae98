#include "kartova/analytics/AnalyticsEvent.hpp"

#include "foundation/Date.hpp"
#include "foundation/Device.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace kartova {

namespace AnalyticsEvent {
namespace {
constexpr std::array<std::pair<Screen, std::string_view>, 20> kScreenTexts{{
    {Screen::splash, "Splash screen"},
    {Screen::login, "Login screen"},
    {Screen::loginProfileDetails, "Login profile details screen"},
    {Screen::loginAddress, "Login address screen"},
    {Screen::forgotPassword, "Forgot password screen"},
    {Screen::registration, "Registration screen"},
    {Screen::onBoardingScreen, "On boarding screen"},
    {Screen::dailyDeals, "Daily deals screen"},
    {Screen::phoneAuthentication, "Phone authentication screen"},
    {Screen::privacyPolicy, "Privacy policy screen"},
    {Screen::homepage, "Homepage screen"},
    {Screen::smartShelf, "Smart shelf screen"},
    {Screen::shelves, "Shelves screen"},
    {Screen::userProfile, "User profile screen"},
    {Screen::checkout, "Checkout screen"},
    {Screen::checkoutSummary, "Checkout Summary Screen"},
    {Screen::purchaseComplete, "Purchase complete screen"},
    {Screen::smsAuth, "Sms authentication screen"},
    {Screen::storePicker, "Store picker screen"},
    {Screen::registrationComplete, "Registration complete screen"},
}};
}  // namespace

std::string_view toString(Screen screen) {
    for (const auto& [value, text] : kScreenTexts)
        if (value == screen) return text;
    return {};
}

std::optional<Screen> screenFromString(std::string_view text) {
    for (const auto& [value, screenText] : kScreenTexts)
        if (screenText == text) return value;
    return std::nullopt;
}

}  // namespace AnalyticsEvent

namespace {
constexpr const char* kEventId = "event_id";
constexpr const char* kEventTimestamp = "event_timestamp";
constexpr const char* kScreenClassName = "screen_class_name";
}  // namespace

Json AnalyticsEventProtocol::toParameters() const {
    Json result = Json::object();
    if (auto parameters = params()) {
        Json own = parameters->toParameters();
        if (own.is_object()) result = std::move(own);
    }
    for (const char* key : {kEventId, kEventTimestamp, kScreenClassName}) result.erase(key);
    const Json information = info().toParameters();
    for (const auto& [key, value] : information.items()) result[key] = value;
    return result;
}

KovaEventInfo::KovaEventInfo(std::string id, std::optional<std::string> timestamp,
                             std::optional<AnalyticsEvent::Screen> screen)
    : id_(std::move(id)), timestamp_(timestamp ? std::move(*timestamp) : currentTimestamp()), screen_(screen) {}

KovaEventInfo KovaEventInfo::make(std::optional<AnalyticsEvent::Screen> screen) {
    return KovaEventInfo(foundation::Device::makeUUID(), std::nullopt, screen);
}

std::optional<KovaEventInfo> KovaEventInfo::fromParameters(const Json& parameters) {
    if (!parameters.is_object()) return std::nullopt;
    auto id = parameters.find(kEventId);
    auto timestamp = parameters.find(kEventTimestamp);
    if (id == parameters.end() || !id->is_string() || timestamp == parameters.end() || !timestamp->is_string())
        return std::nullopt;
    std::optional<AnalyticsEvent::Screen> screen;
    if (auto text = parameters.find(kScreenClassName); text != parameters.end() && text->is_string())
        screen = AnalyticsEvent::screenFromString(text->get_ref<const std::string&>());
    return KovaEventInfo(id->get<std::string>(), timestamp->get<std::string>(), screen);
}

std::string KovaEventInfo::currentTimestamp() {
    return timestampText(foundation::Date::now().secondsSince1970);
}

std::string KovaEventInfo::timestampText(double secondsSince1970) {
    return std::to_string(static_cast<std::int64_t>(std::trunc(secondsSince1970 * 1000.0)));
}

Json KovaEventInfo::toParameters() const {
    Json parameters{{kEventId, id_}, {kEventTimestamp, timestamp_}};
    if (screen_) parameters[kScreenClassName] = AnalyticsEvent::toString(*screen_);
    return parameters;
}

KovaEventParams::KovaEventParams(Json params) : params_(std::make_shared<const Json>(std::move(params))) {}

}  // namespace kartova
