// What the running shelf shows beside the centred product as the strip moves: the availability
// line (out of stock, home delivery only, the shown price's end date) and the promotion sign.
#include "ShelfCatalogueEdits.hpp"
#include "ShelfScreenTest.hpp"

#include "kartova/launch/HandWalkThrough.hpp"

#include "kartova/common/AppearanceDirections.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/extensions/LabelExtensions.hpp"
#include "kartova/elements/widgets/LinkedLabel.hpp"
#include "kartova/keys/TextKeysShelf.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/shelfparts/strip/ShelfScrollView.hpp"
#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/tests/LogCapture.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"

#include "ui/controls/Button.hpp"
#include "ui/core/DeviceProfile.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/Label.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace kartova::test {
namespace {

// 31 March 2027, noon UTC: the same calendar day in every time zone a test machine uses.
constexpr double kPriceEnds = 1806494400;

class ShelfCentredLines : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        // These tests keep the shelf up past the hand hint's ten seconds; the hint is not theirs.
        Manager::defaultsSave(Json(HandWalkThroughShelfViewModel::maximumShowinTimes),
                              HandWalkThroughShelfViewModel::kCounterKey, DataStorageIdentificators::data);
        Manager::metaData() = MetadataManager::walkMetaData(Json::parse(R"([{"homeDeliveryOnly":["homeOnly"]}])"));
    }
    void TearDown() override {
        Manager::metaData().clear();
        ShelfScreenTest::TearDown();
    }

    /// Rewrites some fields of a catalogue product.
    static void edit(const std::string& id, Json fields) {
        fields["productId"] = id;
        catalogueUpsert("Product", fields);
    }
    /// One variant carrying a new price that ends at kPriceEnds.
    static Json promotedVariant(const std::string& id) {
        return Json::array({{{"productVariantId", id + "-promoted"},
                             {"productVariantInventoryPrice", 12.9},
                             {"productVariantInventoryPromotions",
                              Json::array({{{"promotionId", "new-price-" + id},
                                            {"promotionType", 1},
                                            {"promotionIsLoyalty", false},
                                            {"promotionIsCoupon", false},
                                            {"promotionAttributes", R"({"price": "9.9"})"},
                                            {"promotionEndDate", kPriceEnds}}})}}});
    }
    /// One variant without any promotion.
    static Json plainVariant(const std::string& id) {
        return Json::array({{{"productVariantId", id + "-plain"},
                             {"productVariantInventoryPrice", 4.5},
                             {"productVariantInventoryPromotions", Json::array()}}});
    }
    static Json homeDeliveryOnly() {
        return Json::array({{{"productAttributeId", 990001},
                             {"productAttributeValue", "yes"},
                             {"productAttribute",
                              {{"attributeId", "attr-homeOnly"}, {"attributeAliasName", "homeOnly"}, {"attributeName", "homeOnly"}}}}});
    }

    void centre(ShelfViewController& shelf, int index) {
        const auto strip = shelf.shelfView.lock();
        ASSERT_TRUE(strip);
        strip->scrollToIndex(index, true, false, 0.3);
        settle(2);
        ASSERT_EQ(strip->centerProductIndex, index);
    }

    static std::string text(const char* key) { return ResourceManager::shared().LocalizedStringBy(key); }
};

