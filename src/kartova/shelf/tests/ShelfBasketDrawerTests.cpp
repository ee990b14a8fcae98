#include "ShelfScreenTest.hpp"

#include "kartova/basket/BasketView.hpp"
#include "kartova/basket/BasketViewTopPanel.hpp"
#include "kartova/carts/Cart.hpp"
#include "ui/text/Label.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/shelfparts/ShelfConstants.hpp"
#include "ui/gestures/GestureRecognizer.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/testkit/TouchDriver.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova::test {
namespace {

// A pan whose states the test sets, as the shopper's finger would.
struct ShelfDrawerPan : ui::PanGestureRecognizer {
    using ui::GestureRecognizer::setState;
};

class ShelfBasketDrawer : public ShelfScreenTest {
protected:
    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<BasketView> drawer;

    void SetUp() override {
        ShelfScreenTest::SetUp();
        shelf = showShelf({"100001", "100002", "100003"});
        drawer = shelf->cartView.lock();
        ASSERT_TRUE(drawer);
    }
    double position() const { return shelf->cartViewToBottom->constant(); }
    static double closed() { return LayoutConstants::bottomBarHeight(); }
    static double full() { return BasketView::BasketDetailViewHeight(); }
};

// A tap on the drawer opens it all the way and a second one closes it all the way.
TEST_F(ShelfBasketDrawer, ATapOpensFullyAndASecondTapClosesFully) {
    EXPECT_EQ(drawer->tag(), 801);
    touch().tap(*drawer);
    settle(1);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::cartViewState);
    EXPECT_DOUBLE_EQ(position(), full());
    EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), 0);
    EXPECT_DOUBLE_EQ(shelf->cartWidth->constant(), BasketView::basketViewWidthMaxForStrech());
    const double padding = ShelfConstants::multiShelfButtonPadding;
    EXPECT_DOUBLE_EQ(shelf->multiShelfLeading->constant(), -(ShelfConstants::microphoneButtonHeight() + 2 * padding));

    touch().tap(*drawer);
    settle(1);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_DOUBLE_EQ(position(), closed());
    EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), closed());
    EXPECT_DOUBLE_EQ(shelf->cartWidth->constant(), BasketView::basketViewWidthMin());
    EXPECT_DOUBLE_EQ(shelf->multiShelfLeading->constant(), padding);
}

// The carousel lies directly over the drawer in the screen, under the bottom bar: where it rises
// over the drawer's top bar it covers it.
TEST_F(ShelfBasketDrawer, TheCarouselLiesJustAboveTheDrawer) {
    ASSERT_TRUE(drawer->basketEngineView);
    const auto& views = shelf->view().subviews();
    const auto at = [&views](const ui::View* view) {
        return std::find_if(views.begin(), views.end(), [view](const auto& v) { return v.get() == view; }) - views.begin();
    };
    EXPECT_EQ(at(drawer->basketEngineView.get()), at(drawer.get()) + 1);
    EXPECT_EQ(at(shelf->bottomBarContainer.get()), at(drawer.get()) + 2);
}

// Drag steps never take the drawer past either end, and an upward step past three quarters
// already counts as open.
TEST_F(ShelfBasketDrawer, DragStepsStayBetweenTheEndsAndOpenPastThreeQuarters) {
    shelf->moveViewByPointY(-10000, 0);
    EXPECT_DOUBLE_EQ(position(), full());
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::cartViewState);
    shelf->moveViewByPointY(1, 0);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState) << "any downward step";
    shelf->moveViewByPointY(10000, 0);
    EXPECT_DOUBLE_EQ(position(), closed());
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
}

// The release: a finger still moving decides by its direction, however far the drawer is.
TEST_F(ShelfBasketDrawer, AMovingReleaseFollowsTheFingersDirection) {
    const auto start = ui::TouchDriver::centerOf(*drawer);
    touch().pan(start, {start.x, start.y - full() * 0.2}, 0.3);
    settle(1);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::cartViewState) << "a short pull up opens";
    EXPECT_DOUBLE_EQ(position(), full());

    const auto top = ui::TouchDriver::centerOf(*drawer);
    touch().pan(top, {top.x, top.y + full() * 0.1}, 0.3);
    settle(1);
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState) << "a short push down closes";
    EXPECT_DOUBLE_EQ(position(), closed());
}

// A release without a step since (or a step of a point at most) decides by position: at
// least half open opens.
TEST_F(ShelfBasketDrawer, AStillReleaseOpensFromHalfWay) {
    struct Case {
        const char* name;
        double opening;  // of the drawer above the bottom bar, in panel heights
        bool opens;
    };
    for (const auto& c : {Case{"exactly half way", 0.5, true}, Case{"just below half way", 0.49, false},
                          Case{"mostly open", 0.9, true}, Case{"mostly closed", 0.3, false}}) {
        SCOPED_TRACE(c.name);
        shelf->automaticMoveCart(false);
        settle(1);
        const auto made = std::make_shared<ShelfDrawerPan>();
        made->setState(ui::GestureRecognizer::State::began);
        shelf->cartViewPanGestureHandler(*made);
        shelf->bottomBarPosition->setConstant(0);
        shelf->cartViewToBottom->setConstant(c.opening * full());
        made->setState(ui::GestureRecognizer::State::ended);
        shelf->cartViewPanGestureHandler(*made);
        EXPECT_EQ(shelf->currentState(),
                  c.opens ? ShelfViewControllerState::cartViewState : ShelfViewControllerState::normalState);
        EXPECT_DOUBLE_EQ(position(), c.opens ? full() : closed());
    }
}

// A product dropped on the basket shows in the drawer's count at once.
TEST_F(ShelfBasketDrawer, ADropRaisesTheDrawersCount) {
    const auto basket = drawer->focusedBasket();
    ASSERT_TRUE(basket) << "the shelf shows a basket";
    ASSERT_TRUE(drawer->topPanel && drawer->topPanel->basketNumberLabel);
    const auto before = basket->products().size();
    const auto strip = shelf->shelfView.lock();
    shelf->didEndMoveItemWithIndex(strip->centerProductIndex, nullptr, false);
    EXPECT_EQ(drawer->focusedBasket()->products().size(), before + 1);
    EXPECT_EQ(drawer->topPanel->basketNumberLabel->text(), std::to_string(before + 1));
}

}  // namespace
}  // namespace kartova::test
