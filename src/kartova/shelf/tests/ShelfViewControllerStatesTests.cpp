#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "support/KartovaTest.hpp"

#include "ui/text/Keyboard.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova::test {
namespace {

using S = ShelfViewControllerState;

class ShelfStates : public KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        shelf = std::make_shared<ShelfViewController>();
    }
    static bool logged(const LogCapture& log, const std::string& text) {
        const auto lines = log.lines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::shared_ptr<ShelfViewController> shelf;
};

// Every open mode is closed and remembered; the plain shelf answers false and keeps the mode it
// remembered.
TEST_F(ShelfStates, ReturnToNormalStateClosesTheOpenMode) {
    struct Case {
        S from;
        bool answer;
        S previous;
        S after;
    };
    const std::vector<Case> cases{
        {S::normalState, false, S::normalState, S::normalState},
        {S::categoryViewState, true, S::categoryViewState, S::normalState},
        {S::barcodeViewState, true, S::barcodeViewState, S::normalState},
        {S::productInfoViewState, true, S::productInfoViewState, S::normalState},
        {S::cartViewState, true, S::cartViewState, S::normalState},
        {S::cartViewPreviewState, true, S::cartViewPreviewState, S::cartViewPreviewState},
        {S::keyboardState, true, S::keyboardState, S::normalState},
        {S::richContentViewState, true, S::richContentViewState, S::normalState},
        {S::richContentFullViewState, true, S::richContentFullViewState, S::richContentFullViewState},
        // Leaving a rename goes back to the open drawer, and only once its layout is in place
        // (a screen without views has none).
        {S::renameBasketState, true, S::renameBasketState, S::renameBasketState},
        {S::multiShelfState, true, S::multiShelfState, S::multiShelfState},
        // The drawer and the rich content page under it close together.
        {S::productInfoRichContentState, true, S::productInfoRichContentState, S::normalState},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.from));
        shelf = std::make_shared<ShelfViewController>();
        shelf->setCurrentState(c.from);
        EXPECT_EQ(shelf->returnToNormalState(), c.answer);
        drain();  // closing the category panel runs on the next turn of the main queue
        EXPECT_EQ(shelf->previousState(), c.previous);
        EXPECT_EQ(ShelfViewControllerStates::previous(), c.previous);
        EXPECT_EQ(shelf->currentState(), c.after);
        EXPECT_EQ(ShelfViewControllerStates::current(), c.after);
    }
}

// Closing the search ends in an animation's completion; a shelf let go before it runs must not be
// touched by it.
TEST_F(ShelfStates, AShelfGoneBeforeItsSearchClosesIsLeftAlone) {
    ui::KeyboardInfo keyboard;
    keyboard.frameEnd = {0, 500, 375, 300};
    keyboard.animationDuration = 0.25;
    shelf->handlerWhenKeyboardWillShow(keyboard);
    shelf->setCurrentState(S::keyboardState);
    EXPECT_TRUE(shelf->returnToNormalState());
    drain();  // the close starts its animation
    const std::weak_ptr<ShelfViewController> gone = shelf;
    shelf.reset();
    ASSERT_TRUE(gone.expired());
    advance(1.0);
    drain();
    // The keyboard's figures are the shelves' own: leave none behind for the next shelf.
    keyboard.animationDuration = 0;
    std::make_shared<ShelfViewController>()->handlerWhenKeyboardWillShow(keyboard);
}

TEST_F(ShelfStates, PlainShelfLeavesOnlyVoiceSearch) {
    shelf->setCurrentState(S::categoryViewState);
    shelf->returnToNormalState();
    drain();
    shelf->setCurrentBottomBarState(BottomBarState::voiceSearchState);
    EXPECT_FALSE(shelf->returnToNormalState());
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::normalState);
    EXPECT_EQ(BottomBarStates::current(), BottomBarState::normalState);
    EXPECT_EQ(shelf->previousState(), S::categoryViewState) << "a call in the plain state keeps the last mode";
}

TEST_F(ShelfStates, SettingTheSameStateOnlyWritesTheShared) {
    LogCapture log;
    ShelfViewControllerStates::current() = S::keyboardState;
    shelf->setCurrentState(S::normalState);
    EXPECT_EQ(ShelfViewControllerStates::current(), S::normalState);
    EXPECT_FALSE(logged(log, "State will change to:"));
    shelf->setCurrentState(S::barcodeViewState);
    EXPECT_TRUE(logged(log, "State will change to: barcodeViewState"));
}

TEST_F(ShelfStates, BottomBarStateIsSharedAndLoggedEveryTime) {
    LogCapture log;
    shelf->setCurrentBottomBarState(BottomBarState::normalState);
    shelf->setCurrentBottomBarState(BottomBarState::cameraOpenState);
    EXPECT_EQ(BottomBarStates::current(), BottomBarState::cameraOpenState);
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Bottom state will change to:") != std::string::npos; }),
              2);
}

// The last add or remove animation to end sends the basket once; none is sent while a tile is
// still dragged, and a count taken below zero is stored as 0.
TEST_F(ShelfStates, OneSendPerBurstOfBasketAnimations) {
    int sends = 0;
    shelf->onBasketChangesSettled = [&] { ++sends; };
    shelf->setCountOfAnimatedProducts(1);
    shelf->setCountOfAnimatedProducts(2);
    shelf->setCountOfAnimatedProducts(1);
    EXPECT_EQ(sends, 0);
    shelf->setCountOfAnimatedProducts(0);
    EXPECT_EQ(sends, 1);

    shelf->isItemMove = true;
    shelf->setCountOfAnimatedProducts(0);
    EXPECT_EQ(sends, 1) << "a tile is still dragged";
    shelf->isItemMove = false;
    shelf->setCountOfAnimatedProducts(-1);
    EXPECT_EQ(sends, 2);
    EXPECT_EQ(shelf->countOfAnimatedProducts(), 0);
}

TEST_F(ShelfStates, EnumerationsFromRawValues) {
    EXPECT_EQ(bottomBarStateFromRawValue(5), BottomBarState::voiceSearchState);
    EXPECT_FALSE(bottomBarStateFromRawValue(6));
    EXPECT_EQ(shelfBasketPreviewStateFromRawValue(5), ShelfBasketPreviewState::previewClosed);
    EXPECT_FALSE(shelfBasketPreviewStateFromRawValue(8));
    EXPECT_EQ(multiShelfScrollStateFromRawValue(3), MultiShelfScrollState::verticalAutoMove);
    EXPECT_FALSE(multiShelfScrollStateFromRawValue(-1));
}

}  // namespace
}  // namespace kartova::test
