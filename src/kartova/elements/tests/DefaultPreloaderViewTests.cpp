#include "BrenmoorScreenTest.hpp"

#include "kartova/customization/DefaultCustomizationLayer.hpp"
#include "kartova/elements/base/DefaultPreloaderView.hpp"
#include "kartova/keys/ThemeKeysShared.hpp"
#include "ui/app/Window.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using Keys = keys::theme::PreloaderView;

class DefaultPreloaderViewTest : public test::BrenmoorScreenTest {};

ui::Color themeColor(const char* key) { return *ThemeManager::UIColorBy(key, ThemeManager::listDict().get()); }

TEST_F(DefaultPreloaderViewTest, AThemedCoverWithThirtyPointDotsInTheMiddle) {
    auto preloader = std::make_shared<DefaultPreloaderView>(ui::Rect{0, 0, 100, 60});
    window().addSubview(preloader);
    preloader->layoutIfNeeded();
    EXPECT_EQ(preloader->backgroundColor(), themeColor(Keys::backgroundColor));
    const auto& dots = *preloader->dotsView();
    EXPECT_EQ(dots.color, themeColor(Keys::dotsColor));
    EXPECT_EQ(dots.padding, 0);
    EXPECT_TRUE(dots.isAnimating()) << "pulsing from creation";
    EXPECT_EQ(dots.frame(), (ui::Rect{35, 15, 30, 30}));
    ASSERT_EQ(dots.layer().sublayers().size(), 3u);
    const ui::Rect first = dots.layer().sublayers()[0]->frame();
    EXPECT_NEAR(first.size.width, 26.0 / 3, 1e-9);
    EXPECT_NEAR(first.origin.y, (30 - 26.0 / 3) / 2, 1e-9);
    EXPECT_NEAR(dots.layer().sublayers()[2]->frame().origin.x, 2 * 26.0 / 3 + 4, 1e-9);

    // Odd sizes round the dots' square outward to whole points.
    preloader->setFrame({0, 0, 101, 61});
    preloader->layoutIfNeeded();
    EXPECT_EQ(dots.frame(), (ui::Rect{35, 15, 31, 31}));
    settle(0.3);
    EXPECT_EQ(dots.alpha(), 1);
}

TEST_F(DefaultPreloaderViewTest, TheDefaultCustomizationLayerHandsOutANewOneEachTime) {
    DefaultCustomizationLayer layer;
    const auto first = std::dynamic_pointer_cast<DefaultPreloaderView>(layer.createPreloaderView());
    const auto second = std::dynamic_pointer_cast<DefaultPreloaderView>(layer.createPreloaderView());
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->frame(), ui::Rect{});
    EXPECT_TRUE(first->dotsView()->isAnimating());
}

}  // namespace
}  // namespace kartova
