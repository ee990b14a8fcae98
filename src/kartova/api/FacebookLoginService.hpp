#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/UiForward.hpp"
#include "web/SafariViewController.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kartova {

/// Social sign-in through the provider's web dialog: shows the dialog in the in-app browser,
/// takes the provider's redirect (handed over by the application's URL handling), checks that it
/// answers the running login's state, fetches the profile with the redirect's access token and
/// signs in at the backend with it. Main thread only; one login at a time, a new one replaces
/// the running one.
///
/// A state answers one redirect only: a replayed or late redirect is refused. The access token
/// is sent to the provider's profile endpoint only, escaped as a query value, on a session that
/// adds none of the backend's headers; a profile answer outside 200-299 fails.
class FacebookLoginService : public web::SafariViewControllerDelegate,
                             public std::enable_shared_from_this<FacebookLoginService> {
public:
    struct Observer;  // the running login's caller

    FacebookLoginService();
    ~FacebookLoginService() override;

    static std::shared_ptr<FacebookLoginService> sharedInstance();

    /// Starts a login presented from `context`: true once the backend sign-in has completed,
    /// or a failure; no completion.
    rx::SignalProducer<bool, KovaError> login(std::shared_ptr<ui::ViewController> context);
    /// Whether `url` was taken as the answer of the running login.
    bool didReceiveScheme(const std::string& url, const Json& options = nullptr);
    void safariViewControllerDidFinish(web::SafariViewController& controller) override;
    void resetPropertiesToDefault();

    std::shared_ptr<web::SafariViewController> safariVC() const { return safariVC_; }
    std::optional<std::string> lastState() const { return lastState_; }
    bool isLoginRunning() const { return observer_ != nullptr; }

    /// The provider's dialog and profile addresses ("https://host"); settings of the build.
    static void setProviderHosts(std::string dialogHost, std::string graphHost);
    /// The backend sign-in with the profile: the one set here, else the auth manager's social
    /// sign-in (which also tells the host), else the auth layer's.
    using BackendSignIn = std::function<rx::SignalProducer<bool, KovaError>(const Json& profile)>;
    static void setBackendSignIn(BackendSignIn signIn);

    /// The value of the first query item `param` of `url`, its first "#" read as "?".
    static std::optional<std::string> queryStringParameter(const std::string& url, const std::string& param);
    /// The profile handed to the backend: six texts, "" for what the answer lacks.
    static Json parseParameters(const Json& answer, const std::string& token);

private:
    std::optional<std::string> loginURL();
    static std::optional<std::string> facebookId();
    static int facebookAppInstalled();
    rx::SignalProducer<Json, KovaError> requestUserData(const std::string& accessToken);
    static std::optional<std::string> facebookEndpointURL(const std::string& token);

    std::shared_ptr<web::SafariViewController> safariVC_;
    std::shared_ptr<Observer> observer_;
    std::optional<std::string> lastState_;
};

}  // namespace kartova
