#include "kartova/shelfparts/tile/CenteredPriceViewWithPromotion.hpp"
#include "kartova/shelfparts/tile/DefaultPriceView.hpp"
#include "kartova/shelfparts/tile/LoyaltyPriceView.hpp"
#include "kartova/shelfparts/tile/ShelfLotaltyPriceViewModel.hpp"
#include "kartova/keys/ThemeKeysShelf.hpp"
#include "kartova/resources/LocalizeManager.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "ShelfTileTest.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/layout/LayoutConstraint.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/TextMeasurer.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using test::ShelfTileTest;
using ShelfKeys = keys::theme::ShelfView;

class PriceViewsTest : public ShelfTileTest {
protected:
    std::string symbol() const { return PlatformCurrencySymbol(); }
    std::string text(std::string_view key) { return ResourceManager::shared().LocalizedStringBy(key); }
};

// ---- The base view's price texts ------------------------------------------------------------------

struct PriceTextCase {
    const char* name;
    double price;
    std::optional<std::string> newPrice;  // a new-price promotion of the store
    CurrencySymbolType placement;
    const char* current;                  // "S" stands for the currency symbol
    std::optional<const char*> promo;
};

std::string withSymbol(std::string pattern, const std::string& symbol) {
    for (auto at = pattern.find('S'); at != std::string::npos; at = pattern.find('S', at + symbol.size())) {
        pattern.replace(at, 1, symbol);
    }
    return pattern;
}

TEST_F(PriceViewsTest, PriceTextsPlaceTheSymbolAndStrikeTheRegularPriceDuringAPromotion) {
    ASSERT_EQ(symbol(), "\u20aa");  // the catalogue's retailer pays in shekels
    const PriceTextCase cases[] = {
        {"after", 12.9, std::nullopt, CurrencySymbolType::after, "12.90S", std::nullopt},
        {"before", 12.9, std::nullopt, CurrencySymbolType::before, "S12.90", std::nullopt},
        {"hidden", 7, std::nullopt, CurrencySymbolType::hidden, "7.00", std::nullopt},
        {"promotion keeps the regular price", 12.9, "9.9", CurrencySymbolType::after, "12.90S", "9.90S"},
        {"promotion before", 12.9, "9.9", CurrencySymbolType::before, "S12.90", "S9.90"},
        {"rounding", 3.456, std::nullopt, CurrencySymbolType::after, "3.46S", std::nullopt},
        {"no price", 0, std::nullopt, CurrencySymbolType::after, "", std::nullopt},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json variant{{"productVariantInventoryPrice", c.price}};
        if (c.newPrice) variant["productVariantInventoryPromotions"] = Json::array({promotion("p" + std::to_string(n), *c.newPrice)});
        auto item = product("t" + std::to_string(n++), Json::object(), variant);
        DefaultPriceView view(ui::Rect{0, 0, 200, 40});
        view.updatePrice(item, c.placement, true);
        EXPECT_EQ(view.currentPrice, withSymbol(c.current, symbol()));
        ASSERT_EQ(view.promoPrice().has_value(), c.promo.has_value());
        if (c.promo) {
            EXPECT_EQ(*view.promoPrice(), withSymbol(*c.promo, symbol()));
        }
        EXPECT_EQ(view.priceViewModel() != nullptr, c.price > 0);
    }
}

TEST_F(PriceViewsTest, PromotionsOfOtherKindsOrWithoutANumberAreNoPromotion) {
    auto otherKind = promotion("p1", "5");
    otherKind["promotionType"] = 2;
    auto item = product("k", Json::object(),
                        {{"productVariantInventoryPrice", 10.0}, {"productVariantInventoryPromotions", Json::array({otherKind})}});
    DefaultPriceView view(ui::Rect{0, 0, 200, 40});
    view.updatePrice(item, CurrencySymbolType::after, true);
    EXPECT_FALSE(view.promoPrice());
    EXPECT_EQ(view.currentPrice, "10.00" + symbol());
}

