#include "services/IdentitySignInClient.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

namespace kartova::services {

std::string IdentityProfile::imageURL(unsigned dimension) const {
    if (!imageURLTemplate) return "";
    std::string url = *imageURLTemplate;
    static constexpr std::string_view kSlot = "{dimension}";
    if (const auto at = url.find(kSlot); at != std::string::npos) url.replace(at, kSlot.size(), std::to_string(dimension));
    return url;
}

IdentitySignInClient& IdentitySignInClient::shared() {
    static IdentitySignInClient* client = [] {
        auto* made = new IdentitySignInClient;
        foundation::registerSharedInstanceReset("kartova.services.IdentitySignInClient", [made] { made->reset(); });
        return made;
    }();
    return *client;
}

void IdentitySignInClient::reset() {
    shouldFetchBasicProfile = false;
    delegate_.reset();
    account_.reset();
    failure_ = IdentitySignInError{-5, "The user canceled the sign-in flow."};
    currentUser_.reset();
    signInCount_ = 0;
}

void IdentitySignInClient::setAccount(IdentityUser user) { account_ = std::move(user); }

void IdentitySignInClient::setFailure(IdentitySignInError error) {
    account_.reset();
    failure_ = std::move(error);
}

void IdentitySignInClient::signIn() {
    ++signInCount_;
    std::optional<IdentityUser> user = account_;
    if (user && !shouldFetchBasicProfile) user->profile.reset();
    const auto error = user ? std::nullopt : std::optional<IdentitySignInError>(failure_);
    if (user) currentUser_ = user;
    dispatch::MainQueue::shared().async([this, user, error] {
        if (const auto listener = delegate()) listener->signInDidSignIn(*this, user, error);
    });
}

void IdentitySignInClient::disconnect() {
    const auto user = currentUser_;
    currentUser_.reset();
    dispatch::MainQueue::shared().async([this, user] {
        if (const auto listener = delegate()) listener->signInDidDisconnect(*this, user, std::nullopt);
    });
}

}  // namespace kartova::services
