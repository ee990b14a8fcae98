#include "SignInScreenTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/signin/LoginAccountScreen.hpp"
#include "kartova/signin/LoginEmailErrorScreen.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginScreenWithMessageForAnonymousUser.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "kartova/signin/TitleView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controllers/PageViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using S = LoginScreens;

class WalkThroughContainerTest : public test::SignInScreenTest {
protected:
    /// The phone step is on, so variants 2 and 3 start with the phone page.
    void withPhoneStep() {
        Manager::defaultsSave(Json(1), Platform::Data::K_SKIP_BUTTON_STATE, DataStorageIdentificators::platform);
    }

    std::shared_ptr<LoginViewController> showContainer(Container container = Container::bare) {
        auto login = std::make_shared<LoginViewController>();
        show(login, container);
        settle();
        return login;
    }

    static std::optional<S> onShow(const LoginViewController& login) {
        const auto page = login.currentPage();
        return page ? std::optional(page->screen()) : std::nullopt;
    }
};

// Each variant's road through the walk-through, driven the way the pages drive it: the page on
// show says it is done (with its branch choice), the container shows what the variant names.
TEST_F(WalkThroughContainerTest, PagesFollowEachVariantsOrderToTheEnd) {
    struct Step {
        std::optional<std::int64_t> segue;  // the branch the finishing page chose
        S next;
    };
    struct Case {
        const char* variant;
        S first;
        std::vector<Step> road;
    };
    const std::vector<Case> cases = {
        {"variant1", S::LoginOptionsScreen,
         {{1, S::LoginPhoneScreen}, {{}, S::LoginSMSScreen}, {{}, S::LoginEmailScreen}, {0, S::LoginAccountPlainScreen}}},
        {"variant1", S::LoginOptionsScreen, {}},
        {"variant2", S::LoginPhoneScreen,
         {{{}, S::LoginSMSScreen}, {{}, S::LoginLicenceScreen}, {{}, S::LoginOptionsScreen},
          {0, S::LoginScreenWithMessageForAnonymousUser}}},
        {"variant2", S::LoginPhoneScreen,
         {{{}, S::LoginSMSScreen},
          {{}, S::LoginLicenceScreen},
          {{}, S::LoginOptionsScreen},
          {1, S::LoginAccountScreen},
          {{}, S::RegistrationPersonalDataScreen},
          {{}, S::RegistrationAccountScreen},
          {{}, S::RegistrationAddressScreen},
          {{}, S::RegistrationFinalScreen}}},
        {"variant3", S::LoginPhoneScreen,
         {{{}, S::LoginSMSScreen},
          {{}, S::LoginLicenceScreen},
          {{}, S::LoginAccountScreen},
          {{}, S::RegistrationPersonalDataScreen},
          {{}, S::RegistrationAccountScreen}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variant) + " from " + std::string(toString(c.first)) + ", " +
                     std::to_string(c.road.size()) + " steps");
        withPhoneStep();
        useVariant(c.variant);
        launch->appOpenings = 0;
        const auto login = showContainer();
        ASSERT_EQ(onShow(*login), c.first);
        for (const auto& step : c.road) {
            LoginScreenData with;
            if (step.segue) with[LoginScreenDataKeys::segueNumber] = *step.segue;
            login->nextScreen(*login->currentPage(), with);
            settle();
            ASSERT_EQ(onShow(*login), step.next);
            EXPECT_EQ(login->pages().size(), 1u);
            EXPECT_TRUE(login->view().isUserInteractionEnabled());
        }
        // The last page names nothing after it: the launch manager opens the application.
        LoginScreenData with;
        if (c.road.empty()) with[LoginScreenDataKeys::segueNumber] = std::int64_t{0};
        login->nextScreen(*login->currentPage(), with);
        settle();
        EXPECT_EQ(launch->appOpenings, 1);
    }
}

// Only the pages that exist are registered: the registration pages are not built yet.
class WalkThroughRealPagesTest : public WalkThroughContainerTest {
protected:
    bool withStubPages() const override { return false; }
};

