#include "SignInScreenTest.hpp"

#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/LoginViewController.hpp"
#include "kartova/signin/ViewWithStickingBottomView.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "ui/app/Window.hpp"
#include "ui/components/InAppBanner.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/text/Keyboard.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using S = LoginScreens;

// A page with an action that records where it stands among the analytics events.
class RecordingPage : public test::StubLoginPage {
public:
    RecordingPage(S screen, std::vector<std::string>& log) : StubLoginPage(screen), log_(log) {}
    std::optional<AnalyticsContext> analyticsContext() const override {
        return AnalyticsContext{AnalyticsEvent::Screen::phoneAuthentication};
    }
    void continueViewDidTouch() override { log_.push_back("action"); }
    void viewDidLoad() override {
        StubLoginPage::viewDidLoad();
        field = ui::View::make<ui::TextField>(ui::Rect{20, 100, 300, 40});
        view().addSubview(field);
    }
    std::shared_ptr<ui::TextField> field;

private:
    std::vector<std::string>& log_;
};

class ContinueBarTest : public test::SignInScreenTest {
protected:
    std::shared_ptr<RecordingPage> showPage() {
        auto page = std::make_shared<RecordingPage>(S::LoginPhoneScreen, events->events);
        show(page);
        settle();
        return page;
    }
};

TEST_F(ContinueBarTest, OnlyRealChangesReportAndOnlyAnEnabledBarActs) {
    const auto page = showPage();
    auto& bar = page->continueView();
    EXPECT_EQ(&page->continueView(), &bar);  // made once
    const auto& button = *bar.continueButton();

    const std::string screen(toString(AnalyticsEvent::Screen::phoneAuthentication));
    const std::string active = "continue_button_active@" + screen;
    const std::string click = "continue_button_click@" + screen;
    touch().tap(button);  // disabled: no event, no action
    bar.setEnabled(false);
    EXPECT_TRUE(events->events.empty());

    bar.setEnabled(true);
    bar.setEnabled(true);
    EXPECT_EQ(events->events, std::vector<std::string>{active});

    touch().tap(button);
    EXPECT_EQ(events->events, (std::vector<std::string>{active,
                                                        click, "action"}));

    bar.setEnabled(false);  // disabling reports nothing
    touch().tap(button);
    EXPECT_EQ(events->events.size(), 3u);
}

TEST_F(ContinueBarTest, DocksAtTheBottomAndRidesOnTheKeyboard) {
    const auto page = showPage();
    auto& bar = page->continueView();
    const auto screen = device().screenSize;
    ASSERT_NE(page->viewWithContinueView(), nullptr);
    ASSERT_NE(bar.window(), nullptr);
    EXPECT_EQ(bar.window(), ui::Keyboard::shared().window().get());
    const auto docked = bar.convertRectTo(bar.bounds(), nullptr);
    EXPECT_DOUBLE_EQ(docked.maxY(), screen.height);
    EXPECT_DOUBLE_EQ(docked.width(), screen.width);
    EXPECT_DOUBLE_EQ(docked.height(), bar.someHeight());
    // A field of the page takes the keyboard: the page's bar rides on top of it.
    touch().tap(*page->field);
    settle();
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    const auto onKeyboard = bar.convertRectTo(bar.bounds(), nullptr);
    EXPECT_DOUBLE_EQ(onKeyboard.maxY(), screen.height - device().keyboardHeight);
}

TEST_F(ContinueBarTest, BarLeavesWithItsPage) {
    Manager::defaultsSave(Json(1), Platform::Data::K_SKIP_BUTTON_STATE, DataStorageIdentificators::platform);
    auto login = std::make_shared<LoginViewController>();
    show(login);
    settle();
    const auto first = login->currentPage();
    ASSERT_NE(first, nullptr);
    const auto bar = first->continueViewIfMade();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->window(), nullptr);
    login->nextScreen(*first, {});
    settle();
    ASSERT_NE(login->currentPage(), first);
    // Only the new page's bar is docked.
    EXPECT_EQ(first->viewWithContinueView()->inputAccessoryView(), nullptr);
    EXPECT_NE(login->currentPage()->continueViewIfMade()->window(), nullptr);
    EXPECT_EQ(bar->superview(), nullptr);
}

