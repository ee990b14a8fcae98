// The welcome page: the text logo on the walk-through's background, moving on by itself two
// seconds after it appears, once per appearance.
#include "SignInPageTestSupport.hpp"

#include "kartova/signin/LoginScreenWithMessageForAnonymousUser.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "ui/controls/ImageView.hpp"

namespace kartova {
namespace {

class WelcomeScreenTest : public signintest::SignInPageTest {
protected:
    void SetUp() override {
        SignInPageTest::SetUp();
        registerSignInScreens(ui::ScreenRegistry::shared());
    }
};

TEST_F(WelcomeScreenTest, MovesOnTwoSecondsAfterEachAppearance) {
    const auto page = open<LoginWelcomeScreen>("LoginWelcomeScreen");  // shown and settled: 2 s
    ASSERT_TRUE(page->textLogoImage);
    EXPECT_TRUE(page->textLogoImage->image());
    EXPECT_EQ(walkThrough->count("next"), 1u);
    advance(5);
    EXPECT_EQ(walkThrough->count("next"), 1u) << "one move per appearance";

    // Covered by a full screen and shown again: it moves on once more, two seconds later.
    auto cover = std::make_shared<ui::ViewController>();
    cover->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    page->present(cover, false);
    settle();
    page->dismiss(false);
    drain();
    advance(LoginWelcomeScreen::kMoveOnSeconds - 0.1);
    EXPECT_EQ(walkThrough->count("next"), 1u);
    advance(0.2);
    EXPECT_EQ(walkThrough->count("next"), 2u);
}

}  // namespace
}  // namespace kartova
