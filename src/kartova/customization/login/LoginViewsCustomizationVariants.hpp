#pragma once

#include "kartova/common/LoginCustomization.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"

#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace kartova {

/// What the three walk-through variants share: constant country fields, building a screen of
/// the variant's set from hand-over data, and registration through the auth manager.
class LoginViewsCustomizationVariantBase : public LoginViewsCustomizationProtocol,
                                           public std::enable_shared_from_this<LoginViewsCustomizationVariantBase> {
public:
    LoginViewsCustomizationVariantBase(const LoginCustomization& settings, NavigationTitleType titleType)
        : shouldShowCountryCode_(settings.shouldShowCountryCode),
          countryCode_(settings.countryCode),
          countryISO3_(settings.countryISO3),
          navigationTitleType_(titleType) {}

    std::string countryCode() const override { return countryCode_; }
    std::string countryISO3() const override { return countryISO3_; }
    bool shouldShowCountryCode() const override { return shouldShowCountryCode_; }
    NavigationTitleType navigationTitleType() const override { return navigationTitleType_; }
    std::optional<std::string> title(const KovaLoginScreen&, bool) const override { return std::nullopt; }
    bool loginNavigationBarIsHidden() const override { return false; }
    ScreenPtr loginView(const LoginScreenData& data) override;
    ScreenPtr loginRegistrationScreen() override { return build(LoginScreens::LoginOptionsScreen); }
    ScreenPtr screenAfterSessionExpired() override { return nullptr; }
    ScreenPtr fetchForgotPasswordScreen(KovaLoginScreen& from) override;
    ScreenPtr fetchSkipLoginScreen() override { return nullptr; }
    ScreenPtr fetchLoginErrorScreen() override { return nullptr; }
    /// Sends the auth manager's registration data without its "image" entry.
    rx::SignalProducer<bool, KovaError> registerUser() override;
    std::optional<LoginScreens> takeUnbuiltScreen() override { return std::exchange(unbuilt_, std::nullopt); }

protected:
    /// The screens loginView(for:) can build.
    virtual const std::set<LoginScreens>& screenSet() const = 0;
    /// Copies the hand-over entries the screen takes.
    virtual void copyData(KovaLoginScreen& screen, const LoginScreenData& data) const;
    ScreenPtr build(LoginScreens screen, LoginScreenData data = {});
    /// From "the platform has the phone step": the phone screen, else `withoutPhoneStep`
    /// (after starting the guest token request of the auth API layer; once the token is
    /// stored the launch manager goes on as a guest on the sign-in state).
    ScreenPtr firstScreenByPhoneStep(LoginScreens withoutPhoneStep);

private:
    bool shouldShowCountryCode_;
    std::string countryCode_;
    std::string countryISO3_;
    NavigationTitleType navigationTitleType_;
    std::optional<LoginScreens> unbuilt_;
};

/// Options first; phone, SMS code, e-mail, then the plain account screen or one combined
/// registration screen.
class LoginViewsCustomizationVariant1 : public LoginViewsCustomizationVariantBase {
public:
    explicit LoginViewsCustomizationVariant1(const LoginCustomization& settings)
        : LoginViewsCustomizationVariantBase(settings, NavigationTitleType::title) {}

    std::optional<std::string> title(const KovaLoginScreen& screen, bool forNavigationBar) const override;
    std::optional<LoginScreensCustomization> customization(const KovaLoginScreen& screen) const override;
    ScreenPtr firstLoginScreen() override { return build(LoginScreens::LoginOptionsScreen); }
    ScreenPtr fetchNextScreen(KovaLoginScreen& from, const LoginScreenData& data) override;
    ScreenPtr fetchPreviousScreen(KovaLoginScreen& from) override;
    bool needToRegister(const KovaLoginScreen& screen) const override;

protected:
    const std::set<LoginScreens>& screenSet() const override;
};

/// Phone, SMS code and terms (when the platform has the phone step), then options, a guest
/// message or the e-mail account, then four registration steps.
class LoginViewsCustomizationVariant2 : public LoginViewsCustomizationVariantBase {
public:
    explicit LoginViewsCustomizationVariant2(const LoginCustomization& settings)
        : LoginViewsCustomizationVariantBase(settings, NavigationTitleType::image) {}

