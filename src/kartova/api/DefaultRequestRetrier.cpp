#include "kartova/api/DefaultRequestRetrier.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/SessionExpiry.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace kartova {
namespace {

constexpr const char* kUserToken = "userToken";
constexpr const char* kSecretCode = "secretCode";

// Requests in flight when the session ends all meet the refusal; the shopper is signed out once.
std::atomic<bool> logoutScheduled{false};

// `refusedToken` is the token stored when the refusal was read. By the time the main queue
// signs out, that session may have been ended there already (a sign-out deletes the token while
// its own requests, and others, are still on their way): signing out again would tell the host
// twice and launch once more, so only the session that was refused is ended.
void scheduleLogout(std::optional<std::string> refusedToken) {
    if (logoutScheduled.exchange(true)) return;
    dispatch::DispatchQueue::main().async([refusedToken = std::move(refusedToken)] {
        logoutScheduled = false;
        if (refusedToken && Manager::getKeychain().get(kUserToken) != refusedToken) return;
        SessionExpiry::logout();
    });
}

// Steady seconds, on the clock the session stamps its attempts with.
double uptimeNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DefaultRequestRetrier::DefaultRequestRetrier() : signIn_(std::make_shared<SignIn>()) {}

void DefaultRequestRetrier::retry(const net::Request& request, const net::Response& response, int attemptCount,
                                  Completion completion) {
    if (!response.hasHTTPResponse()) {
        completion(net::RetryDecision::doNotRetry());
        return;
    }
    switch (response.statusCode) {
        case 401: handleSessionError(request, response, attemptCount, std::move(completion)); return;
        case 403:
            handleRevokedToken();
            completion(net::RetryDecision::doNotRetry());
            return;
        case 493: handleRevokedSession(completion); return;
        default: completion(net::RetryDecision::doNotRetry()); return;
    }
}

void DefaultRequestRetrier::handleSessionError(const net::Request& request, const net::Response& response,
                                               int attemptCount, Completion completion) {
    if (request.url.find(silentSignInPath) != std::string::npos) {
        // The renewal itself was refused: starting another one could never end.
        handleRevokedSession(completion);
        return;
    }
    if (request.headers.contains("Authorization") && !Manager::getKeychain().get(kUserToken)) {
        // Sent in a session that was ended here meanwhile (the sign-out deletes the token before
        // its own requests are answered): the refusal is no news, and signing out again would
        // tell the host twice.
        completion(net::RetryDecision::doNotRetry());
        return;
    }
    if (attemptCount > 1) {
        // Already sent again after a renewal; the caller gets this 401.
        completion(net::RetryDecision::doNotRetry());
        return;
    }
    handleExpiredSession(response.metrics.lastAttemptStartUptime, std::move(completion));
}

DefaultRequestRetrier::Secrets DefaultRequestRetrier::storedSecrets() const {
    const auto& keychain = Manager::getKeychain();
    return {keychain.get(kUserToken), keychain.get(kSecretCode)};
}

void DefaultRequestRetrier::handleExpiredSession(double sentUptime, Completion completion) {
    const auto [token, secretCode] = storedSecrets();
    bool late = false;
    {
        // One lock over the check and the joining: a renewal ending between them would leave this
        // request to start a second renewal, throwing the first one's session away.
        std::lock_guard lock(signIn_->mutex);
        // A renewal ended while this request was on its way: it goes again on the renewed
        // session instead of renewing a second time. A renewal still running answers it below.
        late = !signIn_->running && sentUptime > 0 && sentUptime < signIn_->lastRenewalUptime;
        if (!late && token && secretCode) {
            signIn_->waiting.push_back(std::move(completion));
            if (signIn_->running) return;  // the running renewal answers this request too
            signIn_->running = true;
        }
    }
    if (late) {
        completion(net::RetryDecision::retry());
        return;
    }
    if (!token || !secretCode) {
        Manager::getKeychain().remove(kSecretCode);
        scheduleLogout(token);
        completion(net::RetryDecision::doNotRetry());
        return;
    }

    // Answers every waiting request once, whichever event of the renewal comes first.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto finish = [signIn = signIn_, finished](bool renewed) {
        if (finished->exchange(true)) return;
        std::vector<Completion> waiting;
        {
            std::lock_guard lock(signIn->mutex);
            waiting.swap(signIn->waiting);
            signIn->running = false;
            if (renewed) signIn->lastRenewalUptime = uptimeNow();
        }
        const auto decision = renewed ? net::RetryDecision::retry() : net::RetryDecision::doNotRetry();
        for (auto& answer : waiting) answer(decision);
    };

    const auto api = ActiveSlots::apiCustomizationLayer();
    const auto auth = api ? api->authAPILayer() : nullptr;
    if (!auth) {
        finish(false);
        return;
    }
    auth->signinSilently(*secretCode)
        .start(rx::Observer<bool, KovaError>({
            .value = [finish](const bool& renewed) { finish(renewed); },
            .failed = [finish](const KovaError&) { finish(false); },
            .completed = [finish] { finish(false); },
            .interrupted = [finish] { finish(false); },
        }));
}

void DefaultRequestRetrier::handleRevokedToken() {
    auto& keychain = Manager::getKeychain();
    const auto token = keychain.get(kUserToken);
    if (keychain.get(kSecretCode) || token) {
        keychain.remove(kSecretCode);
        scheduleLogout(token);
    }
}

void DefaultRequestRetrier::handleRevokedSession(const Completion& completion) {
    Manager::getKeychain().remove(kSecretCode);
    dispatch::DispatchQueue::main().async([] { SessionExpiry::showSessionsExpiredView(SessionType::externalSession); });
    completion(net::RetryDecision::doNotRetry());
}

}  // namespace kartova
