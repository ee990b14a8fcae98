#include "kartova/carts/Cart.hpp"
#include "kartova/pricing/ProductOffersAnalizator.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

class PricingOffersTest : public test::CatalogTest {
protected:
    /// A promotion carried by the variants "A" and "B".
    Promotion promotion(std::int64_t type, const std::string& attributes, std::int64_t limit) {
        const Json promo = {{"promotionId", "p"},
                            {"promotionType", type},
                            {"promotionAttributes", attributes},
                            {"promotionLimit", limit}};
        for (const std::string id : {"A", "B"}) {
            product(id, {}, {Json{{"productVariantId", id}, {"productVariantInventoryPromotions", {promo}}}});
        }
        return *db().object<Promotion>(db::Value("p"));
    }
};

struct QuantityCase {
    const char* name;
    std::int64_t type;
    const char* attributes;
    std::int64_t limit;
    std::vector<std::pair<std::int64_t, std::int64_t>> heldToMissing;
};

void PrintTo(const QuantityCase& c, std::ostream* os) { *os << c.name; }

class PricingOffersQuantityTest : public PricingOffersTest, public ::testing::WithParamInterface<QuantityCase> {};

TEST_P(PricingOffersQuantityTest, MissingUnitsOfNextRealisation) {
    const auto& c = GetParam();
    Promotion p = promotion(c.type, c.attributes, c.limit);
    for (const auto& [held, missing] : c.heldToMissing) {
        EXPECT_EQ(ProductOffersAnalizator::resolveQuantity(p, held), missing) << "held " << held;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pricing, PricingOffersQuantityTest,
    ::testing::Values(
        QuantityCase{"buyThreeForPrice", 2, R"({"units": 3, "price": "10"})", 5,
                     {{0, 0}, {1, 2}, {2, 1}, {3, 0}, {4, 2}, {6, 0}, {-1, 0}}},
        QuantityCase{"limitOne", 2, R"({"units": 3})", 1, {{4, 2}, {7, 0}}},
        QuantityCase{"limitZero", 2, R"({"units": 3})", 0, {{1, 2}, {4, 0}}},
        QuantityCase{"buyTwoGetOne", 3, R"({"buyUnits": 2, "getUnits": 1})", 5, {{2, 1}, {3, 0}, {4, 2}}},
        QuantityCase{"discountOffGroup", 4, R"({"buyUnits": 1, "getUnits": 1})", 5, {{1, 1}, {2, 0}}},
        QuantityCase{"percentOffCountsGetUnits", 5, R"({"buyUnits": 2, "getUnits": 1})", 5, {{1, 0}, {2, 0}, {5, 0}}},
        QuantityCase{"newPriceSingleUnit", 1, R"({"price": "3"})", 5, {{1, 0}, {4, 0}}},
        QuantityCase{"couponSingleUnit", 7, R"({})", 5, {{2, 0}}},
        QuantityCase{"zeroUnitsNothing", 2, R"({"units": 0})", 5, {{3, 0}}},
        QuantityCase{"negativeUnitsNothing", 2, R"({"units": -3})", 5, {{3, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PricingOffersTest, BasketCountsLiveLinesOnly) {
    Promotion p = promotion(2, R"({"units": 3})", 5);
    auto users = Manager::getLocalDB();
    ASSERT_NE(users, nullptr);
    db::Object made;
    users->write([&] {
        made = users->create("Cart",
                             {{"uniqLocalId", 1},
                              {"cartId", 1},
                              {"products",
                               {{{"uniqLocalID", 1}, {"productId", "A"}, {"quantity", 2}, {"order", 1.0}},
                                {{"uniqLocalID", 2}, {"productId", "B"}, {"quantity", 9}, {"deleted", true}},
                                {{"uniqLocalID", 3}, {"productId", "C"}, {"quantity", 4}}}}},
                             db::UpdatePolicy::modified);
    });
    const Cart cart(made);
    // A's 2 units count; the deleted B line and C (not in the promotion) do not.
    EXPECT_EQ(ProductOffersAnalizator::commonProducts(cart, p), 2);
    EXPECT_EQ(ProductOffersAnalizator::resolveQuantity(p, cart), 1);
}

TEST_F(PricingOffersTest, CheckoutSkipsProblematicProducts) {
    Promotion p = promotion(3, R"({"buyUnits": 2, "getUnits": 1})", 5);
    const std::vector<ProductOffersAnalizator::CheckoutProduct> products{
        {"A", 1, false}, {"B", 5, true}, {"Z", 7, false}};
    EXPECT_EQ(ProductOffersAnalizator::commonProducts(products, p), 1);
    EXPECT_EQ(ProductOffersAnalizator::resolveQuantity(p, products), 2);
    EXPECT_EQ(ProductOffersAnalizator::resolveQuantity(p, std::nullopt), 0);
}

TEST_F(PricingOffersTest, OnlyVariantsCarryingThePromotionCount) {
    Promotion p = promotion(2, R"({"units": 5})", 5);
    // C carries a promotion of its own, D carries both: only A and D are in p's range.
    const Json other = {{"promotionId", "q"}, {"promotionType", 2}, {"promotionAttributes", R"({"units": 2})"}};
    const Json again = {{"promotionId", "p"}};
    product("C", {}, {Json{{"productVariantId", "C"}, {"productVariantInventoryPromotions", {other}}}});
    product("D", {}, {Json{{"productVariantId", "D"}, {"productVariantInventoryPromotions", {other, again}}}});
    const std::vector<ProductOffersAnalizator::CheckoutProduct> products{
        {"A", 1, false}, {"C", 3, false}, {"D", 2, false}, {"Z", 7, false}};
    EXPECT_EQ(ProductOffersAnalizator::commonProducts(products, p), 3);
    EXPECT_EQ(ProductOffersAnalizator::resolveQuantity(p, products), 2);
    Promotion q = *db().object<Promotion>(db::Value("q"));
    EXPECT_EQ(ProductOffersAnalizator::commonProducts(products, q), 5);
}

}  // namespace
}  // namespace kartova
