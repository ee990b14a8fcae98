// The change-password screen as the settings open it, against the demo backend: the form's own
// checks, its eyes, and what the server's answers do.
#include "ProfileEditTest.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/profile/ChangePasswordViewController.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "objectdb/Database.hpp"
#include "kartova/profile/ProfileEditScreens.hpp"
#include "kartova/profile/ProfileScreens.hpp"
#include "kartova/profile/ProfileSettingsViewController.hpp"
#include "kartova/profile/SettingData.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/views/TableView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace kartova::test {
namespace {

class ChangePasswordTest : public ProfileEditTest {
protected:
    void SetUp() override {
        ProfileEditTest::SetUp();
        registerProfileEditScreens(ui::ScreenRegistry::shared());
    }

    /// Opened as the settings screen opens it: by name, presented over the top screen.
    ChangePasswordViewController& open() {
        page = show(std::make_shared<ui::ViewController>());
        screen = ui::ScreenRegistry::shared().instantiate<ChangePasswordViewController>("ChangePasswordViewController",
                                                                                       "changePasswordViewController");
        EXPECT_TRUE(screen);
        if (!screen) throw std::runtime_error("no change-password screen");
        page->present(screen, true);
        settle();
        return *screen;
    }

    /// Types into a field as the shopper does and leaves it.
    void fill(MaterialDesignTextField& field, const std::string& text) {
        touch().tap(field);
        keyboard().type(text);
        keyboard().dismiss();
        settle(0.5);
    }

    std::size_t changeRequests() {
        std::size_t count = 0;
        for (const auto& request : backend->requests()) count += request.path == "/api/auth/change/password";
        return count;
    }

