#include "BrenmoorScreenTest.hpp"

#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "ui/animation/Animation.hpp"
#include "ui/app/Window.hpp"
#include "ui/layers/ShapeLayers.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class DotsIndicatorViewTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<DotsIndicatorView> makeDots(ui::Rect frame) {
        auto dots = std::make_shared<DotsIndicatorView>(frame);
        window().addSubview(dots);
        return dots;
    }
};

// The dot layers of `view`, with their frames.
std::vector<ui::Rect> dotFrames(const ui::View& view) {
    std::vector<ui::Rect> frames;
    for (const auto& layer : view.layer().sublayers()) frames.push_back(layer->frame());
    return frames;
}

void expectNear(const ui::Rect& actual, const ui::Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-9);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-9);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-9);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-9);
}

TEST_F(DotsIndicatorViewTest, StartsInvisibleAndPulsesThreeCentredDotsOneAfterTheOther) {
    auto dots = makeDots({0, 0, 100, 50});
    EXPECT_EQ(dots->alpha(), 0);
    EXPECT_TRUE(dots->layer().sublayers().empty());
    dots->color = ui::Color::rgb255(255, 0, 0);
    dots->startAnimating();
    EXPECT_TRUE(dots->isAnimating());

    // Inset by 8: 84 x 34, so a side of 34 and dots of 10 points, the row centred in 100 x 50.
    const auto frames = dotFrames(*dots);
    ASSERT_EQ(frames.size(), 3u);
    expectNear(frames[0], {33, 20, 10, 10});
    expectNear(frames[1], {45, 20, 10, 10});
    expectNear(frames[2], {57, 20, 10, 10});

    std::vector<double> begins;
    for (const auto& layer : dots->layer().sublayers()) {
        const auto* dot = dynamic_cast<ui::ShapeLayer*>(layer.get());
        ASSERT_TRUE(dot);
        EXPECT_EQ(dot->fillColor(), ui::Color::rgb255(255, 0, 0));
        const auto animation = std::dynamic_pointer_cast<ui::KeyframeAnimation>(dot->animation("animation"));
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->keyPath, "transform.scale");
        EXPECT_EQ(animation->keyTimes, (std::vector<double>{0, 0.3, 1}));
        EXPECT_EQ(animation->duration, 0.75);
        EXPECT_FALSE(animation->removedOnCompletion);
        EXPECT_GT(animation->repeatCount, 1e38) << "pulses for good";
        begins.push_back(animation->beginTime);
    }
    EXPECT_NEAR(begins[1] - begins[0], 0.12, 1e-9);
    EXPECT_NEAR(begins[2] - begins[1], 0.12, 1e-9);

    settle(0.3);
    EXPECT_EQ(dots->alpha(), 1);
    settle(5);
    EXPECT_EQ(dots->layer().sublayers().size(), 3u) << "still pulsing";
}

TEST_F(DotsIndicatorViewTest, StopRemovesTheDotsAtOnceAndFadesOut) {
    auto dots = makeDots({0, 0, 60, 30});
    dots->startAnimating();
    settle(0.3);
    dots->stopAnimating();
    EXPECT_FALSE(dots->isAnimating());
    EXPECT_TRUE(dots->layer().sublayers().empty());
    settle(0.3);
    EXPECT_EQ(dots->alpha(), 0);

    dots->startAnimating();
    EXPECT_EQ(dots->layer().sublayers().size(), 3u) << "it can start again";
}

TEST_F(DotsIndicatorViewTest, ANewSizeRebuildsTheDotsOnlyWhileRunning) {
    auto dots = makeDots({0, 0, 100, 50});
    dots->padding = 0;
    dots->startAnimating();
    dots->setFrame({0, 0, 100, 20});
    dots->layoutIfNeeded();
    auto frames = dotFrames(*dots);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[0].size.width, 16.0 / 3, 1e-9);

    dots->stopAnimating();
    dots->setFrame({0, 0, 100, 80});
    dots->layoutIfNeeded();
    EXPECT_TRUE(dots->layer().sublayers().empty());
}

TEST_F(DotsIndicatorViewTest, TheTintBecomesTheDotColour) {
    auto dots = makeDots({0, 0, 60, 30});
    dots->setTintColor(ui::Color::rgb255(0, 0, 255));
    EXPECT_EQ(dots->color, ui::Color::rgb255(0, 0, 255));
}

}  // namespace
}  // namespace kartova
