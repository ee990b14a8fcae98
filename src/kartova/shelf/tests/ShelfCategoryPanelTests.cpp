#include "ShelfScreenTest.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"

#include "kartova/basket/BasketCartCell.hpp"
#include "kartova/basket/BasketEngineView.hpp"
#include "kartova/basket/BasketView.hpp"
#include "kartova/elements/widgets/LayoutConstants.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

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

// The panel over a shelf of products with its basket drawer: the bar stands above the panel less
// the raised basket's share, and a drag in the browser stretches the panel to its full height
// until the next closing.
class ShelfCategoryPanelRoomTest : public test::ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        shelf = ShelfScreenTest::showShelf({"100001", "100002", "100003"});
        drawer = shelf->cartView.lock();
        ASSERT_TRUE(drawer && drawer->basketEngineView && drawer->basketEngineView->getFocusedCell());
        ASSERT_TRUE(shelf->categoriesVC && shelf->bottomBarPosition && shelf->cartViewToBottom);
    }
    /// The raised basket's share: one row of the focused page and the drawer's padding.
    double raisedBasket() const { return drawer->basketEngineView->getFocusedCell()->itemSize + drawer->previewPadding; }
    void dragTheBrowser() {
        const auto page = std::dynamic_pointer_cast<CategoriesView>(shelf->categoriesVC->views.back());
        ASSERT_TRUE(page && page->collection);
        const auto from = ui::TouchDriver::centerOf(*page->collection);
        touch().pan(from, {from.x, from.y - 120}, 0.3);
        settle(1);
    }

    std::shared_ptr<ShelfViewController> shelf;
    std::shared_ptr<BasketView> drawer;
};

TEST_F(ShelfCategoryPanelRoomTest, TheBarLeavesTheRaisedBasketItsRoomAndADragStretchesThePanel) {
    const double B = LayoutConstants::bottomBarHeight();
    const double BB = LayoutConstants::bottomBarBottomViewHeight();
    const double P = LayoutConstants::categoriesViewPartiallyOpenedHeight();
    const double F = LayoutConstants::categoriesViewFullyOpenedHeight();
    ASSERT_GT(F, P);
    for (const bool raised : {false, true}) {
        SCOPED_TRACE(raised ? "basket raised" : "basket down");
        if (raised) {
            shelf->showCartPreview();
            settle(1);
            ASSERT_NE(shelf->currentPreviewState, ShelfBasketPreviewState::previewClosed);
        }
        const double E = raised ? raisedBasket() : 0;
        ASSERT_GT(raisedBasket(), 0);
        shelf->showHideCategories(false, 0);
        settle(1);
        ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::categoryViewState);
        EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), P + B - BB - E);
        EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), P + B - BB);
        EXPECT_EQ(shelf->categoriesVC->categoriesMode, CategoriesMode::partiallyOpened);
        EXPECT_DOUBLE_EQ(shelf->categoriesVC->view().frame().height(), P);

        dragTheBrowser();
        EXPECT_EQ(shelf->categoriesVC->categoriesMode, CategoriesMode::fullyOpened);
        EXPECT_DOUBLE_EQ(shelf->categoriesVC->view().frame().height(), F);
        EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), F + B - BB - E);
        EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), B);
        EXPECT_DOUBLE_EQ(shelf->categoriesToBottomPanel->constant(), LayoutConstants::bottomBarToCategories() - BB);
        EXPECT_DOUBLE_EQ(shelf->shelfToPriceLayout->constant(), 1);
        EXPECT_FALSE(shelf->productBrandToPriceConstraint->isActive());
        const auto brand = shelf->productBrandLabel.lock();
        ASSERT_TRUE(brand);
        EXPECT_TRUE(brand->isHidden()) << "the brand gives the price its place";
        EXPECT_FALSE(shelf->stateChangeInProgress);
        EXPECT_TRUE(shelf->view().isUserInteractionEnabled());

        shelf->showHideCategories(true, 0);
        settle(1);
        EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
        EXPECT_EQ(shelf->categoriesVC->categoriesMode, CategoriesMode::partiallyOpened) << "the full mode ends";
        EXPECT_DOUBLE_EQ(shelf->bottomBarPosition->constant(), B);
        EXPECT_DOUBLE_EQ(shelf->cartViewToBottom->constant(), B + E);
        EXPECT_FALSE(brand->isHidden());
        EXPECT_TRUE(shelf->productBrandToPriceConstraint->isActive());
    }
}

}  // namespace
}  // namespace kartova
