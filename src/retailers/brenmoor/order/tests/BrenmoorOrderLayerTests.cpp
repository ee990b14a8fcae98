// The Brenmoor order layer in the variant's root: the carousels it serves show the variant's
// cards, newest first, one empty card without orders and none before the orders are read, and
// recycled cards are refilled only for another order.
#include "BrenmoorOrderTest.hpp"

#include "kartova/elements/reusable/ReusebleScrollView.hpp"
#include "kartova/orders/OrderCardCells.hpp"
#include "kartova/orders/OrderViewController.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCardFrameCell.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderCustomizationLayer.hpp"
#include "retailers/brenmoor/order/BrenmoorOrderViewEmptyFrameCell.hpp"
#include "ui/text/Label.hpp"

#include <set>

namespace kartova {
namespace {

class BrenmoorOrderLayerTest : public test::BrenmoorOrderTest {
protected:
    std::shared_ptr<OrderViewController> showCarousel() {
        auto carousel = show(std::make_shared<OrderViewController>());
        settle();
        return carousel;
    }

    static const std::vector<std::shared_ptr<ReusebleCell>>& cardsOf(OrderViewController& carousel) {
        return carousel.scalledCollection->collectionView->visibleCells;
    }

    /// The shown card of the carousel's position.
    static BrenmoorOrderCardFrameCell* cardAt(OrderViewController& carousel, int index) {
        for (const auto& cell : cardsOf(carousel)) {
            if (cell->index == index) return dynamic_cast<BrenmoorOrderCardFrameCell*>(cell.get());
        }
        return nullptr;
    }

    static void expectOnlyBrenmoorCards(OrderViewController& carousel) {
        for (const auto& cell : cardsOf(carousel)) {
            EXPECT_EQ(dynamic_cast<DefaultOrderViewFrameCell*>(cell.get()), nullptr);
            EXPECT_EQ(dynamic_cast<DefaultOrderViewEmptyFrameCell*>(cell.get()), nullptr);
        }
    }
};

TEST_F(BrenmoorOrderLayerTest, TheVariantsRootHoldsTheLayerThatEveryCarouselTakes) {
    EXPECT_TRUE(std::dynamic_pointer_cast<BrenmoorOrderCustomizationLayer>(layer->orderCustomizationLayer()));
    auto carousel = std::make_shared<OrderViewController>();
    EXPECT_EQ(carousel->customizationLayer, layer->orderCustomizationLayer());
}

TEST_F(BrenmoorOrderLayerTest, WithoutOrdersExactlyOneBrenmoorEmptyCardAndNoneBeforeTheyAreRead) {
    auto carousel = showCarousel();
    ASSERT_TRUE(carousel->orderList);
    EXPECT_EQ(carousel->numberOfItems(), 1);
    ASSERT_EQ(cardsOf(*carousel).size(), 1u);
    auto* empty = dynamic_cast<BrenmoorOrderViewEmptyFrameCell*>(cardsOf(*carousel).front().get());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->emptyLabel->text(), "No orders yet");
    png("brenmoor-order-carousel-empty");

    // Not read (the user database could not be opened): no card at all.
    carousel->orderList.reset();
    carousel->scalledCollection->reloadData(false, false, true);
    settle();
    EXPECT_EQ(carousel->numberOfItems(), 0);
    EXPECT_TRUE(cardsOf(*carousel).empty());
}

TEST_F(BrenmoorOrderLayerTest, ThreeOrdersAreThreeBrenmoorCardsNewestFirst) {
    storeHistory(3);
    auto carousel = showCarousel();
    ASSERT_EQ(carousel->numberOfItems(), 3);
    auto& scroll = *carousel->scalledCollection->collectionView;
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        scroll.scrollToIndex(index, false, false, false);
        settle();
        expectOnlyBrenmoorCards(*carousel);
        auto* card = cardAt(*carousel, index);
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->currentOrder);
        // The history is newest first.
        EXPECT_EQ(card->currentOrder->orderId(), history[static_cast<std::size_t>(index)].at("orderId").get<std::string>());
        EXPECT_EQ(card->label->text(), card->orderPlacedDateString().value_or("?"));
        EXPECT_EQ(card->collectionView->numberOfItems(0), static_cast<long>(card->currentOrder->products().count()));
        if (index == 0) png("brenmoor-order-carousel");
    }
}

TEST_F(BrenmoorOrderLayerTest, ARecycledCardOfTheSameOrderIsLeftAsItIsAndAnotherOrderRefillsIt) {
    storeHistory(3);
    auto carousel = showCarousel();
    auto& scroll = *carousel->scalledCollection->collectionView;
    auto* card = cardAt(*carousel, 0);
    ASSERT_NE(card, nullptr);
    const auto bar = card->statusBar;
    card->label->setText("kept");

    // The carousel asks again for the position: the card shown there comes back untouched.
    auto again = carousel->cellForItemAt(scroll, 0);
    EXPECT_EQ(again.get(), card);
    EXPECT_EQ(card->label->text(), "kept");
    EXPECT_EQ(card->statusBar, bar) << "no new bar: not rebuilt";

    // The same card handed out for another order is filled for that one.
    const auto other = (*carousel->orderList)[2];
    auto refilled = carousel->customizationLayer->createOrderCell(scroll, 0, other);
    EXPECT_EQ(refilled.get(), card);
    ASSERT_TRUE(card->currentOrder);
    EXPECT_TRUE(card->currentOrder->isSameObject(other));
    EXPECT_NE(card->statusBar, bar);
    EXPECT_EQ(card->label->text(), card->orderPlacedDateString().value_or("?"));
    EXPECT_NE(card->label->text(), "kept");
}

TEST_F(BrenmoorOrderLayerTest, CardsRecycledWhileScrollingShowTheOrderOfTheirNewPosition) {
    storeHistory(12);
    auto carousel = showCarousel();
    ASSERT_EQ(carousel->numberOfItems(), 12);
    auto& scroll = *carousel->scalledCollection->collectionView;
    std::set<const ReusebleCell*> made;
    for (int index = 0; index < 12; ++index) {
        scroll.scrollToIndex(index, false, false, false);
        settle();
        for (const auto& cell : cardsOf(*carousel)) {
            made.insert(cell.get());
            auto* card = dynamic_cast<BrenmoorOrderCardFrameCell*>(cell.get());
            ASSERT_NE(card, nullptr);
            ASSERT_TRUE(card->currentOrder);
            EXPECT_TRUE(card->currentOrder->isSameObject((*carousel->orderList)[static_cast<std::size_t>(cell->index)]))
                << "position " << cell->index << " after scrolling to " << index;
            EXPECT_EQ(card->label->text(), card->orderPlacedDateString().value_or("?"));
        }
    }
    EXPECT_LT(made.size(), 12u) << "cards were recycled, not made for each order";
}

}  // namespace
}  // namespace kartova
