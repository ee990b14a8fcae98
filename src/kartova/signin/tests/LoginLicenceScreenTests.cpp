// The terms step of the sign-in, driven as a shopper would: read the terms, tap continue (or
// leave without), in English and Hebrew.
#include "kartova/signin/LoginLicenceScreen.hpp"
#include "kartova/signin/SignInPageScreens.hpp"

#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/analytics/tests/AnalyticsTestSupport.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "kartova/resources/HtmlText.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/text/TextView.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <regex>

namespace kartova {
namespace {

using Texts = WalkThroughScreenLocalization::FourthPage;

/// The walk-through container: writes down each request for the next screen.
class RecordingWalkThrough : public LoginViewDelegate {
public:
    void nextScreen(KovaLoginScreen& from, const LoginScreenData& with) override {
        requests.push_back({from.screen(), with.size()});
    }
    struct Request {
        LoginScreens from;
        std::size_t dataCount;
    };
    std::vector<Request> requests;
};

/// A receiver that also writes down screen reports.
class ScreenRecordingDelegate : public analyticstest::RecordingDelegate {
public:
    void sendScreenName(const Json& params) override { screens.push_back(params); }
    std::vector<Json> screens;
};

/// A launch manager whose onboarding is opened by the test, which then finishes it.
class OnboardingLaunchManager : public DefaultLaunchManager {
public:
    OnboardingLaunchManager() : DefaultLaunchManager(nullptr, nullptr) {}
    void openOnboardingView(std::function<void()> completion) override { pending.push_back(std::move(completion)); }
    std::vector<std::function<void()>> pending;
};

class OnboardingLayer : public DefaultCustomizationLayer {
public:
    OnboardingLayer() { launchManager_ = launch; }
    std::shared_ptr<OnboardingLaunchManager> launch = std::make_shared<OnboardingLaunchManager>();
};

class LoginLicenceScreenTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<OnboardingLayer>();
        CustomizationLayer::set(layer);
        for (auto& receiver : receivers) {
            receiver = std::make_shared<ScreenRecordingDelegate>();
            KovaEventManager::current()->setDelegate(receiver);
        }
        registerSignInPageScreens(ui::ScreenRegistry::shared());
    }

    /// The screen as the login variant makes it (from its storyboard, then set up), shown in
    /// the walk-through.
    std::shared_ptr<LoginLicenceScreen> openTerms() {
        auto screen = ui::ScreenRegistry::shared().instantiate<LoginLicenceScreen>("LoginLicenceScreen",
                                                                                   "LoginLicenceScreen");
        EXPECT_NE(screen, nullptr);
        screen->setupUI();
        screen->delegate = walkThrough;
        show(screen);
        return screen;
    }

    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
    /// A stored setting of the "Data" store; false when missing.
    static bool setting(const char* key) {
        return Manager::defaultsGetBool(key, DataStorageIdentificators::data, false);
    }
    /// What a text view shows of a key's text (its markup read, not shown).
    static std::string shownText(const char* key) { return std::regex_replace(text(key), std::regex("<[^>]*>"), ""); }
    void tapContinue() {
        touch().tap(find("continueButton"));
        settle();
    }

    std::shared_ptr<OnboardingLayer> layer;
    std::shared_ptr<RecordingWalkThrough> walkThrough = std::make_shared<RecordingWalkThrough>();
    std::array<std::shared_ptr<ScreenRecordingDelegate>, 2> receivers;
};

TEST_F(LoginLicenceScreenTest, FirstAcceptanceShowsTheFirstTimeTextsAndMovesOn) {
    const auto screen = openTerms();
    EXPECT_EQ(screen->topLabel->text(), text(Texts::topLabel));
    EXPECT_EQ(screen->label->text(), shownText(Texts::labelText));
    EXPECT_FALSE(screen->label->isEditable());
    EXPECT_FALSE(screen->welcomeImage->isHidden());
    EXPECT_TRUE(screen->welcomeImage->image());
    EXPECT_EQ(find<ui::Label>("LoginLicenceScreen_topLabel").text(), screen->topLabel->text());
    // The bar is titled and enabled as soon as it exists.
    EXPECT_TRUE(screen->continueView().isEnabled());
    EXPECT_EQ(screen->continueView().continueButton()->currentTitle(), text(Texts::continueButtonText));
    for (const auto& receiver : receivers) {
        EXPECT_EQ(receiver->screens, std::vector<Json>{(Json{{"screenName", "Privacy policy screen"}})});
    }
    EXPECT_EQ(screen->analyticsContext()->screen, AnalyticsEvent::Screen::privacyPolicy);
    png("terms-first-en");

    tapContinue();
    ASSERT_EQ(walkThrough->requests.size(), 1u);
    EXPECT_EQ(walkThrough->requests[0].from, LoginScreens::LoginLicenceScreen);
    EXPECT_EQ(walkThrough->requests[0].dataCount, 0u);
    EXPECT_TRUE(setting("licenceAprove"));
    EXPECT_TRUE(layer->launch->pending.empty());
}