// A product without a price must not inherit the struck price or the loyalty price of the one
// shown before it, whichever view shows it.
TEST_F(PriceViewsTest, AStalePromotionIsNeverShownForTheNextProduct) {
    auto promoted = product("promoted", Json::object(),
                            {{"productVariantInventoryPrice", 12.9},
                             {"productVariantInventoryPromotions",
                              Json::array({promotion("n", "9.9"), promotion("l", "8.5", true, 2)})}});
    auto unpriced = product("unpriced", Json::object(), {{"productVariantInventoryPrice", 0.0}});

    auto plain = std::make_shared<DefaultPriceView>(ui::Rect{0, 0, 240, 40});
    plain->configure();
    auto centred = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
    auto loyalty = LoyaltyPriceView::initFromNib();
    for (KovaPriceView* view : {static_cast<KovaPriceView*>(plain.get()), static_cast<KovaPriceView*>(centred.get()),
                                static_cast<KovaPriceView*>(loyalty.get())}) {
        SCOPED_TRACE(view->typeName());
        view->showProductPriceLabel(promoted, CurrencySymbolType::after, true);
        ASSERT_TRUE(view->promoPrice());
        ASSERT_NE(view->priceViewModel(), nullptr);
        view->showProductPriceLabel(unpriced, CurrencySymbolType::after, true);
        EXPECT_FALSE(view->promoPrice());
        EXPECT_EQ(view->priceViewModel(), nullptr);
        EXPECT_EQ(view->currentPrice, "");
    }
    drain();
    EXPECT_TRUE(plain->newPriceLabel()->isHidden());
    EXPECT_EQ(plain->priceLabel()->text(), "");
    EXPECT_TRUE(centred->oldPriceLabel->isHidden());
    EXPECT_EQ(centred->priceLabel->text(), "");
    EXPECT_EQ(loyalty->basicPriceLabel.lock()->text(), "");
    EXPECT_EQ(loyalty->discountPriceLabel.lock()->text(), "");
    EXPECT_TRUE(loyalty->loyaltyPriceLabel.lock()->isHidden());
    EXPECT_TRUE(loyalty->loyaltyPriceImageView.lock()->isHidden());
    EXPECT_FALSE(loyalty->loyaltyDetailsToDiscountConstraint->isActive());
}

// ---- Default price view -----------------------------------------------------------------------------