    std::shared_ptr<ui::ViewController> page;
    std::shared_ptr<ChangePasswordViewController> screen;
};

TEST_F(ChangePasswordTest, TheEyesShowWithTextAndRevealOnlyTheirOwnField) {
    auto& form = open();
    for (auto* field : {form.oldPasswordTextField.get(), form.newPasswordTextField.get(),
                        form.confirmNewPasswordTextField.get()}) {
        EXPECT_TRUE(field->text().empty());
        EXPECT_TRUE(field->isSecureTextEntry());
    }
    for (auto* eye : {form.oldPasswordSecureInput.get(), form.newPasswordSecureInput.get(),
                      form.confirmPasswordSecureInput.get()}) {
        EXPECT_EQ(eye->alpha(), 0);
        EXPECT_FALSE(eye->isUserInteractionEnabled());
    }
    EXPECT_FALSE(form.submitButton->isEnabled());

    touch().tap(*form.newPasswordTextField);
    keyboard().type("H");
    settle(0.5);
    EXPECT_EQ(form.newPasswordSecureInput->alpha(), 1);
    EXPECT_TRUE(form.newPasswordSecureInput->isUserInteractionEnabled());
    EXPECT_EQ(form.oldPasswordSecureInput->alpha(), 0);
    touch().tap(*form.newPasswordSecureInput);
    EXPECT_FALSE(form.newPasswordTextField->isSecureTextEntry());
    EXPECT_TRUE(form.oldPasswordTextField->isSecureTextEntry());
    touch().tap(*form.newPasswordSecureInput);
    EXPECT_TRUE(form.newPasswordTextField->isSecureTextEntry());
    // Revealed, then left: hidden again.
    touch().tap(*form.newPasswordSecureInput);
    touch().tap(*form.newPasswordTextField);
    keyboard().deleteBackward();
    settle(0.5);
    EXPECT_EQ(form.newPasswordSecureInput->alpha(), 0);
    EXPECT_FALSE(form.newPasswordSecureInput->isUserInteractionEnabled());
    keyboard().dismiss();
    EXPECT_TRUE(form.newPasswordTextField->isSecureTextEntry());
}

// Each eye stands at its field's trailing end (the left one right to left) and the dots start
// from the reading side, so they never run under it.
TEST_F(ChangePasswordTest, TheEyesStandAtTheTrailingEndInEitherDirection) {
    for (const bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        Manager::defaultsSave(Json(true), "kartovaSimulateRTL", DataStorageIdentificators::data);
        Manager::defaultsSave(Json(rightToLeft), "kartovaRTLNB", DataStorageIdentificators::data);
        auto& form = open();
        form.view().layoutIfNeeded();
        const std::pair<MaterialDesignTextField*, ui::Button*> pairs[] = {
            {form.oldPasswordTextField.get(), form.oldPasswordSecureInput.get()},
            {form.newPasswordTextField.get(), form.newPasswordSecureInput.get()},
            {form.confirmNewPasswordTextField.get(), form.confirmPasswordSecureInput.get()}};
        for (const auto& [field, eye] : pairs) {
            const auto box = field->frame();
            const auto button = eye->frame();
            if (rightToLeft) {
                EXPECT_DOUBLE_EQ(button.minX(), box.minX());
            } else {
                EXPECT_DOUBLE_EQ(button.maxX(), box.maxX());
            }
            EXPECT_EQ(field->textAlignment(), rightToLeft ? ui::TextAlignment::right : ui::TextAlignment::left);
        }
        page->dismiss(true);
        settle();
    }
    Manager::defaultsSave(Json(false), "kartovaSimulateRTL", DataStorageIdentificators::data);
}

TEST_F(ChangePasswordTest, TheFormMaySendOnlyWhenAllAreFilledAndTheRepeatMatches) {
    struct Case {
        const char* current;
        const char* fresh;
        const char* repeat;
        bool enabled;
        bool mismatchShown;
    };
    for (const auto& c : {Case{"tulip-2019", "Harbour#Light7", "Harbour#Light7", true, false},
                          Case{"", "Harbour#Light7", "Harbour#Light7", false, false},
                          Case{"tulip-2019", "Harbour#Light7", "Harbour#Light", false, true},
                          Case{"tulip-2019", "", "", false, false},
                          // A precomposed letter equals its decomposed spelling.
                          Case{"tulip-2019", "caf\xc3\xa9", "cafe\xcc\x81", true, false}}) {
        auto& form = open();
        if (*c.current) fill(*form.oldPasswordTextField, c.current);
        if (*c.fresh) fill(*form.newPasswordTextField, c.fresh);
        if (*c.repeat) fill(*form.confirmNewPasswordTextField, c.repeat);
        EXPECT_EQ(form.submitButton->isEnabled(), c.enabled) << c.current << "/" << c.fresh << "/" << c.repeat;
        EXPECT_EQ(form.confirmNewPasswordTextField->isShowingError(), c.mismatchShown) << c.repeat;
        if (c.mismatchShown) {
            EXPECT_EQ(form.confirmNewPasswordTextField->errorLabel().text(),
                      ResourceManager::shared().LocalizedStringBy("Profile.ChangePassword.ConfirmPasswordError"));
        }
    }
}

TEST_F(ChangePasswordTest, ARefusalIsShownAndOnlyOneChangeGoesOutAtATime) {
    auto& form = open();
    fill(*form.oldPasswordTextField, "not-my-password");
    fill(*form.newPasswordTextField, "Harbour#Light7");
    fill(*form.confirmNewPasswordTextField, "Harbour#Light7");
    ASSERT_TRUE(form.submitButton->isEnabled());

    // The server refuses the current password: the dots stop, the server's word shows, the form stays.
    touch().tap(*form.submitButton);
    ASSERT_TRUE(runUntil([&] { return !form.isSending(); }, 20));
    settle();
    EXPECT_EQ(page->presentedViewController(), screen.get());
    EXPECT_TRUE(form.oldPasswordTextField->isShowingError());
    EXPECT_EQ(form.oldPasswordTextField->errorLabel().text(),
              ResourceManager::shared().LocalizedStringBy("Profile.ChangePassword.ChangeFailedText"));
    EXPECT_FALSE(form.oldPasswordTextField->errorLabel().text().empty());
    EXPECT_EQ(form.newPasswordTextField->text(), "Harbour#Light7");
    EXPECT_TRUE(form.submitButton->isEnabled());
    EXPECT_EQ(changeRequests(), 1u);

    // Corrected, and sent twice while the answer waits: one request.
    touch().tap(*form.oldPasswordTextField);
    keyboard().deleteBackward(static_cast<int>(form.oldPasswordTextField->text().size()));
    keyboard().type("tulip-2019");
    keyboard().dismiss();
    backend->holdAnswers("/api/auth/change/password");
    touch().tap(*form.confirmNewPasswordTextField);
    keyboard().pressReturn();
    ASSERT_TRUE(runUntil([&] { return changeRequests() == 2; }, 20));
    EXPECT_TRUE(form.isSending());
    form.sumbitButtonAction();
    touch().tap(*form.submitButton);
    settle();
    EXPECT_EQ(changeRequests(), 2u);
    EXPECT_EQ(page->presentedViewController(), screen.get()) << "waiting for the answer";
    backend->releaseAnswers();
    ASSERT_TRUE(runUntil([&] { return !form.isSending(); }, 20));
    settle();
    EXPECT_EQ(page->presentedViewController(), nullptr) << "accepted: the screen closes";
    EXPECT_EQ(backend->state().checkPassword("dana@example.com", "Harbour#Light7"), account);
    EXPECT_EQ(backend->state().checkPassword("dana@example.com", "tulip-2019"), std::nullopt);
}

// Every way a change can fail ends the same for the shopper: the form stays, the failure text
// shows under the current password, and the button can be pressed again.
TEST_F(ChangePasswordTest, EveryFailureShowsTheFailureTextAndKeepsTheButtonUsable) {
    enum class Fault { refused, network, noEmail };
    struct Case {
        Fault fault;
        const char* current;
        std::size_t requests;
        const char* label;
    };
    for (const auto& c : {Case{Fault::refused, "not-my-password", 1, "refused"},
                          Case{Fault::noEmail, "tulip-2019", 0, "no user e-mail"},
                          Case{Fault::network, "tulip-2019", 0, "network error"}}) {
        SCOPED_TRACE(c.label);
        const auto before = changeRequests();
        if (c.fault == Fault::noEmail) {
            auto user = Manager::DBGetCurrentUser(true);
            ASSERT_TRUE(user);
            localRealmWriter([&] { user->profile()->set("email", db::Value(std::optional<std::string>())); });
        }
        auto& form = open();
        fill(*form.oldPasswordTextField, c.current);
        fill(*form.newPasswordTextField, "Harbour#Light7");
        fill(*form.confirmNewPasswordTextField, "Harbour#Light7");
        ASSERT_TRUE(form.submitButton->isEnabled());
        if (c.fault == Fault::network) backend->stop();
        touch().tap(*form.submitButton);
        ASSERT_TRUE(runUntil([&] { return !form.isSending(); }, 20));
        settle();
        EXPECT_EQ(page->presentedViewController(), screen.get()) << "the form stays";
        EXPECT_TRUE(form.oldPasswordTextField->isShowingError());
        EXPECT_EQ(form.oldPasswordTextField->errorLabel().text(),
                  "The password was not changed. Check the current password and try again.");
        EXPECT_TRUE(form.submitButton->isEnabled());
        EXPECT_EQ(changeRequests() - before, c.requests);
        page->dismiss(false);
        settle();
    }
    EXPECT_EQ(backend->state().checkPassword("dana@example.com", "tulip-2019"), account) << "still the old password";
}

// The road the shopper takes: the profile's settings screen, its change-password row, the
// change, and the backend holding the new password.
TEST_F(ChangePasswordTest, TheSettingsRowOpensTheScreenWhoseChangeReachesTheBackend) {
    registerProfileScreens(ui::ScreenRegistry::shared());
    Manager::defaultsSave(Json::array({{{"type", "change_password"}, {"identifier", "ChangePassword"}},
                                       {{"type", "logout"}, {"identifier", "Logout"}}}),
                          "settingsData", DataStorageIdentificators::platform);
    auto settings = show(std::make_shared<ProfileSettingsViewController>(), Container::navigation);
    settle();
    auto* row = settings->tableView->cellForRow(ui::IndexPath::forRow(0, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(dynamic_cast<SettingCell&>(*row).label->text(),
              ResourceManager::shared().LocalizedStringBy("Profile.SettingsScreen.ChangePassword"));
    touch().tap(*row);
    settle();
    ui::ViewController* top = navigation();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    auto* form = dynamic_cast<ChangePasswordViewController*>(top);
    ASSERT_TRUE(form) << "the change-password screen is on top";
    fill(*form->oldPasswordTextField, "tulip-2019");
    fill(*form->newPasswordTextField, "Harbour#Light7");
    fill(*form->confirmNewPasswordTextField, "Harbour#Light7");
    touch().tap(*form->submitButton);
    ASSERT_TRUE(runUntil([&] { return !form->isSending(); }, 20)) << "the answer came";
    settle();
    EXPECT_EQ(backend->state().checkPassword("dana@example.com", "Harbour#Light7"), account);
    EXPECT_EQ(navigation()->presentedViewController(), nullptr) << "closed; the settings are back";
    EXPECT_EQ(navigation()->topViewController(), settings.get());
}

}  // namespace
}  // namespace kartova::test
