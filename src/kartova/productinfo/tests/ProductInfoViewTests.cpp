#include "ProductInfoTest.hpp"

#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/ProductInfoHeaderView.hpp"
#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/productinfo/ProductInfoTextCells.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/TextLayout.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace kartova {
namespace {

using S = ProductInfoSections;

class ProductInfoViewTest : public test::ProductInfoTest {};

TEST(ProductInfoOrderTest, LookupsFollowTheOrderBothWays) {
    auto base = KovaProductInfoView::defaultOrder();
    EXPECT_EQ(base.sectionAt(11), S::digitalTicket);
    EXPECT_EQ(base.sectionAt(12), S::actions);
    EXPECT_EQ(base.sectionAt(13), std::nullopt);
    EXPECT_EQ(base.sectionAt(-1), std::nullopt);
    EXPECT_EQ(base[S::otcWarning], 2);
    EXPECT_EQ(base[S::digitalTicket], 11);
    // Two sections at one number: the earlier case wins.
    base[S::images] = 5;
    base[S::prices] = 5;
    EXPECT_EQ(base.sectionAt(5), S::images);
}

TEST_F(ProductInfoViewTest, TheDrawerOrderPutsActionsFirstAndNeverShowsTheTicketAsAFixedSection) {
    const auto view = drawer();
    struct Case {
        int number;
        std::optional<S> section;
    };
    for (const auto& c : std::vector<Case>{{0, S::actions}, {1, S::prices}, {2, S::promotions}, {3, S::comment}, {4, S::rating},
                                           {10, S::description}, {11, std::nullopt}, {12, S::products}}) {
        EXPECT_EQ(view->getSectionTypeForOrderValue(c.number), c.section) << c.number;
    }
    EXPECT_EQ(view->getOrderValueForSectionType(S::digitalTicket), 13);
}

// The drawer's price row: one centred price over the whole cell, the old price struck from the
// lower left, the fraction raised, and the per-unit line in the drawer's own colour and font.
TEST_F(ProductInfoViewTest, ThePriceRowCarriesTheDrawersOwnPriceView) {
    const auto weighed = product("w", {}, {{"productMeasure", 1}, {"productSaleStep", 0.1}},
                                 {{"productVariantInventoryPrice", 12.9}});
    const auto view = drawer();
    load(*view, weighed);
    auto& list = *view->collectionView;
    const auto path = ui::IndexPath(0, view->getOrderValueForSectionType(S::prices));
    list.scrollToItem(path, ui::scrollPositionCenteredVertically, false);
    list.layoutIfNeeded();
    auto* cell = dynamic_cast<PriceSingleCell*>(list.cellForItem(path));
    ASSERT_NE(cell, nullptr);
    const auto price = cell->priceView;
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->superview(), cell) << "on the cell itself, over its borders' content";
    EXPECT_EQ(price->frame(), cell->bounds());
    EXPECT_EQ(price->strikeType(), StrikeType::diagonalLTR);
    EXPECT_TRUE(price->upperFractionalPortion());
    EXPECT_TRUE(price->animated);
    EXPECT_EQ(price->bottomDetailsMode(),
              BottomDetailsMode::themed(keys::theme::ProductInfoView::productAveragePriceLabelTextColor,
                                        keys::theme::ProductInfoView::productAveragePriceLabelTextFont));
    ASSERT_TRUE(price->bottomDetailsLabel);
    EXPECT_FALSE(price->bottomDetailsLabel->isHidden());
    EXPECT_FALSE(price->bottomDetailsLabel->text().empty()) << "the price per kilo";
    auto& resources = ResourceManager::shared();
    EXPECT_EQ(price->bottomDetailsLabel->textColor(),
              resources.UIColorBy(keys::theme::ProductInfoView::productAveragePriceLabelTextColor));
    EXPECT_EQ(price->bottomDetailsLabel->font(), resources.UIFontBy(keys::theme::ProductInfoView::productAveragePriceLabelTextFont));
}