// Moving along the strip, each centred product names its own state: the out-of-stock text never
// keeps the line the product before it had, the home-delivery-only text wins over a price end,
// the price's end date follows its words, and a product without a maximum shows no line.
TEST_F(ShelfCentredLines, TheAvailabilityLineFollowsTheCentredProduct) {
    edit("100011", {{"productMaxQuantity", 5}, {"productVariants", promotedVariant("100011")}});
    edit("100012", {{"productInventoryAvailable", false}});
    edit("100013", {{"productMaxQuantity", 5}, {"productAttributes", homeDeliveryOnly()},
                    {"productVariants", promotedVariant("100013")}});
    edit("100014", {{"productMaxQuantity", 5}, {"productVariants", plainVariant("100014")}});
    edit("100015", {{"productVariants", promotedVariant("100015")}});
    // The shelf opens on 100014: the line tells nothing before the strip first comes to rest.
    auto shelf = showShelf({"100010", "100014", "100011", "100012", "100013", "100015"});
    const auto line = shelf->productAvailabilityLabel.lock();
    ASSERT_TRUE(line);
    const std::string expiry = text(keys::text::OtherViews::priceExpirationLabel);
    ASSERT_FALSE(expiry.empty());
    ASSERT_EQ(expiry.back(), ' ') << "the words keep the blank before the date that follows them directly";

    struct Case {
        int index;
        const char* what;
        std::string shown;  // empty: the line is hidden
    };
    const std::vector<Case> cases = {
        {2, "a new price that ends", expiry + "31.03.27"},
        {3, "out of stock after it", text(keys::text::OtherViews::outOfStockLabel)},
        {4, "home delivery only, with a price end too", text(keys::text::OtherViews::homeDeliveryOnly)},
        {3, "out of stock after home delivery", text(keys::text::OtherViews::outOfStockLabel)},
        {1, "a maximum but nothing to tell", ""},
        {5, "a price end but no maximum", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        centre(*shelf, c.index);
        if (c.shown.empty()) {
            EXPECT_EQ(line->alpha(), 0);
        } else {
            EXPECT_EQ(line->alpha(), 1);
            EXPECT_EQ(line->text(), c.shown);
        }
    }
}

// The out-of-stock line is bound to its text key, so it follows a change of language.
TEST_F(ShelfCentredLines, TheOutOfStockLineFollowsTheLanguage) {
    edit("100011", {{"productInventoryAvailable", false}});
    auto shelf = showShelf({"100010", "100011", "100012"});
    const auto line = shelf->productAvailabilityLabel.lock();
    ASSERT_TRUE(line);
    centre(*shelf, 0);
    centre(*shelf, 1);
    ASSERT_EQ(line->text(), "Out of stock");
    speak("he");
    EXPECT_EQ(line->text(), text(keys::text::OtherViews::outOfStockLabel));
    EXPECT_NE(line->text(), "Out of stock");
}

// ---- The promotion sign ------------------------------------------------------------------------

class ShelfPromotionSign : public ShelfCentredLines {
protected:
    void SetUp() override {
        ShelfCentredLines::SetUp();
        Manager::defaultsSave(Json(true), Platform::Modules::K_PromoStar_Support, DataStorageIdentificators::platform);
        edit("100011", {{"productVariants", promotedVariant("100011")}});
        edit("100012", {{"productVariants", plainVariant("100012")}});
        edit("100013", {{"productVariants", promotedVariant("100013")}});
        shelf = showShelf({"100010", "100011", "100012", "100013"});
        ASSERT_TRUE(shelf->promotionSignView);
    }
    ui::Button& sign() { return *shelf->promotionSignView; }

    std::shared_ptr<ShelfViewController> shelf;
};

// A square at the right end of the price area, as high as the area; it shows for a product with
// promotions and goes for one without.
TEST_F(ShelfPromotionSign, TheSignShowsOnlyForAProductWithPromotions) {
    const auto area = shelf->productPriceContainerView.lock();
    ASSERT_TRUE(area);
    EXPECT_EQ(sign().superview(), area.get());
    const double h = area->frame().size.height;
    EXPECT_GT(h, 0);
    EXPECT_EQ(sign().frame(), (ui::Rect{ui::Screen::main().bounds().size.width - 1.5 * h, 0, h, h}));
    EXPECT_TRUE(sign().imageForState(ui::controlStateNormal)) << "the theme's star";

    struct Case {
        int index;
        double alpha;
    };
    for (const auto& c : {Case{1, 1}, Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE(c.index);
        centre(*shelf, c.index);
        EXPECT_EQ(sign().alpha(), c.alpha);
        EXPECT_TRUE(sign().transform().isIdentity());
    }
}

// A tap opens the drawer on the centred product; while it is open the shelf's own checks leave
// the sign to it, which moves it out to the right.
TEST_F(ShelfPromotionSign, ATapOpensTheDrawerWhichOwnsTheSign) {
    centre(*shelf, 1);
    ASSERT_EQ(sign().alpha(), 1);
    sign().sendActionsForControlEvents(ui::touchUpInside);
    settle();
    ASSERT_EQ(shelf->currentState(), ShelfViewControllerState::productInfoViewState);
    EXPECT_EQ(sign().alpha(), 0);
    EXPECT_EQ(sign().transform(), ui::AffineTransform::translation(1.5 * sign().frame().size.height, 0));

    shelf->checkShowPromoSignView(false, *shelf->getCentralProduct());
    settle();
    EXPECT_EQ(sign().alpha(), 0) << "the open drawer owns the sign";
    shelf->checkShowPromoSignView(true, *shelf->getCentralProduct());
    settle();
    EXPECT_EQ(sign().alpha(), 1) << "the drawer's own call shows it";
}

// A tap with no product in the middle opens nothing and says why in the log.
TEST_F(ShelfPromotionSign, ATapWithoutACentredProductOnlyLogs) {
    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, std::vector<std::string>{}),
                                   false);
    ASSERT_FALSE(shelf->getCentralProduct());
    LogCapture log;
    shelf->tapPromoSignView();
    settle();
    EXPECT_EQ(shelf->currentState(), ShelfViewControllerState::normalState);
    bool logged = false;
    for (const auto& line : log.lines()) {
        logged = logged || line.find("didTapOnOTCNotification with error; product == nil") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

// ---- The product's names and price ---------------------------------------------------------------

// The two names keep the theme's fonts on the middle-sized phones and take fixed sizes on the
// small and the largest ones.
TEST_F(ShelfCentredLines, TheNameFontsFollowTheDeviceClass) {
    auto& resources = ResourceManager::shared();
    const double themedName = resources.UIFontBy(keys::theme::ShelfView::productNameLabelTextFont).pointSize;
    const double themedBrand = resources.UIFontBy(keys::theme::ShelfView::brandTextFont).pointSize;
    struct Case {
        ui::DeviceProfile device;
        double name, brand;
    };
    const std::vector<Case> cases = {
        {ui::DeviceProfile::standard(), themedName, themedBrand},
        {ui::DeviceProfile::tall(), themedName, themedBrand},
        {ui::DeviceProfile::compact(), 18, 14},
        {ui::DeviceProfile::large(), 19, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device.name);
        useDevice(c.device);
        auto shelf = showShelf({"100010", "100011", "100012"});
        shelf->showProductTitleLabel(shelf->getCentralProduct());
        const auto name = shelf->productNameLabel.lock();
        const auto brand = shelf->productBrandLabel.lock();
        ASSERT_TRUE(name && brand);
        EXPECT_DOUBLE_EQ(name->font().pointSize, c.name);
        EXPECT_DOUBLE_EQ(brand->font().pointSize, c.brand);
    }
}

// In Hebrew the lines over the centred product keep one middle: the weight line (a right-to-left
// label pinned to the left-to-right page) spans the page as the name does, so its centred text
// does not run to the right edge.
TEST_F(ShelfCentredLines, InHebrewTheWeightLineSharesTheNamesMiddle) {
    speak("he");
    resetAppearanceDirections();
    auto shelf = showShelf({"100010", "100011", "100012"});
    shelf->showProductTitleLabel(shelf->getCentralProduct());
    shelf->view().layoutIfNeeded();
    const auto name = shelf->productNameLabel.lock();
    const auto brand = shelf->productBrandLabel.lock();
    const auto price = shelf->productPriceContainerView.lock();
    ASSERT_TRUE(name && brand && price);
    ASSERT_EQ(brand->effectiveUserInterfaceLayoutDirection(), ui::LayoutDirection::rightToLeft);
    EXPECT_EQ(brand->textAlignment(), ui::TextAlignment::center);
    EXPECT_DOUBLE_EQ(brand->frame().midX(), name->frame().midX());
    EXPECT_DOUBLE_EQ(brand->frame().width(), name->frame().width());
    EXPECT_DOUBLE_EQ(price->frame().midX(), name->frame().midX());
}

// With no product in the middle both names go and keep their texts.
TEST_F(ShelfCentredLines, WithoutACentredProductTheNamesGoAndKeepTheirTexts) {
    auto shelf = showShelf({"100010", "100011", "100012"});
    const auto name = shelf->productNameLabel.lock();
    const auto brand = shelf->productBrandLabel.lock();
    ASSERT_TRUE(name && brand);
    const auto shownName = name->text();
    ASSERT_FALSE(shownName.empty());
    shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, std::vector<std::string>{}),
                                   false);
    shelf->showProductTitleLabel(std::nullopt);
    EXPECT_EQ(name->alpha(), 0);
    EXPECT_EQ(brand->alpha(), 0);
    EXPECT_EQ(name->text(), shownName);
}

