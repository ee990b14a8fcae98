#include "kartova/elements/reusable/tests/CarouselTestSupport.hpp"

#include "ui/gestures/GestureRecognizer.hpp"

#include <algorithm>
#include <set>

namespace kartova::test {
namespace {

class ReusebleScrollViewTest : public CarouselTest {
protected:
    /// Card carousel whose side cards show inside the 375-point view: centre card 255 wide,
    /// side cards 195.
    std::shared_ptr<ScaledScrollLayout> cardLayout() {
        auto layout = std::make_shared<ScaledScrollLayout>();
        layout->configurator.itemSize = {300, 200};
        return layout;
    }

    /// The live cells never exceed the three-card window plus two waiting for reuse, and the
    /// shown cells are the window around the centre once a pass settled.
    void expectBoundedWhileScrolling(ui::Float from, ui::Float to, ui::Float step) {
        for (ui::Float x = from; x <= to; x += step) {
            carousel->setContentOffset({x, 0});
            ASSERT_LE(CountedCell::alive, 5) << "at offset " << x;
            ASSERT_LE(carousel->visibleCells.size(), 4u) << "at offset " << x;
            const auto shown = shownIndexes();
            const std::set<int> unique(shown.begin(), shown.end());
            ASSERT_EQ(unique.size(), carousel->visibleCells.size()) << "a duplicate at offset " << x;
        }
    }
};

TEST_F(ReusebleScrollViewTest, ReusesCellsForAnyNumberOfItems) {
    for (int count : {3, 10, 10000}) {
        SCOPED_TRACE(count);
        CountedCell::made = 0;
        makeCarousel(cardLayout(), count);
        const ui::Float end = carousel->layout->offsetForScalledIndex(count - 1).x;
        expectBoundedWhileScrolling(0, std::min<ui::Float>(end, 40 * 211), 7);
        if (count == 10000) expectBoundedWhileScrolling(end - 20 * 211, end, 13);
        // Scrolling across thousands of items made a handful of cells.
        EXPECT_LE(CountedCell::made, 8);
        EXPECT_EQ(source.staleFills, 0);
        carousel->removeFromSuperview();
        carousel.reset();
        EXPECT_EQ(CountedCell::alive, 0);
    }
}

TEST_F(ReusebleScrollViewTest, ARecycledCellIsResetAndHandedOutForItsNewItem) {
    makeCarousel(cardLayout(), 10);
    EXPECT_EQ(shownIndexes(), (std::vector<int>{0, 1}));
    auto first = std::dynamic_pointer_cast<CountedCell>(carousel->cell(0));
    ASSERT_TRUE(first);
    carousel->scrollToIndex(3, false, false, false);
    EXPECT_EQ(shownIndexes(), (std::vector<int>{2, 3, 4}));
    // The first card left the window and came back for one of the new items, emptied first.
    EXPECT_GE(first->index, 2);
    EXPECT_GE(first->resets, 1);
    EXPECT_LE(CountedCell::made, 4);
    // Every shown cell shows its own item, reused or new.
    for (const auto& cell : carousel->visibleCells) {
        EXPECT_EQ(std::dynamic_pointer_cast<CountedCell>(cell)->title->text(), "item " + std::to_string(cell->index));
        EXPECT_EQ(cell->superview(), carousel.get());
    }
    EXPECT_EQ(events.log.back(), "center 3");
    EXPECT_EQ(carousel->centerIndex, 3);
}

TEST_F(ReusebleScrollViewTest, DequeueGivesTheShownCellOnlyForARegisteredClass) {
    makeCarousel(cardLayout(), 5);
    auto again = carousel->dequeueReusableCell("card", 0);
    EXPECT_EQ(again, carousel->cell(0));
    EXPECT_EQ(carousel->dequeueReusableCell("card", 0), again);
    auto plain = carousel->dequeueReusableCell("unknown", 9);
    EXPECT_EQ(plain->identificator, "emptyCell");
    EXPECT_NE(carousel->dequeueReusableCell("unknown", 9), plain);
}

// Cards are inserted and removed at the ends and in the middle; the data source hears of each
// change once and the carousel shows the new items.
TEST_F(ReusebleScrollViewTest, InsertsAndRemovesAtTheEndsAndInTheMiddle) {
    struct Case {
        bool insert;
        int index;
    };
    const Case cases[] = {{true, 0}, {true, 2}, {true, 5}, {false, 0}, {false, 2}, {false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.insert ? "insert " : "remove ") + std::to_string(c.index));
        source = CarouselSource{};
        makeCarousel(cardLayout(), 5);
        carousel->scrollToIndex(2, false, false, false);
        std::vector<bool> done;
        if (c.insert) {
            source.count = 6;
            carousel->insertCell(c.index, true);
        } else {
            source.count = 4;
            carousel->removeCell(c.index, true, [&](bool ok) { done.push_back(ok); });
        }
        run(2);
        if (c.insert) {
            EXPECT_EQ(source.added, std::vector<int>{c.index});
        } else {
            EXPECT_EQ(source.removed, std::vector<int>{c.index});
            EXPECT_EQ(done, std::vector<bool>{true});
        }
        EXPECT_EQ(carousel->itemsCount, source.count);
        EXPECT_EQ(carousel->layout->listOfAttributes.size(), static_cast<std::size_t>(source.count));
        EXPECT_EQ(carousel->layout->insertIndex, -1);
        EXPECT_EQ(carousel->layout->removeIndex, -1);
        EXPECT_EQ(carousel->contentSize(), carousel->layout->calculateScalledContentSize());
        for (const auto& cell : carousel->visibleCells) {
            EXPECT_LT(cell->index, source.count);
            EXPECT_GE(cell->index, 0);
        }
        carousel->removeFromSuperview();
    }
}

TEST_F(ReusebleScrollViewTest, RemovingAMissingIndexReportsFailureAndChangesNothing) {
    makeCarousel(cardLayout(), 5);
    std::vector<bool> done;
    carousel->removeCell(7, true, [&](bool ok) { done.push_back(ok); });
    settle(2);
    EXPECT_EQ(done, std::vector<bool>{false});
    EXPECT_TRUE(source.removed.empty());
    EXPECT_EQ(carousel->layout->listOfAttributes.size(), 5u);
    EXPECT_EQ(carousel->layout->removeIndex, -1);
}

// A fling while the cards slide cuts the removal's animation short: the owner learns of it at
// once, and the data source hears of the removal when the next scrolling animation ends.
TEST_F(ReusebleScrollViewTest, AnInterruptedRemovalIsFinishedAndReportedLater) {
    makeCarousel(cardLayout(), 5);
    carousel->scrollToIndex(1, false, false, false);
    std::vector<bool> done;
    source.count = 4;
    carousel->removeCell(3, true, [&](bool ok) { done.push_back(ok); });
    touch().fling({300, 200}, {100, 200});
    run(5);
    ASSERT_EQ(done, std::vector<bool>{false});
    EXPECT_TRUE(source.removed.empty());
    EXPECT_EQ(carousel->layout->removeIndex, 3);

    carousel->scrollToIndex(0, true, false, false);
    run(1);
    EXPECT_EQ(source.removed, std::vector<int>{3});
    EXPECT_EQ(carousel->layout->removeIndex, -1);
    EXPECT_EQ(carousel->layout->listOfAttributes.size(), 4u);
    EXPECT_EQ(carousel->contentSize(), carousel->layout->calculateScalledContentSize());
    EXPECT_EQ(done.size(), 1u);
}

TEST_F(ReusebleScrollViewTest, AnInterruptedInsertionStillTellsTheDataSource) {
    makeCarousel(cardLayout(), 5);
    carousel->scrollToIndex(2, false, false, false);
    source.count = 6;
    carousel->insertCell(2, true);
    touch().fling({300, 200}, {100, 200});
    run(5);
    EXPECT_EQ(source.added, std::vector<int>{2});
    EXPECT_EQ(carousel->layout->insertIndex, -1);
    EXPECT_EQ(carousel->itemsCount, 6);
}

TEST_F(ReusebleScrollViewTest, AFlingMovesOneCardAndASlowReleaseSettlesOnTheNearestCard) {
    makeCarousel(cardLayout(), 10);
    touch().fling({300, 200}, {250, 200});
    run(5);
    EXPECT_EQ(carousel->contentOffset(), carousel->layout->offsetForScalledIndex(1));
    EXPECT_EQ(carousel->centerIndex, 1);
    EXPECT_FALSE(carousel->isScrolling);

    // Less than half a card, released still: back to the card it left.
    touch().pan({300, 200}, {220, 200}, 0.5, 0.3);
    run(5);
    EXPECT_EQ(carousel->contentOffset(), carousel->layout->offsetForScalledIndex(1));

    // Further than half a card: the card nearest the centre at release.
    touch().pan({300, 200}, {50, 200}, 0.5, 0.3);
    run(5);
    EXPECT_EQ(carousel->contentOffset(), carousel->layout->offsetForScalledIndex(2));
    EXPECT_EQ(carousel->centerIndex, 2);

    touch().fling({100, 200}, {150, 200});
    run(5);
    EXPECT_EQ(carousel->contentOffset(), carousel->layout->offsetForScalledIndex(1));
}

TEST_F(ReusebleScrollViewTest, SteppedScrollingMovesFiveHundredPointsAQuarterSecond) {
    makeCarousel(std::make_shared<ReusebleScrollLayout>(), 10);
    carousel->scrollToIndex(5, false, false, true);  // 1664 points away
    EXPECT_DOUBLE_EQ(carousel->contentOffset().x, 500);
    const double expected[] = {1000, 1500, 1664, 1664};
    for (double x : expected) {
        advance(0.25);
        drain();
        EXPECT_DOUBLE_EQ(carousel->contentOffset().x, x);
    }
    EXPECT_TRUE(carousel->isDecelerateWithAnimation);
    carousel->scrollToIndex(0, false, false, false);
    EXPECT_FALSE(carousel->isDecelerateWithAnimation);
    EXPECT_DOUBLE_EQ(carousel->contentOffset().x, 0);
}

TEST_F(ReusebleScrollViewTest, ATapOnASideCardMakesItTheCentreWithoutScrolling) {
    makeCarousel(cardLayout(), 5);
    carousel->scrollToIndex(1, false, false, false);
    events.log.clear();
    const auto offset = carousel->contentOffset();
    touch().tap(ui::Point{20, 200});
    EXPECT_EQ(events.log, (std::vector<std::string>{"center 0", "select 0", "tap"}));
    EXPECT_EQ(carousel->centerIndex, 0);
    EXPECT_EQ(carousel->contentOffset(), offset);
    EXPECT_TRUE(carousel->isUserInteractionEnabled());
}

TEST_F(ReusebleScrollViewTest, ATapOnTheCentreCardPressesItAndRestoresTheMegaScale) {
    makeCarousel(cardLayout(), 5);
    carousel->scrollToIndex(1, false, false, false);
    events.log.clear();
    touch().tap(ui::Point{187, 200});
    EXPECT_FALSE(carousel->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(carousel->layout->configurator.megaScale, ReusebleScrollView::kPressedScale);
    EXPECT_EQ(carousel->layout->megaIndex, 1);
    settle(1);
    EXPECT_EQ(events.log, (std::vector<std::string>{"select 1", "tap"}));
    EXPECT_TRUE(carousel->isUserInteractionEnabled());
    EXPECT_FALSE(carousel->isMega());
    EXPECT_DOUBLE_EQ(carousel->layout->configurator.megaScale, 1.0);

    // A later mega card is drawn at its own scale, not the pressed one.
    carousel->makeMega(0, 1);
    settle(1);
    EXPECT_DOUBLE_EQ(carousel->cell(1)->frame().size.width, carousel->layout->configurator.itemMegaSize.width);
}

TEST_F(ReusebleScrollViewTest, AReloadDuringACentreTapLeavesTheCarouselUsable) {
    makeCarousel(cardLayout(), 5);
    touch().tap(ui::Point{187, 200});
    ASSERT_FALSE(carousel->isUserInteractionEnabled());
    carousel->reloadData(true);  // clears the pressed state under the finger
    EXPECT_FALSE(carousel->isMega());
    settle(1);
    EXPECT_TRUE(carousel->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(carousel->layout->configurator.megaScale, 1.0);
    events.log.clear();
    touch().tap(ui::Point{350, 200});
    EXPECT_EQ(events.log.front(), "center 1");
}

TEST_F(ReusebleScrollViewTest, ALongPressShrinksTheCardUntilReleaseAndReportsIt) {
    makeCarousel(cardLayout(), 5);
    auto finger = touch().down({187, 200});
    touch().wait(0.35);
    EXPECT_EQ(carousel->layout->megaIndex, 0);
    touch().wait(0.4);
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "long press 0"), events.log.end());
    touch().up(finger);
    settle(1);
    EXPECT_FALSE(carousel->isMega());
    EXPECT_DOUBLE_EQ(carousel->layout->configurator.megaScale, 1.0);

    carousel->longPressScalling = false;
    events.log.clear();
    touch().longPress(ui::Point{187, 200});
    settle(1);
    EXPECT_TRUE(std::none_of(events.log.begin(), events.log.end(), [](const auto& e) { return e.starts_with("long"); }));
    EXPECT_FALSE(carousel->isMega());
}

TEST_F(ReusebleScrollViewTest, MirrorsInRightToLeftAndKeepsCardsReadable) {
    rightToLeft(true);
    makeCarousel(cardLayout(), 3, 375, true);
    EXPECT_DOUBLE_EQ(carousel->transform().a, -1);
    for (const auto& cell : carousel->visibleCells) EXPECT_DOUBLE_EQ(cell->transform().a, -1);
    carousel->removeFromSuperview();
    makeCarousel(cardLayout(), 3, 375, false);
    EXPECT_DOUBLE_EQ(carousel->transform().a, 1);
    for (const auto& cell : carousel->visibleCells) EXPECT_DOUBLE_EQ(cell->transform().a, -1);
}

}  // namespace
}  // namespace kartova::test
