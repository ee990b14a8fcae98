// The SMS code page against the demo backend: the code is checked 0.2 s after its fourth digit;
// an accepted code fetches the token and moves on, a refused one shows the error look, and a
// check that never reached the backend is a connection error, not a wrong code.
#include "SignInPageTestSupport.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/api/AuthAPILayerProtocol.hpp"
#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/elements/widgets/PinCodeTextField.hpp"
#include "kartova/keys/TextKeysWalkThrough.hpp"
#include "kartova/signin/ContinueView.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/PinCodeView.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "reactive/Scheduler.hpp"
#include "security/Keychain.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controls/Button.hpp"
#include "ui/text/Label.hpp"

namespace kartova {
namespace {

using Texts = WalkThroughScreenLocalization::ThirdPage;
constexpr const char* kVerifyPath = "/api/auth/verifymobile";

class LoginSMSScreenTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        backend->state().setFixedSmsCode("1234");
        // What the phone page did before: the number saved and the code sent to it.
        Manager::saveNumber("0521234567", "+972", std::string("ISR"));
        bool sent = false;
        authLayer()->sendSMSCode().observeOn(rx::QueueScheduler::main()).startWithCompleted([&] { sent = true; });
        ASSERT_TRUE(waitFor([&] { return sent; }));
        page = open<LoginSMSScreen>("LoginSMSScreen");
    }

    static std::shared_ptr<AuthAPILayerProtocol> authLayer() {
        return CustomizationLayer::current()->apiCustomizationLayer()->authAPILayer();
    }
    std::size_t verifications() { return backend->requests(kVerifyPath).size(); }
    PinCodeState pinState() const { return page->pinCodeView->state(); }

    std::shared_ptr<LoginSMSScreen> page;
};

TEST_F(LoginSMSScreenTest, TheRightCodeSignsInAndMovesOn) {
    EXPECT_EQ(events->screens, std::vector<std::string>{"Sms authentication screen"});
    ASSERT_TRUE(page->pinCodeView->pinCodeTextField()->isFirstResponder());  // the keyboard opened by itself
    keyboard().type("1234");
    settle(0.1);
    EXPECT_EQ(verifications(), 0u) << "checked before the 0.2 s";
    EXPECT_FALSE(page->isValid());

    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    EXPECT_EQ(verifications(), 1u);
    EXPECT_TRUE(page->isValid());
    EXPECT_TRUE(page->continueView().isEnabled());
    EXPECT_EQ(staticSetting("isMobileVerified"), Json(true));
    EXPECT_EQ(staticSetting("LaunchedBefore"), Json(true));
    const auto user = backend->state().findByPhone("+972521234567");
    ASSERT_TRUE(user);
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(*user));
    EXPECT_TRUE(page->view().isUserInteractionEnabled());
    EXPECT_TRUE(walkThrough->requests.front().with.empty());
}

TEST_F(LoginSMSScreenTest, WithTheKeyboardUpTheTitleTheCodeBoxesAndTheNewCodeLinkAllShow) {
    ASSERT_TRUE(page->pinCodeView->pinCodeTextField()->isFirstResponder());
    settle(0.5);
    page->view().layoutIfNeeded();
    const auto bounds = page->view().bounds();
    for (const ui::View* shown : {static_cast<const ui::View*>(page->textLabel.get()),
                                  static_cast<const ui::View*>(page->pinCodeView.get()),
                                  static_cast<const ui::View*>(page->sendNewCodeButton.get())}) {
        const auto frame = shown->convertRectTo(shown->bounds(), &page->view());
        EXPECT_GT(frame.width(), 0) << shown->typeName();
        EXPECT_GT(frame.height(), 0) << shown->typeName();
        EXPECT_GE(frame.minY(), bounds.minY()) << shown->typeName();
    }
    EXPECT_DOUBLE_EQ(page->pinCodeView->frame().width(), 220);
}

// The heading says where the code went: the number the phone page saved, under the title and
// above the code boxes.
TEST_F(LoginSMSScreenTest, TheHeadingNamesTheNumberTheCodeWentTo) {
    settle(0.5);
    page->view().layoutIfNeeded();
    const auto& number = *page->phoneNumberLabel;
    EXPECT_EQ(number.text(), "+972 52-123-4567");
    ASSERT_FALSE(number.isHidden());
    EXPECT_EQ(number.accessibilityIdentifier(), "LoginSMSScreen_phoneNumberLabel");
    const auto frame = [&](const ui::View& shown) { return shown.convertRectTo(shown.bounds(), &page->view()); };
    EXPECT_GT(frame(number).height(), 0);
    EXPECT_GE(frame(number).minY(), frame(*page->textLabel).maxY());
    EXPECT_LE(frame(number).maxY(), frame(*page->pinCodeView).minY());
    EXPECT_EQ(number.textAlignment(), ui::TextAlignment::center);
}

// In Hebrew the number keeps its digit groups in order: it is laid out left to right while the
// page's texts run right to left.
TEST_F(LoginSMSScreenTest, InHebrewTheNumberStillReadsLeftToRight) {
    speak("he");
    resetAppearanceDirections();
    const auto hebrew = open<LoginSMSScreen>("LoginSMSScreen");
    EXPECT_EQ(hebrew->textLabel->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::rightToLeft);
    EXPECT_EQ(hebrew->phoneNumberLabel->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::leftToRight);
    EXPECT_EQ(hebrew->phoneNumberLabel->text(), "+972 52-123-4567");
}

