#include "kartova/elements/reusable/BubbleCell.hpp"
#include "kartova/elements/reusable/tests/CarouselTestSupport.hpp"

#include <cmath>

namespace kartova::test {
namespace {

class ReusebleScrollLayoutTest : public CarouselTest {
protected:
    std::shared_ptr<ReusebleScrollLayout> layout = std::make_shared<ReusebleScrollLayout>();
};

TEST_F(ReusebleScrollLayoutTest, PlacesARowWithTheFirstItemCentredAndSizesTheContent) {
    makeCarousel(layout, 3);
    ASSERT_EQ(layout->listOfAttributes.size(), 3u);
    const double xs[] = {-12.5, 403.5, 819.5};
    for (int i = 0; i < 3; ++i) {
        const auto& attribute = *layout->listOfAttributes[static_cast<std::size_t>(i)];
        EXPECT_EQ(attribute.index, i);
        EXPECT_DOUBLE_EQ(attribute.frame.origin.x, xs[i]) << i;
        EXPECT_DOUBLE_EQ(attribute.frame.origin.y, 0) << i;
        EXPECT_EQ(attribute.originalFrame.size, (ui::Size{400, 250}));
        EXPECT_EQ(attribute.scale, ReusebleCellAttribute::kUnsetScale);
    }
    EXPECT_EQ(carousel->contentSize(), (ui::Size{1207, 250}));
}

TEST_F(ReusebleScrollLayoutTest, GrowingKeepsTheAttributesAndShrinkingRebuildsThem) {
    makeCarousel(layout, 3);
    const auto first = layout->listOfAttributes[0];
    first->alpha = 0.5;
    source.count = 5;
    carousel->updateData(false);
    ASSERT_EQ(layout->listOfAttributes.size(), 5u);
    EXPECT_EQ(layout->listOfAttributes[0], first);
    EXPECT_EQ(layout->listOfAttributes[4]->index, 4);

    first->scale = 2;
    source.count = 3;
    carousel->updateData(false);
    ASSERT_EQ(layout->listOfAttributes.size(), 3u);
    EXPECT_NE(layout->listOfAttributes[0], first);
    EXPECT_DOUBLE_EQ(layout->listOfAttributes[0]->alpha, 1.0);
    EXPECT_EQ(layout->listOfAttributes[0]->scale, ReusebleCellAttribute::kUnsetScale);
}

TEST_F(ReusebleScrollLayoutTest, IndexWindowAndOffsets) {
    makeCarousel(layout, 10);
    EXPECT_EQ(layout->getVisibleIndexes(ui::Point{0, 0}), (ReusebleVisibleIndexes{0, 0, 2, 4}));
    EXPECT_EQ(layout->getVisibleIndexes(ui::Point{8 * 400, 0}), (ReusebleVisibleIndexes{8, 6, 10, 9}));
    EXPECT_EQ(layout->offsetForScalledIndex(0), (ui::Point{0, 0}));
    EXPECT_EQ(layout->offsetForScalledIndex(1), (ui::Point{0, 0}));
    EXPECT_EQ(layout->offsetForScalledIndex(3), (ui::Point{832, 0}));
    EXPECT_EQ(layout->indexOfScalledOffset({-50, 0}), 0);
    EXPECT_EQ(layout->indexOfScalledOffset({199, 0}), 0);
    EXPECT_EQ(layout->indexOfScalledOffset({200, 0}), 1);
    EXPECT_EQ(layout->indexOfScalledOffset({1e6, 0}), 9);
    layout->configurator.itemSize = {0, 250};
    EXPECT_EQ(layout->indexOfScalledOffset({100, 0}), 0);
}

// The paging rule moves one item per fling from the current target; neither the current nor the
// proposed offset counts.
TEST_F(ReusebleScrollLayoutTest, PagingMovesOneItemPerFlingFromTheTarget) {
    makeCarousel(layout, 5);
    struct Case {
        int target;
        double velocity;
        ui::Point proposed;
        int expected;
    };
    const Case cases[] = {
        {2, 0.1, {0, 0}, 3},     {2, 0.0999, {5000, 0}, 2}, {2, -0.1, {5000, 0}, 1},
        {4, 3.0, {0, 0}, 4},     {0, -2.0, {900, 0}, 0},    {1, 0.0, {3000, 0}, 1},
    };
    for (const auto& c : cases) {
        layout->targetIndex = c.target;
        const auto offset = layout->targetContentOffset({1234, 0}, {c.velocity, 0}, c.proposed);
        EXPECT_EQ(layout->targetIndex, c.expected) << c.target << " " << c.velocity;
        EXPECT_EQ(layout->previusIndex, c.expected);
        EXPECT_EQ(offset, layout->offsetForScalledIndex(c.expected));
    }
}

TEST(ReusebleCellTest, ScalesItsContainerToTheFrameAndLaysContentOutUnscaled) {
    ReusebleCell cell;
    ReusebleCellAttribute attribute(3);
    attribute.originalFrame.size = {400, 250};
    attribute.frame = {10, 20, 340, 212.5};
    cell.applyAttribute(attribute);
    EXPECT_EQ(cell.index, 3);
    EXPECT_EQ(cell.frame(), attribute.frame);
    EXPECT_EQ(cell.containerView->bounds().size, (ui::Size{400, 250}));
    EXPECT_DOUBLE_EQ(cell.containerView->transform().a, 0.85);
    EXPECT_EQ(cell.containerView->center(), (ui::Point{170, 106.25}));
    EXPECT_DOUBLE_EQ(cell.cornerRadius, 0);

    attribute.frame = {10, 20, 260, 162.5};
    cell.applyAttribute(attribute);
    EXPECT_DOUBLE_EQ(cell.containerView->transform().a, 0.65);
    EXPECT_NEAR(cell.cornerRadius, 250.0 / 15, 1e-9);

    attribute.scale = 0;
    cell.applyAttribute(attribute);
    EXPECT_DOUBLE_EQ(cell.containerView->transform().a, 0);
    EXPECT_EQ(cell.frame(), attribute.frame);

    auto label = std::make_shared<ui::View>();
    cell.addSubview(label);
    EXPECT_EQ(label->superview(), cell.containerView.get());
    EXPECT_EQ(cell.containerView->superview(), &cell);
    EXPECT_EQ(cell.identificator, "emptyCell");
}

TEST(ReusebleCellTest, BubbleCellIsRoundAndNeverScalesUp) {
    BubbleCell cell;
    ReusebleCellAttribute attribute(0);
    attribute.originalFrame.size = {50, 50};
    attribute.frame = {0, 0, 50, 50};
    cell.applyAttribute(attribute);
    EXPECT_TRUE(cell.containerView->transform().isIdentity());
    EXPECT_EQ(cell.containerView->frame().size, (ui::Size{50, 50}));
    EXPECT_DOUBLE_EQ(cell.containerView->layer().cornerRadius(), 25);
    attribute.frame = {0, 0, 25, 25};
    cell.applyAttribute(attribute);
    EXPECT_DOUBLE_EQ(cell.containerView->transform().a, 0.5);
}

}  // namespace
}  // namespace kartova::test
