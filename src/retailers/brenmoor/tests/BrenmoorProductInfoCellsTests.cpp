#include "kartova/productinfo/tests/ProductInfoTest.hpp"

#include "kartova/address/MaterialDesignTextField.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/productinfo/ShareLinks.hpp"
#include "kartova/util/ImageMemoryCache.hpp"
#include "kartova/api/KVImageDownloader.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"
#include "retailers/brenmoor/productinfo/BrenmoorProductInfoCells.hpp"

#include "support/LoopbackServer.hpp"

#include "dispatch/Timer.hpp"
#include "foundation/NotificationCenter.hpp"
#include "ui/controllers/ActivityViewController.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/images/Image.hpp"
#include "ui/text/Label.hpp"
#include "objectdb/Database.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

/// The drawer's layer without a server: the cells' requests are not sent.
class BrenmoorCellsLayer : public test::ProductInfoRecordingLayer {
public:
    std::shared_ptr<APICustomizationLayerProtocol> apiCustomizationLayer() const override { return nullptr; }
};

/// The drawer's side of the actions cell.
class BrenmoorActionsRecorder : public ActionsCellDelegate {
public:
    void favorite(bool isFavorite) override { favourites.push_back(isFavorite); }
    void addProduct(std::optional<CartEvent::Gesture> gesture) override { adds.push_back(gesture); }
    std::vector<bool> favourites;
    std::vector<std::optional<CartEvent::Gesture>> adds;
};