TEST_F(WalkThroughRealPagesTest, APageTheVariantCannotBuildLeavesTheShopperWhereTheyAreWithNothingCleared) {
    for (const char* variant : {"variant2", "variant1"}) {
        SCOPED_TRACE(variant);
        useVariant(variant);
        Manager::getKeychain().set("token-1", "userToken");
        const auto stored = Manager::DBGetCurrentUser(true);
        ASSERT_TRUE(stored);
        const auto userId = stored->userID();
        launch->anonymousLaunches = 0;
        launch->appOpenings = 0;
        log.clear();

        auto login = showContainer();
        auto options = ui::ScreenRegistry::shared().instantiate<LoginOptionsScreen>("LoginOptionsScreen", "LoginOptionsScreen");
        ASSERT_NE(options, nullptr);
        options->setupUI();
        login->goForward(options);
        settle();
        ASSERT_EQ(onShow(*login), S::LoginOptionsScreen);

        // A social profile without an e-mail address (code 400) names the e-mail error page.
        if (std::string(variant) == "variant2") {
            options->socialSignIn = [](std::shared_ptr<ui::ViewController>) {
                return rx::SignalProducer<bool, KovaError>([](const rx::Observer<bool, KovaError>& out,
                                                              const rx::Lifetime&) {
                    out.sendFailed(KovaError("Facebook", "no e-mail", 400));
                });
            };
            touch().tap(*options->loginFacebookButton);
            settle();
            ASSERT_EQ(onShow(*login), S::LoginEmailErrorScreen);
            EXPECT_EQ(launch->anonymousLaunches, 0);
            EXPECT_EQ(Manager::getKeychain().get("userToken"), "token-1");
            // Its e-mail way leads on to the e-mail page, as the options' own does.
            const auto error = std::dynamic_pointer_cast<LoginEmailErrorScreen>(login->currentPage());
            ASSERT_NE(error, nullptr);
            touch().tap(*error->loginEmailButton);
        } else {
            // The e-mail way shows the e-mail page (variant 1 its phone page).
            touch().tap(*options->loginEmailButton);
        }
        settle();
        if (std::string(variant) == "variant1") {
            EXPECT_EQ(onShow(*login), S::LoginPhoneScreen);
            continue;
        }
        ASSERT_EQ(onShow(*login), S::LoginAccountScreen);
        // Its registration way leads to the first registration step, and back from it.
        const auto account = std::dynamic_pointer_cast<LoginAccountScreen>(login->currentPage());
        ASSERT_NE(account, nullptr);
        touch().tap(*account->registrationButton);
        settle();
        ASSERT_EQ(onShow(*login), S::RegistrationPersonalDataScreen);
        EXPECT_TRUE(login->buttonIsShown()) << "the way back is offered";
        login->currentPage()->backButtonDidPressed();
        settle();
        EXPECT_EQ(onShow(*login), S::LoginAccountScreen);
        EXPECT_TRUE(login->view().isUserInteractionEnabled()) << "the shopper can choose again";
        EXPECT_EQ(launch->anonymousLaunches, 0) << "no guest launch";
        EXPECT_EQ(launch->appOpenings, 0);
        EXPECT_EQ(Manager::getKeychain().get("userToken"), "token-1");
        const auto after = Manager::DBGetCurrentUser(false);
        ASSERT_TRUE(after) << "the stored user is kept";
        EXPECT_EQ(after->userID(), userId);
    }
}

// No screen is registered under the name of one page the variant names.
class WalkThroughMissingPageTest : public WalkThroughContainerTest {
protected:
    void registerAllBut(S missing) {
        auto& registry = ui::ScreenRegistry::shared();
        registry.reset();
        registerSignInScreens(registry);
        for (int i = 0; i < static_cast<int>(S::None); ++i) {
            const auto screen = static_cast<S>(i);
            if (screen == missing) continue;
            const std::string name(toString(screen));
            registry.registerScreen(name, name, [screen] { return std::make_shared<test::StubLoginPage>(screen); });
        }
    }
    static std::shared_ptr<KovaLoginScreen> stub(S screen) {
        auto page = std::make_shared<test::StubLoginPage>(screen);
        page->setupUI();
        return page;
    }
};