// Before a number is saved (a page made ahead of the phone page) there is no empty line.
TEST_F(LoginSMSScreenTest, WithoutASavedNumberThereIsNoNumberLine) {
    Manager::defaultsRemove("PhoneNumberFormatted", DataStorageIdentificators::staticData);
    const auto fresh = open<LoginSMSScreen>("LoginSMSScreen");
    EXPECT_TRUE(fresh->phoneNumberLabel->isHidden());
    fresh->view().layoutIfNeeded();
    EXPECT_EQ(fresh->phoneNumberLabel->frame().height(), 0);
}

TEST_F(LoginSMSScreenTest, AWrongCodeShowsTheErrorLookUntilTheNextEdit) {
    keyboard().type("9999");
    ASSERT_TRUE(waitFor([&] { return pinState() == PinCodeState::error; }));
    EXPECT_FALSE(page->isValid());
    EXPECT_FALSE(page->continueView().isEnabled());
    EXPECT_EQ(page->pinCodeView->messageLabel()->alpha(), 1);
    EXPECT_EQ(page->pinCodeView->messageLabel()->text(), text(Texts::pinCodeViewMessageText));
    EXPECT_TRUE(page->view().isUserInteractionEnabled());
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_TRUE(staticSetting("isMobileVerified").is_null());
    EXPECT_FALSE(banner());

    // The shopper taps the code again (which empties it) and types: the error look goes at once.
    ASSERT_TRUE(page->pinCodeView->becomeFirstResponder());
    keyboard().type("1");
    EXPECT_EQ(pinState(), PinCodeState::normal);
    EXPECT_EQ(page->pinCodeView->messageLabel()->alpha(), 0);
    keyboard().type("234");
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
}

TEST_F(LoginSMSScreenTest, ACheckThatCannotReachTheBackendIsAConnectionErrorNotAWrongCode) {
    backend->stop();
    keyboard().type("1234");
    ASSERT_TRUE(waitFor([&] { return banner().has_value(); }));
    EXPECT_EQ(banner()->first, text(Texts::networkErrorTitle));
    EXPECT_EQ(banner()->second, text(Texts::networkErrorMessage));
    EXPECT_FALSE(banner()->first.empty());
    EXPECT_EQ(pinState(), PinCodeState::normal);
    EXPECT_EQ(page->pinCodeView->messageLabel()->alpha(), 0);
    EXPECT_FALSE(page->isValid());
    EXPECT_FALSE(page->continueView().isEnabled());
    EXPECT_TRUE(page->view().isUserInteractionEnabled());
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_TRUE(staticSetting("isMobileVerified").is_null());
}

TEST_F(LoginSMSScreenTest, AnEditBeforeTheCheckRunsCallsTheStaleCheckOff) {
    keyboard().type("1235");
    EXPECT_TRUE(page->hasScheduledCheck());
    settle(0.1);
    keyboard().deleteBackward();
    EXPECT_FALSE(page->hasScheduledCheck());
    settle(1);
    EXPECT_EQ(verifications(), 0u) << "the code 1235 was checked after it was edited";
    EXPECT_EQ(pinState(), PinCodeState::normal);

    keyboard().type("4");
    ASSERT_TRUE(waitFor([&] { return walkThrough->count("next") == 1; }));
    ASSERT_EQ(verifications(), 1u);
    EXPECT_EQ(Json::parse(backend->requests(kVerifyPath).front().body).value("receivedCode", ""), "1234");
}

TEST_F(LoginSMSScreenTest, SendNewCodeClearsTheCodeAndGoesBack) {
    keyboard().type("12");
    ASSERT_TRUE(page->keyboardShown());
    touch().tap(*page->sendNewCodeButton);
    EXPECT_TRUE(page->pinCodeView->text().empty());
    EXPECT_EQ(walkThrough->count("previous"), 0u) << "goes back only once the keyboard has closed";
    settle(0.3);
    EXPECT_EQ(walkThrough->count("previous"), 1u);
    EXPECT_FALSE(page->pinCodeView->pinCodeTextField()->isFirstResponder());

    // With the keyboard closed the back button goes at once.
    page->backButtonDidPressed();
    EXPECT_EQ(walkThrough->count("previous"), 2u);
}

/// A backend whose code check passes and whose token request fails.
class LoginSMSTokenFailureTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        server.on("POST", "/api/auth/verifymobile", test::Reply::json(R"({"data":{}})"));
        server.on("POST", "/api/auth/token", test::Reply::json(R"({"message":"Unavailable","code":503})", 503));
        Constants::setURL_API(server.url("/api/"));
    }
    test::LoopbackServer server;
};

TEST_F(LoginSMSTokenFailureTest, TheNumberCountsAsVerifiedOnlyOnceTheTokenArrived) {
    const auto page = open<LoginSMSScreen>("LoginSMSScreen");
    keyboard().type("1234");
    ASSERT_TRUE(waitFor([&] { return banner().has_value(); }));
    EXPECT_TRUE(staticSetting("isMobileVerified").is_null());
    EXPECT_TRUE(staticSetting("LaunchedBefore").is_null());
    EXPECT_FALSE(Manager::getKeychain().get("userToken"));
    EXPECT_EQ(walkThrough->count("next"), 0u);
    EXPECT_EQ(page->pinCodeView->state(), PinCodeState::normal);
}

}  // namespace
}  // namespace kartova
