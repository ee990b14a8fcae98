// The welcome page: the text logo on the walk-through's background, moving on by itself two
// seconds after it appears, once per appearance.
#include "SignInPageTestSupport.hpp"

#include "kartova/signin/LoginScreenWithMessageForAnonymousUser.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/keys/ThemeKeysSplash.hpp"
#include "kartova/signin/SignInScreens.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"

#include <algorithm>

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

// The page welcomes the shopper with her retailer's logo, not the SDK's own tile.
TEST_F(WelcomeScreenTest, ShowsTheRetailersLogo) {
    const auto page = open<LoginWelcomeScreen>("LoginWelcomeScreen");
    ASSERT_TRUE(page->textLogoImage);
    const auto shown = page->textLogoImage->image();
    ASSERT_TRUE(shown);
    const auto logo = ResourceManager::shared().UIImageBy(keys::theme::SplashScreen::retailerLogoPlaceHolderImage, true);
    ASSERT_TRUE(logo);
    EXPECT_EQ(shown->pixels(), logo->pixels());
    // Drawn from its own pixels, not blown up.
    const auto frame = page->textLogoImage->frame();
    EXPECT_GE(shown->pixelHeight(), std::min(frame.height(), frame.width()) * 2);
    const auto tile = Utilities::placeholderKartovaLogoImage();
    if (tile) {
        EXPECT_NE(shown->pixels(), tile->pixels());
    }
}

}  // namespace
}  // namespace kartova
