#include "ShelfScreenTest.hpp"

#include "kartova/shelf/strip/ShelfScrollView.hpp"
#include "kartova/shelf/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerCategoryQueries.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

class ShelfData : public ShelfScreenTest {
protected:
    static std::vector<std::string> availableIds(const std::string& categoryId) {
        std::vector<std::string> ids;
        for (const auto& product : Manager::DBGetCategoryByPrimaryKey(db::Value(categoryId))->getAvailableProducts(false)) {
            ids.push_back(product.productId());
        }
        return ids;
    }
    static std::vector<std::string> shownIds(const ShelfViewController& shelf) {
        return shelf.dataManager.cachedSortedProductsIds();
    }
};

TEST_F(ShelfData, ShowingAgainRebuildsTheCategoryShelf) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    shelf->currentCategoryID = "c1-2";
    shelf->updateData();
    const auto& provider = shelf->dataManager.shelfProvider();
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->type, ShelfProviderType::Category);
    EXPECT_EQ(provider->categoryId, std::optional<std::string>("c1-2"));
    ASSERT_FALSE(availableIds("c1-2").empty());
    EXPECT_EQ(shownIds(*shelf), availableIds("c1-2"));
    EXPECT_FALSE(shelf->shouldReloadShelfData());
}

TEST_F(ShelfData, BackFromRichContentKeepsTheShelf) {
    using S = ShelfViewControllerState;
    for (auto state : {S::richContentViewState, S::richContentFullViewState}) {
        auto shelf = showShelf({"100001", "100002", "100003"});
        shelf->setPreviousState(state);
        shelf->currentCategoryID = "c1-2";
        shelf->updateData();
        EXPECT_EQ(shownIds(*shelf), (std::vector<std::string>{"100001", "100002", "100003"}));
    }
}

TEST_F(ShelfData, SearchResultsStayUnlessAReloadIsDue) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    shelf->shelfSearchResults = true;
    shelf->currentCategoryID = "c1-2";
    shelf->updateData();
    EXPECT_EQ(shownIds(*shelf), (std::vector<std::string>{"100001", "100002", "100003"}));
}

// Hidden while the screen comes up, the price is back once it has appeared, and again when the
// screen returns.
TEST_F(ShelfData, TheCentredProductsPriceIsShownOnceTheScreenHasAppeared) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    const auto container = shelf->productPriceContainerView.lock();
    ASSERT_TRUE(container && shelf->productPriceView);
    auto visible = [&] {
        return container->alpha() == 1 && shelf->productPriceView->alpha() == 1 && !shelf->productPriceView->isHidden();
    };
    EXPECT_TRUE(visible());
    EXPECT_FALSE(shelf->productPriceView->currentPrice.empty());
    shelf->hideButtonsLabelsAndBubbles();
    EXPECT_FALSE(visible());
    shelf->showAllWithAnimation();
    settle();
    EXPECT_TRUE(visible());
}

// Showing the screen again decides afresh whether the centred product may be added.
TEST_F(ShelfData, ShowingAgainDecidesWhetherTheCentredProductCanBeAdded) {
    auto shelf = showShelf({"100001", "100002", "100003"});
    shelf->currentCategoryID = "c1-2";
    ASSERT_TRUE(Manager::DBGetCurrentUser(true));
    shelf->shelfView.lock()->canEditItem = false;
    shelf->updateData();
    EXPECT_TRUE(shelf->shelfView.lock()->canEditItem);
}

}  // namespace
}  // namespace kartova::test
