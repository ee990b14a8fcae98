// The sign-in walk-through of a build started as the "halvessa" platform: the start signs the
// shopper in silently as a guest, and the guest's tap on the shelf's user block opens the
// walk-through of that build, with the e-mail entry after the SMS code, the password page, the
// new-password page and the combined registration page. Driven through the real screens against
// the loopback demo backend.
#include "support/SourceDir.hpp"

#include <nlohmann/json.hpp>  // before the headers that hold JSON values

#include "CatalogGenerator.hpp"
#include "demobackend/DemoBackend.hpp"
#include "foundation/FileLocations.hpp"
#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/SlotInterfaces.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/LoginAccountPlainScreen.hpp"
#include "kartova/signin/LoginEmailScreen.hpp"
#include "kartova/signin/LoginForgotPasswordScreen.hpp"
#include "kartova/signin/LoginNewPasswordScreen.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/RegistrationCombinedScreen.hpp"
#include "kartova/signin/TitleView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "net/TransfersInFlight.hpp"
#include "render/PangoTextMeasurer.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "support/KartovaTest.hpp"
#include "HostAppTest.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/KeyboardDriver.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace kartova::host {
namespace {

namespace gen = catalog_generator;
using State = LaunchManagerProtocol::LaunchState;
constexpr const char* kHalvessaCode = "5813";

/// The halvessa build's configuration: the retailer's own, served under the build's id.
class HalvessaConfigService final : public demo::Service {
public:
    std::string name() const override { return "halvessa-config"; }

    void registerRoutes(demo::Router& router, demo::BackendState& state) override {
        router.api("GET", R"(app-config/10197)", demo::Access::optionalUser, [&state](const demo::DemoRequest& request) {
            auto document = state.readFixture("brenmoor-platform-config.json");
            demo::pointEverythingHere(document, state, request);
            if (const auto languages = state.languages()) document["languages"] = *languages;
            return demo::DemoResponse::data(std::move(document));
        });
    }
};

class HalvessaSignInRoadTest : public HostAppTest {
protected:
    void SetUp() override {
        HostAppTest::SetUp();
        render::PangoTextMeasurer::install();
        const auto sources = kartova::test::sourceDir();
        foundation::FileLocations::setBundleResources(sources / "host" / "Resources");
        const auto catalogueFolder = makeTempDir("catalogue");
        gen::CatalogSpec spec;
        spec.products = 60;
        gen::writeCatalogueFolder(catalogueFolder, spec, 3);
        backend = std::make_unique<demo::DemoBackend>(demo::BackendOptions{
            .dataFolder = sources / "tools" / "demo-backend" / "fixtures",
            .standardServices = false,
            .catalogueFolder = catalogueFolder});
        // First, so that the build's configuration answers before the standard routes.
        backend->addService(std::make_unique<HalvessaConfigService>());
        backend->addStandardServices();
        ASSERT_TRUE(backend->start());
        backend->state().setFixedSmsCode(std::string(kHalvessaCode));
        ::setenv("KARTOVA_BACKEND_HOST", backend->baseURL().c_str(), 1);
    }

    void TearDown() override {
        touch.reset();
        HostAppTest::TearDown();
        backend.reset();
    }

    /// Lets `seconds` of the application's clock pass, in small steps.
    void settle(double seconds) {
        for (double passed = 0; passed < seconds; passed += 0.05) {
            drain();
            advance(0.05);
        }
        drain();
    }

    std::string showing() const { return top() ? top()->typeName() : "nothing"; }

