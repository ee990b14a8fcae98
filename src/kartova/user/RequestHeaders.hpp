#pragma once

#include "foundation/Json.hpp"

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

/// The backend's logout address: the REST base address followed by "auth/logout", formed once.
std::string urlToLogOut();

/// The base parameters of the auth requests: "udid" (the device id, when it has text) and, when
/// asked and known, "mobilePhone" (the stored number with its "+").
Json createParamsWithDeviceID(bool withPhoneNumber);

/// Ends the session: the data layer's extra logout, then, while a "userToken" is stored, the
/// logout request (sent with the token) and, without waiting for it, the token's deletion.
void serverRemoveToken();

}  // namespace kartova

namespace kartova::Manager {

/// The latest push registration token (in memory only; "" until one arrives).
std::string pushToken();
void setPushToken(std::string token);

/// Sends {"pushToken": token} as a partial profile update; the outcome is only logged.
void updatePushToken(const std::string& token);

}  // namespace kartova::Manager
