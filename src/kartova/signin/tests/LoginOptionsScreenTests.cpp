// The sign-in options page: its look under the variants' options, the e-mail way, completing
// later as a guest against the demo backend, and the social sign-in's outcome.
#include "SignInPageTestSupport.hpp"

#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

/// A launch manager whose registered launch the test finishes, and whose answer to going on
/// anonymously the test picks.
class ScriptedLaunchManager : public DefaultLaunchManager {
public:
    ScriptedLaunchManager() : DefaultLaunchManager(nullptr, nullptr) {}
    void launchAsRegistered(std::function<void(bool, std::optional<KovaError>)> completion) override {
        pending.push_back(std::move(completion));
    }
    bool launchAsAnonymous() override {
        ++anonymousAsked;
        return anonymousAnswer;
    }
    std::vector<std::function<void(bool, std::optional<KovaError>)>> pending;
    int anonymousAsked = 0;
    bool anonymousAnswer = false;
};

class ScriptedLayer : public DefaultCustomizationLayer {
public:
    ScriptedLayer() { launchManager_ = launch; }
    std::shared_ptr<ScriptedLaunchManager> launch = std::make_shared<ScriptedLaunchManager>();
};

/// Page options picked by the test.
class FixedOptions : public LoginScreensCustomisationDataSource {
public:
    explicit FixedOptions(LoginOptionsScreenCustomization options) : options_(options) {}
    std::optional<LoginScreensCustomization> customization(const KovaLoginScreen& /*screen*/) const override {
        return options_;
    }

private:
    LoginOptionsScreenCustomization options_;
};

class LoginOptionsScreenTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        CustomizationLayer::set(layer);
    }
    /// The sign-in outcome events sent so far.
    std::vector<std::string> loginEvents() const {
        std::vector<std::string> found;
        for (const auto& name : events->names) {
            if (name.starts_with("customer_system_login")) found.push_back(name);
        }
        return found;
    }
    std::shared_ptr<LoginOptionsScreen> openOptions() {
        page = open<LoginOptionsScreen>("LoginOptionsScreen");
        return page;
    }
    static bool underlined(const ui::Button& button) {
        const auto title = button.attributedTitleForState(ui::controlStateNormal);
        return title && !title->runs().empty() && title->runs().front().attributes.underlineStyle &&
               *title->runs().front().attributes.underlineStyle == ui::UnderlineStyle::single;
    }

    std::shared_ptr<ScriptedLayer> layer = std::make_shared<ScriptedLayer>();
    std::shared_ptr<LoginOptionsScreen> page;
};

struct LookCase {
    const char* name;
    LoginOptionsScreenCustomization options;
};

