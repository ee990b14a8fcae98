#include "kartova/productinfo/tests/ProductInfoTest.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "dispatch/Timer.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

/// The drawer's layer without a server: the cells' requests are not sent.
class BrenmoorCellsLayer : public test::ProductInfoRecordingLayer {
public:
    std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer() const override { return nullptr; }
};

class BrenmoorProductInfoCellsTest : public test::ProductInfoTest {
protected:
    void SetUp() override {
        ProductInfoTest::SetUp();
        CustomizationLayer::set(std::make_shared<BrenmoorCellsLayer>());
        registerBrenmoorProductInfoCells(ui::ScreenRegistry::shared());
        bubbleObserver = foundation::NotificationCenter::defaultCenter().addObserver(
            std::string(ratingBubbleNotification), [this](const foundation::Notification&) { ++bubblePosts; });
    }

    template <class Cell>
    std::shared_ptr<Cell> cell() {
        auto made = ui::ScreenRegistry::shared().loadNib<Cell>(Cell::kNibName);
        EXPECT_TRUE(made);
        made->setFrame({0, 0, 330, 85});
        made->layoutIfNeeded();
        return made;
    }

    /// The stored user, signed in or not.
    void signedIn(bool yes) {
        auto user = Manager::DBGetCurrentUser(true);
        ASSERT_TRUE(user);
        ASSERT_TRUE(localRealmWriter([&] { user->set("anonymous", !yes); }));
    }

    int bubblePosts = 0;
    foundation::NotificationObserver bubbleObserver;
};

TEST_F(BrenmoorProductInfoCellsTest, NoProductDisablesEveryAction) {
    const auto actions = cell<BrenmoorActionsCell>();
    actions->set("-999");
    EXPECT_FALSE(actions->favoriteButton->isEnabled());
    EXPECT_FALSE(actions->favoriteButton->isSelected());
    EXPECT_FALSE(actions->addButton->isEnabled());
    EXPECT_TRUE(actions->panoramaButton->isHidden());
    EXPECT_EQ(actions->favoriteButton->accessibilityValue(), "disabled");
    EXPECT_EQ(actions->addButton->accessibilityValue(), "disabled");
}

TEST_F(BrenmoorProductInfoCellsTest, TheShelfsRefreshNeverEnablesAddingAProductThatCannotBeBought) {
    product("active");
    product("inactive", {}, {{"productIsActive", false}});
    product("unavailable", {}, {{"productInventoryAvailable", false}});
    product("limited", {}, {{"productMaxQuantity", 0}});
    struct Case {
        const char* id;
        bool enabled;
    };
    for (const auto& c : std::vector<Case>{{"active", true}, {"inactive", false}, {"unavailable", false}, {"limited", false}}) {
        const auto actions = cell<BrenmoorActionsCell>();
        actions->set(c.id);
        EXPECT_EQ(actions->addButton->isEnabled(), c.enabled) << c.id;
        actions->refreshAddButton();
        EXPECT_EQ(actions->addButton->isEnabled(), c.enabled) << c.id << " after the shelf's refresh";
    }
}

TEST_F(BrenmoorProductInfoCellsTest, APanoramaButtonOnlyForAThreeSixtyProduct) {
    product("flat");
    product("round", {}, {}, {{"productVariantHas360", true}});
    const auto actions = cell<BrenmoorActionsCell>();
    actions->set("round");
    EXPECT_FALSE(actions->panoramaButton->isHidden());
    actions->set("flat");
    EXPECT_TRUE(actions->panoramaButton->isHidden());
}

TEST_F(BrenmoorProductInfoCellsTest, OnlyAStoredRatingReachesTheShelf) {
    product("p");
    const auto rating = cell<BrenmoorRatingCell>();
    drain();
    ASSERT_TRUE(rating->ratingView);
    rating->prdID = "p";
    const auto face = ResourceManager::shared().UIImageBy("Shelf.ShelfView.RatingImages.Full", true);

    signedIn(false);
    rating->saveRating(*rating->ratingView, 4);
    rating->updateBubbleWithRating(face);
    EXPECT_EQ(bubblePosts, 0);
    auto info = Manager::getUserRelatedInfo("p");
    EXPECT_FALSE(info && info->rating() && info->rating()->rate() > 0);

    signedIn(true);
    rating->saveRating(*rating->ratingView, 4);
    rating->updateBubbleWithRating(face);
    EXPECT_EQ(bubblePosts, 1);
    info = Manager::getUserRelatedInfo("p");
    ASSERT_TRUE(info && info->rating());
    EXPECT_EQ(info->rating()->rate(), 4);
    EXPECT_EQ(rating->ratingView->rating(), 3);
}