TEST_F(PriceViewsTest, DefaultViewStrikesTheRegularPriceBesideThePromotionAndCentresAgainAfter) {
    auto promoted = product("a", Json::object(),
                            {{"productVariantInventoryPrice", 12.9},
                             {"productVariantInventoryPromotions", Json::array({promotion("n", "9.9")})}});
    auto regular = product("b", Json::object(), {{"productVariantInventoryPrice", 4.5}});
    auto view = std::make_shared<DefaultPriceView>(ui::Rect{0, 0, 240, 40});
    view->updatePrice(regular, CurrencySymbolType::after, true);  // before configure(): nothing to fill
    view->configure();
    ASSERT_EQ(view->stackView()->arrangedSubviews().size(), 2u);
    EXPECT_EQ(view->stackView()->arrangedSubviews()[0], view->newPriceLabel());

    view->updatePrice(promoted, CurrencySymbolType::after, true);
    EXPECT_EQ(view->priceLabel()->text(), "9.90" + symbol());
    EXPECT_EQ(view->priceLabel()->textAlignment(), ui::TextAlignment::left);
    EXPECT_FALSE(view->newPriceLabel()->isHidden());
    ASSERT_TRUE(runUntil([&] { return !view->newPriceLabel()->text().empty(); }));
    const auto& struck = view->newPriceLabel()->attributedText();
    EXPECT_EQ(struck.string(), "12.90" + symbol());
    ASSERT_EQ(struck.runs().size(), 1u);
    const auto& attributes = struck.runs().front().attributes;
    EXPECT_EQ(attributes.strikethroughStyle, ui::UnderlineStyle::single);
    ASSERT_TRUE(attributes.paragraphStyle);
    EXPECT_EQ(attributes.paragraphStyle->alignment, ui::TextAlignment::right);
    EXPECT_EQ(attributes.foregroundColor, attributes.strikethroughColor);

    view->updatePrice(regular, CurrencySymbolType::after, true);
    EXPECT_TRUE(view->newPriceLabel()->isHidden());
    EXPECT_EQ(view->priceLabel()->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(view->priceLabel()->text(), "4.50" + symbol());
}

// ---- Centred price view --------------------------------------------------------------------------------

TEST_F(PriceViewsTest, CentredPriceRaisesTheDecimalsAndStylesTheSymbol) {
    const auto font = ui::Font::system(30);
    const auto currencyFont = ui::Font::system(14, ui::FontWeight::bold);
    const auto price = CenteredPriceViewWithPromotion::formattedPrice("12.90" + symbol(), ui::Color::black(), font,
                                                                       currencyFont, ui::Color::redColor());
    const auto measurer = ui::currentTextMeasurer();
    const auto small = font.withSize(30 * 0.62);
    EXPECT_EQ(price.attributesAt(0).font, font);
    EXPECT_EQ(price.attributesAt(3).font, small);
    EXPECT_EQ(price.attributesAt(4).font, small);
    EXPECT_DOUBLE_EQ(*price.attributesAt(3).baselineOffset,
                     measurer->metrics(font).capHeight - measurer->metrics(small).capHeight);
    EXPECT_EQ(price.attributesAt(5).font, currencyFont);
    EXPECT_EQ(price.attributesAt(5).foregroundColor, ui::Color::redColor());

    // No point: one style; no currency font: the symbol keeps the price's look.
    const auto whole = CenteredPriceViewWithPromotion::formattedPrice("12" + symbol(), ui::Color::black(), font,
                                                                       std::nullopt, ui::Color::redColor());
    EXPECT_EQ(whole.runs().size(), 1u);
    EXPECT_TRUE(CenteredPriceViewWithPromotion::formattedPrice("", ui::Color::black(), font, currencyFont,
                                                                ui::Color::redColor())
                    .string()
                    .empty());
}

TEST_F(PriceViewsTest, CentredPromotionShowsTheStruckOldPriceAndDetailsFollowTheMode) {
    auto weighed = product("w", Json{{"productMeasure", 1}},
                           {{"productVariantInventoryPrice", 12.9},
                            {"productVariantInventoryPromotions", Json::array({promotion("n", "9.9")})}});
    auto view = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
    ASSERT_TRUE(view->priceLabel && view->oldPriceLabel && view->bottomDetailsLabel);
    view->showProductPriceLabel(weighed, CurrencySymbolType::after, true);
    drain();
    EXPECT_EQ(view->priceLabel->text(), "9.90" + symbol());
    EXPECT_FALSE(view->oldPriceLabel->isHidden());
    EXPECT_EQ(view->oldPriceLabel->text(), "12.90" + symbol());
    bool struck = false;
    for (const auto& layer : view->oldPriceLabel->layer().sublayers()) struck = struck || layer->name() == "StrikeLine";
    EXPECT_TRUE(struck);
    // On the shelf a weighed product's note is per kilogram.
    EXPECT_EQ(view->bottomDetailsLabel->text(), text("General.Prepositions.To") + text("General.Measurements.KgShorty"));

    view->setBottomDetailsMode(BottomDetailsMode::hidden());
    drain();
    EXPECT_TRUE(view->bottomDetailsLabel->isHidden());
    EXPECT_EQ(view->bottomDetailsLabel->text(), "");
    view->setBottomDetailsMode(BottomDetailsMode::defaultTheme());
    drain();
    EXPECT_FALSE(view->bottomDetailsLabel->isHidden());
    EXPECT_EQ(view->bottomDetailsLabel->text(), text("General.Prepositions.To") + text("General.Measurements.KgShorty"));

    ExtractedLogic::setPlatformID(PlatformId::halvessa);
    view->setBottomDetailsMode(BottomDetailsMode::defaultTheme());
    EXPECT_TRUE(view->bottomDetailsLabel->isHidden());
}

TEST_F(PriceViewsTest, CentredDetailsInHebrewUseTheHebrewTexts) {
    speak("he");
    auto item = product("i", Json{{"productMeasure", 0}}, {{"productVariantInventoryPrice", 3.0}});
    auto view = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
    view->showProductPriceLabel(item, CurrencySymbolType::before, true);
    drain();
    EXPECT_EQ(view->priceLabel->text(), symbol() + "3.00");
    EXPECT_EQ(view->bottomDetailsLabel->text(), text("General.Prepositions.To") + text("General.Measurements.Unit"));
}

// The struck old price is read before the price now payable, and the club's price with its image
// at the row's far end: left to right in English, right to left in Hebrew.
TEST_F(PriceViewsTest, PricesReadInTheLanguagesDirection) {
    for (const char* language : {"en", "he"}) {
        SCOPED_TRACE(language);
        speak(language);
        const bool hebrew = std::string(language) == "he";
        const auto before = [&](const ui::Rect& first, const ui::Rect& second) {
            return hebrew ? first.minX() >= second.maxX() : first.maxX() <= second.minX();
        };
        auto promoted = product("p", Json::object(),
                                {{"productVariantInventoryPrice", 12.9},
                                 {"productVariantInventoryPromotions", Json::array({promotion("n", "9.9")})}});
        auto centred = CenteredPriceViewWithPromotion::initFromNib(true, StrikeType::diagonalLTR, true);
        centred->setFrame({0, 0, 300, 60});
        centred->showProductPriceLabel(promoted, CurrencySymbolType::after, true);
        drain();
        centred->layoutIfNeeded();
        ASSERT_FALSE(centred->oldPriceLabel->isHidden());
        EXPECT_TRUE(before(centred->oldPriceLabel->frame(), centred->priceLabel->frame()))
            << centred->oldPriceLabel->frame() << " then " << centred->priceLabel->frame();

        auto member = product("m", Json::object(),
                              {{"productVariantInventoryPrice", 12.9},
                               {"productVariantInventoryPromotions", Json::array({promotion("l", "8.5", true)})}});
        auto loyalty = LoyaltyPriceView::initFromNib();
        loyalty->setFrame({0, 0, 300, 64});
        loyalty->updatePrice(member, CurrencySymbolType::after, true);
        loyalty->layoutIfNeeded();
        const auto discount = loyalty->discountPriceLabel.lock()->frame();
        const auto club = loyalty->loyaltyPriceLabel.lock()->frame();
        const auto image = loyalty->loyaltyPriceImageView.lock()->frame();
        EXPECT_TRUE(before(discount, club)) << discount << " then " << club;
        EXPECT_TRUE(before(club, image)) << club << " then " << image;
    }
}

// ---- Loyalty model and view --------------------------------------------------------------------------

struct LoyaltyCase {
    const char* name;
    bool promotion;
    bool loyalty;
    bool costPerUnit;
    PriceLabelKey mainRole;
};

TEST_F(PriceViewsTest, LoyaltyModelStylesEachRoleFromItsThemeElements) {
    const LoyaltyCase cases[] = {
        {"single price", false, false, false, PriceLabelKey::singlePriceLabel},
        {"promotion", true, false, false, PriceLabelKey::priceLabel},
        {"loyalty price", false, true, true, PriceLabelKey::priceLabel},
        {"cost per unit only", false, false, true, PriceLabelKey::singlePriceLabel},
    };
    auto& resources = ResourceManager::shared();
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json promotions = Json::array();
        if (c.promotion) promotions.push_back(promotion("n" + std::to_string(n), "9.9"));
        if (c.loyalty) promotions.push_back(promotion("l" + std::to_string(n), "8.5", true, 2));
        Json fields = Json::object();
        if (c.costPerUnit) fields["productAttributes"] = Json::array({attribute(100 + n, "costPerUnit", "1.29 per 100 g")});
        auto item = product("m" + std::to_string(n++), fields,
                            {{"productVariantInventoryPrice", 12.9}, {"productVariantInventoryPromotions", promotions}});
        const auto model = ShelfLotaltyPriceViewModel::make(item);
        ASSERT_TRUE(model);
        const auto& main = model->mainPrice();
        // Written as the shelf's formatter writes every amount, the sign after the cents.
        EXPECT_EQ(main.string(), (c.promotion ? "9.90" : "12.90") + symbol());
        const auto sign = ui::utf16Length(symbol());
        const auto currency = resources.attributedParameters(ShelfLotaltyPriceViewModel::elementKey(c.mainRole, "Currency"));
        EXPECT_EQ(main.attributesAt(main.length() - sign).kern, 1.2);
        EXPECT_EQ(main.attributesAt(main.length() - sign).font, currency.font);
        const auto fraction =
            resources.attributedParameters(ShelfLotaltyPriceViewModel::elementKey(c.mainRole, "FractionalPortion"));
        EXPECT_EQ(main.attributesAt(main.length() - sign - 1).font, fraction.font);
        EXPECT_EQ(model->oldPrice().has_value(), c.promotion);
        if (c.promotion) {
            EXPECT_EQ(model->oldPrice()->attributesAt(2).strikethroughStyle, ui::UnderlineStyle::single);
        }
        EXPECT_EQ(model->loyaltyViewModel().has_value(), c.loyalty);
        if (c.loyalty) {
            EXPECT_EQ(model->loyaltyViewModel()->price.string(), "8.50" + symbol());
            EXPECT_EQ(model->loyaltyViewModel()->imageKey, "Shelf.PriceViews.Loyalty.ImageView");
            EXPECT_EQ(model->loyaltyViewModel()->details, std::optional<std::string>("1.29 per 100 g"));
        }
        EXPECT_EQ(model->costPerUnit().has_value(), c.costPerUnit);
    }
    EXPECT_FALSE(ShelfLotaltyPriceViewModel::make(product("none")));
}