    ScreenPtr firstLoginScreen() override { return firstScreenByPhoneStep(LoginScreens::LoginOptionsScreen); }
    ScreenPtr screenAfterSessionExpired() override;
    ScreenPtr fetchSkipLoginScreen() override;
    ScreenPtr fetchLoginErrorScreen() override;
    ScreenPtr fetchNextScreen(KovaLoginScreen& from, const LoginScreenData& data) override;
    ScreenPtr fetchPreviousScreen(KovaLoginScreen& from) override;
    bool needToRegister(const KovaLoginScreen& screen) const override;

    /// The own session's button signs the user out when a token is stored, and in every case
    /// leaves the screen for the sign-in walk-through.
    void confirmSessionExpiredAction(SessionType type) override;

protected:
    const std::set<LoginScreens>& screenSet() const override;
    void copyData(KovaLoginScreen& screen, const LoginScreenData& data) const override;
};

/// Variant 2 without options, guest message, e-mail error and the last two registration steps.
class LoginViewsCustomizationVariant3 : public LoginViewsCustomizationVariantBase {
public:
    explicit LoginViewsCustomizationVariant3(const LoginCustomization& settings)
        : LoginViewsCustomizationVariantBase(settings, NavigationTitleType::image) {}

    ScreenPtr firstLoginScreen() override { return firstScreenByPhoneStep(LoginScreens::LoginAccountScreen); }
    ScreenPtr loginRegistrationScreen() override { return build(LoginScreens::LoginAccountScreen); }
    ScreenPtr fetchNextScreen(KovaLoginScreen& from, const LoginScreenData& data) override;
    ScreenPtr fetchPreviousScreen(KovaLoginScreen& from) override;
    bool needToRegister(const KovaLoginScreen& screen) const override;

protected:
    const std::set<LoginScreens>& screenSet() const override;
};

/// The variant used when the build names no known one: no screens at all, the navigation bar
/// hidden, registration answering false.
class DefaultLoginViewsCustomizationVariant : public LoginViewsCustomizationProtocol,
                                              public std::enable_shared_from_this<DefaultLoginViewsCustomizationVariant> {
public:
    DefaultLoginViewsCustomizationVariant(std::string countryCode, std::string countryISO3, bool shouldShowCountryCode,
                                          NavigationTitleType titleType)
        : countryCode_(std::move(countryCode)),
          countryISO3_(std::move(countryISO3)),
          shouldShowCountryCode_(shouldShowCountryCode),
          navigationTitleType_(titleType) {}

    std::string countryCode() const override { return countryCode_; }
    std::string countryISO3() const override { return countryISO3_; }
    bool shouldShowCountryCode() const override { return shouldShowCountryCode_; }
    NavigationTitleType navigationTitleType() const override { return navigationTitleType_; }
    std::optional<std::string> title(const KovaLoginScreen&, bool) const override { return std::nullopt; }
    ScreenPtr loginView(const LoginScreenData&) override { return nullptr; }
    ScreenPtr firstLoginScreen() override { return nullptr; }
    ScreenPtr loginRegistrationScreen() override { return nullptr; }
    bool loginNavigationBarIsHidden() const override { return true; }
    ScreenPtr screenAfterSessionExpired() override { return nullptr; }
    ScreenPtr fetchNextScreen(KovaLoginScreen&, const LoginScreenData&) override { return nullptr; }
    ScreenPtr fetchPreviousScreen(KovaLoginScreen&) override { return nullptr; }
    ScreenPtr fetchForgotPasswordScreen(KovaLoginScreen&) override { return nullptr; }
    ScreenPtr fetchSkipLoginScreen() override { return nullptr; }
    ScreenPtr fetchLoginErrorScreen() override { return nullptr; }
    bool needToRegister(const KovaLoginScreen&) const override { return false; }
    rx::SignalProducer<bool, KovaError> registerUser() override {
        return rx::SignalProducer<bool, KovaError>::value(false);
    }

private:
    std::string countryCode_;
    std::string countryISO3_;
    bool shouldShowCountryCode_;
    NavigationTitleType navigationTitleType_;
};

}  // namespace kartova
