#pragma once

#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "net/Request.hpp"

#include <memory>
#include <optional>

namespace kartova {

/// The default authentication layer. It keeps the session's two secrets in the keychain: the
/// user token ("userToken", sent as the Basic credential) and the secret code ("secretCode",
/// which renews the session without the user). Neither is ever logged. The operations call each
/// other through their virtual slots, so a retailer subclass may replace any step. Always held
/// by a shared_ptr; a producer started after the layer is gone ends interrupted.
class DefaultAuthAPILayer : public AuthAPILayerProtocol, public std::enable_shared_from_this<DefaultAuthAPILayer> {
public:
    DefaultAuthAPILayer() = default;

    rx::SignalProducer<rx::Unit, KovaError> changePassword(const std::string& email, const std::string& password,
                                                           const std::string& newPassword) override;
    rx::SignalProducer<bool, KovaError> userExists(const std::string& username) override;
    /// Passes a present answer on; an absent one fails with the corrupted-answer error.
    virtual rx::SignalProducer<bool, KovaError> check(std::optional<bool> isExist);
    rx::SignalProducer<bool, KovaError> isSMSCodeVerified(const std::string& code) override;
    rx::SignalProducer<rx::Unit, KovaError> sendSMSCode() override;
    void signin(const std::string& username, const std::string& password, SignInHandler handler) override;
    rx::SignalProducer<rx::Unit, KovaError> signinAsGuest() override;
    void signin(const Json& parameters, SignInHandler handler) override;
    /// Keys are sent in camel case ("first_name" as "firstName").
    void signup(const Json& parameters, Handler handler) override;
    /// After the server's answer: clears "userGuid" and removes the user token and the secret
    /// code from the keychain.
    rx::SignalProducer<rx::Unit, KovaError> signout() override;
    rx::SignalProducer<bool, KovaError> signInWithFacebook(const Json& parameters) override;
    void restorePassword(const std::string& username, Handler handler) override;
    void resetPassword(const std::string& username, const std::string& code, const std::string& newPassword,
                       Handler handler) override;
    rx::SignalProducer<rx::Unit, KovaError> retrieveToken(bool withPhoneNumber) override;
    rx::SignalProducer<bool, KovaError> signinSilently(const std::string& secretCode) override;
    /// Stores the secret code; one true, never fails.
    virtual rx::SignalProducer<bool, KovaError> save(const std::string& secureCode);
    void removeToken(Handler handler) override;
    /// Has no behaviour in this system: answers (false, none) on the main queue.
    virtual void sendSMS(Handler handler);

    /// A direct call on the SDK's session (the password sign-ins, registration, recovery and
    /// the server logout): the JSON answer, or the failure with its HTTP status when there was
    /// one. Delivered on the main queue.
    struct SessionAnswer {
        std::optional<Json> json;
        std::optional<PlatformError> error;
        std::optional<int> status;
    };
    /// `url`: the REST base address followed directly by the path.
    static void sessionCall(net::HttpMethod method, const std::string& url, const Json& body,
                            std::function<void(SessionAnswer)> done);

protected:
    /// Clears "userGuid" and the keychain's session secrets; completes without a value.
    virtual rx::SignalProducer<rx::Unit, KovaError> erase();
    /// Stores the token answer: "userId" (integer) and "token" (text) are required.
    virtual rx::SignalProducer<rx::Unit, KovaError> update(std::optional<Json> params);

private:
    /// The secret code of a sign-in answer's "data", stored in the keychain; false when none.
    static bool storeSecretCode(const Json& answer);
    /// `work(layer)` while the layer lives; interrupted once it is gone.
    template <class V>
    rx::SignalProducer<V, KovaError> withSelf(
        std::function<rx::SignalProducer<V, KovaError>(const std::shared_ptr<DefaultAuthAPILayer>&)> work);
};

}  // namespace kartova
