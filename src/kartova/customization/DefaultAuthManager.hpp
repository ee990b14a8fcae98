#pragma once

#include "kartova/api/AuthManagerProtocol.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Turns the backend's sign-in, registration and sign-out calls into the SDK's own state: starts
/// the auth API layer's calls, tells the host's KVDelegate when a user registered, logged in or
/// logged out, and loads a signed-in user's data. It keeps no session state of its own (the
/// token lives in the keychain, the user in the user database). The form is emptied after a
/// sign-up (its passwords at least, when the sign-up failed) and after a sign-out, so no
/// password outlives the step that needed it. Always held by a shared_ptr; main thread.
class DefaultAuthManager : public AuthManagerProtocol, public std::enable_shared_from_this<DefaultAuthManager> {
public:
    DefaultAuthManager() = default;

    void loadUserData() override;
    void fetchKartovaToken(bool withPhoneNumber, Handler handler) override;
    bool tryLoginLegacyUser() override { return false; }
    void loginAsAnonymous() override;
    void login(const std::string& email, const std::string& password, LoginHandler successHandler) override;
    rx::SignalProducer<bool, KovaError> loginWithFacebook(const Json& parameters) override;
    void registerUser(const Json& data, Handler handler) override;
    std::optional<std::string> registeredAccountWithoutToken() const override;
    /// The server sign-out; the host hears of the logout when it completes.
    rx::SignalProducer<rx::Unit, KovaError> logout() override;
    /// The same request without telling the host: for a caller that tells it itself once the
    /// local sign-out is done, whatever the server answers.
    rx::SignalProducer<rx::Unit, KovaError> signOutAtServer();
    void loadRegisteredUserData(Handler completion) override;
    void loadUserBaskets() override;

protected:
    /// The last step of the switch to the anonymous user: the catalogue follows the platform's
    /// default store. Started, not awaited.
    virtual void updateCatalogueStore(const std::string& storeId);

private:
    /// A token fetched for the account of an earlier sign-up: the host hears of the new account
    /// now. False when no account waited for one.
    bool tokenArrivedForRegisteredAccount();
    static void syncUserBaskets();
    static void loadUserAddress();
    static void loadUserOrders();
    static void invokeSDKDelegateWithUserLoggedIn();
    static void invokeSDKDelegateWithUserRegistered();

    std::optional<std::string> accountWithoutToken_;
};

}  // namespace kartova
