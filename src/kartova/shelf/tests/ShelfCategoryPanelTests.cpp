#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "kartova/categories/CategoryController.hpp"
#include "kartova/query/SimpleFilterCategory.hpp"
#include "kartova/categories/views/CategoriesView.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/keys/LocalizeManagerKeys.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/ShelfProvider.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

class ShelfCategoryPanelTest : public test::BrenmoorScreenTest {
protected:
    std::shared_ptr<ShelfViewController> showShelf() {
        auto shelf = show(std::make_shared<ShelfViewController>(), Container::navigation);
        settle();
        return shelf;
    }

    static std::shared_ptr<ShelfProvider> provider(std::vector<std::string> ids) {
        return std::make_shared<ShelfProvider>(ShelfProviderType::Category, ShelfProducts(std::move(ids)), "c1", nullptr,
                                               std::nullopt, "dairy", "");
    }

    static std::string notFoundText() {
        return ResourceManager::shared().LocalizedStringBy(LocalizeManager::Categories::producNameLabelNotFound);
    }
};

TEST_F(ShelfCategoryPanelTest, AnEmptyContentShowsTheNoProductsShelfUntilProductsCome) {
    auto shelf = showShelf();
    auto name = shelf->productNameLabel.lock();
    ASSERT_TRUE(name && shelf->titleLabel);

    shelf->transitionShelf(provider({}), ShelfScrollVector::fromLeftToRight);
    settle();
    EXPECT_TRUE(shelf->isProductNotFound);
    EXPECT_EQ(name->text(), notFoundText());
    EXPECT_FALSE(name->text().empty());
    EXPECT_EQ(name->alpha(), 1);
    EXPECT_EQ(shelf->titleLabel->alpha(), 0);

    // Forced again while shown: the state is entered again, not left.
    shelf->shelfNotFoundProducts(true);
    EXPECT_TRUE(shelf->isProductNotFound);

    shelf->transitionShelf(provider({"1", "2", "3"}), ShelfScrollVector::fromLeftToRight);
    settle();
    EXPECT_FALSE(shelf->isProductNotFound);
    EXPECT_EQ(shelf->titleLabel->alpha(), 1);
}

TEST_F(ShelfCategoryPanelTest, OpeningThePanelOverTheNoProductsShelfBringsTheRootBack) {
    auto shelf = showShelf();
    shelf->showRootShelf();  // nothing to bring back yet
    EXPECT_FALSE(shelf->isProductNotFound);

    shelf->shelfNotFoundProducts(true);
    shelf->showHideCategories(false, 0.1);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState);
    EXPECT_EQ(shelf->currentBottomBarState(), BottomBarState::categoriesOpenState);
    EXPECT_FALSE(shelf->isProductNotFound);
    EXPECT_EQ(shelf->titleLabel->alpha(), 1);
}

TEST_F(ShelfCategoryPanelTest, OnlyTheLastOfQuickPanelRequestsRuns) {
    auto shelf = showShelf();
    shelf->showHideCategories(false, 0.2);
    advance(0.1);
    shelf->showHideCategories(true, 0.2);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);

    // Opening an open panel closes it.
    shelf->showHideCategories(false, 0);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState);
    shelf->showHideCategories(false, 0);
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    EXPECT_FALSE(shelf->stateChangeInProgress);
}

TEST_F(ShelfCategoryPanelTest, FilterQuestionsFollowTheBrowsersPages) {
    auto shelf = showShelf();
    ASSERT_TRUE(shelf->categoriesVC);
    EXPECT_FALSE(shelf->isOnFilters());
    EXPECT_TRUE(shelf->isFiltersCleanedFromCategories());

    // A filter page after the browser's root page.
    auto filter = std::make_shared<SimpleFilterCategory>("Brand", std::nullopt, "f1", nullptr, 0);
    auto filterPage = std::make_shared<CategoriesView>();
    filterPage->mainCategory = filter;
    ASSERT_EQ(shelf->categoriesVC->views.size(), 1u);
    shelf->categoriesVC->views.push_back(filterPage);
    shelf->categoriesVC->setCurrentCategory(filter);
    EXPECT_TRUE(shelf->isOnFilters());
    EXPECT_FALSE(shelf->isFiltersCleanedFromCategories());

    // While the panel is open the filters stay.
    shelf->showHideCategories(false, 0);
    settle();
    shelf->shouldResetFilters();
    settle();
    EXPECT_EQ(shelf->categoriesVC->views.size(), 2u);
    shelf->showHideCategories(true, 0);
    settle();
    shelf->shouldResetFilters();
    settle();
    EXPECT_EQ(shelf->categoriesVC->views.size(), 1u);
}

}  // namespace
}  // namespace kartova
