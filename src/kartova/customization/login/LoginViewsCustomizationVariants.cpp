#include "kartova/customization/login/LoginViewsCustomizationVariants.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/ProfileCustomizationLayerProtocol.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/signin/KovaLoginScreen.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <cstring>

namespace kartova {
namespace {

namespace K = LoginScreenDataKeys;
using S = LoginScreens;

}  // namespace

// --- Shared -----------------------------------------------------------------------------------

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariantBase::loginView(const LoginScreenData& data) {
    const auto it = data.find(K::view);
    if (it == data.end()) return nullptr;
    const auto* screen = std::any_cast<LoginScreens>(&it->second);
    if (!screen || !screenSet().contains(*screen)) return nullptr;
    const std::string name(toString(*screen));
    auto built = ui::ScreenRegistry::shared().instantiate<KovaLoginScreen>(name, name);
    if (!built) {
        unbuilt_ = *screen;
        return nullptr;
    }
    copyData(*built, data);
    built->customizationDataSource = weak_from_this();
    built->setupUI();
    return built;
}

void LoginViewsCustomizationVariantBase::copyData(KovaLoginScreen& screen, const LoginScreenData& data) const {
    switch (screen.screen()) {
        case S::LoginAccountScreen:
            screen.email = stringValue(data, K::email).value_or("");
            screen.state = boolValue(data, K::signal).value_or(false);
            break;
        case S::RegistrationFinalScreen:
            screen.unsupportedAddress = boolValue(data, K::finalScreenAddressUnsupported).value_or(false);
            break;
        case S::LoginForgotPasswordScreen:
        case S::LoginNewPasswordScreen: screen.email = stringValue(data, K::email).value_or(""); break;
        case S::LoginOptionsScreen:
            if (const auto email = stringValue(data, K::email)) screen.savedEmail = email;
            break;
        case S::LoginEmailErrorScreen:
            screen.enableBackButton = boolValue(data, K::enableBackButton).value_or(false);
            break;
        default: break;
    }
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariantBase::build(LoginScreens screen,
                                                                                     LoginScreenData data) {
    data[K::view] = screen;
    return loginView(data);
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariantBase::fetchForgotPasswordScreen(
    KovaLoginScreen& from) {
    return build(S::LoginForgotPasswordScreen, from.fetchDataForForgotPasswordScreen());
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariantBase::firstScreenByPhoneStep(
    LoginScreens withoutPhoneStep) {
    const auto phoneStep =
        Manager::defaultsGetInt(Platform::Data::K_SKIP_BUTTON_STATE, DataStorageIdentificators::platform);
    if (phoneStep != 0) return build(S::LoginPhoneScreen);
    // The guest token request runs while the first screen is already shown; failures are
    // ignored. The request delivers no value: it completes once the token is stored, and that
    // lets the launch manager continue as a guest.
    const auto layer = CustomizationLayer::current();
    const auto api = layer->apiCustomizationLayer();
    if (const auto auth = api ? api->authAPILayer() : nullptr) {
        auth->retrieveToken(false).startWithCompleted(
            [weak = std::weak_ptr<LaunchManagerProtocol>(layer->launchManager())] {
                dispatch::DispatchQueue::main().async([weak] {
                    const auto manager = weak.lock();
                    if (!manager) return;
                    manager->launchAsAnonymous();
                    manager->setCurrentAppState(LaunchManagerProtocol::LaunchState::loginView);
                    Utilities::print("launch state: " + std::string(toString(manager->currentAppState())));
                });
            });
    }
    return build(withoutPhoneStep);
}

rx::SignalProducer<bool, KovaError> LoginViewsCustomizationVariantBase::registerUser() {
    return rx::SignalProducer<bool, KovaError>([](const rx::Observer<bool, KovaError>& out, const rx::Lifetime&) {
        const auto auth = CustomizationLayer::current()->authManager();
        if (!auth) {
            out.sendFailed(KovaError("Register User Error", "No sign-up service is available", 26));
            return;
        }
        Json data = auth->registrationData();  // a copy: the manager empties its form afterwards
        if (data.is_object()) data.erase("image");
        auth->registerUser(data, [out](bool result, std::optional<KovaError> error) {
            // A registered account whose data did not load is still a registration.
            if (error && !result) {
                out.sendFailed(KovaError("Register User Error", error->message, 26));
                return;
            }
            out.sendValue(result);
            out.sendCompleted();
        });
    });
}

// --- Variant 1 --------------------------------------------------------------------------------

const std::set<LoginScreens>& LoginViewsCustomizationVariant1::screenSet() const {
    static const std::set<LoginScreens> screens = {
        S::LoginPhoneScreen,        S::LoginSMSScreen,           S::LoginEmailScreen,
        S::LoginAccountPlainScreen, S::RegistrationCombinedScreen, S::LoginForgotPasswordScreen,
        S::LoginOptionsScreen,      S::LoginNewPasswordScreen};
    return screens;
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant1::fetchNextScreen(
    KovaLoginScreen& from, const LoginScreenData& data) {
    auto next = from.fetchDataForNextScreen();
    const auto segue = integerValue(data, K::segueNumber);
    switch (from.screen()) {
        case S::LoginOptionsScreen:
            if (segue == 0) return nullptr;
            return build(S::LoginPhoneScreen, std::move(next));
        case S::LoginPhoneScreen: return build(S::LoginSMSScreen, std::move(next));
        case S::LoginSMSScreen: return build(S::LoginEmailScreen, std::move(next));
        case S::LoginEmailScreen:
            if (segue == 0) return build(S::LoginAccountPlainScreen, std::move(next));
            if (segue == 1) return build(S::RegistrationCombinedScreen, std::move(next));
            return nullptr;
        case S::LoginForgotPasswordScreen: return build(S::LoginNewPasswordScreen, std::move(next));
        // With the new password set, the shopper signs in with it on the password page.
        case S::LoginNewPasswordScreen: return build(S::LoginAccountPlainScreen, std::move(next));
        // An account made without its token: the shopper signs in with it.
        case S::RegistrationCombinedScreen:
            if (data.contains(K::segueNumber) && segue == 0) return build(S::LoginAccountPlainScreen, std::move(next));
            return nullptr;
        default: return nullptr;
    }
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant1::fetchPreviousScreen(KovaLoginScreen& from) {
    auto data = from.fetchDataForPreviousScreen();
    switch (from.screen()) {
        case S::LoginPhoneScreen: return build(S::LoginOptionsScreen, std::move(data));
        case S::LoginSMSScreen: return build(S::LoginPhoneScreen, std::move(data));
        case S::LoginEmailScreen: return build(S::LoginPhoneScreen, std::move(data));
        case S::LoginAccountPlainScreen: return build(S::LoginEmailScreen, std::move(data));
        case S::LoginForgotPasswordScreen: return build(S::LoginAccountPlainScreen, std::move(data));
        case S::LoginNewPasswordScreen: return build(S::LoginForgotPasswordScreen, std::move(data));
        case S::RegistrationCombinedScreen: return build(S::LoginEmailScreen, std::move(data));
        default: return nullptr;
    }
}

bool LoginViewsCustomizationVariant1::needToRegister(const KovaLoginScreen& screen) const {
    return screen.screen() == S::RegistrationAccountScreen;
}

std::optional<std::string> LoginViewsCustomizationVariant1::title(const KovaLoginScreen& screen,
                                                                  bool forNavigationBar) const {
    const auto slot = CustomizationLayer::current()->loginViewsCustomizationLayer();
    if (slot && slot->navigationTitleType() == NavigationTitleType::title && !forNavigationBar) return std::nullopt;
    switch (screen.screen()) {
        case S::LoginPhoneScreen: return WalkThroughScreenLocalization::SecondPage::labelText;
        case S::LoginSMSScreen: return WalkThroughScreenLocalization::ThirdPage::topLabel;
        case S::LoginEmailScreen: return "Login.WalkThroughScreen.LoginEmail.TitleText";
        case S::LoginAccountPlainScreen: return "Login.WalkThroughScreen.LoginAccountPlain.TitleText";
        case S::LoginNewPasswordScreen: return "Login.WalkThroughScreen.LoginNewPassword.TitleText";
        case S::LoginLicenceScreen:
            return Manager::defaultsGetBool("licenceUpdated", DataStorageIdentificators::data, false)
                       ? WalkThroughScreenLocalization::FourthPage::updatedTopLabel
                       : WalkThroughScreenLocalization::FourthPage::topLabel;
        case S::LoginAccountScreen: return WalkThroughScreenLocalization::EmailAddress::topLabelText;
        case S::LoginForgotPasswordScreen: return "Login.WalkThroughScreen.ForgotPassword.ForgotPasswordTitle";
        case S::RegistrationCombinedScreen: return "Login.WalkThroughScreen.RegistrationCombined.TitleText";
        default: return std::nullopt;
    }
}

std::optional<LoginScreensCustomization> LoginViewsCustomizationVariant1::customization(
    const KovaLoginScreen& screen) const {
    switch (screen.screen()) {
        case S::LoginOptionsScreen:
            return LoginOptionsScreenCustomization{.isTitleLabelHidden = true,
                                                   .isContinueButtonHidden = true,
                                                   .isIdentityProviderButtonHidden = true,
                                                   .isInfoTitleHidden = false,
                                                   .isPrivacyTitleHidden = true,
                                                   .isSeparatorViewHidden = true,
                                                   .imageSize = {319, 220},
                                                   .buttonRoundnessRate = 0.15,
                                                   .undelinedSkipButton = false};
        case S::LoginPhoneScreen:
            return LoginPhoneScreenCustomization{.isTitleLabelHidden = true,
                                                 .isContinueButtonHidden = false,
                                                 .isInfoTitleHidden = true,
                                                 .isBottomTextHidden = true,
                                                 .isPlaceholderHidden = false};
        case S::LoginSMSScreen:
            return LoginSMSScreenCustomization{.isTitleLabelHidden = true,
                                               .isContinueButtonHidden = false,
                                               .isInfoTitleHidden = true,
                                               .isBottomTextHidden = true};
        case S::LoginForgotPasswordScreen:
            return LoginForgotPasswordScreenCustomization{.isTitleLabelHidden = true, .isContinueButtonHidden = true};
        case S::RegistrationCombinedScreen:
            return RegistrationCombinedScreenCustomization{
                .isTitleLabelHidden = true, .isContinueButtonHidden = false, .isInfoTitleLabelHidden = true};
        default: return std::nullopt;
    }
}

// --- Variant 2 --------------------------------------------------------------------------------

const std::set<LoginScreens>& LoginViewsCustomizationVariant2::screenSet() const {
    static const std::set<LoginScreens> screens = {S::LoginPhoneScreen,
                                                   S::LoginSMSScreen,
                                                   S::LoginLicenceScreen,
                                                   S::LoginAccountScreen,
                                                   S::RegistrationPersonalDataScreen,
                                                   S::RegistrationAccountScreen,
                                                   S::RegistrationAddressScreen,
                                                   S::RegistrationFinalScreen,
                                                   S::LoginScreenWithMessageForAnonymousUser,
                                                   S::LoginForgotPasswordScreen,
                                                   S::LoginOptionsScreen,
                                                   S::LoginEmailErrorScreen};
    return screens;
}

void LoginViewsCustomizationVariant2::copyData(KovaLoginScreen& screen, const LoginScreenData& data) const {
    LoginViewsCustomizationVariantBase::copyData(screen, data);
    if (screen.screen() == S::LoginAccountScreen) {
        screen.enableBackButton = boolValue(data, K::enableBackButton).value_or(false);
    }
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant2::screenAfterSessionExpired() {
    LoginScreenData data;
    // The stored user's e-mail, prefilled when there is one.
    if (const auto database = Manager::getLocalDB()) {
        const auto& userType = CustomizationLayer::current()->data()->getUserType();
        const auto stored = database->objects(userType.className()).first();
        if (!stored.isNull()) {
            if (const auto profile = KartovaUser(stored).profile()) {
                if (const auto email = profile->email()) data[K::email] = *email;
            }
        }
    }
    return build(S::LoginOptionsScreen, std::move(data));
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant2::fetchSkipLoginScreen() {
    return build(S::LoginScreenWithMessageForAnonymousUser);
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant2::fetchLoginErrorScreen() {
    return build(S::LoginEmailErrorScreen, {{K::enableBackButton, true}});
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant2::fetchNextScreen(
    KovaLoginScreen& from, const LoginScreenData& data) {
    auto next = from.fetchDataForNextScreen();
    switch (from.screen()) {
        case S::LoginPhoneScreen: return build(S::LoginSMSScreen, std::move(next));
        case S::LoginSMSScreen: return build(S::LoginLicenceScreen, std::move(next));
        case S::LoginLicenceScreen: return build(S::LoginOptionsScreen, std::move(next));
        case S::LoginOptionsScreen:
            if (integerValue(data, K::segueNumber) == 0) {
                return build(S::LoginScreenWithMessageForAnonymousUser, std::move(next));
            }
            return build(S::LoginAccountScreen, std::move(next));
        case S::LoginAccountScreen: return build(S::RegistrationPersonalDataScreen, std::move(next));
        case S::RegistrationPersonalDataScreen: return build(S::RegistrationAccountScreen, std::move(next));
        case S::RegistrationAccountScreen: return build(S::RegistrationAddressScreen, std::move(next));
        case S::RegistrationAddressScreen: return build(S::RegistrationFinalScreen, std::move(next));
        case S::LoginForgotPasswordScreen: return build(S::LoginAccountScreen, std::move(next));
        case S::LoginEmailErrorScreen:
            next[K::enableBackButton] = true;
            return build(S::LoginAccountScreen, std::move(next));
        default: return nullptr;
    }
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant2::fetchPreviousScreen(KovaLoginScreen& from) {
    auto data = from.fetchDataForPreviousScreen();
    switch (from.screen()) {
        case S::LoginSMSScreen: return build(S::LoginPhoneScreen, std::move(data));
        case S::LoginForgotPasswordScreen: return build(S::LoginAccountScreen, std::move(data));
        case S::LoginAccountScreen: return build(S::LoginOptionsScreen, std::move(data));
        case S::RegistrationPersonalDataScreen: return build(S::LoginAccountScreen, std::move(data));
        case S::RegistrationAccountScreen: return build(S::RegistrationPersonalDataScreen, std::move(data));
        case S::RegistrationAddressScreen: return build(S::RegistrationAccountScreen, std::move(data));
        case S::LoginEmailErrorScreen: return build(S::LoginOptionsScreen, std::move(data));
        default: return nullptr;
    }
}

bool LoginViewsCustomizationVariant2::needToRegister(const KovaLoginScreen& screen) const {
    return screen.screen() == S::RegistrationAddressScreen;
}

void LoginViewsCustomizationVariant2::confirmSessionExpiredAction(SessionType type) {
    if (type == SessionType::externalSession) {
        LoginViewsCustomizationVariantBase::confirmSessionExpiredAction(type);
        return;
    }
    dispatch::DispatchQueue::main().async([] {
        auto& keychain = Manager::getKeychain();
        if (keychain.get("userToken")) {
            keychain.remove("secretCode");
            dispatch::DispatchQueue::main().async([] {
                if (const auto profile = CustomizationLayer::current()->profileCustomizationLayer()) profile->logout();
            });
        }
        // Whatever the sign-out did (with no token, or a profile layer that does nothing), the
        // user must not be left on the expired screen: close it and open the sign-in.
        if (auto* window = ui::Application::shared().keyWindow()) {
            auto* top = ui::rootViewController(*window);
            while (top && top->presentedViewController()) top = top->presentedViewController();
            if (top && std::strcmp(top->typeName(), "SessionExpiredViewController") == 0) top->dismiss(false);
        }
        dispatch::DispatchQueue::main().async([] {
            if (const auto launch = CustomizationLayer::current()->launchManager()) launch->openLoginView(true);
        });
    });
}

// --- Variant 3 --------------------------------------------------------------------------------

const std::set<LoginScreens>& LoginViewsCustomizationVariant3::screenSet() const {
    static const std::set<LoginScreens> screens = {
        S::LoginPhoneScreen,           S::LoginSMSScreen, S::LoginLicenceScreen,       S::LoginAccountScreen,
        S::RegistrationPersonalDataScreen, S::RegistrationAccountScreen, S::LoginForgotPasswordScreen};
    return screens;
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant3::fetchNextScreen(KovaLoginScreen& from,
                                                                                            const LoginScreenData&) {
    auto next = from.fetchDataForNextScreen();
    switch (from.screen()) {
        case S::LoginPhoneScreen: return build(S::LoginSMSScreen, std::move(next));
        case S::LoginSMSScreen: return build(S::LoginLicenceScreen, std::move(next));
        case S::LoginLicenceScreen: return build(S::LoginAccountScreen, std::move(next));
        case S::LoginAccountScreen: return build(S::RegistrationPersonalDataScreen, std::move(next));
        case S::RegistrationPersonalDataScreen: return build(S::RegistrationAccountScreen, std::move(next));
        case S::LoginForgotPasswordScreen: return build(S::LoginAccountScreen, std::move(next));
        default: return nullptr;
    }
}

LoginViewsCustomizationProtocol::ScreenPtr LoginViewsCustomizationVariant3::fetchPreviousScreen(KovaLoginScreen& from) {
    auto data = from.fetchDataForPreviousScreen();
    switch (from.screen()) {
        case S::LoginSMSScreen: return build(S::LoginPhoneScreen, std::move(data));
        case S::LoginForgotPasswordScreen: return build(S::LoginAccountScreen, std::move(data));
        case S::RegistrationPersonalDataScreen: return build(S::LoginAccountScreen, std::move(data));
        case S::RegistrationAccountScreen: return build(S::RegistrationPersonalDataScreen, std::move(data));
        default: return nullptr;
    }
}

bool LoginViewsCustomizationVariant3::needToRegister(const KovaLoginScreen& screen) const {
    return screen.screen() == S::RegistrationAccountScreen;
}

}  // namespace kartova
