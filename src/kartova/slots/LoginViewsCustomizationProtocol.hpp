#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/api/SessionExpiry.hpp"
#include "kartova/slots/LoginScreens.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/Geometry.hpp"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace kartova {

class KovaLoginScreen;

/// What the walk-through's navigation bar shows.
enum class NavigationTitleType { title, image };

struct LoginOptionsScreenCustomization {
    bool isTitleLabelHidden = false;
    bool isContinueButtonHidden = false;
    bool isIdentityProviderButtonHidden = false;
    bool isInfoTitleHidden = false;
    bool isPrivacyTitleHidden = false;
    bool isSeparatorViewHidden = false;
    ui::Size imageSize;
    double buttonRoundnessRate = 0;
    bool undelinedSkipButton = false;
    bool operator==(const LoginOptionsScreenCustomization&) const = default;
};

struct LoginPhoneScreenCustomization {
    bool isTitleLabelHidden = false;
    bool isContinueButtonHidden = false;
    bool isInfoTitleHidden = false;
    bool isBottomTextHidden = false;
    bool isPlaceholderHidden = false;
    bool operator==(const LoginPhoneScreenCustomization&) const = default;
};

struct LoginSMSScreenCustomization {
    bool isTitleLabelHidden = false;
    bool isContinueButtonHidden = false;
    bool isInfoTitleHidden = false;
    bool isBottomTextHidden = false;
    bool operator==(const LoginSMSScreenCustomization&) const = default;
};

struct LoginForgotPasswordScreenCustomization {
    bool isTitleLabelHidden = false;
    bool isContinueButtonHidden = false;
    bool operator==(const LoginForgotPasswordScreenCustomization&) const = default;
};

struct RegistrationCombinedScreenCustomization {
    bool isTitleLabelHidden = false;
    bool isContinueButtonHidden = false;
    bool isInfoTitleLabelHidden = false;
    bool operator==(const RegistrationCombinedScreenCustomization&) const = default;
};

using LoginScreensCustomization =
    std::variant<LoginOptionsScreenCustomization, LoginPhoneScreenCustomization, LoginSMSScreenCustomization,
                 LoginForgotPasswordScreenCustomization, RegistrationCombinedScreenCustomization>;

/// Hands each walk-through screen its look switches.
class LoginScreensCustomisationDataSource {
public:
    virtual ~LoginScreensCustomisationDataSource() = default;
    /// The default switches; none for a screen without any.
    virtual std::optional<LoginScreensCustomization> customization(const KovaLoginScreen& screen) const;
};

/// The sign-in walk-through's screens and their order. A screen result of none means: for the
/// next screen, the walk-through is over; for the previous one, there is no way back; for the
/// others, nothing is shown. Main thread only.
class LoginViewsCustomizationProtocol : public LoginScreensCustomisationDataSource {
public:
    using ScreenPtr = std::shared_ptr<KovaLoginScreen>;

    virtual std::string countryCode() const = 0;
    virtual std::string countryISO3() const = 0;
    virtual bool shouldShowCountryCode() const = 0;
    virtual NavigationTitleType navigationTitleType() const = 0;
    /// Text key path of a screen's title.
    virtual std::optional<std::string> title(const KovaLoginScreen& screen, bool forNavigationBar) const = 0;
    virtual ScreenPtr loginView(const LoginScreenData& data) = 0;
    virtual ScreenPtr firstLoginScreen() = 0;
    virtual ScreenPtr loginRegistrationScreen() = 0;
    virtual bool loginNavigationBarIsHidden() const = 0;
    virtual ScreenPtr screenAfterSessionExpired() = 0;
    virtual ScreenPtr fetchNextScreen(KovaLoginScreen& from, const LoginScreenData& data) = 0;
    virtual ScreenPtr fetchPreviousScreen(KovaLoginScreen& from) = 0;
    virtual ScreenPtr fetchForgotPasswordScreen(KovaLoginScreen& from) = 0;
    virtual ScreenPtr fetchSkipLoginScreen() = 0;
    virtual ScreenPtr fetchLoginErrorScreen() = 0;
    /// The screen the last request named but could not build (no such page is registered),
    /// once: the walk-through then stays where it is rather than reading the missing page as
    /// its end. Each take clears it.
    virtual std::optional<LoginScreens> takeUnbuiltScreen() { return std::nullopt; }
    /// Whether `screen` is the one that ends the registration.
    virtual bool needToRegister(const KovaLoginScreen& screen) const = 0;
    /// One Boolean, or a KovaError.
    virtual rx::SignalProducer<bool, KovaError> registerUser() = 0;
    /// Shows the session-expired screen over the top-most screen (never over itself or over the
    /// mandatory update); its button reopens the walk-through. Main thread only.
    virtual void showSessionsExpiredView(SessionType type);
    /// The confirm button's action of the session-expired screen: reopens the walk-through.
    virtual void confirmSessionExpiredAction(SessionType type);
};

}  // namespace kartova
