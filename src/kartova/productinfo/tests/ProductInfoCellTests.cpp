#include "ProductInfoTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/productinfo/ProductInfoPriceCells.hpp"
#include "kartova/productinfo/ProductInfoTextCells.hpp"
#include "kartova/productinfo/ProductInfoTypes.hpp"
#include "kartova/productinfo/ProductInfoView.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/tile/DefaultPriceView.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserRelatedInfo.hpp"
#include "kartova/util/tests/LogCapture.hpp"

#include "foundation/NotificationCenter.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/images/Image.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartova {
namespace {

bool productInfoCellLogged(const test::LogCapture& log, const std::string& text) {
    const auto lines = log.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The drawer's cells that no section dequeues, loaded from their nibs as a retailer's drawer would.
class ProductInfoCellTest : public test::ProductInfoTest {
protected:
    void SetUp() override {
        ProductInfoTest::SetUp();
        ProductInfoView::registerNibs(ui::ScreenRegistry::shared());
    }
    template <class Cell>
    std::shared_ptr<Cell> load(const char* nib, ui::Rect frame = {0, 0, 300, 40}) {
        auto cell = ui::ScreenRegistry::shared().loadNib<Cell>(nib);
        EXPECT_TRUE(cell) << nib;
        if (!cell) return cell;
        cell->setFrame(frame);
        window().addSubview(cell);
        cell->layoutIfNeeded();
        return cell;
    }
};

TEST_F(ProductInfoCellTest, ReuseTakesOutOnlyTheBordersTheCellStillHolds) {
    auto cell = ui::View::make<BorderedCollectionViewCell>();
    cell->prepareForReuse();
    EXPECT_FALSE(cell->borders);

    auto kept = ui::View::make<ui::View>();
    auto moved = ui::View::make<ui::View>();
    auto elsewhere = ui::View::make<ui::View>();
    cell->addSubview(kept);
    cell->addSubview(moved);
    elsewhere->addSubview(moved);
    cell->borders = std::vector<std::shared_ptr<ui::View>>{kept, moved};
    cell->prepareForReuse();
    EXPECT_EQ(kept->superview(), nullptr);
    EXPECT_EQ(moved->superview(), elsewhere.get());
    ASSERT_TRUE(cell->borders);
    EXPECT_TRUE(cell->borders->empty());
}

TEST_F(ProductInfoCellTest, TheShopImageIsAsTallAsTheRowWithinTheRoomThePriceLeaves) {
    const auto cell = load<PriceCell>(PriceCell::kNibName);
    ASSERT_TRUE(cell);
    const auto row = cell->stackView.lock();
    const auto price = cell->productPriceView.lock();
    const auto image = cell->shopImageView.lock();
    const auto width = cell->shopImageViewWidth.lock();
    ASSERT_TRUE(row && price && image && width);
    // No picture: the width is left alone.
    width->setConstant(7);
    cell->updateshopImage();
    EXPECT_EQ(width->constant(), 7);

    image->setImage(ui::Image::filled({200, 100}, ui::Color::white()));
    struct Case {
        double rowWidth, priceWidth, expected;
    };
    for (const auto& c : std::vector<Case>{{300, 100, 80}, {300, 250, 50}}) {
        row->setFrame({0, 0, c.rowWidth, 40});
        price->setFrame({0, 0, c.priceWidth, 40});
        cell->updateshopImage();
        EXPECT_DOUBLE_EQ(width->constant(), c.expected) << c.priceWidth;
    }
}

TEST_F(ProductInfoCellTest, ThePriceRowFollowsTheLanguageNotTheSystem) {
    for (const auto* language : {"en", "he"}) {
        speak(language);
        const auto cell = load<PriceCell>(PriceCell::kNibName);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->stackView.lock()->semanticContentAttribute(),
                  std::string(language) == "he" ? ui::SemanticContentAttribute::forceRightToLeft
                                                : ui::SemanticContentAttribute::forceLeftToRight)
            << language;
        // The price view was configured: its labels are in place.
        EXPECT_TRUE(cell->productPriceView.lock()->priceLabel()) << language;
    }
}

TEST_F(ProductInfoCellTest, TheCustomPriceCellShowsAProductsPriceInItsLayersView) {
    product("p", {}, {}, {{"productVariantInventoryPrice", 3.5}});
    auto cell = load<CustomPriceCell>(CustomPriceCell::kNibName);
    ASSERT_TRUE(cell);
    cell->setPrice("p");
    settle();
    ASSERT_TRUE(cell->customizationLayer);
    EXPECT_EQ(cell->customizationLayer->cell.lock(), cell);
    const auto price = std::dynamic_pointer_cast<DefaultPriceView>(cell->productPriceView.lock());
    ASSERT_TRUE(price);
    EXPECT_EQ(price->superview(), cell->view.get());
    EXPECT_NE(price->currentPrice.find("3.50"), std::string::npos) << price->currentPrice;
    // A product that is not there keeps what is shown; the layer and its view stay.
    cell->setPrice("gone");
    settle();
    EXPECT_NE(price->currentPrice.find("3.50"), std::string::npos);
    EXPECT_EQ(cell->productPriceView.lock(), price);

    // The cell and its layer go together: the layer does not keep the cell.
    std::weak_ptr<CustomPriceCell> gone = cell;
    std::weak_ptr<DefaultPriceCellCustomizationLayer> layer = cell->customizationLayer;
    cell->removeFromSuperview();
    cell.reset();
    settle();
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(layer.expired());
}

TEST_F(ProductInfoCellTest, TheCommentBoxSavesTextAndFallsBackToItsPlaceholder) {
    auto user = Manager::DBGetCurrentUser(true);
    ASSERT_TRUE(user);
    product("p");
    const auto cell = load<CommentCell>(CommentCell::kNibName, {0, 0, 300, 120});
    ASSERT_TRUE(cell);
    cell->prodId = "p";
    auto& box = *cell->commentTextView;
    const auto placeholder = ResourceManager::shared().LocalizedStringBy("MultiPurchase.SummaryCell.TextViewPlaceholderText");
    EXPECT_EQ(box.text(), placeholder);
    EXPECT_EQ(box.textColor(), ui::Color::lightGray());

    int keyboardPosts = 0;
    const auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        std::string(CommentNotificationName), [&](const foundation::Notification&) { ++keyboardPosts; });
    ASSERT_TRUE(box.becomeFirstResponder());
    EXPECT_EQ(keyboardPosts, 1);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.textColor(), ui::Color::black());
    keyboard().type("  two ripe ones ");
    // Return closes the box instead of breaking the line, and the text is saved as typed.
    EXPECT_FALSE(cell->shouldChangeText(box, {0, 0}, "\n"));
    EXPECT_FALSE(box.isEditing());
    auto info = Manager::getUserRelatedInfo("p");
    ASSERT_TRUE(info && info->comment());
    EXPECT_EQ(info->comment()->text(), "  two ripe ones ");
    EXPECT_EQ(box.text(), "  two ripe ones ");

    // Blank: the placeholder comes back and the stored comment is left alone.
    ASSERT_TRUE(box.becomeFirstResponder());
    box.setText("   ");
    box.resignFirstResponder();
    EXPECT_EQ(box.text(), placeholder);
    EXPECT_EQ(box.textColor(), ui::Color::lightGray());
    info = Manager::getUserRelatedInfo("p");
    EXPECT_EQ(info->comment()->text(), "  two ripe ones ");
}