TEST_F(LoginLicenceScreenTest, LinksInTheTermsAreDrawnWithOneSingleUnderline) {
    const auto screen = openTerms();
    ui::TextAttributes single;
    single.underlineStyle = ui::UnderlineStyle::single;
    EXPECT_EQ(screen->label->linkTextAttributes(), single) << "a single underline and nothing else";
    const auto html = attributedStringFromHtml(R"(<html>Read our <a href="https://example.com/terms">terms</a>.</html>)",
                                               screen->label->font());
    ASSERT_TRUE(html);
    screen->label->setAttributedText(*html);
    const auto& shown = screen->label->attributedText();
    EXPECT_EQ(shown.string(), "Read our terms.");
    EXPECT_EQ(shown.attributesAt(9).link, "https://example.com/terms");
    EXPECT_EQ(shown.attributesAt(9).underlineStyle, ui::UnderlineStyle::single);
    EXPECT_FALSE(shown.attributesAt(5).underlineStyle);
}

TEST_F(LoginLicenceScreenTest, AcceptingUpdatedTermsInTheSignInStopsShowingThemAsUpdated) {
    Manager::defaultsSave(true, "licenceUpdated", DataStorageIdentificators::data);
    Manager::defaultsSave(false, "licenceAprove", DataStorageIdentificators::data);
    const auto screen = openTerms();
    EXPECT_EQ(screen->topLabel->text(), text(Texts::updatedTopLabel));
    EXPECT_EQ(screen->label->text(), shownText(Texts::updatedLabelText));
    tapContinue();
    EXPECT_TRUE(setting("licenceAprove"));
    EXPECT_FALSE(setting("licenceUpdated"));
    EXPECT_EQ(walkThrough->requests.size(), 1u);
    // The next sign-in shows the first-time texts again.
    EXPECT_FALSE(LoginLicenceScreen().updateState);
}

TEST_F(LoginLicenceScreenTest, LeavingWithoutAcceptingRecordsNothing) {
    Manager::defaultsSave(true, "licenceUpdated", DataStorageIdentificators::data);
    auto screen = openTerms();
    // The bar only answers while enabled.
    screen->continueView().setEnabled(false);
    tapContinue();
    EXPECT_TRUE(walkThrough->requests.empty());
    EXPECT_FALSE(setting("licenceAprove"));
    EXPECT_TRUE(setting("licenceUpdated"));
    // Without a container the acceptance is still recorded; the screen stays.
    screen->continueView().setEnabled(true);
    screen->delegate.reset();
    tapContinue();
    EXPECT_TRUE(setting("licenceAprove"));
    EXPECT_TRUE(walkThrough->requests.empty());
}

TEST_F(LoginLicenceScreenTest, WithOnboardingTheNextScreenWaitsForItsEnd) {
    Manager::defaultsSave(true, Platform::Modules::K_Onboarding_Support, DataStorageIdentificators::platform);
    openTerms();
    tapContinue();
    ASSERT_EQ(layer->launch->pending.size(), 1u);
    EXPECT_TRUE(walkThrough->requests.empty());
    layer->launch->pending[0]();
    EXPECT_EQ(walkThrough->requests.size(), 1u);
}

TEST_F(LoginLicenceScreenTest, SmallPhonesTightenTheColumn) {
    EXPECT_EQ(openTerms()->stackView->spacing(), 24);
    useDevice(ui::DeviceProfile::compact());
    EXPECT_EQ(openTerms()->stackView->spacing(), 16);
}

TEST_F(LoginLicenceScreenTest, HebrewShowsTheHebrewTerms) {
    const auto english = text(Texts::topLabel);
    speak("he");
    const auto screen = openTerms();
    EXPECT_EQ(screen->topLabel->text(), text(Texts::topLabel));
    EXPECT_NE(screen->topLabel->text(), english);
    png("terms-first-he");
}

TEST_F(LoginLicenceScreenTest, RegisteredToBeDrawnOnItsOwn) {
    const auto screen = std::dynamic_pointer_cast<LoginLicenceScreen>(
        ui::ScreenRegistry::shared().instantiateWithFixture("Login", "Licence"));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->welcomeImage->isHidden());
    EXPECT_EQ(screen->topLabel->text(), text(Texts::topLabel));
}

}  // namespace
}  // namespace kartova
