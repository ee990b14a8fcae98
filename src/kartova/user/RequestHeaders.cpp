#include "kartova/user/RequestHeaders.hpp"

#include "foundation/Base64.hpp"
#include "kartova/analytics/LocalSessionManager.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/BasicAuthClient.hpp"
#include "security/Keychain.hpp"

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

}  // namespace kartova
