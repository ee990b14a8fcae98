#include "kartova/analytics/AnalyticsProperties.hpp"

#include "foundation/Bundle.hpp"
#include "foundation/Date.hpp"
#include "foundation/Device.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/user/LocalSessionManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/StoreLinks.hpp"
#include "kartova/util/Utilities.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <mutex>

namespace kartova {

namespace {

std::string withoutDashes(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return text;
}

struct CurrentUserHook {
    std::mutex mutex;
    UserProperties::CurrentUserProvider provider;
};

CurrentUserHook& currentUserHook() {
    static auto* hook = [] {
        auto* made = new CurrentUserHook;
        foundation::registerSharedInstanceReset("kartova.UserProperties.currentUser", [made] {
            std::lock_guard lock(made->mutex);
            made->provider = nullptr;
        });
        return made;
    }();
    return *hook;
}

constexpr std::array<std::pair<SignupType, std::string_view>, 4> kSignupTexts{{
    {SignupType::facebook, "facebook"},
    {SignupType::google, "google"},
    {SignupType::email, "email"},
    {SignupType::anonymous, "anonymous"},
}};

}  // namespace

GeneralPoperties GeneralPoperties::current() {
    const auto session = LocalSessionManager::shared()->getLocalSessionInfo();
    GeneralPoperties general;
    general.sessionID = session.id;
    general.isBouncedSession = session.isBounced;
    general.isEngagedSession = session.isEngaged ? 1 : 0;
    general.eventTimestamp = KovaEventInfo::currentTimestamp();
    return general;
}

Json GeneralPoperties::toParameters() const {
    return Json{{"session_kv_id", sessionID},
                {"bounced_session", isBouncedSession},
                {"engaged_session_event", isEngagedSession},
                {"event_timestamp", eventTimestamp}};
}

DevicePoperties DevicePoperties::current() {
    DevicePoperties device;
    const auto languages = foundation::preferredLanguages();
    device.deviceLanguage = languages.empty() ? std::string("en-US") : languages.front();
    device.operationSystemVersion = foundation::Device::profile().systemVersion;
    const auto model = foundation::Device::profile().modelIdentifier;
    device.deviceCategory = model.rfind("iPad", 0) == 0 ? "Tablet" : model.rfind("iPhone", 0) == 0 ? "Mobile" : "Unknown";
    device.timezoneOffsetInSec = foundation::TimeZone::current().secondsFromGMT(foundation::Date::now());
    device.mobileModelName = model;
    return device;
}

Json DevicePoperties::toParameters() const {
    return Json{{"device_language", deviceLanguage},
                {"device_category", deviceCategory},
                {"mobile_brand_name", mobileBrandName},
                {"platform", platform},
                {"operating_system_version", operationSystemVersion},
                {"time_zone_offset_seconds", timezoneOffsetInSec},
                {"mobile_model_name", mobileModelName}};
}

AppInfoPoperties AppInfoPoperties::current() {
    AppInfoPoperties app;
    // The host application's bundle identifier, a setting of the build.
    app.appID = foundation::Bundle::identifier();
    app.retailer = Manager::defaultsGetString("platformName", DataStorageIdentificators::platform, false);
    app.appVersion = foundation::Bundle::shortVersion() + "." + foundation::Bundle::buildNumber();
    app.installSource = StoreLinks::isFromAppStore() ? "AppStore" : "manual_install";
    return app;
}

Json AppInfoPoperties::toParameters() const {
    return Json{{"app_id", appID}, {"retailer", retailer}, {"app_version", appVersion}, {"install_source", installSource}};
}

std::string_view toString(SignupType type) {
    for (const auto& [value, text] : kSignupTexts)
        if (value == type) return text;
    return {};
}

std::optional<SignupType> signupTypeFromString(std::string_view text) {
    for (const auto& [value, signupText] : kSignupTexts)
        if (signupText == text) return value;
    return std::nullopt;
}

void UserProperties::setCurrentUserProvider(CurrentUserProvider provider) {
    auto& hook = currentUserHook();
    std::lock_guard lock(hook.mutex);
    hook.provider = std::move(provider);
}

UserProperties UserProperties::current(std::optional<std::int64_t> age, std::optional<GenderType> gender) {
    CurrentUserProvider provider;
    {
        auto& hook = currentUserHook();
        std::lock_guard lock(hook.mutex);
        provider = hook.provider;
    }
    UserProperties user;
    if (auto found = provider ? provider() : std::nullopt) {
        user.isAnonymous = found->anonymous;
        user.externalUserId = found->externalId;
    }
    const auto storedId = Manager::defaultsGetAny("KartovaUserId", DataStorageIdentificators::data);
    if (storedId && storedId->is_number_integer()) user.userId = storedId->get<std::int64_t>();
    user.signupType =
        signupTypeFromString(Manager::defaultsGetString("UserSignupType", DataStorageIdentificators::data, false));
    user.udid = withoutDashes(Utilities::getDeviceID());
    user.age = age;
    user.gender = gender;
    return user;
}

Json UserProperties::toParameters() const {
    Json parameters{{"udid", udid}, {"is_anonymous", isAnonymous}};
    if (userId) parameters["user_id"] = *userId;
    if (externalUserId) parameters["external_user_id"] = *externalUserId;
    if (signupType) parameters["signup_type"] = toString(*signupType);
    if (age) parameters["age"] = *age;
    if (gender) parameters["gender"] = toString(*gender);
    return parameters;
}

AnalyticsProperties::AnalyticsProperties(Json general, Json device, Json appInfo, Json user)
    : general_(std::move(general)), device_(std::move(device)), appInfo_(std::move(appInfo)), user_(std::move(user)) {}

std::optional<AnalyticsProperties> AnalyticsProperties::fromParameters(const Json& parameters) {
    auto block = [&](const char* key) -> const Json* {
        if (!parameters.is_object()) return nullptr;
        auto found = parameters.find(key);
        return found != parameters.end() && found->is_object() ? &*found : nullptr;
    };
    const Json* general = block("general");
    const Json* device = block("device");
    const Json* appInfo = block("application");
    const Json* user = block("user_properties");
    if (!general || !device || !appInfo || !user) {
        Utilities::print("Unable to create AnalyticsProperties from params");
        return std::nullopt;
    }
    return AnalyticsProperties(*general, *device, *appInfo, *user);
}

AnalyticsProperties AnalyticsProperties::current() {
    return AnalyticsProperties(GeneralPoperties::current().toParameters(), DevicePoperties::current().toParameters(),
                               AppInfoPoperties::current().toParameters(), UserProperties::current().toParameters());
}

Json AnalyticsProperties::toParameters() const {
    return Json{{"general", general_}, {"device", device_}, {"application", appInfo_}, {"user_properties", user_}};
}

}  // namespace kartova
