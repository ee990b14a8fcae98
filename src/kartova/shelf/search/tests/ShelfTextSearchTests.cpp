#include "kartova/shelf/search/tests/ShelfSearchInputTest.hpp"

#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "kartova/elements/widgets/ShelfViewControllerSearchTextField.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/BackButtonManager.hpp"
#include "kartova/storage/ManagerSearch.hpp"

#include "ui/text/FirstResponder.hpp"
#include "ui/text/Keyboard.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using ShelfTextSearchTest = test::ShelfSearchInputTest;

bool shelfShowsSearch(ShelfViewController& shelf) {
    const auto provider = shelf.dataManager.shelfProvider();
    return provider && provider->type == ShelfProviderType::Search;
}

TEST_F(ShelfTextSearchTest, TypingAWordShowsItsProductsAsASearchShelfAndReturnKeepsThem) {
    const auto shelf = showFirstShelf();
    ASSERT_NE(shelf->searchField, nullptr);
    touch().tap(*shelf->searchField);
    settle();
    EXPECT_TRUE(shelf->searchField->isEditing());
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::keyboardState);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::searchOpenState);
    // The bar rides on the keyboard.
    EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(),
                     ui::Keyboard::shared().frame().size.height + LayoutConstants::bottomBarHeightForTopState());

    const auto word = firstWordOf(0);
    ASSERT_TRUE(keyboard().type(word));
    finishSearch();
    ASSERT_TRUE(shelfShowsSearch(*shelf));
    const auto ids = shownIds(*shelf);
    ASSERT_FALSE(ids.empty());
    for (const auto& id : ids) EXPECT_TRUE(productMatches(id, word)) << id << " for " << word;
    EXPECT_EQ(shelf->searchField->text(), word);

    ASSERT_TRUE(keyboard().pressReturn());
    settle();
    EXPECT_FALSE(shelf->searchField->isEditing());
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::normalState);
    EXPECT_EQ(shelf->searchField->text(), word);
    EXPECT_EQ(shownIds(*shelf), ids);
}

TEST_F(ShelfTextSearchTest, OnlyTheLatestTextReachesTheShelf) {
    const auto shelf = showFirstShelf();
    touch().tap(*shelf->searchField);
    settle();
    const auto first = firstWordOf(0);
    std::string second;
    for (std::size_t i = 1; i < catalog.products.size() && second.empty(); ++i) {
        const auto candidate = firstWordOf(i);
        if (lower(candidate).find(lower(first)) == std::string::npos &&
            lower(first).find(lower(candidate)) == std::string::npos) {
            second = candidate;
        }
    }
    ASSERT_FALSE(second.empty());

    // Typed and replaced within one turn: the first query is still running when the second starts.
    ASSERT_TRUE(keyboard().type(first));
    ASSERT_TRUE(keyboard().deleteBackward(static_cast<int>(first.size())));
    ASSERT_TRUE(keyboard().type(second));
    finishSearch();
    ASSERT_TRUE(shelfShowsSearch(*shelf));
    for (const auto& id : shownIds(*shelf)) EXPECT_TRUE(productMatches(id, second)) << id << " for " << second;

    // Emptying the field (no root category to bring back here) cancels what still runs: the
    // word's answer never lands.
    const auto before = shelf->dataManager.shelfProvider();
    ASSERT_TRUE(keyboard().deleteBackward(static_cast<int>(second.size()) - 1));
    ASSERT_TRUE(keyboard().deleteBackward(1));
    finishSearch();
    EXPECT_EQ(shelf->dataManager.shelfProvider(), before);
    EXPECT_EQ(shelf->searchField->text(), "");
    EXPECT_EQ(shelf->searchField->rightViewMode(), ui::TextFieldViewMode::never);
}

TEST_F(ShelfTextSearchTest, TheClearButtonEmptiesTheFieldAndGoesBackOneShelf) {
    const auto shelf = showFirstShelf();
    // The shelf came from the category browser: it is on the back stack.
    BackButtonManager::sharedInstance().addToBackStack(shelf->dataManager.shelfProvider());
    const auto categoryIds = shownIds(*shelf);
    touch().tap(*shelf->searchField);
    settle();
    const auto button = std::dynamic_pointer_cast<ui::Button>(shelf->searchField->rightView());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(shelf->searchField->rightViewType, SearchFieldRightViewType::clearButton);

    // With an empty text it does nothing.
    shelf->clearSearchField();
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::Category);

    ASSERT_TRUE(keyboard().type(firstWordOf(0)));
    finishSearch();
    ASSERT_TRUE(shelfShowsSearch(*shelf));
    button->sendActionsForControlEvents(ui::touchUpInside);
    settle();
    EXPECT_EQ(shelf->searchField->text(), "");
    ASSERT_NE(shelf->dataManager.shelfProvider(), nullptr);
    EXPECT_EQ(shelf->dataManager.shelfProvider()->type, ShelfProviderType::Category);
    EXPECT_EQ(shownIds(*shelf), categoryIds);
}

TEST_F(ShelfTextSearchTest, SearchModeLeftOpenWithoutKeyboardOpensTheKeyboardAtOnce) {
    const auto shelf = showFirstShelf();
    touch().tap(*shelf->searchField);
    settle();
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::keyboardState);
    // The keyboard goes down by other means; the screen stays in search mode.
    ASSERT_TRUE(shelf->searchField->resignFirstResponder());
    settle();
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::keyboardState);

    touch().tap(*shelf->searchField);
    settle(2);
    EXPECT_TRUE(shelf->searchField->isEditing());
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::keyboardState);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::searchOpenState);
}

TEST_F(ShelfTextSearchTest, OfTwoQuickModeRequestsOnlyTheLastRuns) {
    const auto shelf = showFirstShelf();
    shelf->openCloseSearch(false, 0.3, true, nullptr);
    shelf->openCloseSearch(true, 0.1, true, nullptr);
    advance(0.5);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::normalState);
}

}  // namespace
}  // namespace kartova
