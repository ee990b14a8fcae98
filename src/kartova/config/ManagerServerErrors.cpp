#include "kartova/config/ManagerServerErrors.hpp"

#include "foundation/JsonReader.hpp"
#include "foundation/NotificationCenter.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "kartova/config/ManagerMaintenance.hpp"
#include "kartova/config/ManagerRelogin.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/ServerErrorCode.hpp"
#include "kartova/config/ServerErrorHooks.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/storage/PrecachedData.hpp"
#include "kartova/util/Utilities.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/ViewController.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace kartova::Manager {
namespace {

using foundation::JsonReader;
constexpr auto platformStore = DataStorageIdentificators::platform;

void postModeChanged() { foundation::NotificationCenter::defaultCenter().post(std::string(maintenanceModeChanged)); }

// The message of a "data" object: absent without one, "" when its "message" is no text.
Json messageOf(const JsonReader& data) {
    if (!data.exists() || !data.dictionary()) return nullptr;
    return data["message"].stringValue();
}

// The settings list cannot hold "no value": an absent message is dropped from its section.
void saveMessage(Json message, std::string_view key, std::string_view section) {
    if (!message.is_null()) {
        defaultsSave(std::move(message), key, platformStore);
        return;
    }
    auto members = defaultsGetAny(section, platformStore).value_or(Json::object());
    if (!members.is_object()) members = Json::object();
    members.erase("message");
    defaultsSave(std::move(members), section, platformStore);
    precachedData().erase(section);
    precachedData().erase(key);
}

void enterMaintenance(Json message) {
    saveMessage(std::move(message), Platform::Data::Maintenance::message, Platform::Data::Maintenance::path);
    defaultsSave(true, Platform::Data::Maintenance::enabled, platformStore);
    postModeChanged();
}

void enterOverload(const JsonReader& retryAfter, Json message) {
    defaultsSave(retryAfter.exists() ? retryAfter.intValue() : std::int64_t{60}, Platform::Data::Overload::retryAfter,
                 platformStore);
    saveMessage(std::move(message), Platform::Data::Overload::message, Platform::Data::Overload::path);
    defaultsSave(true, Platform::Data::Overload::enabled, platformStore);
    postModeChanged();
}

double retrySeconds(const JsonReader& retryAfter) { return retryAfter.exists() ? retryAfter.doubleValue() : 60.0; }

ui::ViewController* topMost(ui::ViewController* controller) {
    while (controller) {
        if (auto* presented = controller->presentedViewController()) {
            controller = presented;
        } else if (auto* navigation = dynamic_cast<ui::NavigationController*>(controller);
                   navigation && navigation->topViewController()) {
            controller = navigation->topViewController();
        } else {
            break;
        }
    }
    return controller;
}

PlatformError envelopeError(const Json& envelope, std::int64_t code) {
    const JsonReader reader(envelope);
    PlatformError error;
    error.domain = reader["data"].stringValue();
    error.code = code;
    error.userInfo = Json{{"data", envelope}};
    return error;
}

// Calls the caller's handler at most once, whatever the paths below do.
RefreshSuccessHandler once(RefreshSuccessHandler handler) {
    auto called = std::make_shared<bool>(false);
    return [called, handler = std::move(handler)](bool success, std::optional<PlatformError> error) {
        if (*called) return;
        *called = true;
        if (handler) handler(success, std::move(error));
    };
}

void handleForbidden(const Json& envelope, const PlatformError& error, const RefreshSuccessHandler& handler,
                     bool isRepeat) {
    Utilities::print("Relogin: " + Utilities::debugDescription(envelope));
    const JsonReader data = JsonReader(envelope)["data"];
    const auto token = ServerErrorHooks::additionalToken();
    if (data.string() == "Forbidden") {
        showAlertWithRelogin();
        handler(false, error);
        return;
    }
    if (data.stringValue() != token.forbiddenKey) {
        handler(false, error);
        return;
    }
    if (!getKeychain().get(token.tokenKey)) {
        showAlertWithRelogin();
        sendLoginCrashEvent();
        handler(false, error);
        return;
    }
    // A refresh that never answers must not leave the caller waiting for ever.
    const auto cancelTimeout = Utilities::delay(kTokenRefreshTimeout, [handler, error] { handler(false, error); });
    token.refresh([handler, error, isRepeat, cancelTimeout](bool ok, std::optional<PlatformError> refreshError) {
        cancelTimeout(true);
        if (ok && !isRepeat) {
            handler(true, std::nullopt);
            return;
        }
        handler(false, refreshError.value_or(error));
        if (!ok) {
            showAlertWithRelogin();
            sendLoginCrashEvent();
        }
    });
}

}  // namespace

void showOfflineBanner() {
    const auto window = ServerErrorHooks::window();
    if (!window) return;
    auto* root = dynamic_cast<ui::ViewController*>(window->rootViewController().get());
    auto* top = topMost(root);
    if (!top || !ServerErrorHooks::isBaseScreen(*top)) return;
    ui::InAppBanner::show(std::string(offlineModeText), {ui::InAppBanner::Style::warning,
                                                         ui::InAppBanner::kStatusBarWindowLevel, kOfflineBannerDuration});
}

void handle(const PlatformError& error) {
    const Json* data = error.userInfo.is_object() && error.userInfo.contains("data") ? &error.userInfo["data"] : nullptr;
    static const Json noMembers = Json::object();
    // A body that is not an object reads as one without members.
    const JsonReader body(data && data->is_object() ? data : &noMembers);

    switch (static_cast<ServerErrorCode>(error.code)) {
        case ServerErrorCode::offline:
            showOfflineBanner();
            return;
        case ServerErrorCode::maintenance:
            serverGetPlatformCheckForMaintenanceMode(60, 0);
            enterMaintenance(messageOf(body["data"]));
            return;
        case ServerErrorCode::overload:
            enterOverload(body["retry_after"], messageOf(body["data"]));
            serverGetPlatformCheckForMaintenanceMode(retrySeconds(body["retry_after"]), 0);
            return;
        case ServerErrorCode::forbidden:
            break;
    }
    Utilities::writeLogLine("Failure with code: " + std::to_string(error.code));
}

bool handleErrors(const Json& envelope, RefreshSuccessHandler handler, bool isRepeat) {
    const JsonReader reader(envelope);
    if (reader["responseType"].string() == "success") return false;

    const auto codeValue = reader["code"].int64();
    const std::int64_t code = codeValue ? *codeValue : reader["status"].intValue();
    const auto error = envelopeError(envelope, code);
    auto report = once(std::move(handler));

    switch (static_cast<ServerErrorCode>(code)) {
        case ServerErrorCode::forbidden:
            handleForbidden(envelope, error, report, isRepeat);
            return true;
        case ServerErrorCode::maintenance:
            enterMaintenance(messageOf(reader["data"]));
            serverGetPlatformCheckForMaintenanceMode(60, 0);
            break;
        case ServerErrorCode::overload:
            if (!defaultsGetBool(Platform::Data::Overload::enabled, platformStore, false)) {
                const auto data = reader["data"];
                const JsonReader retryAfter = data.dictionary() ? data["retry_after"] : JsonReader();
                enterOverload(retryAfter, messageOf(data));
                serverGetPlatformCheckForMaintenanceMode(retrySeconds(retryAfter), 0);
            }
            break;
        case ServerErrorCode::offline:
            report(false, error);
            showOfflineBanner();
            return true;
    }
    report(false, error);
    return true;
}

}  // namespace kartova::Manager