// In the Brenmoor theme the club price and the struck regular price each read in one colour, the
// whole's: its cents and currency sign are not left in the body text colour.
TEST_F(PriceViewsTest, BrenmoorClubAndRegularPricesReadInOneColourEach) {
    auto item = product("club", Json::object(),
                        {{"productVariantInventoryPrice", 12.9},
                         {"productVariantInventoryPromotions",
                          Json::array({promotion("n", "9.9"), promotion("l", "8.5", true, 2)})}});
    const auto model = ShelfLotaltyPriceViewModel::make(item);
    ASSERT_TRUE(model && model->loyaltyViewModel() && model->oldPrice());
    auto& resources = ResourceManager::shared();
    const struct {
        const char* name;
        const ui::AttributedString& text;
        PriceLabelKey role;
    } cases[] = {{"club price", model->loyaltyViewModel()->price, PriceLabelKey::loyaltyPriceLabel},
                 {"regular price", *model->oldPrice(), PriceLabelKey::oldPriceLabel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto whole = resources.attributedParameters(ShelfLotaltyPriceViewModel::elementKey(c.role, "Price"));
        ASSERT_TRUE(whole.foregroundColor);
        for (std::size_t at = 0; at < c.text.length(); ++at) {
            EXPECT_EQ(c.text.attributesAt(at).foregroundColor, whole.foregroundColor) << "at " << at;
        }
    }
}

TEST_F(PriceViewsTest, LoyaltyViewShowsTheClubPriceOnlyForProductsThatHaveOne) {
    auto member = product("member", Json{{"productAttributes", Json::array({attribute(7, "costPerUnit", "2.10 / kg")})}},
                          {{"productVariantInventoryPrice", 12.9},
                           {"productVariantInventoryPromotions", Json::array({promotion("l", "8.5", true)})}});
    auto plain = product("plain", Json::object(), {{"productVariantInventoryPrice", 3.0}});
    auto view = LoyaltyPriceView::initFromNib();
    ASSERT_TRUE(view->loyaltyDetailsToDiscountConstraint);

    view->updatePrice(member, CurrencySymbolType::after, true);
    EXPECT_FALSE(view->loyaltyPriceLabel.lock()->isHidden());
    // The club price is written as the tile's own price is, the sign after the cents.
    EXPECT_EQ(view->loyaltyPriceLabel.lock()->text(), "8.50" + symbol());
    EXPECT_FALSE(view->loyaltyPriceImageView.lock()->isHidden());
    EXPECT_TRUE(view->loyaltyDetailsToDiscountConstraint->isActive());
    EXPECT_EQ(view->loyaltyPriceDetailsLabel.lock()->text(), "2.10 / kg");

    view->updatePrice(plain, CurrencySymbolType::after, true);
    EXPECT_TRUE(view->loyaltyPriceLabel.lock()->isHidden());
    EXPECT_TRUE(view->loyaltyPriceImageView.lock()->isHidden());
    EXPECT_FALSE(view->loyaltyDetailsToDiscountConstraint->isActive());
    EXPECT_TRUE(view->loyaltyPriceDetailsLabel.lock()->isHidden());
    EXPECT_EQ(view->basicPriceLabel.lock()->text(), "");
    EXPECT_EQ(view->discountPriceLabel.lock()->text(), "3.00" + symbol());
}

}  // namespace
}  // namespace kartova
