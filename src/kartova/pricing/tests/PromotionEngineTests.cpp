#include "kartova/pricing/CartCalculatorResult.hpp"
#include "kartova/pricing/DeliveryCart.hpp"
#include "kartova/pricing/DiscountCalculator.hpp"
#include "kartova/pricing/KovaCartPrice.hpp"
#include "support/KartovaTest.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kartova {
namespace {

using Promotions = std::vector<KovaPromotionPtr>;
using Range = std::vector<std::string>;

struct Line {
    std::string id;
    std::int64_t quantity;
    double price;
    double saleStep = 1.0;
};

std::vector<KovaCartProductPtr> lines(const std::vector<Line>& specs) {
    std::vector<KovaCartProductPtr> result;
    for (const auto& s : specs) {
        result.push_back(std::make_shared<SimpleCartProduct>(s.id, s.quantity, s.price, s.saleStep));
    }
    return result;
}

KovaCartPrice price(const std::vector<Line>& specs, Promotions promotions, std::vector<DeliveryLevel> levels = {},
                    bool delivery = false) {
    std::shared_ptr<const KovaCart> cart;
    if (delivery) {
        cart = std::make_shared<DeliveryCart>(lines(specs), std::move(promotions), levels);
    } else {
        cart = std::make_shared<BasicCart>(lines(specs), std::move(promotions));
    }
    return KovaCartPrice::fromConclusions(*DiscountCalculator(cart).greedyAccountant());
}

template <class T, class... A>
KovaPromotionPtr make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

// --- Promotion kinds: a table of baskets and the summaries they must give ---------------------

struct PromotionCase {
    const char* name;
    std::vector<Line> basket;
    std::function<Promotions()> promotions;
    double total;
    double final;
};

void PrintTo(const PromotionCase& c, std::ostream* os) { *os << c.name; }

class PricingPromotionKindsTest : public test::KartovaTest, public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(PricingPromotionKindsTest, PricesBasket) {
    const auto& c = GetParam();
    const KovaCartPrice summary = price(c.basket, c.promotions());
    EXPECT_NEAR(summary.total, c.total, 1e-9);
    EXPECT_NEAR(summary.final, c.final, 1e-9);
    EXPECT_NEAR(summary.discount, c.total - c.final, 1e-9);
    EXPECT_EQ(summary.delivery, 0.0);
    EXPECT_TRUE(summary.canPurchase);
}

const Range A{"A"};

INSTANTIATE_TEST_SUITE_P(
    Engine, PricingPromotionKindsTest,
    ::testing::Values(
        PromotionCase{"emptyCart", {}, [] { return Promotions{make<NewPricePromotion>(A, 1.0)}; }, 0, 0},
        PromotionCase{"noPromotions", {{"A", 2, 5}, {"B", 1, 3}}, [] { return Promotions{}; }, 13, 13},
        PromotionCase{"promotionOfOtherProduct", {{"B", 2, 5}},
                      [] { return Promotions{make<NewPricePromotion>(A, 1.0)}; }, 10, 10},
        // New price
        PromotionCase{"newPriceEveryUnit", {{"A", 3, 4}}, [] { return Promotions{make<NewPricePromotion>(A, 2.5)}; },
                      12, 7.5},
        PromotionCase{"newPriceAboveShelfPriceIgnored", {{"A", 2, 2}},
                      [] { return Promotions{make<NewPricePromotion>(A, 3.0)}; }, 4, 4},
        PromotionCase{"newPriceZeroMakesFree", {{"A", 2, 2}},
                      [] { return Promotions{make<NewPricePromotion>(A, 0.0)}; }, 4, 0},
        PromotionCase{"newPriceNegativeSkipped", {{"A", 2, 2}},
                      [] { return Promotions{make<NewPricePromotion>(A, -1.0)}; }, 4, 4},
        // Buy X for Y
        PromotionCase{"buyXForYTwoGroups", {{"A", 7, 4}},
                      [] { return Promotions{make<BuyXForYPromotion>(A, 3, 10.0)}; }, 28, 24},
        PromotionCase{"buyXForYShortOfGroup", {{"A", 2, 4}},
                      [] { return Promotions{make<BuyXForYPromotion>(A, 3, 10.0)}; }, 8, 8},
        PromotionCase{"buyXForYDearerThanShelfIgnored", {{"A", 2, 4}},
                      [] { return Promotions{make<BuyXForYPromotion>(A, 2, 10.0)}; }, 8, 8},
        PromotionCase{"buyXForYZeroUnitsSkipped", {{"A", 2, 4}},
                      [] { return Promotions{make<BuyXForYPromotion>(A, 0, 10.0)}; }, 8, 8},
        PromotionCase{"buyXForYNegativePriceSkipped", {{"A", 2, 4}},
                      [] { return Promotions{make<BuyXForYPromotion>(A, 2, -3.0)}; }, 8, 8},
        PromotionCase{"buyXForYAcrossRange", {{"A", 1, 6}, {"B", 1, 6}},
                      [] { return Promotions{make<BuyXForYPromotion>(Range{"A", "B"}, 2, 10.0)}; }, 12, 10},
        // Buy X get Y
        PromotionCase{"buyXGetYOneFree", {{"A", 3, 10}}, [] { return Promotions{make<BuyXGetYPromotion>(A, 2, 1)}; },
                      30, 20},
        PromotionCase{"buyXGetYTwice", {{"A", 7, 10}}, [] { return Promotions{make<BuyXGetYPromotion>(A, 2, 1)}; },
                      70, 50},
        PromotionCase{"buyXGetYShort", {{"A", 2, 10}}, [] { return Promotions{make<BuyXGetYPromotion>(A, 2, 1)}; },
                      20, 20},
        PromotionCase{"buyXGetYBuyUnitsFromLaterLines", {{"A", 1, 8}, {"B", 1, 4}},
                      [] { return Promotions{make<BuyXGetYPromotion>(Range{"A", "B"}, 1, 1)}; }, 12, 4},
        PromotionCase{"buyXGetYNegativeSkipped", {{"A", 3, 10}},
                      [] { return Promotions{make<BuyXGetYPromotion>(A, -2, 1)}; }, 30, 30},
        PromotionCase{"buyXGetYOverflowSkipped", {{"A", 3, 10}},
                      [] {
                          return Promotions{make<BuyXGetYPromotion>(A, std::numeric_limits<std::int64_t>::max(), 1)};
                      },
                      30, 30},
        // Buy X get Y with Z off
        PromotionCase{"percentOffHalf", {{"A", 4, 8}},
                      [] { return Promotions{make<BuyXGetYWithZPercentOffPromotion>(A, 1, 1, 0.5)}; }, 32, 24},
        PromotionCase{"percentOffNegativeGetSkipped", {{"A", 4, 8}},
                      [] { return Promotions{make<BuyXGetYWithZPercentOffPromotion>(A, 2, -1, 0.5)}; }, 32, 32},
        PromotionCase{"percentOffAboveWholeSkipped", {{"A", 4, 8}},
                      [] { return Promotions{make<BuyXGetYWithZPercentOffPromotion>(A, 1, 1, 1.5)}; }, 32, 32},
        PromotionCase{"discountOffQuarter", {{"A", 3, 10}},
                      [] { return Promotions{make<BuyXGetYWithZDiscountOff>(A, 2, 1, 0.25)}; }, 30, 27.5},
        // Several promotions compete: the one listed first picks first
        PromotionCase{"newPriceThenPercent", {{"A", 2, 8}},
                      [] {
                          return Promotions{make<NewPricePromotion>(A, 3.0),
                                            make<BuyXGetYWithZPercentOffPromotion>(A, 1, 1, 0.5)};
                      },
                      16, 4.5},
        PromotionCase{"percentThenNewPrice", {{"A", 2, 8}},
                      [] {
                          return Promotions{make<BuyXGetYWithZPercentOffPromotion>(A, 1, 1, 0.5),
                                            make<NewPricePromotion>(A, 3.0)};
                      },
                      16, 6},
        PromotionCase{"percentThenNewPriceFourUnits", {{"A", 4, 8}},
                      [] {
                          return Promotions{make<BuyXGetYWithZPercentOffPromotion>(A, 1, 1, 0.5),
                                            make<NewPricePromotion>(A, 3.0)};
                      },
                      32, 12},
        PromotionCase{"dearerSecondNewPriceIgnored", {{"A", 2, 8}},
                      [] { return Promotions{make<NewPricePromotion>(A, 2.0), make<NewPricePromotion>(A, 3.0)}; }, 16,
                      4},
        PromotionCase{"freeUnitNotDiscountedAgain", {{"A", 3, 10}},
                      [] { return Promotions{make<BuyXGetYPromotion>(A, 2, 1), make<NewPricePromotion>(A, 5.0)}; },
                      30, 10},
        // Weighed items: the quantity counts sale steps, priced per step
        PromotionCase{"weighedNewPrice", {{"W", 250, 0.02}},
                      [] { return Promotions{make<NewPricePromotion>(Range{"W"}, 0.015)}; }, 5, 3.75},
        PromotionCase{"weighedBuyXForY", {{"W", 500, 0.02}, {"A", 1, 2}},
                      [] { return Promotions{make<BuyXForYPromotion>(Range{"W"}, 250, 4.0)}; }, 12, 10},
        // Sold by weight: the price is per kilogram and a unit is one sale step of it
        PromotionCase{"perKilogramAlone", {{"W", 1, 27.37, 0.1}}, [] { return Promotions{}; }, 2.737, 2.737},
        PromotionCase{"perKilogramAmongPieces", {{"A", 2, 4}, {"W", 3, 27.37, 0.1}, {"B", 1, 3}},
                      [] { return Promotions{}; }, 19.211, 19.211},
        PromotionCase{"perKilogramPercentOff", {{"W", 4, 20, 0.25}},
                      [] { return Promotions{make<BuyXGetYWithZPercentOffPromotion>(Range{"W"}, 1, 1, 0.5)}; }, 20,
                      15},
        PromotionCase{"perKilogramPercentOffAmongPieces", {{"W", 2, 30, 0.1}, {"A", 2, 4}},
                      [] { return Promotions{make<BuyXGetYWithZPercentOffPromotion>(Range{"W", "A"}, 1, 1, 0.5)}; },
                      14, 10.5},
        PromotionCase{"perKilogramNewPrice", {{"W", 3, 20, 0.1}},
                      [] { return Promotions{make<NewPricePromotion>(Range{"W"}, 15.0)}; }, 6, 4.5},
        PromotionCase{"perKilogramNewPriceAboveShelfIgnored", {{"W", 3, 20, 0.1}},
                      [] { return Promotions{make<NewPricePromotion>(Range{"W"}, 25.0)}; }, 6, 6},
        PromotionCase{"perKilogramNewPriceOverPiecesToo", {{"W", 2, 20, 0.5}, {"A", 1, 4}},
                      [] { return Promotions{make<NewPricePromotion>(Range{"W", "A"}, 3.0)}; }, 24, 6},
        PromotionCase{"perKilogramOneFree", {{"W", 3, 20, 0.1}},
                      [] { return Promotions{make<BuyXGetYPromotion>(Range{"W"}, 2, 1)}; }, 6, 4},
        PromotionCase{"perKilogramBundleIsItsOwnPrice", {{"W", 3, 20, 0.1}},
                      [] { return Promotions{make<BuyXForYPromotion>(Range{"W"}, 3, 5.0)}; }, 6, 5},
        PromotionCase{"stepThatIsNoAmountCountsAsAPiece", {{"A", 2, 4, 0}, {"B", 1, 3, -0.5}, {"C", 1, 2, std::nan("")}},
                      [] { return Promotions{}; }, 13, 13},
        // Lines that give no units
        PromotionCase{"zeroQuantityLine", {{"A", 0, 5}, {"B", 1, 3}},
                      [] { return Promotions{make<NewPricePromotion>(A, 1.0)}; }, 3, 3},
        PromotionCase{"negativeQuantityCountsAsNone", {{"A", -2, 5}, {"B", 1, 3}},
                      [] { return Promotions{make<NewPricePromotion>(A, 1.0)}; }, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Delivery fee levels ----------------------------------------------------------------------

struct DeliveryCase {
    const char* name;
    std::vector<Line> basket;
    std::vector<DeliveryLevel> levels;
    double productsFinal;
    double fee;
    bool hasItem;
};

void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

class PricingDeliveryFeeTest : public test::KartovaTest, public ::testing::WithParamInterface<DeliveryCase> {};

const std::vector<DeliveryLevel> kSteps{{0, 30}, {200, 15}, {400, 0}};

TEST_P(PricingDeliveryFeeTest, FeeFallsAsBasketCrossesLevels) {
    const auto& c = GetParam();
    const auto summary = price(c.basket, {}, c.levels, true);
    EXPECT_NEAR(summary.delivery, c.fee, 1e-9);
    EXPECT_NEAR(summary.final, c.productsFinal + c.fee, 1e-9);
    // The line price of the delivery item is the first level's fee.
    const double firstFee = c.hasItem ? c.levels.front().deliveryCost : 0.0;
    EXPECT_NEAR(summary.total, c.productsFinal + firstFee, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, PricingDeliveryFeeTest,
    ::testing::Values(DeliveryCase{"noLevels", {{"A", 1, 10}}, {}, 10, 0, false},
                      DeliveryCase{"oneLevel", {{"A", 1, 1000}}, {{0, 30}}, 1000, 30, true},
                      DeliveryCase{"emptyBasketPaysFirstFee", {}, kSteps, 0, 30, true},
                      DeliveryCase{"belowSecondLevel", {{"A", 1, 199.99}}, kSteps, 199.99, 30, true},
                      DeliveryCase{"exactlySecondLevel", {{"A", 2, 100}}, kSteps, 200, 15, true},
                      DeliveryCase{"betweenLevels", {{"A", 1, 250}}, kSteps, 250, 15, true},
                      DeliveryCase{"aboveLastLevel", {{"A", 1, 450}}, kSteps, 450, 0, true},
                      DeliveryCase{"defaultHomeDeliveryFree", {{"A", 1, 50}}, {{0, 50}, {50, 0}}, 50, 0, true},
                      DeliveryCase{"defaultHomeDeliveryPaid", {{"A", 1, 49.5}}, {{0, 50}, {50, 0}}, 49.5, 50, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PricingDeliveryFeeRulesTest, ThresholdsUseDiscountedPrices) {
    // 210 on the shelf, 190 after the promotion: below the 200 level, so the fee stays 30.
    const auto summary = price({{"A", 2, 105}}, {make<NewPricePromotion>(A, 95.0)}, kSteps, true);
    EXPECT_NEAR(summary.delivery, 30, 1e-9);
    EXPECT_NEAR(summary.final, 220, 1e-9);
    EXPECT_NEAR(summary.total, 240, 1e-9);
    EXPECT_NEAR(summary.discount, 20, 1e-9);
}

TEST(PricingDeliveryFeeRulesTest, DeliveryItemIsLastConclusionAndPromotionsFollowProducts) {
    DeliveryCart cart(lines({{"A", 1, 10}}), {make<NewPricePromotion>(A, 5.0)}, kSteps);
    ASSERT_EQ(cart.getProducts().size(), 2u);
    EXPECT_EQ(cart.getProducts().back()->getProductId(), DeliveryCart::deliveryItemId);
    EXPECT_EQ(cart.getProducts().back()->getPricePerUnit(), 30);
    ASSERT_EQ(cart.getPromotions().size(), 3u);
    const auto* second = dynamic_cast<const DeliveryPromotion*>(cart.getPromotions()[1].get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getMinPurchase(), 200 + 30);
    EXPECT_EQ(second->getDiscountValue(), 15);
    EXPECT_EQ(second->getRealizationsLimit(), 1);
    EXPECT_EQ(second->promoId, "");

    const auto conclusions = DiscountCalculator(std::make_shared<DeliveryCart>(cart)).greedyAccountant();
    ASSERT_EQ(conclusions->getValueAbles().size(), 2u);
    EXPECT_EQ(conclusions->getValueAbles().back()->productId(), DeliveryCart::deliveryItemId);
}

// --- Model answers, equality and hashing ----------------------------------------------------------

TEST(PricingPromotionModelTest, AnswersOfEachKind) {
    const BuyXGetYPromotion buyGet(A, 2, 1);
    EXPECT_EQ(buyGet.getDiscountType(), KovaPromotion::DiscountType::fixedPrice);
    EXPECT_EQ(buyGet.getDiscountValue(), 0.0);
    EXPECT_EQ(buyGet.getBuyUnitsNeeded(), 2);
    EXPECT_EQ(buyGet.getUnitsNeeded(), 1);
    EXPECT_EQ(buyGet.getRealizationsLimit(), std::numeric_limits<std::int64_t>::max());

    const BuyXForYPromotion forY(A, 4, 10.0);
    EXPECT_EQ(forY.getDiscountValue(), 2.5);
    EXPECT_EQ(forY.getUnitsNeeded(), 4);
    EXPECT_EQ(forY.getBuyUnitsNeeded(), 0);
    EXPECT_FALSE(BuyXForYPromotion(A, 0, 10.0).hasSoundTerms());

    const KovaPromotion base;
    EXPECT_EQ(base.getDiscountType(), KovaPromotion::DiscountType::simple);
    EXPECT_EQ(base.getRealizationsLimit(), 0);
    EXPECT_TRUE(base.getBuyRange().empty());
    EXPECT_TRUE(base.isApplyRule(KovaPromotion::PromotionRule::allowFurtherDiscounts));

    EXPECT_EQ(KovaPromotion::discountTypeFromRaw(1), KovaPromotion::DiscountType::percent);
    EXPECT_EQ(KovaPromotion::discountTypeFromRaw(3), std::nullopt);
}

TEST(PricingPromotionModelTest, EqualityComparesTermsNotIdsOrClasses) {
    const NewPricePromotion newPrice(A, 2.0, "p1");
    const BuyXForYPromotion forOne(A, 1, 2.0, "p2");
    EXPECT_TRUE(newPrice == forOne);
    EXPECT_EQ(newPrice.hashValue(), forOne.hashValue());
    EXPECT_FALSE(newPrice == NewPricePromotion(Range{"B"}, 2.0));
    EXPECT_FALSE(newPrice == NewPricePromotion(A, 2.5));
    EXPECT_FALSE(BuyXGetYPromotion(A, 2, 1) == BuyXGetYPromotion(A, 1, 1));
}

// --- Units and passes -----------------------------------------------------------------------------

TEST(PricingProductUnitTest, HistogramAndRecords) {
    auto line = std::make_shared<SimpleCartProduct>("A", 1, 10.0);
    ProductUnit unit(line);
    const KovaPromotionPtr percent = make<BuyXGetYWithZPercentOffPromotion>(A, 1, 1, 0.25);
    unit.applyDiscount(percent);
    EXPECT_DOUBLE_EQ(unit.currentPrice, 7.5);
    EXPECT_THAT(unit.discountHistogram, ::testing::ElementsAre(0.0, 2.5, 0.0));
    ASSERT_EQ(unit.realization.getRealization.size(), 1u);
    EXPECT_FALSE(unit.isBlocked);

    // A simple amount off larger than the price stops at 0.
    class AmountOff : public AbstractPromotion {
    public:
        AmountOff() : AbstractPromotion(Range{"A"}, "off") {}
        std::int64_t getUnitsNeeded() const override { return 1; }
        double getDiscountValue() const override { return 100.0; }
    };
    unit.applyDiscount(std::make_shared<AmountOff>());
    EXPECT_EQ(unit.currentPrice, 0.0);
    EXPECT_DOUBLE_EQ(unit.discountHistogram[2], 7.5);
}

TEST(PricingCartPromotionTest, SelectionAndTrimming) {
    std::vector<ProductUnitPtr> units;
    for (const auto& [id, p] : std::vector<std::pair<std::string, double>>{{"A", 3}, {"B", 1}, {"A", 2}, {"C", 9}}) {
        units.push_back(std::make_shared<ProductUnit>(std::make_shared<SimpleCartProduct>(id, 1, p)));
    }
    auto picked = CartPromotion::intersection(units, {"A", "B"});
    ASSERT_EQ(picked.size(), 3u);
    EXPECT_EQ(picked[1], units[1].get());

    auto list = picked;
    auto last = CartPromotion::getSelectedItemsRemovingByFlags(list, true, 2);
    EXPECT_THAT(last, ::testing::ElementsAre(units[1].get(), units[2].get()));
    EXPECT_THAT(list, ::testing::ElementsAre(units[0].get()));
    EXPECT_TRUE(CartPromotion::getSelectedItemsRemovingByFlags(list, false, 0).empty());

    // Sorted by price: B(1), A(2), A(3); runs B | A A; count 2 keeps the A pair only.
    list = picked;
    CartPromotion::removeIfUnitsLessThen(list, true, 2);
    EXPECT_THAT(list, ::testing::ElementsAre(units[2].get(), units[0].get()));
    list = picked;
    CartPromotion::removeIfUnitsLessThen(list, true, 0);
    EXPECT_EQ(list.size(), 3u);
}

TEST(PricingCartPromotionTest, BuyOnlyRealisationsRecordEveryUnitOnce) {
    auto cart = std::make_shared<BasicCart>(lines({{"A", 1, 5}, {"B", 1, 5}}),
                                            Promotions{make<BuyXGetYPromotion>(Range{"A", "B"}, 1, 0)});
    const auto conclusions = DiscountCalculator(cart).greedyAccountant();
    ASSERT_EQ(conclusions->promotions.size(), 1u);
    EXPECT_EQ(conclusions->promotions[0]->appliedRealizations(), 2);
    for (const auto& unit : conclusions->productUnits) {
        EXPECT_EQ(unit->realization.buyRealization.size(), 1u);
        EXPECT_TRUE(unit->realization.getRealization.empty());
        EXPECT_EQ(unit->currentPrice, 5);
    }
}

TEST(PricingCartPromotionTest, NonFiniteMinimumPurchaseTotalAppliesNothing) {
    auto cart = std::make_shared<DeliveryCart>(lines({{"A", 1, std::numeric_limits<double>::quiet_NaN()}}),
                                               Promotions{}, std::vector<DeliveryLevel>{{0, 30}, {10, 0}});
    const auto conclusions = DiscountCalculator(cart).greedyAccountant();
    EXPECT_EQ(conclusions->productUnits.back()->currentPrice, 30);
}

// --- Conclusions ------------------------------------------------------------------------------------

TEST(PricingCartConclusionsTest, GroupsRunsOfOneProductAndKeepsThem) {
    auto cart = std::make_shared<BasicCart>(lines({{"A", 2, 5}, {"B", 1, 3}}),
                                            Promotions{make<NewPricePromotion>(Range{"B"}, 1.0)});
    const auto conclusions = DiscountCalculator(cart).greedyAccountant();
    const auto& groups = conclusions->getValueAbles();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(&groups, &conclusions->getValueAbles());
    EXPECT_EQ(groups[0]->getValueAbles().size(), 2u);
    EXPECT_EQ(groups[0]->getValueAbles()[0], groups[0]->getValueAbles()[0]);
    EXPECT_DOUBLE_EQ(conclusions->computeOriginalPrice(), 13);
    EXPECT_DOUBLE_EQ(conclusions->computePrice(), 11);
    EXPECT_DOUBLE_EQ(conclusions->computeDiscount(), 2);
    EXPECT_EQ(conclusions->getPromotions("B").size(), 1u);
    EXPECT_TRUE(conclusions->getPromotions("A").empty());
}

TEST(PricingCartConclusionsTest, AdjacentLinesOfOneProductBothCount) {
    const auto summary = price({{"A", 1, 5}, {"A", 2, 4}}, {});
    EXPECT_DOUBLE_EQ(summary.total, 13);
    EXPECT_DOUBLE_EQ(summary.final, 13);
}

TEST(PricingCartConclusionsTest, RunningTwiceStartsFromFreshUnits) {
    auto cart = std::make_shared<BasicCart>(lines({{"A", 2, 8}}), Promotions{make<NewPricePromotion>(A, 3.0)});
    const DiscountCalculator calculator(cart);
    const auto first = calculator.greedyAccountant();
    const auto second = calculator.greedyAccountant();
    EXPECT_DOUBLE_EQ(first->computePrice(), 6);
    EXPECT_DOUBLE_EQ(second->computePrice(), 6);
    EXPECT_NE(first->productUnits[0], second->productUnits[0]);
}

TEST(PricingCartCalculatorResultTest, OneSummaryPerRetailer) {
    auto one = DiscountCalculator(std::make_shared<BasicCart>(lines({{"A", 3, 10}}), Promotions{})).greedyAccountant();
    auto two = DiscountCalculator(std::make_shared<BasicCart>(lines({{"A", 1, 30}}),
                                                              Promotions{make<NewPricePromotion>(A, 25.0)}))
                   .greedyAccountant();
    const CartCalculatorResult result({{1, one}, {2, two}});
    const auto prices = result.getPricesResult();
    ASSERT_EQ(prices.size(), 2u);
    EXPECT_DOUBLE_EQ(prices.at(2).total, 30);
    EXPECT_DOUBLE_EQ(prices.at(2).final, 25);
    EXPECT_DOUBLE_EQ(prices.at(2).discount, 5);
    EXPECT_EQ(prices.at(2).delivery, 0);
    EXPECT_TRUE(prices.at(2).canPurchase);
    EXPECT_EQ(result.getSingleResult(), nullptr);
}

}  // namespace
}  // namespace kartova