TEST_F(ProductInfoViewTest, ANewerRequestCancelsAPendingLoadAndTheListFadesOutAndIn) {
    const auto first = product("p1", {{"storage", "Chilled"}});
    const auto second = product("p2", {{"storage", "Frozen"}});
    const auto view = drawer();
    view->show(first, 0.25, std::nullopt, std::nullopt, false);
    advance(0.1);
    view->show(second, 0.25, std::nullopt, std::nullopt, false);
    advance(0.2);
    EXPECT_EQ(view->collectionView->alpha(), 0);  // faded out in 0.15 s
    EXPECT_EQ(view->productId, "-999");           // the first load never ran
    advance(0.06);
    EXPECT_EQ(view->productId, "p2");
    settle();
    EXPECT_EQ(view->collectionView->alpha(), 1);
    EXPECT_EQ(view->collectionView->contentOffset().y, 0);
}

TEST_F(ProductInfoViewTest, AMissingProductLoadsNothingButKeepsItsId) {
    const auto view = drawer();
    view->setProductId("nowhere", std::nullopt, std::nullopt);
    EXPECT_EQ(view->productId, "nowhere");
    EXPECT_TRUE(view->promotions.empty());
    EXPECT_TRUE(view->attributes.empty());
    EXPECT_FALSE(view->rangeProducts);
}

TEST_F(ProductInfoViewTest, PromotionsComeInPriorityOrder) {
    const auto p = product("p", {}, {},
                           {{"productVariantInventoryPromotions",
                             {promotion(1, "Second", 2), promotion(2, "First", 1), promotion(3, "Third", 3)}}});
    const auto view = drawer();
    load(*view, p);
    ASSERT_EQ(view->promotions.size(), 3u);
    EXPECT_EQ(view->promotions[0].promotionDescription(), "First");
    EXPECT_EQ(view->promotions[2].promotionDescription(), "Third");
    EXPECT_EQ(view->collectionView->numberOfItems(2), 1);
}

TEST_F(ProductInfoViewTest, ModuleSwitchesAndTheProductDecideTheFixedSections) {
    const auto plain = product("plain");
    const auto medical = product("rx", {{"prescription", "yes"}});
    product("r1", {}, {{"productRange", "soap"}});
    const auto ranged = product("r2", {}, {{"productRange", "soap"}});
    product("s1", {}, {{"productRange", "single"}});
    const auto single = product("s2", {}, {{"productRange", "single"}, {"productIsActive", false}});
    const auto view = drawer();
    auto& list = *view->collectionView;
    const auto items = [&](S section) { return view->numberOfItemsInSection(list, view->getOrderValueForSectionType(section)); };

    load(*view, plain);
    EXPECT_EQ(items(S::rating), 0);
    EXPECT_EQ(items(S::comment), 0);
    EXPECT_EQ(items(S::actions), 1);
    EXPECT_EQ(items(S::prices), 1);
    EXPECT_EQ(items(S::promotions), 0);

    module(Platform::Modules::K_Rating_Support, true);
    module(Platform::Modules::K_Comments_Support, true);
    EXPECT_EQ(items(S::rating), 1);
    EXPECT_EQ(items(S::comment), 1);
    load(*view, medical);
    EXPECT_EQ(items(S::rating), 0);
    view->setProductId("nowhere", std::nullopt, std::nullopt);
    EXPECT_EQ(items(S::rating), 1);

    // The range: two products show the strip and its header, one shows neither.
    load(*view, ranged);
    EXPECT_EQ(items(S::products), 0);  // switched off: no range is loaded
    module(Platform::Modules::K_Alternative_Products_Support, true);
    load(*view, ranged);
    EXPECT_EQ(items(S::products), 1);
    const long productsSection = view->getOrderValueForSectionType(S::products);
    EXPECT_GT(view->referenceSizeForHeaderInSection(list, *list.collectionViewLayout(), productsSection)->height, 0);
    load(*view, single);
    EXPECT_EQ(items(S::products), 0);
    EXPECT_EQ(view->referenceSizeForHeaderInSection(list, *list.collectionViewLayout(), productsSection)->height, 0);
}

