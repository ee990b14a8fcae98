#pragma once

#include "net/RequestRetrier.hpp"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Answers the backend's session statuses on the SDK's session:
///  - 401: renews the session with a silent sign-in and sends the request once more. One
///    silent sign-in runs at a time; 401s that arrive meanwhile wait for its outcome. A request
///    is sent again at most once. A 401 on the silent sign-in itself ends the session. A 401
///    for a request that left before a renewal ended is sent again without renewing anew.
///  - 403: forgets the secret code and signs the user out (when any secret was stored).
///  - 493: forgets the secret code and shows the session-expired view.
/// Every other failure, and one without an HTTP answer, is passed back unchanged. Every call
/// is answered exactly once; user-visible reactions are queued on the main queue. A sign-out
/// queued there ends only the session that was refused: none when the main queue has ended or
/// replaced it meanwhile.
class DefaultRequestRetrier : public net::RequestRetrier {
public:
    /// The marker of the silent sign-in's URL.
    static constexpr const char* silentSignInPath = "auth/signin/silence";

    DefaultRequestRetrier();

    void retry(const net::Request& request, const net::Response& response, int attemptCount,
               Completion completion) override;

protected:
    struct Secrets {
        std::optional<std::string> userToken;
        std::optional<std::string> secretCode;
    };
    /// What a renewal needs, as stored now (the keychain's user token and secret code); read
    /// before a 401 is checked against the renewal, so a renewal ending meanwhile is seen.
    virtual Secrets storedSecrets() const;

private:
    struct SignIn {
        std::mutex mutex;
        bool running = false;
        std::vector<Completion> waiting;
        double lastRenewalUptime = 0;  // steady seconds when a renewal last succeeded
    };

    void handleSessionError(const net::Request& request, const net::Response& response, int attemptCount,
                            Completion completion);
    void handleExpiredSession(double sentUptime, Completion completion);
    static void handleRevokedToken();
    static void handleRevokedSession(const Completion& completion);

    std::shared_ptr<SignIn> signIn_;
};

}  // namespace kartova
