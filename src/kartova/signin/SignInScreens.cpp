#include "kartova/signin/SignInScreens.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/signin/CountriesPopUp.hpp"
#include "kartova/signin/LoginScreenWithMessageForAnonymousUser.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/SessionExpiredViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/views/Outlets.hpp"

#include <nlohmann/json.hpp>

namespace kartova {
namespace {

// The country picker as the phone page shows it: over the whole screen.
class CountryPickerPreview : public ui::ViewController {
public:
    const char* typeName() const override { return "CountryPickerPreview"; }
    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        picker = std::make_shared<CountriesPopUp>(view().bounds(), true);
        picker->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
        picker->isShow = true;
        view().addSubview(picker);
        outlets().add("CountryPickerPreview", "picker", picker);
    }
    std::shared_ptr<CountriesPopUp> picker;
};

}  // namespace

void registerSignInScreens(ui::ScreenRegistry& registry) {
    // A sign-in container the host registered itself stays in place.
    if (!registry.hasScreen(LoginViewController::kStoryboard, LoginViewController::kIdentifier)) {
        registry.registerScreen(LoginViewController::kStoryboard, LoginViewController::kIdentifier,
                                ui::ScreenRegistry::factoryOf<LoginViewController>());
    }
    const std::string guest(toString(LoginScreens::LoginScreenWithMessageForAnonymousUser));
    registry.registerStoryboard(guest, {{guest, ui::ScreenRegistry::factoryOf<LoginScreenWithMessageForAnonymousUser>()}});
    registry.registerStoryboard("LoginWelcomeScreen",
                                {{"LoginWelcomeScreen", ui::ScreenRegistry::factoryOf<LoginWelcomeScreen>()}});

    registry.registerStoryboard(
        "Login", {{"WalkThrough", ui::ScreenRegistry::factoryOf<LoginViewController>()},
                  {"CountryPicker", ui::ScreenRegistry::factoryOf<CountryPickerPreview>()},
                  {"SessionExpired", [] { return std::make_shared<SessionExpiredViewController>(SessionType::kartovaSession); }},
                  {"Welcome", ui::ScreenRegistry::factoryOf<LoginWelcomeScreen>()},
                  {"GuestMessage", ui::ScreenRegistry::factoryOf<LoginScreenWithMessageForAnonymousUser>()}});
    // A platform with the phone step, so the walk-through opens on the phone page (without it
    // the variants would first ask the backend for a guest token).
    registry.registerFixture("Login", "WalkThrough", [](ui::ViewController&) {
        Manager::defaultsSave(Json(1), Platform::Data::K_SKIP_BUTTON_STATE, DataStorageIdentificators::platform);
    });
    registry.registerFixture("Login", "SessionExpired", [](ui::ViewController& screen) {
        if (auto* expired = dynamic_cast<SessionExpiredViewController*>(&screen)) {
            expired->setButton(makeSessionExpiredConfirmButton([] {
                if (const auto views = CustomizationLayer::current()->loginViewsCustomizationLayer()) {
                    views->confirmSessionExpiredAction(SessionType::kartovaSession);
                }
            }));
        }
    });
    // The guest's message set up as the login variant sets it up when it makes the page, under
    // its preview name and under its class name alike (without it the page shows only its button).
    const auto setUpGuestMessage = [](ui::ViewController& screen) {
        if (auto* page = dynamic_cast<KovaLoginScreen*>(&screen)) page->setupUI();
    };
    registry.registerFixture("Login", "GuestMessage", setUpGuestMessage);
    registry.registerFixture(guest, guest, setUpGuestMessage);
}

}  // namespace kartova