TEST_F(ProductInfoCellTest, APromotionRowScrollsItsTextAndATapOnlyLogs) {
    const auto cell = load<PromotionCell>(PromotionCell::kNibName);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->promotionLabel->type(), MarqueeType::continuous);
    EXPECT_TRUE(cell->widthConstraint->isActive());
    EXPECT_EQ(cell->promotionImageView->tintColor(), ResourceManager::shared().UIColorBy("Shelf.BottomBar.StarButtonFilledColor"));

    Promotion popup;
    popup.set("promotionType", static_cast<std::int64_t>(PromotionCatalogType::popupProduct));
    popup.set("promotionDescription", std::string("Pick a free one"));
    Promotion plain;
    plain.set("promotionType", std::int64_t{1});
    plain.set("promotionDescription", std::string("Two for one"));
    test::LogCapture log;
    cell->setupPromotionCell(popup);
    EXPECT_EQ(cell->promotionLabel->text(), "Pick a free one");
    touch().tap(*cell);
    EXPECT_FALSE(productInfoCellLogged(log, "Not a replace promo"));
    cell->setupPromotionCell(plain);
    touch().tap(*cell);
    EXPECT_TRUE(productInfoCellLogged(log, "Not a replace promo"));

    // Where custom price labels are on, the text row has no width limit.
    module(Platform::Modules::K_Custom_Price_Label_Support, true);
    const auto free = load<PromotionCell>(PromotionCell::kNibName);
    ASSERT_TRUE(free);
    EXPECT_FALSE(free->widthConstraint->isActive());
}

}  // namespace
}  // namespace kartova
