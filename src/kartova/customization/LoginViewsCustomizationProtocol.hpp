#pragma once

namespace kartova {

/// Whose session ended: the SDK's own, or the one of an outside identity.
enum class SessionType { kartovaSession, externalSession };

/// The sign-in walk-through's replaceable views. Only what the session handling calls is
/// declared so far; the sign-in screens add theirs.
class LoginViewsCustomizationProtocol {
public:
    virtual ~LoginViewsCustomizationProtocol() = default;

    /// Shows the session-expired screen over the top-most screen. Main thread only.
    virtual void showSessionsExpiredView(SessionType type) = 0;
};

}  // namespace kartova
