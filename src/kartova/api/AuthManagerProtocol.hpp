#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"

#include <functional>
#include <optional>
#include <string>

namespace kartova {

/// Sign-in, registration and sign-out, and the registration form the sign-in walk-through fills
/// page by page. The operations are replaceable (the default turns the auth API layer's calls
/// into the SDK's state and tells the host); the form and its setters are the same for every
/// implementation. Main thread.
class AuthManagerProtocol {
public:
    /// (succeeded, error)
    using Handler = std::function<void(bool success, std::optional<KovaError> error)>;
    /// (signed in, error, HTTP status of a failed answer)
    using LoginHandler = std::function<void(bool success, std::optional<KovaError> error, std::optional<int> code)>;

    AuthManagerProtocol();
    virtual ~AuthManagerProtocol();
    AuthManagerProtocol(const AuthManagerProtocol&) = delete;
    AuthManagerProtocol& operator=(const AuthManagerProtocol&) = delete;

    // --- The registration form ---------------------------------------------------------------

    /// What the registration screens collected; {"subscription": {}, "profile": {}} at first.
    /// The screens read and write its entries directly.
    Json& registrationData() { return registrationData_; }
    const Json& registrationData() const { return registrationData_; }
    void setRegistrationData(Json data) { registrationData_ = std::move(data); }
    /// Screen-local answers that are never sent ("checkState").
    Json& localDict() { return localDict_; }
    const Json& localDict() const { return localDict_; }

    /// The "profile" entry when it is an object. Setting none removes the entry.
    std::optional<Json> profile() const;
    void setProfile(std::optional<Json> profile);
    /// The profile's "subscription" entry when both are objects. Setting writes through the
    /// profile (nothing without one); setting none removes the entry.
    std::optional<Json> subscriptions() const;
    void setSubscriptions(std::optional<Json> subscriptions);

    /// Sets "firstName" and "lastName" in the profile (nothing without a profile object).
    void setFirstName(const std::string& firstName, const std::string& lastName);
    /// Merges the "subscriptions" object of the "Platform" settings into the profile's
    /// subscriptions, stored entries winning (nothing unless both are objects).
    void setSubscriptions();
    void setAddress(Json address);
    /// Kept in localDict, not in the form.
    void setCheckState(bool checkState);
    /// "username" and "password" at the top level.
    void setUsername(const std::string& username, const std::string& password);
    void setPhoneNumber(const std::string& phoneNumber);
    void setEmail(const std::string& email);
    /// "account" = {"username", "password"}, replacing an earlier one.
    void setAccountUsername(const std::string& username, const std::string& password);
    /// The last registration step: the names (and the form's "phoneNumber" and "email") into the
    /// profile, then "account" = {"username": the form's "email" when there is one, "password"}.
    /// Nothing without a profile object. A non-empty `membership` (the identity number) is stored
    /// in the profile as "membership".
    void setPassword(const std::string& password, const std::string& firstName, const std::string& lastName,
                     const std::string& membership);

    // --- Operations --------------------------------------------------------------------------

    /// At launch: records the offline status and, online with a registered user, loads that
    /// user's data.
    virtual void loadUserData() = 0;
    /// A fresh SDK token from the backend; (true, none) once it is stored.
    virtual void fetchKartovaToken(bool withPhoneNumber, Handler handler) = 0;
    virtual bool tryLoginLegacyUser() = 0;
    /// Switches to the anonymous user without a backend call.
    virtual void loginAsAnonymous() = 0;
    virtual void login(const std::string& email, const std::string& password, LoginHandler successHandler) = 0;
    /// The social sign-in; not started.
    virtual rx::SignalProducer<bool, KovaError> loginWithFacebook(const Json& parameters) = 0;
    /// (false, error): no account was made. (true, none): registered and loaded. (true, error):
    /// the backend made the account, but its token or profile did not load; the shopper goes on
    /// as registered and the load runs again later.
    virtual void registerUser(const Json& data, Handler handler) = 0;
    /// The user name of an account the backend made whose token could not be fetched yet: the
    /// shopper signs in with it (or its next load fetches the token first).
    virtual std::optional<std::string> registeredAccountWithoutToken() const { return std::nullopt; }
    /// The backend sign-out; not started. The caller clears the local state after it.
    virtual rx::SignalProducer<rx::Unit, KovaError> logout() = 0;
    /// Loads a signed-in user's data; `completion` (may be empty) once the user is confirmed.
    virtual void loadRegisteredUserData(Handler completion) = 0;
    /// Hands the current user to the carts manager and syncs the baskets.
    virtual void loadUserBaskets() = 0;

    /// Drops every password the form holds (top level and in "account"): the walk-through
    /// ended, or the shopper signed in, without the sign-up they were typed for.
    void forgetPasswords();

protected:
    /// Back to the two empty sections.
    void resetRegistrationData();

private:
    Json& form();

    Json registrationData_;
    Json localDict_;
};

}  // namespace kartova