TEST_F(ContinueBarTest, DisabledFillCollapsesAgainstTheReadingStart) {
    struct Case {
        const char* language;
        bool fillAtRight;
    };
    for (const auto& c : {Case{"en", false}, Case{"he", true}}) {
        SCOPED_TRACE(c.language);
        speak(c.language);
        auto bar = ui::View::make<ContinueView>();
        bar->initView([] {});
        bar->setFrame({0, 0, 320, 60});
        bar->layoutIfNeeded();
        const auto& fill = *bar->backgroundView();
        EXPECT_EQ(fill.frame().width(), 0);
        EXPECT_EQ(fill.frame().origin.x, c.fillAtRight ? 320 : 0);
        bar->setEnabled(true);
        settle();
        EXPECT_EQ(fill.frame(), (ui::Rect{0, 0, 320, 60}));
        // A later language switch does not move the edge the bar was made with.
        speak(c.fillAtRight ? "en" : "he");
        bar->setEnabled(false);
        settle();
        EXPECT_EQ(fill.frame().origin.x, c.fillAtRight ? 320 : 0);
    }
}

TEST_F(ContinueBarTest, ABarWithoutActionIgnoresTapsAndASecondBuildChangesNothing) {
    int first = 0;
    int second = 0;
    auto silent = ui::View::make<ContinueView>();
    silent->initView(nullptr);
    auto bar = ui::View::make<ContinueView>();
    bar->initView([&] { ++first; });
    const auto* button = bar->continueButton().get();
    bar->initView([&] { ++second; });
    EXPECT_EQ(bar->continueButton().get(), button);
    for (const auto& each : {silent, bar}) {
        each->setFrame({0, 100, 320, 60});
        window().addSubview(each);
        each->setEnabled(true);
        each->layoutIfNeeded();
        touch().tap(*each->continueButton());
    }
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(ContinueBarTest, HeightIsAShareOfTheScreen) {
    struct Case {
        ui::DeviceProfile device;
        double share;
    };
    for (const auto& c : {Case{ui::DeviceProfile::standard(), 0.09}, Case{ui::DeviceProfile::tall(), 0.06}}) {
        useDevice(c.device);
        const auto bar = ui::View::make<ContinueView>();
        EXPECT_DOUBLE_EQ(bar->someHeight(), c.device.screenSize.height * c.share);
    }
}

// Going on without signing in never leaves a dead button behind: with or without a stored user
// token the shopper gets a guest session and goes on; the session's secret stays where it is.
TEST_F(ContinueBarTest, GoingOnAsGuestGetsAGuestSessionWithOrWithoutAStoredToken) {
    struct Case {
        const char* name;
        bool storedToken;
        bool guestSucceeds;
    };
    for (const auto& c : {Case{"token", true, true}, Case{"no token", false, true}, Case{"refused", false, false}}) {
        SCOPED_TRACE(c.name);
        auto& keychain = Manager::getKeychain();
        keychain.remove("userToken");
        if (c.storedToken) keychain.set("token", "userToken");
        keychain.set("secret", "secretCode");
        Manager::defaultsSave(Json("email"), "UserSignupType", DataStorageIdentificators::data);
        auth->succeeds = c.guestSucceeds;
        auth->guestSignIns = 0;
        const auto page = showPage();
        int wentOn = 0;
        page->continueAsGuest([&] { ++wentOn; });
        settle();
        EXPECT_EQ(auth->guestSignIns, 1);
        EXPECT_EQ(wentOn, c.guestSucceeds ? 1 : 0);
        EXPECT_EQ(Manager::defaultsGetString("UserSignupType", DataStorageIdentificators::data, false),
                  c.guestSucceeds ? "anonymous" : "email");
        const auto* banner = ui::InAppBanner::current();
        EXPECT_EQ(banner && banner->text() == "Guest", !c.guestSucceeds);
        EXPECT_EQ(keychain.get("secretCode"), std::optional<std::string>("secret"));
    }
}

}  // namespace
}  // namespace kartova