TEST_F(ProductInfoViewTest, AttributeGroupsBecomeSectionsWithTheirOwnRules) {
    const auto p = product("p", {{"storage", "Chilled"},
                                 {"country_of_origin", "Ashby"},
                                 {"contains", "Milk"},
                                 {"may_contain", "Nuts"},
                                 {"fat", "3.5g"},
                                 {"salt", "<0.5g"}});
    const auto view = drawer();
    load(*view, p);
    auto& list = *view->collectionView;
    auto& layout = *list.collectionViewLayout();
    ASSERT_EQ(list.numberOfSections(), 16);
    EXPECT_EQ(view->uniqueEnglishTitle(13), "general");
    EXPECT_EQ(view->uniqueEnglishTitle(14), "allergens");
    EXPECT_EQ(view->uniqueEnglishTitle(15), "nutrition_information");
    EXPECT_EQ(view->uniqueEnglishTitle(12), std::nullopt);
    EXPECT_EQ(list.numberOfItems(13), 2);
    EXPECT_EQ(list.numberOfItems(14), 1);  // grouped into one line
    EXPECT_EQ(view->getGroupedString(14), "Contains, Nuts");
    EXPECT_EQ(list.numberOfItems(15), 2);
    EXPECT_EQ(view->getOrderValueForSection("contains"), 14);
    EXPECT_EQ(view->getOrderValueForSection("nothing"), std::nullopt);

    // Only the last section scrolls clear of the shelf's buttons.
    EXPECT_EQ(view->insetForSectionAt(list, layout, 14)->bottom, 0);
    EXPECT_GT(view->insetForSectionAt(list, layout, 15)->bottom, 0);
    const double width = 0.9 * list.bounds().size.width - 8;
    EXPECT_EQ(view->sizeForItemAt(list, layout, ui::IndexPath(0, 15)), (ui::Size{width, 28}));

    // Nutrition rows: the amount keeps its sign, the unit comes from the extras when there is one.
    const auto fatCell = view->cellForItemAt(list, ui::IndexPath(0, 15));
    const auto saltCell = view->cellForItemAt(list, ui::IndexPath(1, 15));
    auto* fat = dynamic_cast<PropertiesCell*>(fatCell.get());
    auto* salt = dynamic_cast<PropertiesCell*>(saltCell.get());
    ASSERT_TRUE(fat && salt);
    EXPECT_EQ(fat->propertyType->text(), "Fat");
    EXPECT_EQ(fat->propertyQty->text(), "3.5");
    EXPECT_EQ(fat->unitsLabel->text(), "g");
    EXPECT_EQ(salt->propertyQty->text(), "<0.5");
    EXPECT_EQ(salt->unitsLabel->text(), "g");
}

TEST_F(ProductInfoViewTest, LongValuesAreMeasuredOnTheTextTheRowShows) {
    const std::string longValue = "Grown in the hills above Ashby and packed by hand in the valley, then carried to every "
                                  "Brenmoor store in cooled vans";
    const auto p = product("p", {{"country_of_origin", longValue}, {"storage", "Dry"}, {"organic", "1"}});
    const auto view = drawer();
    load(*view, p);
    auto& list = *view->collectionView;
    auto& layout = *list.collectionViewLayout();
    const auto longRow = view->sizeForItemAt(list, layout, ui::IndexPath(0, 13));
    const auto shortRow = view->sizeForItemAt(list, layout, ui::IndexPath(1, 13));
    ASSERT_TRUE(longRow && shortRow);
    EXPECT_GT(longRow->height, 2 * shortRow->height);

    // The label set in the cell needs no more height than the row has.
    auto* cell = dynamic_cast<LongTextCell*>(list.cellForItem(ui::IndexPath(0, 13)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->textLabel->attributedText().string(), "Country of origin: " + longValue);
    const auto needed = cell->textLabel->sizeThatFits({cell->bounds().size.width, ui::TextLayout::kUnlimited});
    EXPECT_LE(needed.height, cell->bounds().size.height + 0.5);

    // A set flag is named by its alias alone.
    auto* flag = dynamic_cast<LongTextCell*>(list.cellForItem(ui::IndexPath(2, 13)));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->textLabel->text(), "organic");
}