// The price shows the layer's currency symbol until the custom price label switch is on.
TEST_F(ShelfCentredLines, TheCustomPriceLabelSwitchDropsTheCurrencySymbol) {
    const auto symbol = PlatformCurrencySymbol();
    ASSERT_FALSE(symbol.empty());
    auto shelf = showShelf({"100010", "100011", "100012"});
    const auto price = std::dynamic_pointer_cast<CenteredPriceViewWithPromotion>(shelf->productPriceView);
    ASSERT_TRUE(price && price->priceLabel);
    const auto centred = *shelf->getCentralProduct();
    shelf->showProductPriceLabelBy("", centred);
    EXPECT_NE(price->priceLabel->text().find(symbol), std::string::npos) << price->priceLabel->text();
    Manager::defaultsSave(Json(true), Platform::Modules::K_Custom_Price_Label_Support, DataStorageIdentificators::platform);
    shelf->showProductPriceLabelBy("", centred);
    EXPECT_FALSE(price->priceLabel->text().empty());
    EXPECT_EQ(price->priceLabel->text().find(symbol), std::string::npos) << price->priceLabel->text();
}

// With the switch off there is no sign, and nothing of it animates.
TEST_F(ShelfCentredLines, WithoutTheSwitchThereIsNoSign) {
    edit("100011", {{"productVariants", promotedVariant("100011")}});
    auto shelf = showShelf({"100010", "100011", "100012"});
    EXPECT_FALSE(shelf->promotionSignView);
    centre(*shelf, 1);
    EXPECT_FALSE(shelf->promotionSignView);
}

}  // namespace
}  // namespace kartova::test
