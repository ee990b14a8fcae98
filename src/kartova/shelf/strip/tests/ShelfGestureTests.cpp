#include "ShelfStripTest.hpp"

#include "ui/controls/ImageView.hpp"

#include <algorithm>

namespace kartova {
namespace {

constexpr ui::Float kNeutralHeight = 0.324 * 667;
using Lines = std::vector<std::string>;

class ShelfGestureTest : public test::ShelfStripTest {
protected:
    void SetUp() override {
        ShelfStripTest::SetUp();
        ShelfScrollView::minAriaModifire = ShelfScrollView::kDefaultMinAriaModifire;
    }
    void TearDown() override {
        ShelfScrollView::minAriaModifire = ShelfScrollView::kDefaultMinAriaModifire;
        ShelfStripTest::TearDown();
    }

    /// A point of the strip relative to its visible middle (x) and its vertical middle (y).
    ui::Point fromMiddle(ui::Float dx, ui::Float dy) {
        return inWindow({strip().contentOffset().x + 187.5 + dx, strip().frame().size.height / 2 + dy});
    }
    /// Finger down at `at`, then each step a frame apart (1/60 s), then up at once.
    void stroke(const ui::Point& at, const std::vector<ui::Point>& steps) {
        auto finger = touch().down(at);
        for (const auto& step : steps) {
            touch().wait(ui::TouchDriver::kFrame);
            touch().move(finger, {at.x + step.x, at.y + step.y});
        }
        touch().up(finger);
    }
    /// Straight down by `distance` in `frames` frames, then held still before the lift.
    void pullDown(const ui::Point& at, ui::Float distance, int frames, double hold) {
        auto finger = touch().down(at);
        for (int i = 1; i <= frames; ++i) {
            touch().wait(ui::TouchDriver::kFrame);
            touch().move(finger, {at.x, at.y + distance * i / frames});
        }
        touch().wait(hold);
        touch().up(finger);
    }
};

TEST_F(ShelfGestureTest, TapsHitTheButtonZonesTheCentreOrANeighbour) {
    struct Case {
        const char* name;
        ui::Float dx, dy;
        bool removeEnabled;
        bool ignorePlusMinus;
        Lines expected;
        int centreAfter;
    };
    // 375 wide: plus zone 67..132.25 right of the middle, minus zone 124.25..67 left of it,
    // the button band 52.5 above and below the middle.
    const std::vector<Case> cases = {
        {"plus", 100, 0, false, false, {"plus"}, 3},
        {"plus at the band's edge", 100, 52, false, false, {"plus"}, 3},
        {"minus while nothing to remove", -95, 0, false, false, {}, 3},
        {"minus", -95, 0, true, false, {"minus"}, 3},
        {"centre", 12, 0, false, false, {"select p3"}, 3},
        {"plus hidden: the neighbour comes in", 110, 0, false, true, {"willChange", "willBegin 4 tap", "change p4 right"}, 4},
        {"left neighbour", -150, 0, false, false, {"willChange", "willBegin 2 tap", "change p2 left"}, 2},
        {"above the tiles on the right", 110, -90, false, false, {"change p4 right", "willBegin 4 tap"}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& shelf = showStrip(8, kNeutralHeight);
        centre(3);
        shelf.removeEnabled = c.removeEnabled;
        shelf.ignorePlusMinus = c.ignorePlusMinus;
        touch().tap(fromMiddle(c.dx, c.dy));
        Lines firstLines(recorder().lines.begin(),
                         recorder().lines.begin() + static_cast<std::ptrdiff_t>(
                                                        std::min(recorder().lines.size(), c.expected.size())));
        EXPECT_EQ(firstLines, c.expected);
        settle();
        EXPECT_EQ(shelf.centerProductIndex, c.centreAfter);
        EXPECT_DOUBLE_EQ(shelf.contentOffset().x, c.centreAfter * shelf.kObjectXDistance());
    }
}

TEST_F(ShelfGestureTest, ATapPastTheLastTileDoesNothing) {
    auto& shelf = showStrip(4, kNeutralHeight);
    centre(3);
    touch().tap(fromMiddle(170, -100));
    settle();
    EXPECT_TRUE(recorder().lines.empty());
    EXPECT_EQ(shelf.centerProductIndex, 3);
}

TEST_F(ShelfGestureTest, RightToLeftKeepsThePlusOnTheRightOfTheScreen) {
    speak("he");
    auto& shelf = showStrip(6, kNeutralHeight);
    centre(2);
    shelf.removeEnabled = true;
    const ui::Point middle = inWindow({shelf.contentOffset().x + 187.5, kNeutralHeight / 2});
    touch().tap({middle.x + 100, middle.y});
    touch().tap({middle.x - 95, middle.y});
    EXPECT_EQ(recorder().lines, (Lines{"plus", "minus"}));
}

TEST_F(ShelfGestureTest, ALongPressZoomsTheCentreTileUntilReleased) {
    auto& shelf = showStrip(6, kNeutralHeight);
    centre(2);
    const ui::Float w = shelf.viewSize().width;
    // A side tile does nothing.
    auto side = touch().down(tileCentre(3));
    touch().wait(0.6);
    touch().up(side);
    settle();
    EXPECT_TRUE(recorder().only("longPress").empty());
    EXPECT_FALSE(shelf.viewFor(3)->customMagnitificationValue);

    auto finger = touch().down(tileCentre(2));
    touch().wait(0.6);
    settle(0.3);
    EXPECT_EQ(recorder().only("longPress"), (Lines{"longPress p2"}));
    EXPECT_EQ(shelf.viewFor(2)->customMagnitificationValue, 1.5);
    EXPECT_NEAR(shelf.viewFor(2)->frame().size.width, 1.5 * w, 1e-9);
    touch().up(finger);
    settle(0.3);
    EXPECT_FALSE(shelf.viewFor(2)->customMagnitificationValue);
    EXPECT_NEAR(shelf.viewFor(2)->frame().size.width, w, 1e-9);
}

TEST_F(ShelfGestureTest, OnlyAPanMostlyDownwardStartsADrag) {
    struct Case {
        ui::Point direction;
        bool drags;
    };
    // Scaled up past the pan's 10-point start; the direction is what counts.
    const std::vector<Case> cases = {{{5, 0}, false}, {{-3, 2}, false}, {{1, 2}, true}, {{0, 1}, true}, {{2, -5}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction.x) + "," + std::to_string(c.direction.y));
        auto& shelf = showStrip(6, kNeutralHeight);
        centre(2);
        const ui::Point start = tileCentre(2);
        auto finger = touch().down(start);
        for (int i = 1; i <= 4; ++i) {
            touch().wait(ui::TouchDriver::kFrame);
            touch().move(finger, {start.x + 4 * i * c.direction.x, start.y + 4 * i * c.direction.y});
        }
        EXPECT_EQ(shelf.isDrag(), c.drags);
        EXPECT_EQ(shelf.panGestureRecognizer()->isEnabled(), !c.drags);
        EXPECT_EQ(recorder().only("beginMove").size(), c.drags ? 1u : 0u);
        touch().cancel(finger);
        settle();
        EXPECT_TRUE(shelf.panGestureRecognizer()->isEnabled());
        EXPECT_FALSE(shelf.isDrag());
    }
}

TEST_F(ShelfGestureTest, ReleasedOverTheBasketAddsAndElsewhereFliesBack) {
    struct Case {
        const char* name;
        std::vector<ui::Point> steps;
        bool drops;
    };
    std::vector<ui::Point> far, near, drift, throwDown;
    for (int i = 1; i <= 20; ++i) far.push_back({0, 12.0 * i});  // 240 points down
    for (int i = 1; i <= 20; ++i) near.push_back({0, 1.5 * i});  // 30 points down
    near.insert(near.end(), 8, near.back());                      // held still
    // Down past the start, then a quick drift sideways (about 1,800 pt/s) with little more down.
    drift = {{0, 6}, {0, 12}, {0, 18}, {30, 20}, {60, 22}, {90, 24}, {120, 26}, {150, 28}};
    // Thrown down (about 600 pt/s) but released short of the drop distance.
    throwDown = {{0, 6}, {0, 12}, {0, 26}, {0, 40}};
    const std::vector<Case> cases = {
        {"far down", far, true},
        {"short of the basket", near, false},
        {"sideways drift", drift, false},
        {"thrown down", throwDown, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& shelf = showStrip(6, kNeutralHeight);
        centre(2);
        stroke(tileCentre(2), c.steps);
        EXPECT_EQ(recorder().only("beginMove"), (Lines{"beginMove 2"}));
        EXPECT_EQ(recorder().only("drop"), c.drops ? Lines{"drop 2 hand"} : Lines{});
        EXPECT_EQ(recorder().only("cancelMove"), c.drops ? Lines{} : Lines{"cancelMove 2"});
        EXPECT_FALSE(shelf.movedView());
        EXPECT_FALSE(shelf.isDrag());
        settle();
        EXPECT_EQ(shelf.draggedIndex, ShelfScrollView::kNoIndex);
        EXPECT_TRUE(shelf.canDragItem);
        EXPECT_TRUE(shelf.panGestureRecognizer()->isEnabled());
        ASSERT_EQ(shelf.draggedViews().size(), 1u);
        // A drop leaves the copy to the host; a cancel takes it away.
        EXPECT_EQ(shelf.draggedViews().front()->superview() != nullptr, c.drops);
        // The tile is back at its magnified size.
        EXPECT_NEAR(shelf.viewFor(2)->frame().size.width, shelf.viewSize().width, 1e-6);
    }
}

TEST_F(ShelfGestureTest, TheDropDistanceIsMeasuredFromTheCopysStartingTop) {
    struct Case {
        ui::Float aria;
        ui::Float down;
        bool drops;
    };
    // 100 points below its starting top (25 in the keyboard state) the copy is over the basket.
    const std::vector<Case> cases = {{100, 100.01, true}, {100, 99.9, false}, {25, 25.01, true}, {25, 24.9, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.aria) + " " + std::to_string(c.down));
        auto& shelf = showStrip(4, kNeutralHeight);
        centre(1);
        ShelfScrollView::minAriaModifire = c.aria;
        shelf.draggedIndex = 1;
        shelf.didBeginDraging();
        ASSERT_TRUE(shelf.movedView());
        const ui::Point home = shelf.movedView()->center();
        // The finger holds the copy's middle, so its top moves with the finger.
        shelf.didDragView({0, c.down}, {home.x, home.y + c.down}, {0, 0});
        shelf.didEndDragView(CartEvent::Gesture::drag);
        EXPECT_EQ(recorder().only("drop").size(), c.drops ? 1u : 0u);
        settle();
    }
}

TEST_F(ShelfGestureTest, ThePlusButtonPlaysADropOfTheCentreTile) {
    auto& shelf = showStrip(5, kNeutralHeight);
    centre(2);
    for (int add = 0; add < 3; ++add) {
        shelf.draggedIndex = shelf.centerProductIndex;
        shelf.didBeginDraging();
        ui::View::animate(0.05, [&] { shelf.didDragView({0, ShelfScrollView::minAriaModifire + 1}, {0, 0}, {0, 0}); },
                          [&](bool) { shelf.didEndDragView(CartEvent::Gesture::tapPlus); });
        settle(0.1);
    }
    EXPECT_EQ(recorder().only("drop"), (Lines{"drop 2 button", "drop 2 button", "drop 2 button"}));
    ASSERT_EQ(shelf.draggedViews().size(), 3u);
    for (const auto& copy : shelf.draggedViews()) EXPECT_NE(copy->superview(), nullptr);
    const auto copies = shelf.draggedViews();
    shelf.clearAllDraggetViews();
    EXPECT_TRUE(shelf.draggedViews().empty());
    for (const auto& copy : copies) EXPECT_EQ(copy->superview(), nullptr);
}

TEST_F(ShelfGestureTest, ACopyLiesDirectlyAboveTheAnchorAndTheCentreTileHalves) {
    auto& shelf = showStrip(5, kNeutralHeight);
    centre(2);
    shelf.draggedIndex = 2;
    shelf.didBeginDraging();
    ASSERT_TRUE(shelf.movedView());
    const auto& siblings = host().view().subviews();
    const auto anchorAt = std::find(siblings.begin(), siblings.end(), host().anchor);
    ASSERT_NE(anchorAt, siblings.end());
    EXPECT_EQ(*(anchorAt + 1), shelf.movedView());
    EXPECT_EQ(shelf.viewFor(2)->transform(), ui::AffineTransform::scale(0.5, 0.5));
    EXPECT_NEAR(shelf.movedView()->center().x, tileCentre(2).x, 1e-9);
    EXPECT_NEAR(shelf.movedView()->center().y, tileCentre(2).y, 1e-9);
    shelf.cancelDrag();
    settle();
}

TEST_F(ShelfGestureTest, ARefusedSideTileScrollsInWithoutACopy) {
    auto& shelf = showStrip(6, kNeutralHeight);
    centre(2);
    recorder().canDrag = false;
    stroke(tileCentre(3), {{0, 6}, {0, 12}, {0, 18}, {0, 24}, {0, 30}});
    settle();
    EXPECT_EQ(recorder().only("canDrag"), (Lines{"canDrag p3"}));
    EXPECT_TRUE(recorder().only("beginMove").empty());
    EXPECT_TRUE(shelf.draggedViews().empty());
    EXPECT_EQ(shelf.centerProductIndex, 3);
    EXPECT_TRUE(shelf.panGestureRecognizer()->isEnabled());
}

TEST_F(ShelfGestureTest, APanFromTheEmptyPlacePastTheLastTileMakesNoCopy) {
    auto& shelf = showStrip(4, kNeutralHeight);
    centre(3);
    stroke(fromMiddle(170, 0), {{0, 6}, {0, 12}, {0, 18}, {0, 24}, {0, 30}, {0, 200}});
    settle();
    EXPECT_TRUE(recorder().only("beginMove").empty());
    EXPECT_TRUE(shelf.draggedViews().empty());
    EXPECT_FALSE(shelf.isDrag());
    EXPECT_TRUE(shelf.panGestureRecognizer()->isEnabled());
}

TEST_F(ShelfGestureTest, AFinishedCancelLeavesANewerDragAlone) {
    auto& shelf = showStrip(5, kNeutralHeight);
    centre(2);
    shelf.draggedIndex = 2;
    shelf.didBeginDraging();
    const auto firstCopy = shelf.movedView();
    shelf.cancelDrag();
    // The cancelled copy is gone from the strip's hands at once: nothing reports it again.
    EXPECT_FALSE(shelf.movedView());
    shelf.didDragView({0, 10}, {0, 0}, {0, 0});
    shelf.cancelDrag();
    EXPECT_EQ(recorder().only("cancelMove"), (Lines{"cancelMove 2"}));

    // A new drag begins while the cancel is still flying back.
    shelf.draggedIndex = 2;
    shelf.didBeginDraging();
    shelf.canDragItem = false;  // the host locks dragging meanwhile
    settle();
    EXPECT_EQ(firstCopy->superview(), nullptr);
    EXPECT_EQ(shelf.draggedIndex, 2);
    EXPECT_FALSE(shelf.canDragItem);
    ASSERT_TRUE(shelf.movedView());
    EXPECT_NE(shelf.movedView(), firstCopy);
}

TEST_F(ShelfGestureTest, TheHostMayCancelADragAsItBegins) {
    auto& shelf = showStrip(5, kNeutralHeight);
    centre(2);
    recorder().onBegin = [&] {
        shelf.dragPanGesture()->setEnabled(false);
        shelf.dragPanGesture()->setEnabled(true);
    };
    stroke(tileCentre(2), {{0, 6}, {0, 12}, {0, 18}, {0, 24}, {0, 200}});
    settle();
    EXPECT_EQ(recorder().only("beginMove"), (Lines{"beginMove 2"}));
    EXPECT_EQ(recorder().only("cancelMove"), (Lines{"cancelMove 2"}));
    EXPECT_TRUE(recorder().only("drop").empty());
    EXPECT_FALSE(shelf.isDrag());
    EXPECT_TRUE(shelf.canDragItem);
    EXPECT_TRUE(shelf.panGestureRecognizer()->isEnabled());
}

}  // namespace
}  // namespace kartova