class LoginOptionsLookTest : public LoginOptionsScreenTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LoginOptionsLookTest, FollowsTheVariantsOptions) {
    const auto& options = GetParam().options;
    page = open<LoginOptionsScreen>("LoginOptionsScreen", std::make_shared<FixedOptions>(options));
    page->view().layoutIfNeeded();
    EXPECT_TRUE(page->loginGmailButton->isHidden()) << "the Google button stays hidden whatever the options say";
    EXPECT_EQ(page->infoLabel->isHidden(), options.isInfoTitleHidden);
    EXPECT_EQ(page->privacyLabel->isHidden(), options.isPrivacyTitleHidden);
    EXPECT_EQ(page->separatorView->isHidden(), options.isSeparatorViewHidden);
    EXPECT_EQ(underlined(*page->completeLaterButton), options.undelinedSkipButton);
    EXPECT_EQ(page->iconImageView->frame().size.height, options.imageSize.height);
    const auto& email = *page->loginEmailButton;
    EXPECT_DOUBLE_EQ(email.layer().cornerRadius(), options.buttonRoundnessRate * email.frame().size.height / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, LoginOptionsLookTest,
    ::testing::Values(LookCase{"SharedDefault",
                               {.isTitleLabelHidden = true, .isContinueButtonHidden = true,
                                .isIdentityProviderButtonHidden = true, .isInfoTitleHidden = true,
                                .isPrivacyTitleHidden = false, .isSeparatorViewHidden = false, .imageSize = {120, 125},
                                .buttonRoundnessRate = 1, .undelinedSkipButton = true}},
                      LookCase{"VariantOne",
                               {.isTitleLabelHidden = true, .isContinueButtonHidden = true,
                                .isIdentityProviderButtonHidden = false, .isInfoTitleHidden = false,
                                .isPrivacyTitleHidden = true, .isSeparatorViewHidden = true, .imageSize = {319, 220},
                                .buttonRoundnessRate = 0.15, .undelinedSkipButton = false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginOptionsScreenTest, EmailGoesOnWithTheEmailHandedIn) {
    openOptions();
    page->savedEmail = "ann@example.com";
    touch().tap(*page->loginEmailButton);
    ASSERT_EQ(walkThrough->count("next"), 1u);
    EXPECT_TRUE(walkThrough->requests.front().with.empty());
    const auto data = page->fetchDataForNextScreen();
    EXPECT_EQ(boolValue(data, LoginScreenDataKeys::enableBackButton), true);
    EXPECT_EQ(stringValue(data, LoginScreenDataKeys::email), "ann@example.com");

    page->savedEmail.reset();
    EXPECT_EQ(page->fetchDataForNextScreen().size(), 1u);
}

TEST_F(LoginOptionsScreenTest, CompleteLaterGoesOnAsAGuest) {
    openOptions();
    touch().tap(*page->completeLaterButton);
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    EXPECT_EQ(integerValue(walkThrough->requests.front().with, LoginScreenDataKeys::segueNumber), 0);
    EXPECT_EQ(backend->requests("/api/auth/signin/guest").size(), 1u);
    EXPECT_EQ(dataSetting("UserSignupType"), "anonymous");
}

TEST_F(LoginOptionsScreenTest, AShopperWithATokenWhomTheLaunchLetsGoNeedsNoGuestSession) {
    Manager::getKeychain().set("token-1", "userToken");
    layer->launch->anonymousAnswer = true;
    openOptions();
    touch().tap(*page->completeLaterButton);
    settle();
    ASSERT_EQ(walkThrough->count("next"), 1u);
    EXPECT_EQ(integerValue(walkThrough->requests.front().with, LoginScreenDataKeys::segueNumber), 0);
    EXPECT_EQ(layer->launch->anonymousAsked, 1);
    EXPECT_TRUE(backend->requests("/api/auth/signin/guest").empty());
    EXPECT_TRUE(dataSetting("UserSignupType").is_null());
}

struct SocialCase {
    const char* name;
    bool launched;
    Json signupType;
    const char* event;
};

class LoginOptionsSocialTest : public LoginOptionsScreenTest, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(LoginOptionsSocialTest, TheSignUpTypeIsSavedOnlyWhenTheLaunchSucceeded) {
    const auto& c = GetParam();
    openOptions();
    int asked = 0;
    page->socialSignIn = [&asked](std::shared_ptr<ui::ViewController>) {
        ++asked;
        return rx::SignalProducer<bool, KovaError>::value(true);
    };
    touch().tap(*page->loginFacebookButton);
    ASSERT_TRUE(waitFor([&] { return !layer->launch->pending.empty(); }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dataSetting("UserSignupType").is_null()) << "saved before the launch ended";
    layer->launch->pending.front()(c.launched, std::nullopt);
    settle();
    EXPECT_EQ(dataSetting("UserSignupType"), c.signupType);
    EXPECT_EQ(loginEvents(), std::vector<std::string>{c.event});
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, LoginOptionsSocialTest,
    ::testing::Values(SocialCase{"Launched", true, "facebook", "customer_system_login_success"},
                      SocialCase{"LaunchFailed", false, Json(), "customer_system_login_fail"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginOptionsScreenTest, TheSocialButtonDoesNothingForTheBlockedPlatform) {
    for (const auto platform : {PlatformId::halvessa, PlatformId::brenmoor}) {
        ExtractedLogic::setPlatformID(platform);
        openOptions();
        int asked = 0;
        page->socialSignIn = [&asked](std::shared_ptr<ui::ViewController>) {
            ++asked;
            return rx::SignalProducer<bool, KovaError>::value(false);
        };
        touch().tap(*page->loginFacebookButton);
        settle();
        EXPECT_EQ(asked, platform == PlatformId::halvessa ? 0 : 1);
    }
}

}  // namespace
}  // namespace kartova
