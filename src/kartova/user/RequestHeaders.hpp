#pragma once

#include <map>
#include <string>

namespace kartova {

/// The headers of an authenticated backend request: "Authorization" (Basic credentials of the
/// build's client name and the stored "userToken"), present only while a token is stored, and
/// "Session-Id" (the local analytics session's id), always. Reads the keychain on every call;
/// never fails. The result holds a secret: never log it.
std::map<std::string, std::string> createHeaders();

/// The "Authorization" value for a user token.
std::string basicAuthorization(const std::string& userToken);

}  // namespace kartova
