// Brenmoor's onboarding: three video pages without a navigation bar, a square next button whose
// title follows the page, and skip gone on the last page.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/onboarding/BrenmoorOnboardingViewCustomizationLayer.hpp"

#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/keys/ThemeKeysOnboarding.hpp"
#include "kartova/launch/OnboardingViewController.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kartova {
namespace {

class BrenmoorOnboardingTest : public test::BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    }
};

TEST_F(BrenmoorOnboardingTest, ThreePagesWithoutABarAndSkipGoneOnTheLast) {
    const auto screen = show(std::make_shared<OnboardingViewController>(), Container::navigation);
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<BrenmoorOnboardingViewCustomizationLayer>(
        CustomizationLayer::current()->onboardingViewCustomizationLayer()));
    EXPECT_EQ(screen->onboardingVCs().size(), 3u);
    EXPECT_EQ(screen->pageControl->numberOfPages(), 3);
    EXPECT_TRUE(navigation()->isNavigationBarHidden());
    EXPECT_FALSE(screen->fakeNavigationBar);
    EXPECT_FALSE(screen->navBarBackBtn);
    // The button itself is square; its container rounds it to a pill, and the shopper sees the pill.
    EXPECT_DOUBLE_EQ(screen->nextButton->layer().cornerRadius(), 0);
    const auto pill = screen->buttonContainer->convertRectTo(screen->buttonContainer->bounds(), nullptr);
    EXPECT_DOUBLE_EQ(screen->buttonContainer->layer().cornerRadius(), pill.height() / 2);
    EXPECT_TRUE(screen->buttonContainer->clipsToBounds());
    {
        const auto drawn = snapshot();
        ASSERT_TRUE(drawn);
        const double scale = device().scale;
        const auto at = [&](double x, double y) { return drawn->pixel(int(x * scale), int(y * scale)); };
        const auto inside = at(pill.minX() + pill.height() / 2, pill.midY());
        const auto corner = at(pill.minX() + 2, pill.minY() + 2);
        EXPECT_GT(std::abs(inside.green - corner.green) + std::abs(inside.red - corner.red), 0.2)
            << "the corner of the next button is drawn in the button's colour";
    }
    EXPECT_EQ(screen->nextButton->titleForState(ui::controlStateNormal), std::optional<std::string>("Next"));

    for (int i = 0; i < 2; ++i) {
        touch().tap(*screen->nextButton);
        settle();
    }
    EXPECT_EQ(screen->currentIndex(), 2);
    EXPECT_EQ(screen->nextButton->titleForState(ui::controlStateNormal), std::optional<std::string>("Let's shop"));
    EXPECT_DOUBLE_EQ(screen->skipButton->alpha(), 0);
    // The third video's first frame, decoded off the main queue.
    auto* page = dynamic_cast<VideoPageViewController*>(screen->onboardingVCs().back().get());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runUntil([&] {
        drain();
        return page->videoView->image() != nullptr;
    }));
    png("brenmoor-onboarding-last");
}

// The button decisions of each state, from each state the screen may be in: the next button's
// title and its colour, and whether skip shows. `none` leaves both buttons as they were.
TEST_F(BrenmoorOnboardingTest, EachStateDecidesTheNextTitleAndWhetherSkipShows) {
    using S = OnboardingNextButtonState;
    const auto screen = show(std::make_shared<OnboardingViewController>(), Container::navigation);
    settle();
    const auto layer = std::dynamic_pointer_cast<BrenmoorOnboardingViewCustomizationLayer>(
        CustomizationLayer::current()->onboardingViewCustomizationLayer());
    ASSERT_TRUE(layer);
    ASSERT_EQ(layer->onboardingVC(), screen);
    const auto squeezed = ui::AffineTransform::scale(0.01, 1);
    const auto textColour = ResourceManager::shared().UIColorBy(keys::theme::Onboarding::bottomButtonTextColor);
    struct Case {
        S from;
        S to;
        const char* title;
        double skipAlpha;
        bool skipSqueezed;
    };
    const std::vector<Case> cases = {
        {S::nextPage, S::continueToShelf, "Let's shop", 0, true},
        {S::continueToShelf, S::nextPage, "Next", 1, false},  // back from the last page
        {S::nextPage, S::nextPage, "Next", 1, false},
        {S::continueToShelf, S::continueToShelf, "Let's shop", 0, true},
        {S::nextPage, S::none, "Next", 1, false},
        {S::continueToShelf, S::none, "Let's shop", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.from)) + " -> " + std::to_string(static_cast<int>(c.to)));
        layer->configureNextButton(c.from);
        // Another colour, to see whether the state binds the theme's again.
        screen->nextButton->setTitleColor(ui::Color::black(), ui::controlStateNormal);
        layer->configureNextButton(c.to);
        EXPECT_EQ(screen->nextButton->titleForState(ui::controlStateNormal), std::optional<std::string>(c.title));
        EXPECT_EQ(screen->nextButton->titleColorForState(ui::controlStateNormal),
                  c.to == S::none ? ui::Color::black() : textColour);
        EXPECT_DOUBLE_EQ(screen->skipButton->alpha(), c.skipAlpha);
        EXPECT_EQ(screen->skipButton->transform(), c.skipSqueezed ? squeezed : ui::AffineTransform{});
    }

    // Without its screen the layer changes nothing.
    layer->configureNextButton(S::nextPage);
    layer->setOnboardingVC(nullptr);
    layer->configureNextButton(S::continueToShelf);
    EXPECT_DOUBLE_EQ(screen->skipButton->alpha(), 1);
    EXPECT_EQ(screen->nextButton->titleForState(ui::controlStateNormal), std::optional<std::string>("Next"));
    png("brenmoor-onboarding-first");
}

// In Hebrew the texts are the language file's; the pager starts at its right-hand end.
TEST_F(BrenmoorOnboardingTest, TheHebrewOnboardingReadsTheLanguageFilesTexts) {
    speak("he");
    const auto screen = show(std::make_shared<OnboardingViewController>(), Container::navigation);
    settle();
    const auto next = ResourceManager::shared().LocalizedStringBy("Onboarding.BottomButtonNext");
    ASSERT_FALSE(next.empty());
    EXPECT_NE(next, "Next");
    EXPECT_EQ(screen->nextButton->titleForState(ui::controlStateNormal), std::optional<std::string>(next));
    EXPECT_DOUBLE_EQ(screen->skipButton->alpha(), 1);
    png("brenmoor-onboarding-first-he");
}

}  // namespace
}  // namespace kartova
