#pragma once

#include "foundation/Json.hpp"
#include "kartova/util/URLRequestParameters.hpp"

#include <string>

namespace kartova {

/// The authentication layer's backend calls, one case each, all POST with a JSON body (none for
/// the cases without parameters). Bodies are built at each conversion, so the device id, phone
/// number, application id and push token are read when the request is sent.
class DefaultAuthRequests : public URLRequestParameters {
public:
    enum class Case {
        signin,
        signup,
        signinSilently,
        restorePassword,
        userExists,
        verifySMSCode,
        signinWithFacebook,
        retrieveToken,
        changePassword,
        sendSMSCode,
        signinAsGuest,
        signout,
    };

    static DefaultAuthRequests signin(Json parameters);
    static DefaultAuthRequests signup(Json parameters);
    static DefaultAuthRequests signinSilently(std::string secretCode);
    static DefaultAuthRequests restorePassword(std::string userName);
    static DefaultAuthRequests userExists(std::string username);
    static DefaultAuthRequests verifySMSCode(std::string code);
    static DefaultAuthRequests signinWithFacebook(Json parameters);
    static DefaultAuthRequests retrieveToken(bool withPhoneNumber);
    static DefaultAuthRequests changePassword(std::string email, std::string password, std::string newPassword);
    static DefaultAuthRequests sendSMSCode();
    static DefaultAuthRequests signinAsGuest();
    static DefaultAuthRequests signout();

    Case requestCase() const { return case_; }

    std::string path() const override;
    net::HttpMethod requestMethod() const override { return net::HttpMethod::post; }
    /// Null for signin, signup, signinAsGuest and signout, which send no body.
    Json parameters() const override;
    /// The sign-out carries the session it ends from the moment it is built, since the local
    /// sign-out deletes the token before the request leaves.
    std::optional<std::map<std::string, std::string>> headers() const override;

private:
    explicit DefaultAuthRequests(Case requestCase) : case_(requestCase) {}

    Case case_;
    Json dictionary_;  // signin, signup, signinWithFacebook
    std::string text_;  // the secret code, user name or SMS code
    bool withPhoneNumber_ = false;
    std::string email_;
    std::string password_;
    std::string newPassword_;
};

}  // namespace kartova