    template <class Page>
    std::shared_ptr<Page> waitForPage() {
        std::shared_ptr<Page> page;
        EXPECT_TRUE(runUntilShown([&] {
            auto* login = dynamic_cast<LoginViewController*>(top());
            page = login ? std::dynamic_pointer_cast<Page>(login->currentPage()) : nullptr;
            return page != nullptr;
        })) << "showing " << currentPageName();
        settle(0.5);
        return page;
    }
    std::string currentPageName() const {
        auto* login = dynamic_cast<LoginViewController*>(top());
        if (!login) return showing();
        return login->currentPage() ? login->currentPage()->typeName() : "no page";
    }
    /// The text the shopper reads for `key`, in the build's language.
    static std::string localized(const char* key) {
        const auto text = ResourceManager::shared().LocalizedStringBy(key);
        EXPECT_NE(text, key) << "no text for the key";
        return text;
    }
    /// The title the walk-through's bar shows over the page.
    std::string barTitle() const {
        auto* login = dynamic_cast<LoginViewController*>(top());
        return login && login->titleView() ? login->titleView()->titleLabel()->text() : "";
    }

    void typeInto(ui::TextField& field, std::string_view text) {
        if (!field.isFirstResponder()) touch->tap(field);
        EXPECT_TRUE(keyboard.type(text));
        settle(0.5);
    }

