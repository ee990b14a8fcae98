#include "kartova/user/RequestHeaders.hpp"

#include "foundation/Base64.hpp"
#include "kartova/user/LocalSessionManager.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/BasicAuthClient.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/backend/DefaultResponseHandlers.hpp"
#include "kartova/backend/HttpClient.hpp"
#include "kartova/backend/ProfileAPILayerProtocol.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "kartova/util/Utilities.hpp"
#include "foundation/SharedInstances.hpp"
#include "net/ParameterEncoding.hpp"
#include "net/Session.hpp"
#include "security/Keychain.hpp"

#include <nlohmann/json.hpp>

#include <mutex>

namespace kartova {

std::string basicAuthorization(const std::string& userToken) {
    std::string credentials = KARTOVA_BASIC_AUTH_CLIENT;
    credentials += ':';
    credentials += userToken;
    return "Basic " +
           foundation::base64Encode(reinterpret_cast<const std::uint8_t*>(credentials.data()), credentials.size());
}

std::map<std::string, std::string> createHeaders() {
    std::map<std::string, std::string> headers;
    // An empty stored token still counts as a token.
    if (const auto token = Manager::getKeychain().get("userToken")) {
        headers.emplace("Authorization", basicAuthorization(*token));
    }
    headers.emplace("Session-Id", LocalSessionManager::shared()->getLocalSessionInfo().id);
    return headers;
}

std::string urlToLogOut() {
    return Constants::URL_API() + "auth/logout";
}

Json createParamsWithDeviceID(bool withPhoneNumber) {
    Json parameters = Json::object();
    if (const auto udid = Utilities::getDeviceID(); hasText(udid)) parameters["udid"] = udid;
    if (withPhoneNumber) {
        if (const auto phone = Manager::getPhoneNumberWithoutFormatWithPrefix(); hasText(phone)) {
            parameters["mobilePhone"] = phone;
        }
    }
    return parameters;
}

void serverRemoveToken() {
    if (const auto data = ActiveSlots::dataCustomizationLayer()) data->additionalLogout();
    auto& keychain = Manager::getKeychain();
    if (!keychain.get("userToken")) return;
    // Built now, so it still carries the token, which is deleted before the request leaves: its
    // refusal (the server's own sign-out may get there first) must find the session already
    // ended here, or the retrier would take it for an expired one and renew or end it again.
    net::Request request(net::HttpMethod::get, urlToLogOut());
    for (const auto& [name, value] : createHeaders()) request.setHeader(name, value);
    request.validate();
    keychain.remove("userToken");
    if (const auto session = sessionManager()) {
        defaultResponseJSON(*session, std::move(request),
                            [](const JSONResponse&) { Utilities::print("Token is deleted"); });
    } else {
        Utilities::print("Token is deleted");
    }
}

}  // namespace kartova

namespace kartova::Manager {
namespace {

struct PushTokenState {
    std::mutex mutex;
    std::string token;
};

PushTokenState& pushTokenState() {
    static auto* state = [] {
        auto* made = new PushTokenState;
        foundation::registerSharedInstanceReset("kartova.Manager.pushToken", [made] {
            std::lock_guard lock(made->mutex);
            made->token.clear();
        });
        return made;
    }();
    return *state;
}

}  // namespace

std::string pushToken() {
    auto& state = pushTokenState();
    std::lock_guard lock(state.mutex);
    return state.token;
}

void setPushToken(std::string token) {
    auto& state = pushTokenState();
    std::lock_guard lock(state.mutex);
    state.token = std::move(token);
}

void updatePushToken(const std::string& token) {
    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto profile = api ? api->profileAPILayer() : nullptr;
    if (!profile) {
        Utilities::print("Error while trying to update the token: no profile API layer");
        return;
    }
    profile->updatePartially(Json{{"pushToken", token}})
        .start(rx::Observer<rx::Unit, KovaError>(rx::Observer<rx::Unit, KovaError>::Callbacks{
            nullptr,
            [](const KovaError& error) { Utilities::print("Error while trying to update the token: " + error.message); },
            [] { Utilities::print("Push Token Updated"); },
            nullptr,
        }));
}

}  // namespace kartova::Manager
