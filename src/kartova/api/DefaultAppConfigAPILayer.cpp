#include "kartova/api/DefaultAppConfigAPILayer.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/PreferredLanguages.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "web/WebView.hpp"

#include <nlohmann/json.hpp>

#include <mutex>

namespace kartova {
namespace {

constexpr const char* kFallbackUserAgent =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 12_2 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Mobile/15E148";

/// A text worked out once per process (again after a reset of the shared instances).
struct OnceText {
    std::mutex mutex;
    std::optional<std::string> value;
};

OnceText& onceText(const char* name) {
    // Two instances, one per text; made on first use and never destroyed.
    static OnceText* agent = nullptr;
    static OnceText* language = nullptr;
    static std::once_flag made;
    std::call_once(made, [] {
        agent = new OnceText;
        language = new OnceText;
        foundation::registerSharedInstanceReset("kartova.Constants.appConfigTexts", [] {
            for (auto* text : {agent, language}) {
                std::lock_guard lock(text->mutex);
                text->value.reset();
            }
        });
    });
    return std::string_view(name) == "userAgent" ? *agent : *language;
}

template <class F>
std::string once(const char* name, F compute) {
    auto& text = onceText(name);
    std::lock_guard lock(text.mutex);
    if (!text.value) text.value = compute();
    return *text.value;
}

void postConfigurationNotifications() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(std::string(versionServiceCheck));
    center.post(std::string(PlatformConfigUpdated));
}

}  // namespace

std::string Constants::userAgent() {
    return once("userAgent", [] {
        std::optional<std::string> agent;
        web::WebView().evaluateJavaScript("navigator.userAgent",
                                          [&](std::optional<std::string> result) { agent = std::move(result); });
        return agent && !agent->empty() ? *agent : std::string(kFallbackUserAgent);
    });
}

std::string Constants::userPreferredLanguageCode() {
    return once("language", [] {
        const auto languages = foundation::preferredLanguages();
        if (languages.empty()) return std::string("en");
        return languages.front().substr(0, languages.front().find('-'));
    });
}

DefaultAppConfigRequests DefaultAppConfigRequests::loadAllAppConfig(std::int64_t appId) {
    return DefaultAppConfigRequests(Case::loadAllAppConfig, appId);
}

DefaultAppConfigRequests DefaultAppConfigRequests::loadAppConfig(std::vector<std::string> sections,
                                                                 std::int64_t appId) {
    DefaultAppConfigRequests request(Case::loadAppConfig, appId);
    request.sections_ = std::move(sections);
    return request;
}

std::string DefaultAppConfigRequests::path() const {
    const auto id = std::to_string(appId_);
    return case_ == Case::loadAllAppConfig ? "app-config/" + id : "app-config/parts/" + id;
}

net::HttpMethod DefaultAppConfigRequests::requestMethod() const {
    return case_ == Case::loadAllAppConfig ? net::HttpMethod::get : net::HttpMethod::post;
}

Json DefaultAppConfigRequests::parameters() const {
    if (case_ == Case::loadAllAppConfig) return Json{{"applicationId", appId_}};
    return Json{{"applicationId", appId_}, {"sections", sections_}};
}

std::optional<std::map<std::string, std::string>> DefaultAppConfigRequests::headers() const {
    return std::map<std::string, std::string>{
        {"X-App-Version", ExtractedLogic::shortVersionNumber()},
        {"Accept-Language", Constants::userPreferredLanguageCode()},
        {"Accept", "application/json"},
        {"User-Agent", Constants::userAgent()},
    };
}

rx::SignalProducer<bool, KovaError> DefaultAppConfigAPILayer::save(Json appConfig) {
    return rx::SignalProducer<bool, KovaError>(
        [appConfig = std::move(appConfig)](const rx::Observer<bool, KovaError>& out, const rx::Lifetime&) {
            Platform::saveToPlist(appConfig);
            out.sendValue(true);
            out.sendCompleted();
        });
}

rx::SignalProducer<bool, KovaError> DefaultAppConfigAPILayer::loadAllAppConfig(std::int64_t appId) {
    using Out = rx::Observer<bool, KovaError>;
    return rx::SignalProducer<bool, KovaError>([appId](const Out& out, const rx::Lifetime& lifetime) {
        // A failure tells the configuration's listeners that the stored configuration stays.
        auto fail = [out](const KovaError& error) {
            postConfigurationNotifications();
            out.sendFailed(error);
        };
        auto answered = std::make_shared<bool>(false);
        lifetime += HttpClient::shared().load(DefaultAppConfigRequests::loadAllAppConfig(appId)).start(
            rx::Observer<Json, KovaError>({
                .value =
                    [out, fail, answered, lifetime](const Json& payload) {
                        *answered = true;
                        // An empty or non-object answer would wipe every stored section.
                        if (!payload.is_object() || payload.empty()) return fail(KovaError::badServerResponse());
                        lifetime += save(payload).start(out);
                    },
                .failed = fail,
                .completed =
                    [out, answered] {
                        if (!*answered) out.sendInterrupted();
                    },
                .interrupted = [out] { out.sendInterrupted(); },
            }));
    });
}

rx::SignalProducer<Json, KovaError> DefaultAppConfigAPILayer::loadAppConfig(std::vector<std::string> sections,
                                                                            std::int64_t appId) {
    using Out = rx::Observer<Json, KovaError>;
    return rx::SignalProducer<Json, KovaError>(
        [sections = std::move(sections), appId](const Out& out, const rx::Lifetime& lifetime) {
            auto answered = std::make_shared<bool>(false);
            lifetime += HttpClient::shared().load(DefaultAppConfigRequests::loadAppConfig(sections, appId)).start(
                rx::Observer<Json, KovaError>({
                    .value =
                        [out, answered](const Json& payload) {
                            *answered = true;
                            if (!payload.is_object()) return out.sendFailed(KovaError::badServerResponse());
                            out.sendValue(payload);
                            out.sendCompleted();
                        },
                    .failed = [out](const KovaError& error) { out.sendFailed(error); },
                    .completed =
                        [out, answered] {
                            if (!*answered) out.sendInterrupted();
                        },
                    .interrupted = [out] { out.sendInterrupted(); },
                }));
        });
}

}  // namespace kartova
