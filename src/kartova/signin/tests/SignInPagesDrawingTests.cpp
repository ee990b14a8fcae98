// The three pages drawn as a shopper sees them, in English and in Hebrew, where the phone row
// and the sign-in buttons mirror.
#include "SignInPageTestSupport.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/PinCodeView.hpp"
#include "ui/controls/Button.hpp"

namespace kartova {
namespace {

class SignInPagesDrawingTest : public signintest::SignInPageTest, public ::testing::WithParamInterface<const char*> {
protected:
    bool hebrew() const { return std::string(GetParam()) == "he"; }
    void SetUp() override {
        SignInPageTest::SetUp();
        speak(GetParam());
    }
    std::string name(const std::string& page) const { return page + "-" + GetParam(); }
};

TEST_P(SignInPagesDrawingTest, PhoneNumber) {
    const auto page = open<LoginPhoneScreen>("LoginPhoneScreen");
    keyboard().type("0521234567");
    settle();
    // The calling code leads the row: at the left, or at the right in a right-to-left language.
    EXPECT_EQ(page->areaCodeView->frame().origin.x > page->numberField->frame().origin.x, hebrew());
    EXPECT_TRUE(page->continueView().isEnabled());
    png(name("login-phone"));
}

TEST_P(SignInPagesDrawingTest, SmsCode) {
    const auto page = open<LoginSMSScreen>("LoginSMSScreen");
    keyboard().type("12");
    settle();
    png(name("login-sms"));
    page->pinCodeView->changeStateTo(PinCodeState::error);
    settle();
    png(name("login-sms-wrong-code"));
}

TEST_P(SignInPagesDrawingTest, Options) {
    const auto page = open<LoginOptionsScreen>("LoginOptionsScreen");
    settle();
    // The picture keeps 18 points from the text, on the side the language reads from.
    const auto insets = page->loginEmailButton->imageEdgeInsets();
    EXPECT_EQ(hebrew() ? insets.left : insets.right, 18);
    png(name("login-options"));
}

INSTANTIATE_TEST_SUITE_P(Languages, SignInPagesDrawingTest, ::testing::Values("en", "he"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kartova