TEST_F(ProductInfoViewTest, OpeningAtAnAttributeScrollsToItsGroupAndAMissingOneToTheTop) {
    const auto p = product("p", {{"storage", "Chilled"}, {"contains", "Milk"}, {"fat", "1g"}, {"salt", "2g"}});
    const auto view = drawer();
    load(*view, p, std::nullopt, std::string("fat"));
    settle();
    const auto fatRow = view->collectionView->layoutAttributesForItem(ui::IndexPath(0, 15));
    ASSERT_TRUE(fatRow);
    EXPECT_GT(view->collectionView->contentOffset().y, 0);
    EXPECT_NEAR(view->collectionView->contentOffset().y,
                std::min(fatRow->frame.origin.y,
                         view->collectionView->contentSize().height + view->collectionView->contentInset().bottom -
                             view->collectionView->bounds().size.height),
                1);
    load(*view, p, std::nullopt, std::string("nothing"));
    settle();
    EXPECT_EQ(view->collectionView->contentOffset().y, 0);
}

TEST_F(ProductInfoViewTest, TheCommentFieldBringsTheCommentSectionIntoViewWhateverItsNumber) {
    module(Platform::Modules::K_Comments_Support, true);
    const auto p = product("p", {{"storage", "Chilled"}, {"contains", "Milk"}, {"fat", "1g"}},
                           {}, {{"productVariantInventoryPromotions", {promotion(1, "Two for one", 1)}}});
    const auto view = drawer();
    load(*view, p);
    auto& list = *view->collectionView;
    list.setContentOffset({0, 200});
    foundation::NotificationCenter::defaultCenter().post(std::string(CommentNotificationName));
    settle();
    const auto comment = list.layoutAttributesForItem(ui::IndexPath(0, view->getOrderValueForSectionType(S::comment)));
    ASSERT_TRUE(comment);
    EXPECT_NEAR(list.contentOffset().y, comment->frame.origin.y, 1);
    const auto promotions = list.layoutAttributesForItem(ui::IndexPath(0, 2));
    ASSERT_TRUE(promotions);
    EXPECT_NE(list.contentOffset().y, promotions->frame.origin.y);
}

TEST_F(ProductInfoViewTest, RowSizesFollowTheShopperAndThePromotionKind) {
    module(Platform::Modules::K_Rating_Support, true);
    const auto p = product("p", {}, {},
                           {{"productVariantInventoryPromotions",
                             {promotion(1, "Two for one", 1), promotion(2, std::string(identifierCellWithOR), 2)}}});
    const auto view = drawer();
    load(*view, p);
    auto& list = *view->collectionView;
    auto& layout = *list.collectionViewLayout();
    const double screen = ui::Screen::main().bounds().size.height;
    // The stored user of this build counts as signed in until marked anonymous.
    auto user = Manager::DBGetCurrentUser(true);
    ASSERT_TRUE(user);
    EXPECT_DOUBLE_EQ(view->sizeForItemAt(list, layout, ui::IndexPath(0, 4))->height, screen / 12);
    ASSERT_TRUE(localRealmWriter([&] { user->set("anonymous", true); }));
    EXPECT_DOUBLE_EQ(view->sizeForItemAt(list, layout, ui::IndexPath(0, 4))->height, screen / 12 + 28);
    EXPECT_DOUBLE_EQ(view->sizeForItemAt(list, layout, ui::IndexPath(0, 2))->height, screen / 15);
    EXPECT_DOUBLE_EQ(view->sizeForItemAt(list, layout, ui::IndexPath(1, 2))->height, 15);
    EXPECT_EQ(view->sizeForItemAt(list, layout, ui::IndexPath(0, 11)), (ui::Size{0, 0}));
}