class BrenmoorProductInfoCellsTest : public test::ProductInfoTest {
protected:
    void SetUp() override {
        ProductInfoTest::SetUp();
        layer = std::make_shared<BrenmoorCellsLayer>();
        CustomizationLayer::set(layer);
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

TEST_F(BrenmoorProductInfoCellsTest, TheFavouriteAndAddButtonsReachTheDrawerOnlyForAProduct) {
    const auto screen = show(std::make_shared<ui::ViewController>());
    product("p");
    signedIn(true);
    const auto drawer = std::make_shared<BrenmoorActionsRecorder>();
    const auto actions = cell<BrenmoorActionsCell>();
    screen->view().addSubview(actions);
    actions->setDelegate(drawer);
    actions->set("p");
    ASSERT_FALSE(actions->favoriteButton->isSelected());

    touch().tap(*actions->favoriteButton);
    settle();
    EXPECT_TRUE(actions->favoriteButton->isSelected());
    EXPECT_EQ(actions->favoriteButton->accessibilityValue(), "enabled");
    auto info = Manager::getUserRelatedInfo("p");
    ASSERT_TRUE(info && info->favorite());
    EXPECT_TRUE(info->favorite()->isFavorite());
    touch().tap(*actions->favoriteButton);
    settle();
    EXPECT_EQ(drawer->favourites, (std::vector<bool>{true, false}));
    info = Manager::getUserRelatedInfo("p");
    EXPECT_FALSE(info->favorite()->isFavorite());

    touch().tap(*actions->addButton);
    settle();
    ASSERT_EQ(drawer->adds.size(), 1u);
    EXPECT_EQ(drawer->adds.front(), CartEvent::Gesture::tapButton);

    // A cell that never had a product: a favourite tap toggles nothing and tells nobody.
    const auto fresh = cell<BrenmoorActionsCell>();
    fresh->setDelegate(drawer);
    fresh->set("-999");
    fresh->favoriteTap();
    settle();
    EXPECT_FALSE(fresh->favoriteButton->isSelected());
    EXPECT_EQ(drawer->favourites.size(), 2u);
}

TEST_F(BrenmoorProductInfoCellsTest, ShareOffersTheLinkOrThePriceTheTextAndThePicture) {
    const auto screen = show(std::make_shared<ui::ViewController>());
    product("p", {}, {{"productName", "Oat milk"}}, {{"productVariantInventoryPrice", 10.0}});
    product("free", {}, {{"productName", "Sample"}}, {{"productVariantInventoryPrice", nullptr}});
    auto& texts = ResourceManager::shared();
    const auto shareText = [&](const std::string& name) {
        return ui::ActivityItem::makeText(texts.LocalizedStringBy("ProductInfoView.RatingCell.ShareProducShareText") + "'" + name + "'");
    };
    const auto priceLine = ui::ActivityItem::makeText(texts.LocalizedStringBy("ProductInfoView.RatingCell.ActivitiesItemsPrefix") +
                                                      PlatformCurrencySymbol() + " 10.0");
    const auto picture = ui::Image::filled({4, 4}, ui::Color::white());
    struct Case {
        const char* id;
        bool linkModule;
        bool pictureCached;
        std::vector<ui::ActivityItem> expected;
    };
    const std::vector<Case> cases{
        {"p", false, false, {priceLine, shareText("Oat milk")}},
        {"p", true, false, {ui::ActivityItem::makeURL(ShareLinks::generateProductShareLink("p")), shareText("Oat milk")}},
        {"free", false, false, {shareText("Sample")}},
        {"p", false, true, {priceLine, shareText("Oat milk"), ui::ActivityItem::makeImage(picture)}},
    };
    for (const auto& c : cases) {
        module(Platform::Modules::K_SharedLink_Support, c.linkModule);
        KVImageDownloader::cache().removeAll();
        const auto shown = Manager::DBGetProductByID(c.id);
        ASSERT_TRUE(shown);
        if (c.pictureCached) KVImageDownloader::cache().setObject(shown->imageURLString(), picture);
        const auto actions = cell<BrenmoorActionsCell>();
        screen->view().addSubview(actions);
        actions->set(c.id);
        touch().tap(*actions->shareButton);
        // The picture that cannot be fetched (no image server here) arrives as a failure.
        ASSERT_TRUE(runUntil([&] {
            settle(0.1);
            return dynamic_cast<ui::ActivityViewController*>(screen->presentedViewController()) != nullptr;
        }, 10)) << c.id;
        auto* sheet = dynamic_cast<ui::ActivityViewController*>(screen->presentedViewController());
        EXPECT_EQ(sheet->activityItems(), c.expected) << c.id << " link " << c.linkModule;
        ASSERT_FALSE(layer->events->shared.empty());
        EXPECT_EQ(layer->events->shared.back(), c.id);
        settle();  // the sheet has slid up
        sheet->cancel();
        ASSERT_TRUE(runUntil([&] {
            settle(0.1);
            return screen->presentedViewController() == nullptr;
        }, 10));
        actions->removeFromSuperview();
    }
    EXPECT_EQ(layer->events->shared.size(), cases.size());
}

TEST_F(BrenmoorProductInfoCellsTest, SharingAProductThatIsGoneOpensNothing) {
    const auto screen = show(std::make_shared<ui::ViewController>());
    product("p");
    const auto actions = cell<BrenmoorActionsCell>();
    actions->set("p");
    db_->write([&] { db_->deleteAll("Product"); });
    actions->shareProduct();
    settle();
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(layer->events->shared.empty());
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

TEST_F(BrenmoorProductInfoCellsTest, ACommentTheServerRefusesIsShownAsNotSentUntilTheNextEdit) {
    test::LoopbackServer server;
    server.onSequence("POST", "/api/products/p/comment",
                      {test::Reply::json(R"({"message":"down"})", 500),
                       test::Reply::json(R"({"responseType":"success","data":{}})")});
    Constants::setURL_API(server.url("/api/"));
    // The drawer's layer with its real rating API, aimed at the server above.
    layer = std::make_shared<test::ProductInfoRecordingLayer>();
    CustomizationLayer::set(layer);
    product("p");
    signedIn(true);
    const auto comment = cell<BrenmoorCommentCell>();
    comment->prdID = "p";
    auto& field = *comment->commentTextField;
    ASSERT_TRUE(comment->saveFailedLabel->isHidden());

    field.setText("ripe ones only");
    comment->textFieldDidEndEditing(field, ui::TextFieldDidEndEditingReason::committed);
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return !comment->saveFailedLabel->isHidden();
    }, 30));
    EXPECT_EQ(comment->saveFailedLabel->text(),
              ResourceManager::shared().LocalizedStringBy("ProductInfoView.CommentCell.SaveFailedText"));
    // The note stays on the phone, waiting for the next sync.
    const auto info = Manager::getUserRelatedInfo("p");
    ASSERT_TRUE(info && info->comment());
    EXPECT_EQ(info->comment()->text(), "ripe ones only");
    EXPECT_TRUE(info->comment()->needUpdate());

    // Editing again clears the mark; an accepted upload leaves it clear.
    comment->textFieldDidBeginEditing(field);
    EXPECT_TRUE(comment->saveFailedLabel->isHidden());
    comment->textFieldDidEndEditing(field, ui::TextFieldDidEndEditingReason::committed);
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return server.count("/api/products/p/comment") == 2;
    }, 30));
    settle();
    EXPECT_TRUE(comment->saveFailedLabel->isHidden());
}

