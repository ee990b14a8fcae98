#include "TouchWindowTest.hpp"

#include "ui/app/Window.hpp"
#include "ui/testkit/CallLog.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/views/ScrollView.hpp"

#include <functional>
#include <optional>

namespace kartova::ui {
namespace {

class Recorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView&) override { log.record("didScroll"); }
    void scrollViewWillBeginDragging(ScrollView&) override { log.record("willBeginDragging"); }
    void scrollViewWillEndDragging(ScrollView&, Point v, Point& target) override {
        log.record("willEndDragging");
        velocity = v;
        proposedTarget = target;
        if (rewrite) target = *rewrite;
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        log.record(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { log.record("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { log.record("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { log.record("didEndScrollingAnimation"); }

    CallLog log;
    Point velocity;
    Point proposedTarget;
    std::optional<Point> rewrite;
};

class ScrollViewTest : public test::TouchWindowTest {
protected:
    void SetUp() override {
        TouchWindowTest::SetUp();
        scroll = std::make_shared<ScrollView>(Rect{0, 0, 375, 667});
        scroll->setContentSize({375, 3000});
        scroll->setDelegate(&recorder);
        window->addSubview(scroll);
    }

    double offsetY() const { return scroll->contentOffset().y; }

    std::shared_ptr<ScrollView> scroll;
    Recorder recorder;
};

TEST_F(ScrollViewTest, SlowReleaseFollowsTheFingerAndStopsWithoutDecelerating) {
    driver->pan({200, 500}, {200, 300}, 0.5, 0.2);
    // The drag began 13.3 pt into the move (the pan's 10 pt threshold at 6.7 pt per frame).
    EXPECT_NEAR(offsetY(), 200 - 200.0 / 15, 1e-9);
    EXPECT_NEAR(recorder.velocity.y, 0, 1e-9);
    EXPECT_EQ(recorder.log.collapsed(),
              (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_FALSE(scroll->isDecelerating());
}

TEST_F(ScrollViewTest, FlingProjectsDeceleratesAndLandsExactlyOnTheTarget) {
    driver->fling({200, 600}, {200, 300}, 0.1);
    // 300 pt in 0.1 s: 3 pt/ms; target = offset + v * r / (1 - r).
    EXPECT_NEAR(recorder.velocity.y, 3.0, 1e-6);
    const double expected = 250 + 3.0 * 0.998 / 0.002;
    EXPECT_NEAR(recorder.proposedTarget.y, expected, 1e-6);
    EXPECT_TRUE(scroll->isDecelerating());
    advance(1.0);
    const double partWay = offsetY();
    EXPECT_GT(partWay, 250);
    EXPECT_LT(partWay, expected);
    advance(5.0);
    EXPECT_EQ(offsetY(), recorder.proposedTarget.y);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(recorder.log.collapsed(),
              (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging",
                                        "didEndDragging(decelerate)", "willBeginDecelerating", "didScroll",
                                        "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, FastDecelerationRateAndClampedTargets) {
    scroll->setDecelerationRate(ScrollView::kDecelerationFast);
    EXPECT_NEAR(scroll->projectedTarget({0, 100}, {0, 2}).y, 100 + 2 * 0.99 / 0.01, 1e-9);
    EXPECT_EQ(scroll->projectedTarget({0, 2300}, {0, 5}).y, 3000 - 667);
    EXPECT_EQ(scroll->projectedTarget({0, 10}, {0, -5}).y, 0);
    scroll->setContentInset({50, 0, 20, 0});
    EXPECT_EQ(scroll->projectedTarget({0, 10}, {0, -5}).y, -50);
    EXPECT_EQ(scroll->projectedTarget({0, 2300}, {0, 5}).y, 3000 + 20 - 667);
}

TEST_F(ScrollViewTest, PagedFlingMovesOnePage) {
    scroll->setContentSize({375 * 5, 667});
    scroll->setPagingEnabled(true);
    driver->fling({300, 300}, {200, 300}, 0.1);
    EXPECT_NEAR(recorder.velocity.x, 1.0, 1e-6);
    EXPECT_EQ(recorder.proposedTarget, (Point{375, 0}));  // 2 pages projected, one allowed
    advance(5);
    EXPECT_EQ(scroll->contentOffset(), (Point{375, 0}));
    EXPECT_EQ(recorder.log.collapsed().back(), "didEndDecelerating");
    // A short slow drag snaps back to the page it started on.
    recorder.log.clear();
    driver->pan({200, 300}, {150, 300}, 0.5, 0.2);
    EXPECT_EQ(recorder.proposedTarget, (Point{375, 0}));
    advance(5);
    EXPECT_EQ(scroll->contentOffset(), (Point{375, 0}));
}

TEST_F(ScrollViewTest, DelegateMayRewriteTheTarget) {
    recorder.rewrite = Point{0, 1000};
    driver->fling({200, 600}, {200, 300}, 0.1);
    advance(6);
    EXPECT_EQ(offsetY(), 1000);
}

TEST_F(ScrollViewTest, RubberBandingPastTheEdgeAndSpringBack) {
    auto touch = driver->down({200, 100});
    for (int i = 1; i <= 20; ++i) {
        driver->wait(TouchDriver::kFrame);
        driver->move(touch, {200, 100 + 10.0 * i});
    }
    // Began at 20 pt; the finger moved 180 pt more past the top: half of it shows.
    EXPECT_NEAR(offsetY(), -90, 1e-9);
    driver->wait(0.2);
    driver->up(touch);
    EXPECT_EQ(recorder.proposedTarget, (Point{0, 0}));
    EXPECT_TRUE(scroll->isDecelerating());
    advance(5);
    EXPECT_EQ(offsetY(), 0);

    scroll->setBounces(false);
    recorder.log.clear();
    driver->pan({200, 100}, {200, 300}, 0.3, 0.2);
    EXPECT_EQ(offsetY(), 0);
    EXPECT_FALSE(recorder.log.contains("willBeginDecelerating"));
}

TEST_F(ScrollViewTest, AnimatedAndDirectContentOffset) {
    scroll->setContentOffset({0, 500}, true);
    advance(0.15);
    const double mid = offsetY();
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 500);
    advance(0.2);
    EXPECT_EQ(offsetY(), 500);
    EXPECT_EQ(recorder.log.count("didEndScrollingAnimation"), 1u);
    EXPECT_GT(recorder.log.count("didScroll"), 10u);  // each frame

    recorder.log.clear();
    scroll->setContentOffset({0, 500}, true);  // already there: nothing at all
    advance(0.5);
    EXPECT_TRUE(recorder.log.empty());

    // Not animated: stops a deceleration without its end call.
    driver->fling({200, 600}, {200, 300}, 0.1);
    advance(0.2);
    recorder.log.clear();
    scroll->setContentOffset({0, 100});
    EXPECT_FALSE(scroll->isDecelerating());
    advance(5);
    EXPECT_EQ(offsetY(), 100);
    EXPECT_EQ(recorder.log.entries(), (std::vector<std::string>{"didScroll"}));
}

TEST_F(ScrollViewTest, ContentMovesWithTheOffsetAndScrollRectToVisible) {
    auto row = View::make(Rect{0, 1000, 375, 44});
    scroll->addSubview(row);
    scroll->scrollRectToVisible(row->frame(), false);
    EXPECT_EQ(offsetY(), 1044 - 667);
    EXPECT_EQ(row->convertPointTo({0, 0}, nullptr), (Point{0, 667 - 44}));
    EXPECT_EQ(window->hitTest({10, 667 - 20}), row.get());
    scroll->scrollToTopFromStatusBar();
    advance(0.5);
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollViewTest, ShortContentBouncesOnlyWhenAskedTo) {
    scroll->setContentSize({375, 300});
    driver->pan({200, 300}, {200, 400}, 0.3);
    EXPECT_EQ(offsetY(), 0);
    EXPECT_TRUE(recorder.log.contains("willBeginDragging"));  // dragged, but nothing moves
    scroll->setAlwaysBounceVertical(true);
    auto touch = driver->down({200, 300});
    for (int i = 1; i <= 10; ++i) {
        driver->wait(TouchDriver::kFrame);
        driver->move(touch, {200, 300 + 10.0 * i});
    }
    EXPECT_NEAR(offsetY(), -40, 1e-9);  // began at 20 pt; 80 pt more past the top, halved
    driver->up(touch);
    advance(5);
    EXPECT_EQ(offsetY(), 0);
}

TEST_F(ScrollViewTest, DisabledScrollingIgnoresDrags) {
    scroll->setScrollEnabled(false);
    driver->fling({200, 600}, {200, 300}, 0.1);
    EXPECT_EQ(offsetY(), 0);
    EXPECT_TRUE(recorder.log.empty());
}

}  // namespace
}  // namespace kartova::ui
