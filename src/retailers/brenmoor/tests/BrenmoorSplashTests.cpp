#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/splash/BrenmoorSplashCustomizationLayer.hpp"
#include "retailers/brenmoor/splash/BrenmoorSplashViewController.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/ProgressBarView.hpp"
#include "kartova/keys/ThemeKeysSplash.hpp"
#include "ui/app/Window.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

/// Counts the hand-overs the splash makes.
class CountingLaunchManager : public DefaultLaunchManager {
public:
    using DefaultLaunchManager::DefaultLaunchManager;
    void launchIfLoggedIn() override { ++handOvers; }
    int handOvers = 0;
};

class CountingLayer : public BrenmoorCustomizationLayer {
public:
    CountingLayer() {
        launch = std::make_shared<CountingLaunchManager>(dataBaseManager_, authManager_);
        launchManager_ = launch;
    }
    std::shared_ptr<CountingLaunchManager> launch;
};

class BrenmoorSplashTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        layer = std::make_shared<CountingLayer>();
        CustomizationLayer::set(layer);
    }

    std::shared_ptr<BrenmoorSplashViewController> showSplash() {
        auto splash = std::dynamic_pointer_cast<BrenmoorSplashViewController>(layer->splashScreen());
        EXPECT_TRUE(splash);
        return show(splash);
    }
    static double presentedAlpha(const ui::View& view) {
        const auto value = view.layer().presentationValue("opacity");
        const auto* opacity = std::get_if<double>(&value);
        return opacity ? *opacity : -1;
    }

    std::shared_ptr<CountingLayer> layer;
};

TEST_F(BrenmoorSplashTest, TheLogoMovesDownTheRestFadesInAndTheLaunchManagerTakesOverOnce) {
    // Driven step by step on the clock: loaded and laid out, then started as its appearance does.
    const auto splash = std::dynamic_pointer_cast<BrenmoorSplashViewController>(layer->splashScreen());
    ASSERT_TRUE(splash);
    splash->loadViewIfNeeded();
    splash->view().setFrame(window().bounds());
    splash->view().layoutIfNeeded();
    EXPECT_EQ(splash->currentState(), BrenmoorSplashViewControllerState::initial);
    EXPECT_TRUE(splash->retailerLogoImage->isHidden());
    const auto logoBefore = splash->kartovaLogoImage->frame();
    splash->startAnimation();
    EXPECT_EQ(splash->currentState(), BrenmoorSplashViewControllerState::animation);
    // Shown but still invisible until the animations bring them in.
    for (const ui::View* view : {static_cast<ui::View*>(splash->retailerLogoImage.get()),
                                 static_cast<ui::View*>(splash->poweredByLabel.get()),
                                 static_cast<ui::View*>(splash->progressBar.get())}) {
        EXPECT_FALSE(view->isHidden());
        EXPECT_DOUBLE_EQ(presentedAlpha(*view), 0);
    }

    advance(1.4);  // animation 1 is over: the logo sits above the bar, the line moves
    EXPECT_DOUBLE_EQ(presentedAlpha(*splash->retailerLogoImage), 1);
    const auto logoAfter = splash->kartovaLogoImage->frame();
    EXPECT_GT(logoAfter.origin.y, logoBefore.origin.y);
    EXPECT_DOUBLE_EQ(logoAfter.size.height, BrenmoorSplashViewController::kKartovaLogoBottomHeight);
    EXPECT_LT(logoAfter.maxY(), splash->progressBar->frame().origin.y);
    EXPECT_DOUBLE_EQ(splash->progressBar->frame().maxY(), splash->view().bounds().maxY());
    EXPECT_TRUE(splash->progressBar->isAnimating());
    const auto lineX = splash->progressBar->lineView()->frame().origin.x;
    advance(0.05);
    EXPECT_NE(splash->progressBar->lineView()->frame().origin.x, lineX);
    EXPECT_EQ(layer->launch->handOvers, 0);

    advance(0.3);  // animation 2 is over: the hand-over, once, and the line stops
    EXPECT_EQ(splash->currentState(), BrenmoorSplashViewControllerState::final);
    EXPECT_EQ(layer->launch->handOvers, 1);
    EXPECT_FALSE(splash->progressBar->isAnimating());
    const auto stoppedX = splash->progressBar->lineView()->frame().origin.x;
    advance(1);
    EXPECT_EQ(splash->progressBar->lineView()->frame().origin.x, stoppedX);

    // Appearing again (a covering screen went away) starts nothing.
    splash->viewDidAppear(false);
    advance(2);
    EXPECT_EQ(layer->launch->handOvers, 1);
}

TEST_F(BrenmoorSplashTest, TheSplashWearsTheThemeAndTheTexts) {
    for (const std::string language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const auto splash = showSplash();
        settle(2);
        EXPECT_TRUE(splash->kartovaLogoImage->image());
        EXPECT_TRUE(splash->retailerLogoImage->image());
        EXPECT_EQ(splash->poweredByLabel->text(), language == "en" ? "Powered by" : "מופעל על ידי");
        EXPECT_EQ(splash->progressBar->lineColor(), ResourceManager::shared().UIColorBy(keys::theme::SplashScreen::progressBarLineColor));
        EXPECT_TRUE(splash->progressBar->clipsToBounds());
        png("brenmoor-splash-" + language);
    }
}

TEST(BrenmoorSplashLayer, TheErrorBarUnderlinesExactlyTheQuestion) {
    const BrenmoorSplashCustomizationLayer splash;
    const auto text = splash.textForErrorMessage();
    EXPECT_EQ(text.string(), " נראה שמשהו השתבש במהלך הטעינה. שננסה שוב?");
    ASSERT_EQ(text.length(), 42u);
    for (std::size_t i = 0; i < text.length(); ++i) {
        const bool underlined = text.attributesAt(i).underlineStyle == ui::UnderlineStyle::single;
        EXPECT_EQ(underlined, i >= 32) << i;
    }
    EXPECT_DOUBLE_EQ(splash.imageScalingForErrorMessage(), 0.9);
    EXPECT_TRUE(splash.imageForErrorMessage());
    EXPECT_EQ(splash.backgroundColorForErrorMessage(), ui::Color::rgb255(0xbc, 0x3b, 0x3f));
    EXPECT_EQ(splash.fontColorForErrorMessage(), ui::Color::rgb255(0xff, 0xff, 0xff));
}

}  // namespace
}  // namespace kartova
