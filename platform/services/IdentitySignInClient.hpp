#pragma once

#include <memory>
#include <optional>
#include <string>

namespace kartova::services {

/// The basic profile an identity provider hands out after a sign-in.
struct IdentityProfile {
    std::optional<std::string> name;        // full name
    std::optional<std::string> givenName;
    std::optional<std::string> familyName;
    std::optional<std::string> email;
    /// The picture's address with "{dimension}" where the pixel size goes; none: no picture.
    std::optional<std::string> imageURLTemplate;

    bool hasImage() const { return imageURLTemplate.has_value(); }
    /// The picture's address for a square of `dimension` pixels; "" without a picture.
    std::string imageURL(unsigned dimension) const;
};

struct IdentityUser {
    std::string userID;
    /// Present when the basic profile was asked for.
    std::optional<IdentityProfile> profile;
};

struct IdentitySignInError {
    int code = 0;
    std::string message;
};

class IdentitySignInClient;

/// Hears the outcome of a sign-in, on the main queue.
class IdentitySignInDelegate {
public:
    virtual ~IdentitySignInDelegate() = default;
    virtual void signInDidSignIn(IdentitySignInClient& client, const std::optional<IdentityUser>& user,
                                 const std::optional<IdentitySignInError>& error) = 0;
    virtual void signInDidDisconnect(IdentitySignInClient& /*client*/, const std::optional<IdentityUser>& /*user*/,
                                     const std::optional<IdentitySignInError>& /*error*/) {}
};

/// The identity provider's sign-in client stand-in: it talks to no third party. Its sign-in
/// "screen" is the answer the host (or a test) scripted: an account, or an error (the shopper
/// cancelled, by default). The answer reaches the delegate on the main queue after the current
/// turn. Main thread only; reset with the shared instances.
class IdentitySignInClient {
public:
    static IdentitySignInClient& shared();

    /// Whether a sign-in also fetches the basic profile.
    bool shouldFetchBasicProfile = false;
    void setDelegate(std::weak_ptr<IdentitySignInDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<IdentitySignInDelegate> delegate() const { return delegate_.lock(); }

    /// Starts a sign-in; the delegate hears the scripted answer.
    void signIn();
    /// Forgets the signed-in account; the delegate hears of it.
    void disconnect();
    const std::optional<IdentityUser>& currentUser() const { return currentUser_; }

    /// The account the next sign-ins choose.
    void setAccount(IdentityUser user);
    /// The next sign-ins fail with this error.
    void setFailure(IdentitySignInError error);
    int signInCount() const { return signInCount_; }

    void reset();

private:
    std::weak_ptr<IdentitySignInDelegate> delegate_;
    std::optional<IdentityUser> account_;
    IdentitySignInError failure_{-5, "The user canceled the sign-in flow."};
    std::optional<IdentityUser> currentUser_;
    int signInCount_ = 0;
};

}  // namespace kartova::services