// Forward, back or as the first page, a page the variant names but nobody registered leaves the
// shopper on the page they are on, free to touch it, and ends nothing: no guest launch, no
// application opened, the stored sign-in kept.
TEST_F(WalkThroughMissingPageTest, APageNobodyRegisteredKeepsTheShopperWhereTheyAre) {
    enum class Way { first, next, previous };
    struct Case {
        const char* name;
        S missing;
        std::optional<S> shownBefore;  // the page shown by hand before the step
        Way way;
        std::optional<S> shownAfter;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"the page after the phone page", S::LoginSMSScreen, std::nullopt, Way::next, S::LoginPhoneScreen,
         "The sign-in has no LoginSMSScreen page to show: staying on LoginPhoneScreen"},
        {"the page before the code page", S::LoginPhoneScreen, S::LoginSMSScreen, Way::previous, S::LoginSMSScreen,
         "The sign-in has no LoginPhoneScreen page to show: staying on LoginSMSScreen"},
        {"the first page", S::LoginPhoneScreen, std::nullopt, Way::first, std::nullopt,
         "The sign-in has no LoginPhoneScreen page to show: staying on the current page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withPhoneStep();
        registerAllBut(c.missing);
        useVariant("variant2");
        Manager::getKeychain().set("token-1", "userToken");
        launch->anonymousLaunches = 0;
        launch->appOpenings = 0;
        log.clear();
        const auto login = showContainer();
        if (c.shownBefore) {
            login->goForward(stub(*c.shownBefore));
            settle();
        }
        if (c.way != Way::first) {
            ASSERT_TRUE(login->currentPage());
            log.clear();
        }
        if (c.way == Way::next) login->nextScreen(*login->currentPage(), {});
        if (c.way == Way::previous) login->previousScreen(*login->currentPage());
        settle();
        EXPECT_EQ(onShow(*login), c.shownAfter);
        EXPECT_TRUE(login->view().isUserInteractionEnabled());
        EXPECT_EQ(launch->anonymousLaunches, 0);
        EXPECT_EQ(launch->appOpenings, 0);
        EXPECT_EQ(Manager::getKeychain().get("userToken"), "token-1");
        EXPECT_TRUE(logged(c.logged)) << c.logged;
        // Once the page is there, the same step goes on to it.
        if (c.way == Way::next) {
            const std::string name(toString(c.missing));
            ui::ScreenRegistry::shared().registerScreen(name, name, [c] { return std::make_shared<test::StubLoginPage>(c.missing); });
            login->nextScreen(*login->currentPage(), {});
            settle();
            EXPECT_EQ(onShow(*login), c.missing);
        }
    }
}

TEST_F(WalkThroughContainerTest, BackButtonFadesInWhileThePageHasAPageBefore) {
    withPhoneStep();
    const auto login = showContainer(Container::navigation);
    ASSERT_EQ(onShow(*login), S::LoginPhoneScreen);
    EXPECT_EQ(login->backBtn()->alpha(), 0);
    EXPECT_FALSE(login->buttonIsShown());

    login->nextScreen(*login->currentPage(), {});
    settle();
    ASSERT_EQ(onShow(*login), S::LoginSMSScreen);
    EXPECT_TRUE(login->buttonIsShown());
    EXPECT_EQ(login->backBtn()->alpha(), 1);

    // The shopper taps back: the SMS page goes back to the phone page, which has none before it.
    touch().tap(*login->leftButtonWindow);
    settle();
    ASSERT_EQ(onShow(*login), S::LoginPhoneScreen);
    EXPECT_FALSE(login->buttonIsShown());
    EXPECT_EQ(login->backBtn()->alpha(), 0);
}

TEST_F(WalkThroughContainerTest, BackButtonSideFollowsTheReadingDirection) {
    struct Case {
        const char* language;
        double x;
        double scaleX;
        bool inRightContainer;
    };
    for (const auto& c : {Case{"en", 12, -1, false}, Case{"he", 74, 1, true}}) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        const auto login = showContainer();
        EXPECT_EQ(login->backBtn()->frame().origin.x, c.x);
        EXPECT_EQ(login->backBtn()->transform().a, c.scaleX);
        const auto& container = c.inRightContainer ? login->fakeRightContainer : login->fakeLeftContainer;
        EXPECT_TRUE(login->backBtn()->isDescendantOf(container.get()));
    }
}

// The theme's arrow as drawn on screen points the way back: left in English, right in Hebrew
// (the container mirrors it only left to right). Read from the picture: the chevron's tip is the
// column where its middle row has ink and its top row has none.
TEST_F(WalkThroughContainerTest, TheDrawnBackArrowPointsTheWayBack) {
    withPhoneStep();
    for (const auto& [language, pointsLeft] : {std::pair{"en", true}, std::pair{"he", false}}) {
        SCOPED_TRACE(language);
        speak(language);
        const auto login = showContainer();
        login->nextScreen(*login->currentPage(), {});
        settle(1);
        ASSERT_EQ(login->backBtn()->alpha(), 1);
        const auto image = snapshot();
        ASSERT_TRUE(image);
        const double scale = image->scale();
        const auto box = login->backBtn()->convertRectTo(login->backBtn()->bounds(), nullptr);
        const auto inked = [&](double x, double y) {
            return image->pixel(int(x * scale), int(y * scale)).alpha > 0.5 &&
                   image->pixel(int(x * scale), int(y * scale)) != image->pixel(int((box.minX() - 2) * scale), int(y * scale));
        };
        // The middle row's ink and the upper row's ink, from the left.
        double middle = -1, upper = -1;
        for (double x = box.minX(); x < box.maxX(); x += 1 / scale) {
            if (middle < 0 && inked(x, box.midY())) middle = x;
            if (upper < 0 && inked(x, box.minY() + box.height() * 0.3)) upper = x;
        }
        ASSERT_GE(middle, 0);
        ASSERT_GE(upper, 0);
        EXPECT_EQ(middle < upper, pointsLeft) << "tip at " << middle << ", arms from " << upper;
    }
}

