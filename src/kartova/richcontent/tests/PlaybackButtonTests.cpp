// The playback button's sign: its shape along the value, its colours by state, and the morph.
#include "kartova/richcontent/PlaybackButton.hpp"

#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kartova::test {
namespace {

std::vector<ui::Point> pointsOf(const ui::Path& path) {
    std::vector<ui::Point> points;
    for (const auto& outline : path.flattened()) points.insert(points.end(), outline.begin(), outline.end());
    return points;
}

class PlaybackButtonTest : public KartovaTest {};

TEST_F(PlaybackButtonTest, TheSignRunsFromTwoBarsToATriangle) {
    PlaybackLayer layer;
    layer.adjustMarginValue = 1;
    const ui::Size box{80, 40};
    // The pause sign: two full-height bars a quarter wide, from cw/8 and 5cw/8.
    const auto pause = layer.signPath(box, 0);
    ASSERT_TRUE(pause);
    EXPECT_TRUE(pause->contains({15, 20}));
    EXPECT_TRUE(pause->contains({55, 2}));
    EXPECT_FALSE(pause->contains({35, 20})) << "the gap between the bars";
    EXPECT_FALSE(pause->contains({5, 20}));
    // The play sign: one triangle from x = cw/8 with its apex at (cw + cw/8, ch/2).
    const auto play = layer.signPath(box, 1);
    ASSERT_TRUE(play);
    EXPECT_TRUE(play->contains({40, 20}));
    EXPECT_TRUE(play->contains({85, 20}));
    EXPECT_FALSE(play->contains({60, 3})) << "above the triangle's edge";
    // Halfway: trapezoids, narrower than the bars' full height at their inner edges.
    const auto half = layer.signPath(box, 0.5);
    ASSERT_TRUE(half);
    EXPECT_TRUE(half->contains({20, 20}));
    EXPECT_FALSE(half->contains({38, 1}));
    EXPECT_EQ(pointsOf(*half).size(), pointsOf(*pause).size()) << "one shape, morphing";

    layer.buttonState = PlaybackButtonState::none;
    EXPECT_FALSE(layer.signPath(box, 0.5)) << "nothing drawn in state none";
}

TEST_F(PlaybackButtonTest, StatesPickTheirColoursAndTheButtonTintsItsSign) {
    EXPECT_FALSE(playbackButtonStateFromRawValue(4));
    EXPECT_EQ(playbackButtonStateFromRawValue(2), PlaybackButtonState::playing);
    auto button = ui::View::make<PlaybackButton>(ui::Rect{0, 0, 44, 44});
    ASSERT_TRUE(button->playbackLayer);
    EXPECT_EQ(button->buttonState(), PlaybackButtonState::pausing);
    EXPECT_DOUBLE_EQ(button->playbackLayer->playbackValue, 1.0) << "starts on the play sign";
    EXPECT_DOUBLE_EQ(button->playbackLayer->adjustMarginValue, 1.0);
    button->setButtonColor(ui::Color::redColor(), PlaybackButtonState::playing);
    button->setButtonState(PlaybackButtonState::playing, false);
    EXPECT_EQ(button->playbackLayer->fillColor(), ui::Color::redColor());
    EXPECT_DOUBLE_EQ(button->playbackLayer->playbackValue, 0.0);

    // Animated, the value is the target's once the morph has run its 0.24 s.
    button->setButtonState(PlaybackButtonState::pausing, true);
    EXPECT_TRUE(button->playbackLayer->animation(PlaybackLayer::animationKey));
    advance(0.3);
    EXPECT_FALSE(button->playbackLayer->animation(PlaybackLayer::animationKey));
    EXPECT_DOUBLE_EQ(button->playbackLayer->playbackValue, 1.0);

    // Insets set later move the sign at its next drawing only.
    button->setContentEdgeInsets({4, 6, 4, 6});
    EXPECT_DOUBLE_EQ(button->playbackLayer->contentEdgeInsets.left, 6);
}

}  // namespace
}  // namespace kartova::test