TEST_F(ProductInfoViewTest, DragsReportTheirDirectionOnceAndNeverOnDeceleration) {
    const auto p = product("p", {{"storage", "Chilled"}, {"country_of_origin", "Ashby"}, {"contains", "Milk"},
                                 {"fat", "1g"}, {"salt", "2g"}});
    const auto view = drawer();
    load(*view, p);
    auto& list = *view->collectionView;
    struct Case {
        double from, to;
        const char* reported;
    };
    for (const auto& c : std::vector<Case>{{100, 160, "up"}, {160, 100, "down"}, {100, 100, "down"}}) {
        layer->events->scrolls.clear();
        list.setContentOffset({0, c.from});
        view->scrollViewWillBeginDragging(list);
        list.setContentOffset({0, c.to});
        view->scrollViewDidEndDragging(list, true);
        view->scrollViewDidEndDecelerating(list);
        EXPECT_EQ(layer->events->scrolls, std::vector<std::string>{c.reported}) << c.from << " -> " << c.to;
    }
}

TEST_F(ProductInfoViewTest, HeadersTitleFixedAndAttributeSectionsInBothDirections) {
    const auto p = product("p", {{"storage", "Chilled"}});
    const auto view = drawer();
    load(*view, p);
    auto& list = *view->collectionView;
    auto header = std::dynamic_pointer_cast<ProductInfoHeaderView>(
        view->viewForSupplementaryElement(list, ui::kElementKindSectionHeader, ui::IndexPath(0, 13)));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->accessibilityIdentifier(), "headerView_general");
    EXPECT_EQ(header->title.lock()->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(header->mainStackView.lock()->semanticContentAttribute(), ui::SemanticContentAttribute::forceLeftToRight);
    header->setData(S::products);
    EXPECT_EQ(header->title.lock()->text(), ResourceManager::shared().LocalizedStringBy("ProductInfoView.HeaderTitle.ProductVariants"));
    EXPECT_TRUE(header->headerImageView.lock()->isHidden());

    speak("he");
    header->setDataFromMetadata("general", nullptr);
    EXPECT_EQ(header->title.lock()->textAlignment(), ui::TextAlignment::right);
    EXPECT_EQ(header->mainStackView.lock()->semanticContentAttribute(), ui::SemanticContentAttribute::forceRightToLeft);
}

TEST_F(ProductInfoViewTest, AmountsAndUnitsSplitAtTheDigits) {
    struct Case {
        std::optional<std::string> text;
        std::string amount, unit;
    };
    const std::vector<Case> cases = {
        {"500g", "500.0", "g"}, {"12.34 g", "12.3", " g"}, {"grams", "", "grams"}, {"3|4", "34", "|"},
        {"<0.5", "<0.5", ""},   {"<0.5g", "<0.5", "g"},     {std::nullopt, "was", "kept"}, {"", "was", "kept"},
    };
    for (const auto& c : cases) {
        auto cell = ui::View::make<PropertiesCell>();
        cell->awakeFromNib();
        cell->propertyQty->setText("was");
        cell->unitsLabel->setText("kept");
        cell->setPropQtyText(c.text);
        EXPECT_EQ(cell->propertyQty->text(), c.amount) << c.text.value_or("(none)");
        EXPECT_EQ(cell->unitsLabel->text(), c.unit) << c.text.value_or("(none)");
    }
}

TEST_F(ProductInfoViewTest, OnlyNumberLikeKeysShowTheTextAlone) {
    for (const char* key : {"productInfo", "0", "42", "-3"}) EXPECT_TRUE(LongTextCell::keyShowsNoTitle(key)) << key;
    for (const char* key : {"Allergens", "4a", "", " 0"}) EXPECT_FALSE(LongTextCell::keyShowsNoTitle(key)) << key;
    EXPECT_EQ(LongTextCell::shownText("Milk", "Allergens").string(), "Allergens: Milk");
    EXPECT_EQ(LongTextCell::shownText("Milk", "0").string(), "Milk");
}

}  // namespace
}  // namespace kartova
