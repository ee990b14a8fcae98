#include "BasketPanelTest.hpp"

#include "kartova/basket/RAReorderableLayout.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using test::BasketPanelTest;

class DragOutTest : public BasketPanelTest {
protected:
    void SetUp() override {
        BasketPanelTest::SetUp();
        const Cart basket = cart(1);
        add(basket, 0, 2);
        add(basket, 1, 1);
        add(basket, 2, 1);
        ActivationService::current()->setActive(basket);
        showPanel();
        page()->collectionView->layoutIfNeeded();
    }
    RAReorderableLayout& layout() { return *std::dynamic_pointer_cast<RAReorderableLayout>(page()->flowLayout); }
    /// The middle of tile `item` in window coordinates.
    ui::Point tileCenter(long item) {
        auto* tile = page()->collectionView->cellForItem({item, 0});
        EXPECT_TRUE(tile);
        return tile ? tile->convertPointTo(tile->bounds().center(), nullptr) : ui::Point{};
    }
    /// Holds the tile long enough to lift it, then moves the finger by `steps`, one per frame.
    std::shared_ptr<ui::Touch> liftAndMove(long item, const std::vector<ui::Point>& steps) {
        auto at = tileCenter(item);
        auto finger = touch().down(at);
        touch().wait(0.3);
        for (const auto& step : steps) {
            at = {at.x + step.x, at.y + step.y};
            touch().move(finger, at);
            touch().wait(1.0 / 60);
        }
        return finger;
    }
    std::vector<std::string> productIds() {
        std::vector<std::string> out;
        for (const auto& line : page()->products()) out.push_back(line.productId());
        return out;
    }
};

TEST_F(DragOutTest, AThrowToTheRightTakesTheProductOut) {
    const auto offset = page()->collectionView->contentOffset();
    const int updates = delegate.shelfUpdates;
    auto finger = liftAndMove(0, {{2, 0}, {3, 0}, {4, 0}, {12, 0}, {12, 0}});
    EXPECT_TRUE(layout().cellFakeView);
    EXPECT_TRUE(layout().needDeleteItem);
    touch().up(finger);
    settle(0.6);
    EXPECT_FALSE(layout().cellFakeView);
    EXPECT_FALSE(layout().visibleFakeView);
    EXPECT_EQ(productIds(), (std::vector<std::string>{ids[1], ids[2]}));
    EXPECT_GT(delegate.shelfUpdates, updates);
    // Lifting showed the product on the shelf first.
    ASSERT_FALSE(delegate.selected.empty());
    EXPECT_EQ(delegate.selected.front(), ids[0]);
    EXPECT_EQ(page()->collectionView->contentOffset(), offset);
}

TEST_F(DragOutTest, AThrowUpwardsTakesTheProductOut) {
    auto finger = liftAndMove(1, {{0, -3}, {0, -4}, {0, -12}, {0, -12}});
    touch().up(finger);
    settle(0.6);
    EXPECT_EQ(productIds(), (std::vector<std::string>{ids[0], ids[2]}));
}

TEST_F(DragOutTest, ASlowDragInsideTheGridPutsTheTileBack) {
    auto finger = liftAndMove(0, {{3, 2}, {3, 2}, {3, 2}, {3, 2}, {2, 3}, {2, 3}, {-2, 3}, {-3, 3}});
    EXPECT_FALSE(layout().needDeleteItem);
    // While lifted, the tile's own place in the grid is empty.
    const auto attributes = layout().layoutAttributesForElements(page()->collectionView->bounds());
    for (const auto& item : attributes) {
        if (item.indexPath == ui::IndexPath{0, 0}) {
            EXPECT_DOUBLE_EQ(item.alpha, 0);
        }
    }
    touch().up(finger);
    EXPECT_TRUE(layout().cellFakeView);  // still flying back
    settle(0.6);
    EXPECT_FALSE(layout().cellFakeView);
    EXPECT_EQ(productIds().size(), 3u);
    EXPECT_TRUE(delegate.removed.empty());
    // Tiles never change places in the basket.
    EXPECT_EQ(productIds(), (std::vector<std::string>{ids[0], ids[1], ids[2]}));
}

TEST_F(DragOutTest, AShortPressLiftsNothing) {
    auto finger = touch().down(tileCenter(0));
    touch().wait(0.1);
    touch().move(finger, {tileCenter(0).x + 30, tileCenter(0).y});
    EXPECT_FALSE(layout().cellFakeView);
    touch().up(finger);
    settle(0.6);
    EXPECT_EQ(productIds().size(), 3u);
}

TEST_F(DragOutTest, WithTheCartPickerOpenNothingLifts) {
    panel().showCartPicker(false, std::nullopt, false);
    settle(0.5);
    page()->collectionView->layoutIfNeeded();
    auto finger = liftAndMove(0, {{12, 0}, {12, 0}});
    EXPECT_FALSE(layout().cellFakeView);
    touch().up(finger);
    settle(0.6);
    EXPECT_EQ(productIds().size(), 3u);
}

TEST_F(DragOutTest, SwitchedOffItIsAPlainFlowLayout) {
    layout().longPress->setEnabled(false);
    layout().panGesture->setEnabled(false);
    auto finger = liftAndMove(0, {{12, 0}, {12, 0}});
    EXPECT_FALSE(layout().cellFakeView);
    touch().up(finger);
    settle(0.6);
    EXPECT_EQ(productIds().size(), 3u);
    EXPECT_EQ(page()->collectionView->numberOfItems(0), 3);
}

}  // namespace
}  // namespace kartova
