#include "kartova/elements/reusable/tests/CarouselTestSupport.hpp"

namespace kartova::test {
namespace {

class ScaledScrollLayoutTest : public CarouselTest {
protected:
    std::shared_ptr<ScaledScrollLayout> layout = std::make_shared<ScaledScrollLayout>();
};

TEST_F(ScaledScrollLayoutTest, OffsetsIndexesAndContentSizeWithTheDefaults) {
    makeCarousel(layout, 4);
    const double offsets[] = {0, 316, 592, 868};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(layout->offsetForScalledIndex(i), (ui::Point{offsets[i], 0})) << i;
    struct Case {
        double x;
        int index;
    };
    for (const auto& c : {Case{-40, 0}, Case{137, 0}, Case{138, 1}, Case{413, 1}, Case{414, 2}, Case{689, 2},
                          Case{1e5, 3}}) {
        EXPECT_EQ(layout->indexOfScalledOffset({c.x, 0}), c.index) << c.x;
    }
    EXPECT_EQ(layout->getVisibleIndexes(ui::Point{316, 0}), (ReusebleVisibleIndexes{0, 0, 2, 2}));
    EXPECT_EQ(layout->calculateScalledContentSize(), (ui::Size{1243, 250}));
    source.count = 2;
    EXPECT_EQ(layout->calculateScalledContentSize(), (ui::Size{691, 250}));
    source.count = 3;
    EXPECT_EQ(layout->calculateScalledContentSize(), (ui::Size{967, 250}));
    source.count = 1;
    EXPECT_EQ(layout->calculateScalledContentSize(), (ui::Size{375, 250}));

    layout->megaIndex = 1;
    EXPECT_EQ(layout->offsetForScalledIndex(1), (ui::Point{346, 0}));
    layout->megaIndex = 2;
    EXPECT_EQ(layout->offsetForScalledIndex(2), (ui::Point{622, 0}));
}

TEST_F(ScaledScrollLayoutTest, ScaleFallsLinearlyWithTheDistanceFromTheCentre) {
    makeCarousel(layout, 3);
    const double distances[] = {0, 46.875, 93.75, 140.625, 187.5, 400};
    const double scales[] = {0.85, 0.80, 0.75, 0.70, 0.65, 0.65};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(layout->scaleAttributes(distances[i], false), scales[i], 1e-12);
    EXPECT_NEAR(layout->scaleAttributes(0, true), 1.0, 1e-12);
    // The centred first card at rest: 340 wide, its neighbour at the minimum.
    EXPECT_EQ(carousel->cell(0)->frame().size, (ui::Size{340, 213}));
    EXPECT_EQ(layout->listOfAttributes[1]->frame.size, (ui::Size{260, 163}));
    EXPECT_EQ(layout->targetIndex, 0);
}

TEST_F(ScaledScrollLayoutTest, TheMegaCardIsCentredAboveTheRowWhereverTheContentIs) {
    makeCarousel(layout, 5);
    carousel->scrollToIndex(2, false, false, false);
    carousel->makeMega(0, 2);
    settle(1);
    const auto& mega = *layout->listOfAttributes[2];
    EXPECT_EQ(mega.frame.size, (ui::Size{400, 250}));
    EXPECT_DOUBLE_EQ(mega.frame.midX() - carousel->contentOffset().x, 187.5);
    EXPECT_DOUBLE_EQ(mega.frame.origin.y, -40);
    EXPECT_DOUBLE_EQ(layout->listOfAttributes[3]->frame.minX(), mega.frame.maxX() + 16);
    EXPECT_DOUBLE_EQ(layout->listOfAttributes[1]->frame.maxX(), mega.frame.minX() - 16);
    carousel->makeNormal(0);
    settle(1);
    EXPECT_FALSE(layout->isMega());
}

TEST_F(ScaledScrollLayoutTest, EdgeCasesOfEmptyAndStaleLists) {
    makeCarousel(layout, 0);
    EXPECT_TRUE(layout->layoutAttributesForElements({}, true)->empty());
    EXPECT_EQ(layout->indexOfScalledOffset({100, 0}), -1);
    carousel->removeFromSuperview();
    layout = std::make_shared<ScaledScrollLayout>();
    makeCarousel(layout, 2);
    // A mega index past a stale list while the data source has the items: rebuilt, then laid out.
    source.count = 4;
    layout->megaIndex = 3;
    layout->layoutAttributesForElements({}, false);
    EXPECT_EQ(layout->listOfAttributes.size(), 4u);
    EXPECT_EQ(layout->listOfAttributes[3]->frame.size, (ui::Size{400, 250}));
    // Past the data source's items too: the row stays as it is.
    layout->megaIndex = 9;
    layout->layoutAttributesForElements({}, false);
    EXPECT_EQ(layout->listOfAttributes.size(), 4u);
}

}  // namespace
}  // namespace kartova::test
