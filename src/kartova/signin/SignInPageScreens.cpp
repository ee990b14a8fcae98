#include "kartova/signin/SignInPageScreens.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/api/AuthManagerProtocol.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/signin/LoginAccountPlainScreen.hpp"
#include "kartova/signin/LoginAccountScreen.hpp"
#include "kartova/signin/LoginEmailErrorScreen.hpp"
#include "kartova/signin/LoginEmailScreen.hpp"
#include "kartova/signin/LoginForgotPasswordScreen.hpp"
#include "kartova/signin/LoginNewPasswordScreen.hpp"
#include "kartova/signin/LoginLicenceScreen.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/RegistrationAccountScreen.hpp"
#include "kartova/signin/RegistrationAddressScreen.hpp"
#include "kartova/signin/RegistrationCombinedScreen.hpp"
#include "kartova/signin/RegistrationFinalScreen.hpp"
#include "kartova/signin/RegistrationPersonalDataScreen.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace kartova {
namespace {

template <class Page>
void signInPageRegister(ui::ScreenRegistry& registry, const std::string& name, const std::string& preview,
                        std::function<void(Page&)> before = nullptr, std::function<void(Page&)> after = nullptr) {
    const auto factory = ui::ScreenRegistry::factoryOf<Page>();
    // A second look of a page (`name` empty) is a preview only: the variants never make it.
    if (!name.empty()) registry.registerStoryboard(name, {{name, factory}});
    registry.registerScreen("Login", preview, factory);
    // On its own the page is set up as the login variant sets it up when it makes it, with the
    // active variant's options and no container; under its class name as under its preview name.
    // `before` stands for what the page before hands over (the variant copies it in first).
    // `after` stands for what the shopper and the server did on the page since.
    const auto setUp = [before, after](ui::ViewController& screen) {
        auto* page = dynamic_cast<Page*>(&screen);
        if (!page) return;
        if (before) before(*page);
        page->setupUI();
        page->setDelegate({}, CustomizationLayer::current()->loginViewsCustomizationLayer());
        if (after) after(*page);
    };
    registry.registerFixture("Login", preview, setUp);
    if (!name.empty()) registry.registerFixture(name, name, setUp);
}

/// The registration form as a shopper named Noa Levi has filled it so far, in the screen's
/// language: the names, and with `withAccount` the account and a delivery address too.
void registrationSoFar(bool withAccount) {
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth) return;
    const bool hebrew = Utilities::isRTL();
    Json form{{"profile",
               {{"firstName", hebrew ? "\u05E0\u05D5\u05E2\u05D4" : "Noa"},
                {"lastName", hebrew ? "\u05DC\u05D5\u05D9" : "Levi"},
                {"subscription", Json::object()}}}};
    if (withAccount) {
        form["account"] = {{"username", "noa.levi@brenmoor.co.il"}};
        form["address"] = {{"city", hebrew ? "\u05EA\u05DC \u05D0\u05D1\u05D9\u05D1" : "Tel Aviv"},
                           {"street", hebrew ? "\u05D3\u05D9\u05D6\u05E0\u05D2\u05D5\u05E3" : "Dizengoff"},
                           {"house", "50"},
                           {"apartment", "7"},
                           {"floor", "3"},
                           {"zip", "6433201"}};
    }
    auth->setRegistrationData(std::move(form));
}

constexpr const char* kSampleAddress = "noa.levi@brenmoor.co.il";

/// The address an earlier page of the walk-through took, as the pages after it find it.
void rememberSignInAddress() {
    const auto auth = CustomizationLayer::current()->authManager();
    if (!auth) return;
    auto& form = auth->registrationData();
    if (!form.is_object()) form = Json::object();
    form["email"] = kSampleAddress;
}

}  // namespace