TEST_F(BrenmoorProductInfoCellsTest, TheAverageLineRoundsTheRateAndCountsTheRatings) {
    product("rated", {}, {{"productRate", 4.25}, {"productRateCount", 8}});
    product("unrated", {}, {{"productRate", 0}, {"productRateCount", 3}});
    const auto rating = cell<BrenmoorRatingCell>();
    auto& texts = ResourceManager::shared();
    rating->prdID = "rated";
    rating->setRatingLabelText();
    EXPECT_EQ(rating->ratingLabel->text(), texts.LocalizedStringBy("ProductInfoView.RatingCell.RatingLabelWIthRatesPt1") + "4.3 (" +
                                               texts.LocalizedStringBy("ProductInfoView.RatingCell.RatingLabelWithRatesPt2") + "8" +
                                               texts.LocalizedStringBy("ProductInfoView.RatingCell.RatingLabelWithRatesPt3") + ")");
    rating->prdID = "unrated";
    rating->setRatingLabelText();
    EXPECT_EQ(rating->ratingLabel->text(), texts.LocalizedStringBy("ProductInfoView.RatingCell.RatingLabelForNotRates"));
}

TEST_F(BrenmoorProductInfoCellsTest, CommentsAreSavedTrimmedOfNothingAndBlankOnesDeleted) {
    product("p");
    signedIn(true);
    const auto comment = cell<BrenmoorCommentCell>();
    comment->prdID = "p";
    auto& field = *comment->commentTextField;
    EXPECT_TRUE(comment->textFieldShouldBeginEditing(field));
    field.setText("  fresh  ");
    comment->textFieldDidEndEditing(field, ui::TextFieldDidEndEditingReason::committed);
    auto info = Manager::getUserRelatedInfo("p");
    ASSERT_TRUE(info && info->comment());
    EXPECT_EQ(info->comment()->text(), "  fresh  ");
    EXPECT_EQ(bubblePosts, 1);

    field.setText(" \n ");
    comment->textFieldDidEndEditing(field, ui::TextFieldDidEndEditingReason::committed);
    info = Manager::getUserRelatedInfo("p");
    ASSERT_TRUE(info && info->comment());
    EXPECT_EQ(info->comment()->text(), "");
    EXPECT_EQ(bubblePosts, 2);

    // No product: nothing is written.
    comment->prdID = "-999";
    field.setText("lost");
    comment->textFieldDidEndEditing(field, ui::TextFieldDidEndEditingReason::committed);
    EXPECT_EQ(bubblePosts, 2);
}

TEST_F(BrenmoorProductInfoCellsTest, AShopperWhoIsNotSignedInCannotEditAComment) {
    signedIn(false);
    const auto comment = cell<BrenmoorCommentCell>();
    EXPECT_FALSE(comment->textFieldShouldBeginEditing(*comment->commentTextField));
    EXPECT_EQ(comment->commentTextField->placeholder().value_or(""),
              ResourceManager::shared().LocalizedStringBy("ProductInfoView.CommentCell.PlaceholderTextForAnonymous"));
}

TEST_F(BrenmoorProductInfoCellsTest, AReusedPromotionBandNeverStartsItsOldAutoScroll) {
    const auto p = product("p", {}, {},
                           {{"productVariantInventoryPromotions", {promotion(1, "Two for one", 1), promotion(2, "Half price", 2)}}});
    const auto band = cell<BrenmoorPromotionCell>();
    std::vector<Promotion> promotions;
    const auto stored = Manager::DBGetProductByID("p");
    const auto found = stored ? stored->getProductPromotions() : std::nullopt;
    ASSERT_TRUE(found);
    for (const auto& promotion : *found) promotions.push_back(promotion);
    ASSERT_EQ(promotions.size(), 2u);
    band->setupPromotionCell(promotions, true);
    EXPECT_EQ(band->numberOfItemsInSection(*band->collectionView, 0), BrenmoorPromotionCell::infiniteCount);
    advance(1);
    band->prepareForReuse();
    advance(5);
    EXPECT_FALSE(band->timer);
    EXPECT_FALSE(band->isInfiniteScrollAvailable);

    // A fresh set-up starts after three seconds and a drag pauses it.
    band->setupPromotionCell({promotions.front()}, false);
    advance(2.9);
    EXPECT_FALSE(band->timer);
    advance(0.2);
    ASSERT_TRUE(band->timer);
    band->scrollViewWillBeginDragging(*band->collectionView);
    EXPECT_FALSE(band->timer);
    band->scrollViewDidEndDragging(*band->collectionView, false);
    band->prepareForReuse();
    advance(5);
    EXPECT_FALSE(band->timer);
}

}  // namespace
}  // namespace kartova
