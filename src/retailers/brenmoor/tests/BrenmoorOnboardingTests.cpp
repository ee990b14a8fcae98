// Brenmoor's onboarding: three video pages without a navigation bar, a square next button whose
// title follows the page, and skip gone on the last page.
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/onboarding/BrenmoorOnboardingViewCustomizationLayer.hpp"

#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/elements/widgets/LoadingButton.hpp"
#include "kartova/launch/OnboardingViewController.hpp"
#include "ui/controllers/NavigationController.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/controls/PageControl.hpp"

#include <gtest/gtest.h>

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
    EXPECT_DOUBLE_EQ(screen->nextButton->layer().cornerRadius(), 0);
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

}  // namespace
}  // namespace kartova