TEST_F(WalkThroughContainerTest, NoPageAfterTheLastClosesTheWalkThroughWhenTheShopperIsInTheApplication) {
    withPhoneStep();
    launch->inApplication = true;
    auto home = std::make_shared<ui::ViewController>();
    show(home, Container::navigation);
    auto login = std::make_shared<LoginViewController>();
    navigation()->pushViewController(login, false);
    settle();
    // Variant 2's guest-message page is the last of its branch.
    auto guest = ui::ScreenRegistry::shared().instantiate<KovaLoginScreen>(
        std::string(toString(S::LoginScreenWithMessageForAnonymousUser)),
        std::string(toString(S::LoginScreenWithMessageForAnonymousUser)));
    ASSERT_NE(guest, nullptr);
    guest->setupUI();
    login->goForward(guest);
    settle();
    ASSERT_EQ(onShow(*login), S::LoginScreenWithMessageForAnonymousUser);

    touch().tap(*guest->continueView().continueButton());
    settle();
    EXPECT_EQ(launch->anonymousLaunches, 1);
    EXPECT_EQ(launch->appOpenings, 0);
    EXPECT_EQ(navigation()->topViewController(), home.get());
    EXPECT_TRUE(logged("Skipped registration"));
}

TEST_F(WalkThroughContainerTest, GuestMessageContinueOpensTheApplicationOnFirstLaunch) {
    auto guest = std::dynamic_pointer_cast<KovaLoginScreen>(showRegistered("Login/GuestMessage"));
    ASSERT_NE(guest, nullptr);
    settle();
    // Enabled from the start, so the first tap counts.
    EXPECT_TRUE(guest->continueView().isEnabled());
    touch().tap(*guest->continueView().continueButton());
    settle();
    EXPECT_EQ(launch->anonymousLaunches, 1);
    EXPECT_EQ(launch->appOpenings, 1);
    EXPECT_FALSE(logged("Skipped registration"));
}

// The guest's message reads the same under its preview name and its class name: its picture,
// title and message are set up, not only its button.
TEST_F(WalkThroughContainerTest, GuestMessageShowsItsPictureTitleAndMessageUnderEitherName) {
    for (const char* name : {"Login/GuestMessage",
                             "LoginScreenWithMessageForAnonymousUser/LoginScreenWithMessageForAnonymousUser"}) {
        SCOPED_TRACE(name);
        auto page = std::dynamic_pointer_cast<LoginScreenWithMessageForAnonymousUser>(showRegistered(name));
        ASSERT_NE(page, nullptr);
        settle();
        EXPECT_TRUE(page->welcomeImageView->image());
        EXPECT_FALSE(page->welcomeLabel->text().empty());
        EXPECT_FALSE(page->welcomeMessage->text().empty());
    }
}

TEST_F(WalkThroughContainerTest, TitleViewCrossFadesBetweenTheRetailerImageAndABoundTitle) {
    auto title = std::make_shared<TitleView>(ui::Rect{0, 0, 285, 40});
    window().addSubview(title);
    // Right after creation the image lies above the label and shows.
    EXPECT_EQ(title->retailerImage()->alpha(), 1);
    EXPECT_NE(title->retailerImage()->image(), nullptr);
    EXPECT_EQ(title->retailerImage()->frame(), (ui::Rect{0.14 * 285, 0, 285 * 0.72, 40}));

    const std::string key = "Login.WalkThroughScreen.MessageForAnonymousUserScreen.TitleLabelText";
    title->updateTitleView(key);
    settle();
    EXPECT_EQ(title->retailerImage()->alpha(), 0);
    EXPECT_EQ(title->titleLabel()->alpha(), 1);
    const auto english = title->titleLabel()->text();
    EXPECT_FALSE(english.empty());
    speak("he");
    EXPECT_NE(title->titleLabel()->text(), english);  // bound to the key: it follows the language

    title->updateTitleView(std::nullopt);
    settle();
    EXPECT_EQ(title->retailerImage()->alpha(), 1);
    EXPECT_NEAR(title->titleLabel()->alpha(), 0.001, 1e-9);
    EXPECT_EQ(title->titleLabel()->text(), "");
    speak("en");
    EXPECT_EQ(title->titleLabel()->text(), "");
}

TEST_F(WalkThroughContainerTest, ContainerReportsItsScreenNameEvenWithoutAFirstPage) {
    useVariant("unknown");  // the default variant names no page at all
    const auto login = showContainer();
    EXPECT_EQ(login->currentPage(), nullptr);
    EXPECT_EQ(events->screens, std::vector<std::string>{"Login screen"});
    EXPECT_TRUE(login->fakeNavigationBar->isHidden());
}

}  // namespace
}  // namespace kartova