    std::unique_ptr<demo::DemoBackend> backend;
    std::unique_ptr<ui::TouchDriver> touch;
    ui::KeyboardDriver keyboard;
};

TEST_F(HalvessaSignInRoadTest, TheGuestOfTheBuildWalksFromTheShelfThroughTheEMailPagesOfItsWalkThrough) {
    const auto account = backend->state().createUser("noa.levi@example.com", "Shalom2024");
    ASSERT_TRUE(account);
    auto& sdk = KartovaSDK::shared();
    sdk.setCustomizationLayerFactory([] { return std::make_shared<BrenmoorCustomizationLayer>(); });
    ASSERT_TRUE(sdk.initialize("halvessa"));
    sdk.startKartovaFlow(std::make_shared<ui::Window>(), nullptr, std::nullopt, std::nullopt);
    EXPECT_EQ(ExtractedLogic::platformID(), PlatformId::halvessa);

    // The start signs the shopper in as a guest and opens the application on the shelf. The shelf
    // can show before the guest's answer is stored (the loaded catalogue opens it too, and a local
    // user stands there before the guest's sign-in has gone out), so wait for the guest's sign-in
    // to have ended, its sign-up type stored after the application opened, before the guest taps.
    ShelfViewController* shelf = nullptr;
    ASSERT_TRUE(runUntilShown([&] {
        shelf = dynamic_cast<ShelfViewController*>(top());
        return shelf && CustomizationLayer::current()->launchManager()->currentAppState() == State::inapp &&
               Manager::DBGetCurrentUser(false) &&
               Manager::defaultsGetString("UserSignupType", DataStorageIdentificators::data, false) == "anonymous";
    })) << "showing " << showing();
    EXPECT_EQ(backend->requests("/backend/app-config/10197").size(), 1u) << "the build's own configuration";
    EXPECT_EQ(backend->requests("/backend/auth/signin/guest").size(), 1u);
    ASSERT_TRUE(Manager::DBGetCurrentUser(false));
    EXPECT_TRUE(Manager::DBGetCurrentUser(false)->anonymous());
    settle(1);

    // The guest's tap on the user block opens the walk-through over the shelf.
    touch = std::make_unique<ui::TouchDriver>(sdk.window());
    // The build speaks Hebrew: the user block is the bar's right corner.
    ASSERT_TRUE(shelf->userAreaOnTheRight());
    const auto& userWindow = shelf->rightButtonWindow;
    ASSERT_TRUE(userWindow);
    touch->tap(*userWindow);
    auto options = waitForPage<LoginOptionsScreen>();
    ASSERT_NE(options, nullptr);
    touch->tap(*options->loginEmailButton);
    auto phone = waitForPage<LoginPhoneScreen>();
    ASSERT_NE(phone, nullptr);
    typeInto(*phone->numberField, "0521234567");
    touch->tap(*phone->continueView().continueButton());
    ASSERT_NE(waitForPage<LoginSMSScreen>(), nullptr);
    EXPECT_TRUE(keyboard.type(kHalvessaCode));

    // This build asks for the e-mail address after the code.
    auto entry = waitForPage<LoginEmailScreen>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(barTitle(), localized("Login.WalkThroughScreen.LoginEmail.TitleText"));
    // An address without an account leads to the combined registration page.
    typeInto(*entry->emailTextField, "dana.cohen@example.com");
    touch->tap(*entry->continueView().continueButton());
    auto combined = waitForPage<RegistrationCombinedScreen>();
    ASSERT_NE(combined, nullptr);
    EXPECT_EQ(barTitle(), localized("Login.WalkThroughScreen.RegistrationCombined.TitleText"));
    EXPECT_TRUE(combined->firstNameField->text().empty());
    EXPECT_FALSE(combined->continueView().isEnabled()) << "nothing typed yet";
    auto* login = dynamic_cast<LoginViewController*>(top());
    ASSERT_TRUE(login && login->backBtn());
    touch->tap(*login->backBtn());

    // Back on the entry, the address of an account leads to its password page.
    entry = waitForPage<LoginEmailScreen>();
    ASSERT_NE(entry, nullptr);
    entry->emailTextField->setText("");
    typeInto(*entry->emailTextField, "noa.levi@example.com");
    touch->tap(*entry->continueView().continueButton());
    auto plain = waitForPage<LoginAccountPlainScreen>();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(barTitle(), localized("Login.WalkThroughScreen.LoginAccountPlain.TitleText"));
    EXPECT_EQ(plain->emailLabel->text(), "noa.levi@example.com");

    // Forgotten: the reset goes by the e-mailed code to the new-password page.
    // The page puts the cursor in the password field once it stands; the keyboard is up first.
    ASSERT_TRUE(runUntilShown([&] { return plain->passwordTextField->isFirstResponder(); }));
    settle(0.5);
    touch->tap(*plain->forgotPasswordButton);
    auto forgot = waitForPage<LoginForgotPasswordScreen>();
    ASSERT_NE(forgot, nullptr);
    EXPECT_EQ(forgot->emailField->text(), "noa.levi@example.com");
    ASSERT_TRUE(runUntilShown([&] { return forgot->continueView().isEnabled(); }));
    touch->tap(*forgot->continueView().continueButton());
    auto fresh = waitForPage<LoginNewPasswordScreen>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(barTitle(), localized("Login.WalkThroughScreen.LoginNewPassword.TitleText"));
    const auto code = backend->state().lastResetCode("noa.levi@example.com");
    ASSERT_TRUE(code) << "the reset code went out";
    typeInto(*fresh->enterCodeTextField, *code);
    typeInto(*fresh->enterNewPasswordTextField, "Nova2025");
    ASSERT_TRUE(fresh->continueView().isEnabled());
    touch->tap(*fresh->continueView().continueButton());

    // Signed in with the new password, back on the shelf as the e-mail's account.
    std::shared_ptr<LoginAccountPlainScreen> again;
    ASSERT_TRUE(runUntilShown([&] {
        auto* walk = dynamic_cast<LoginViewController*>(top());
        again = walk ? std::dynamic_pointer_cast<LoginAccountPlainScreen>(walk->currentPage()) : nullptr;
        return again && again != plain;
    })) << "showing " << currentPageName();
    settle(0.5);
    typeInto(*again->passwordTextField, "Nova2025");
    touch->tap(*again->continueView().continueButton());
    ASSERT_TRUE(runUntilShown([&] {
        const auto user = Manager::DBGetCurrentUser(false);
        return dynamic_cast<ShelfViewController*>(top()) && user && !user->anonymous() && user->profile() &&
               user->profile()->externalId() == std::to_string(*account);
    })) << "showing " << currentPageName();
    EXPECT_TRUE(backend->state().checkPassword("noa.levi@example.com", "Nova2025"));
}

}  // namespace
}  // namespace kartova::host
