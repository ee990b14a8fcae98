#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/backend/PlatformError.hpp"
#include "reactive/SignalProducer.hpp"

#include <functional>
#include <optional>
#include <string>

namespace kartova {

/// The authentication API layer: who the user is. Producer operations are cold and deliver on
/// the HTTP client's queue; handler operations send at once and call their handler exactly once
/// on the main queue.
class AuthAPILayerProtocol {
public:
    /// (signed in, error, HTTP status of a failed answer)
    using SignInHandler = std::function<void(bool, std::optional<PlatformError>, std::optional<int>)>;
    /// (succeeded, error)
    using Handler = std::function<void(bool, std::optional<PlatformError>)>;

    virtual ~AuthAPILayerProtocol() = default;

    /// Sends the SMS code to the stored phone number ("auth/sendcode").
    virtual rx::SignalProducer<rx::Unit, KovaError> sendSMSCode() = 0;
    /// True when the backend accepted the code, false for any other answer; fails (with the
    /// request's error) only when no answer came at all (isTransportFailure).
    virtual rx::SignalProducer<bool, KovaError> isSMSCodeVerified(const std::string& code) = 0;
    /// Completes without a value once the user token is stored.
    virtual rx::SignalProducer<rx::Unit, KovaError> retrieveToken(bool withPhoneNumber) = 0;
    /// The server logout ("auth/logout"); the keychain is not touched.
    virtual void removeToken(Handler handler) = 0;
    /// Whether the backend knows the user name.
    virtual rx::SignalProducer<bool, KovaError> userExists(const std::string& username) = 0;
    virtual void signin(const std::string& username, const std::string& password, SignInHandler handler) = 0;
    /// Renews the session with the stored secret code (request "auth/signin/silence"), stores
    /// the renewed code and yields true; fails with the request's KovaError.
    virtual rx::SignalProducer<bool, KovaError> signinSilently(const std::string& secretCode) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> signinAsGuest() = 0;
    /// The password sign-in with a ready body ({"username", "password"}).
    virtual void signin(const Json& parameters, SignInHandler handler) = 0;
    virtual void signup(const Json& parameters, Handler handler) = 0;
    virtual rx::SignalProducer<bool, KovaError> signInWithFacebook(const Json& parameters) = 0;
    /// Completes without a value once the local session is cleared.
    virtual rx::SignalProducer<rx::Unit, KovaError> signout() = 0;
    /// Asks the backend to e-mail a reset code to the user name ("auth/recover/password").
    virtual void restorePassword(const std::string& username, Handler handler) = 0;
    /// Sets a new password with the e-mailed reset code ("auth/reset/password").
    virtual void resetPassword(const std::string& username, const std::string& code, const std::string& newPassword,
                               Handler handler) = 0;
    virtual rx::SignalProducer<rx::Unit, KovaError> changePassword(const std::string& email,
                                                                   const std::string& password,
                                                                   const std::string& newPassword) = 0;
};

}  // namespace kartova
