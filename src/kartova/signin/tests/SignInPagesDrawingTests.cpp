// The three pages drawn as a shopper sees them, in English and in Hebrew, where the phone row
// and the sign-in buttons mirror.
#include "SignInPageTestSupport.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/signin/LoginOptionsScreen.hpp"
#include "kartova/signin/LoginPhoneScreen.hpp"
#include "kartova/signin/LoginSMSScreen.hpp"
#include "kartova/signin/PinCodeView.hpp"
#include "render/Renderer.hpp"
#include "ui/controls/Button.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>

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
    // The number starts where the field's title and placeholder do: from the right edge in a
    // right-to-left language, from the left in English.
    auto& field = *page->numberField;
    const auto ink = render::renderView(field, {.scale = 1});
    ASSERT_NE(ink, nullptr);
    const int width = static_cast<int>(field.bounds().width());
    const int textBottom = static_cast<int>(field.bounds().height()) - 6;  // above the underline
    int left = width, right = -1;
    for (int y = 0; y < textBottom; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ink->pixel(x, y).alpha <= 0.5) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_GE(right, left) << "the typed number is drawn";
    if (hebrew()) {
        EXPECT_GT(right, width - 20) << "flush with the right edge";
        EXPECT_GT(left, width / 3) << "not from the left edge";
    } else {
        EXPECT_LT(left, 20) << "flush with the left edge";
    }
    // The line that names the field stands on the same side as the number.
    auto& title = *page->middleLabel;
    ASSERT_FALSE(title.isHidden());
    ASSERT_FALSE(title.text().empty());
    const auto titleInk = render::renderView(title, {.scale = 1});
    ASSERT_NE(titleInk, nullptr);
    const int titleWidth = static_cast<int>(title.bounds().width());
    int titleLeft = titleWidth, titleRight = -1;
    for (int y = 0; y < static_cast<int>(title.bounds().height()); ++y) {
        for (int x = 0; x < titleWidth; ++x) {
            if (titleInk->pixel(x, y).alpha <= 0.5) continue;
            titleLeft = std::min(titleLeft, x);
            titleRight = std::max(titleRight, x);
        }
    }
    ASSERT_GE(titleRight, titleLeft) << "the field's name is drawn";
    if (hebrew()) {
        EXPECT_GT(titleRight, titleWidth - 20) << "the field's name flush with the right edge";
    } else {
        EXPECT_LT(titleLeft, 20) << "the field's name flush with the left edge";
    }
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
