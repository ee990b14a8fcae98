#include "kartova/signin/SignInPageScreens.hpp"

#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/customization/LoginViewsCustomizationProtocol.hpp"
#include "kartova/signin/LoginLicenceScreen.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <functional>
#include <string>

namespace kartova {
namespace {

template <class Page>
void signInPageRegister(ui::ScreenRegistry& registry, const std::string& name, const std::string& preview,
                        std::function<void()> before = nullptr) {
    const auto factory = ui::ScreenRegistry::factoryOf<Page>();
    registry.registerStoryboard(name, {{name, factory}});
    registry.registerScreen("Login", preview, factory);
    // On its own the page is set up as the login variant sets it up when it makes it, with the
    // active variant's options and no container; under its class name as under its preview name.
    const auto setUp = [before](ui::ViewController& screen) {
        auto* page = dynamic_cast<KovaLoginScreen*>(&screen);
        if (!page) return;
        if (before) before();
        page->setupUI();
        page->setDelegate({}, CustomizationLayer::current()->loginViewsCustomizationLayer());
    };
    registry.registerFixture("Login", preview, setUp);
    registry.registerFixture(name, name, setUp);
}

}  // namespace

void registerSignInPageScreens(ui::ScreenRegistry& registry) {
    signInPageRegister<LoginPhoneScreen>(registry, "LoginPhoneScreen", "PhoneNumber");
    // The code page follows the phone page, which saved the number the code went to.
    signInPageRegister<LoginSMSScreen>(registry, "LoginSMSScreen", "SmsCode",
                                       [] { Manager::saveNumber("0521234567", "+972", std::string("ISR")); });
    signInPageRegister<LoginLicenceScreen>(registry, "LoginLicenceScreen", "Licence");
    signInPageRegister<LoginOptionsScreen>(registry, "LoginOptionsScreen", "Options");
}

}  // namespace kartova
