#include "UiTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/CollectionView.hpp"
#include "ui/views/FlowLayout.hpp"

#include <cmath>

namespace kartova::ui {
namespace {

class Items : public CollectionViewDataSource {
public:
    long count = 5;
    long numberOfItemsInSection(CollectionView&, long) override { return count; }
    std::shared_ptr<CollectionViewCell> cellForItemAt(CollectionView& cv, const IndexPath& ip) override {
        return cv.dequeueReusableCell("cell", ip);
    }
};

/// Stops scrolling on item boundaries, counted from the layout's own start.
class SnappingLayout : public CollectionViewFlowLayout {
public:
    Point targetContentOffset(const Point& proposed, const Point&) const override {
        return {std::round(proposed.x / itemSize().width) * itemSize().width, proposed.y};
    }
};

class CollectionFlipTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        touches = std::make_unique<TouchDriver>(window);
    }

    std::shared_ptr<CollectionView> strip(std::shared_ptr<CollectionViewFlowLayout> layout, double itemWidth,
                                          bool rightToLeft, bool flips) {
        layout->setScrollDirection(ScrollDirection::horizontal);
        layout->setItemSize({itemWidth, 200});
        layout->setMinimumLineSpacing(0);
        layout->setMinimumInteritemSpacing(0);
        layout->setFlipsHorizontallyInOppositeLayoutDirection(flips);
        auto cv = View::make<CollectionView>(Rect{0, 0, 320, 200}, layout);
        cv->registerClass<CollectionViewCell>("cell");
        if (rightToLeft) cv->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
        cv->setDataSource(&items);
        window->addSubview(cv);
        cv->layoutIfNeeded();
        return cv;
    }

    static double itemX(CollectionView& cv, long item) { return cv.layoutAttributesForItem({item, 0})->frame.minX(); }

    std::shared_ptr<Window> window;
    std::unique_ptr<TouchDriver> touches;
    Items items;
};

TEST_F(CollectionFlipTest, ItemZeroSitsAtTheRightOnlyWhenFlippedRightToLeft) {
    struct Case {
        bool rightToLeft;
        bool flips;
        double item0X;
        double item1X;
        double offsetX;
    };
    for (const Case& c : {Case{false, true, 0, 320, 0}, Case{true, false, 0, 320, 0},
                          Case{true, true, 1280, 960, 1280}}) {
        SCOPED_TRACE(std::string(c.rightToLeft ? "rtl" : "ltr") + (c.flips ? " flips" : ""));
        auto cv = strip(std::make_shared<CollectionViewFlowLayout>(), 320, c.rightToLeft, c.flips);
        EXPECT_EQ(cv->isLayoutFlipped(), c.rightToLeft && c.flips);
        EXPECT_EQ(itemX(*cv, 0), c.item0X);
        EXPECT_EQ(itemX(*cv, 1), c.item1X);
        EXPECT_EQ(cv->contentOffset().x, c.offsetX);
        // What shows is item 0, where the layout put it.
        ASSERT_EQ(cv->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}}));
        EXPECT_EQ(cv->cellForItem({0, 0})->frame().minX(), c.item0X);
        cv->removeFromSuperview();
    }
}

TEST_F(CollectionFlipTest, VerticalFlowIsMirroredOnceWhetherOrNotItFlips) {
    // Three 100-point items per line of a 320-point view: item 0 starts the line on the right.
    for (const bool flips : {false, true}) {
        SCOPED_TRACE(flips ? "flips" : "mirrors itself");
        auto layout = std::make_shared<CollectionViewFlowLayout>();
        layout->setItemSize({100, 100});
        layout->setFlipsHorizontallyInOppositeLayoutDirection(flips);
        auto cv = View::make<CollectionView>(Rect{0, 0, 320, 400}, layout);
        cv->registerClass<CollectionViewCell>("cell");
        cv->setSemanticContentAttribute(SemanticContentAttribute::forceRightToLeft);
        cv->setDataSource(&items);
        window->addSubview(cv);
        cv->layoutIfNeeded();
        EXPECT_EQ(itemX(*cv, 0), 220);
        EXPECT_EQ(itemX(*cv, 2), 0);
        EXPECT_EQ(itemX(*cv, 3), 220);  // the next line starts on the right again
        EXPECT_EQ(cv->contentOffset().x, 0);
        cv->removeFromSuperview();
    }
}

TEST_F(CollectionFlipTest, PagingAndScrollToItemAgreeWhenFlipped) {
    auto cv = strip(std::make_shared<CollectionViewFlowLayout>(), 320, true, true);
    cv->setPagingEnabled(true);
    // The finger moves to the right: the next item comes in from the left.
    touches->fling({60, 100}, {260, 100});
    advance(5);
    EXPECT_EQ(cv->contentOffset().x, itemX(*cv, 1));
    EXPECT_EQ(cv->indexPathForItem({cv->contentOffset().x + 160, 100}), (IndexPath{1, 0}));

    cv->scrollToItem({3, 0}, scrollPositionCenteredHorizontally, false);
    EXPECT_EQ(cv->contentOffset().x, itemX(*cv, 3));
    touches->fling({60, 100}, {260, 100});
    advance(5);
    EXPECT_EQ(cv->contentOffset().x, itemX(*cv, 4));
    EXPECT_EQ(cv->contentOffset().x, 0);
    touches->fling({260, 100}, {60, 100});
    advance(5);
    EXPECT_EQ(cv->contentOffset().x, itemX(*cv, 3));
}

TEST_F(CollectionFlipTest, LayoutTargetOffsetsAreAskedInTheLayoutsOwnSpace) {
    items.count = 10;
    auto layout = std::make_shared<SnappingLayout>();
    auto cv = strip(layout, 200, true, true);
    ASSERT_EQ(cv->contentOffset().x, 2000 - 320);
    touches->fling({60, 100}, {200, 100});
    advance(5);
    const double fromStart = 2000 - 320 - cv->contentOffset().x;  // distance scrolled, layout space
    EXPECT_GT(fromStart, 0);
    EXPECT_EQ(std::fmod(fromStart, 200), 0) << "offset " << cv->contentOffset().x;
}

TEST_F(CollectionFlipTest, GrowingContentKeepsTheStartInView) {
    auto cv = strip(std::make_shared<CollectionViewFlowLayout>(), 320, true, true);
    items.count = 6;
    bool done = false;
    cv->performBatchUpdates([&] { cv->insertItems({{5, 0}}); }, [&](bool) { done = true; });
    advance(CollectionView::kUpdateAnimationDuration);
    EXPECT_TRUE(done);
    EXPECT_EQ(cv->contentSize().width, 1920);
    EXPECT_EQ(itemX(*cv, 0), 1600);
    EXPECT_EQ(cv->contentOffset().x, 1600);
    EXPECT_EQ(cv->indexPathsForVisibleItems(), (std::vector<IndexPath>{{0, 0}}));
}

}  // namespace
}  // namespace kartova::ui