void registerSignInPageScreens(ui::ScreenRegistry& registry) {
    signInPageRegister<LoginPhoneScreen>(registry, "LoginPhoneScreen", "PhoneNumber");
    // The code page follows the phone page, which saved the number the code went to.
    signInPageRegister<LoginSMSScreen>(registry, "LoginSMSScreen", "SmsCode",
                                       [](LoginSMSScreen&) { Manager::saveNumber("0528463172", "+972", std::string("ISR")); });
    signInPageRegister<LoginLicenceScreen>(registry, "LoginLicenceScreen", "Licence");
    signInPageRegister<LoginOptionsScreen>(registry, "LoginOptionsScreen", "Options");
    // As the options page opens it for a shopper whose address it remembered.
    signInPageRegister<LoginAccountScreen>(registry, "LoginAccountScreen", "EmailPassword",
                                           [](LoginAccountScreen& page) { page.email = "noa.levi@brenmoor.co.il"; });
    // The registration steps, each with what the steps before it collected.
    signInPageRegister<RegistrationPersonalDataScreen>(registry, "RegistrationPersonalDataScreen",
                                                       "RegistrationPersonalData",
                                                       [](RegistrationPersonalDataScreen&) { registrationSoFar(false); });
    signInPageRegister<RegistrationAccountScreen>(registry, "RegistrationAccountScreen", "RegistrationAccount",
                                                  [](RegistrationAccountScreen&) { registrationSoFar(true); });
    // The server answered that the address has an account: the message under the field takes
    // two lines on a narrow phone.
    signInPageRegister<RegistrationAccountScreen>(
        registry, "", "RegistrationAccountTaken", [](RegistrationAccountScreen&) { registrationSoFar(true); },
        [](RegistrationAccountScreen& page) {
            // Once the page is up, as the server's answer comes after the shopper's tap.
            const std::weak_ptr<ui::ViewController> weak = page.weak_from_this();
            Utilities::delay(0.5, [weak] {
                if (const auto shown = std::dynamic_pointer_cast<RegistrationAccountScreen>(weak.lock())) {
                    shown->showMessageForUsernameExist();
                }
            });
        });
    signInPageRegister<RegistrationAddressScreen>(registry, "RegistrationAddressScreen", "RegistrationAddress",
                                                  [](RegistrationAddressScreen&) { registrationSoFar(true); });
    signInPageRegister<RegistrationCombinedScreen>(registry, "RegistrationCombinedScreen", "RegistrationCombined",
                                                   [](RegistrationCombinedScreen&) { registrationSoFar(false); });
    signInPageRegister<RegistrationFinalScreen>(registry, "RegistrationFinalScreen", "RegistrationFinal");
    signInPageRegister<RegistrationFinalScreen>(registry, "", "RegistrationFinalNoDelivery",
                                                [](RegistrationFinalScreen& page) { page.unsupportedAddress = true; });
    // The e-mail pages that follow the SMS code, for a shopper with an account.
    signInPageRegister<LoginEmailScreen>(registry, "LoginEmailScreen", "EmailEntry",
                                         [](LoginEmailScreen&) { rememberSignInAddress(); });
    signInPageRegister<LoginEmailErrorScreen>(registry, "LoginEmailErrorScreen", "EmailError",
                                              [](LoginEmailErrorScreen& page) { page.enableBackButton = true; });
    // The password page shows the address the e-mail page took.
    signInPageRegister<LoginAccountPlainScreen>(registry, "LoginAccountPlainScreen", "PasswordOnly",
                                                [](LoginAccountPlainScreen&) { rememberSignInAddress(); });
    signInPageRegister<LoginForgotPasswordScreen>(registry, "LoginForgotPasswordScreen", "ForgotPassword",
                                                  [](LoginForgotPasswordScreen& page) { page.email = kSampleAddress; });
    signInPageRegister<LoginNewPasswordScreen>(registry, "LoginNewPasswordScreen", "NewPassword",
                                               [](LoginNewPasswordScreen& page) { page.email = kSampleAddress; });
}

}  // namespace kartova