TEST_F(BrenmoorProductInfoCellsTest, ARefusalForAnEarlierProductStaysOffAReusedCell) {
    test::LoopbackServer server;
    server.on("POST", "/api/products/p/comment", test::Reply::json(R"({"message":"down"})", 500));
    Constants::setURL_API(server.url("/api/"));
    layer = std::make_shared<test::ProductInfoRecordingLayer>();
    CustomizationLayer::set(layer);
    product("p");
    product("q");
    signedIn(true);
    const auto comment = cell<BrenmoorCommentCell>();
    comment->prdID = "p";
    comment->commentTextField->setText("for p");
    comment->textFieldDidEndEditing(*comment->commentTextField, ui::TextFieldDidEndEditingReason::committed);
    comment->prepareForReuse();
    comment->prdID = "q";
    ASSERT_TRUE(runUntil([&] {
        settle(0.1);
        return server.count("/api/products/p/comment") == 1;
    }, 30));
    settle();
    EXPECT_TRUE(comment->saveFailedLabel->isHidden());
}

TEST_F(BrenmoorProductInfoCellsTest, ATapInTheCellOutsideTheFieldEndsEditingAndSaves) {
    product("p");
    signedIn(true);
    const auto screen = show(std::make_shared<ui::ViewController>());
    const auto comment = cell<BrenmoorCommentCell>();
    comment->setFrame({0, 100, 330, 85});
    screen->view().addSubview(comment);
    comment->layoutIfNeeded();
    comment->prdID = "p";
    auto& field = *comment->commentTextField;
    touch().tap(field);
    settle();
    ASSERT_TRUE(field.isEditing());
    field.setText("buy two");
    // A tap on the field itself keeps it editing.
    touch().tap(field);
    settle();
    EXPECT_TRUE(field.isEditing());
    // The strip below the field belongs to the cell.
    touch().tap(ui::Point{20, 100 + 85 - 4});
    settle();
    EXPECT_FALSE(field.isEditing());
    const auto info = Manager::getUserRelatedInfo("p");
    ASSERT_TRUE(info && info->comment());
    EXPECT_EQ(info->comment()->text(), "buy two");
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

// The catalogue writes a promotion's amounts bare; the band shows them with the currency before
// the amount, as Brenmoor's shelf writes a price, in either language. What is no amount of money,
// or already carries the sign, stays as the catalogue wrote it.
TEST_F(BrenmoorProductInfoCellsTest, ThePromotionBandWritesItsAmountsInTheShelfsPriceStyle) {
    {
        const auto catalogue = db::Database::open();
        ASSERT_NE(catalogue, nullptr);
        catalogue->write([&] { catalogue->create("Retailer", {{"retailerId", 7}, {"retailerCurrency", "ILS"}}); });
    }
    resetPlatformCurrencySymbol();
    ASSERT_EQ(PlatformCurrencySymbol(), "\u20AA");
    CustomizationLayer::set(std::make_shared<BrenmoorCustomizationLayer>());
    const struct {
        const char* language;
        const char* given;
        const char* shown;
    } cases[] = {
        {"en", "2 for 3.00", "2 for \u20AA3.00"},
        {"en", "Two at 12.50, three at 17.90", "Two at \u20AA12.50, three at \u20AA17.90"},
        {"en", "Buy 3, 4th at 50% off", "Buy 3, 4th at 50% off"},
        {"en", "Now \u20AA 3.00", "Now \u20AA 3.00"},
        {"he", "\u05D6\u05D5\u05D2 \u05D1-12.90", "\u05D6\u05D5\u05D2 \u05D1-\u20AA12.90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        speak(c.language);
        const auto index = static_cast<std::int64_t>(&c - cases);
        const std::string id = "band-" + std::to_string(index);
        product(id, {}, {}, {{"productVariantInventoryPromotions", {promotion(10 + index, c.given, 1)}}});
        const auto stored = Manager::DBGetProductByID(id);
        const auto found = stored ? stored->getProductPromotions() : std::nullopt;
        ASSERT_TRUE(found);
        ASSERT_EQ(found->count(), 1u);
        const auto inner = ui::ScreenRegistry::shared().loadNib<BrenmoorPromotionInnerCell>(BrenmoorPromotionInnerCell::kNibName);
        ASSERT_TRUE(inner);
        inner->setupInnerPromotionCell((*found)[0]);
        EXPECT_EQ(inner->promoText->text(), c.shown);
    }
}

}  // namespace
}  // namespace kartova
