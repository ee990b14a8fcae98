#include "QueryTest.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/UserRelatedInfo.hpp"

#include <gtest/gtest.h>

namespace kartova::test {
namespace {

using F = ProductsFilterType;
using K = ProductsFilterType::Kind;
using Ids = std::vector<std::string>;

class FilterPredicate : public QueryTest {
protected:
    void SetUp() override {
        QueryTest::SetUp();
        product("a",
                {{"productBrand", "A"},
                 {"productRate", 4.0},
                 {"productSortPrice", 10.0},
                 {"productAttributes", Json::array({attribute(12, "Red", "col")})},
                 {"productPromotions", Json::array({promotion("17", "Two for one", 3)})}},
                {{{"productVariantInventoryAvailable", true}}});
        product("b",
                {{"productBrand", "B"},
                 {"productRate", 3.0},
                 {"productSortPrice", 10.99},
                 {"productAgeRestriction", 18},
                 {"productAttributes", Json::array({attribute(13, "Blue", "col")})}},
                {{{"productVariantInventoryAvailable", false},
                  {"productVariantInventoryPromotions", Json::array({promotion("18", "Half price", 5)})}}});
        product("c",
                {{"productBrand", "a"},
                 {"productRate", 5.0},
                 {"productSortPrice", 20.0},
                 {"productAgeRestriction", 16},
                 {"productIsActive", false},
                 {"productAttributes", Json::array({attribute(12, "Red", "col"), attribute(21, "XL", "size")})}},
                {{{"productVariantInventoryAvailable", true}}});
        product("d",
                {{"productBrand", "C"},
                 {"productRate", 1.0},
                 {"productSortPrice", 25.0},
                 {"productAttributes", Json::array({attribute(21, "XL", "size")})}},
                {{{"productVariantInventoryAvailable", true}}});
    }
};

struct PredicateCase {
    const char* name;
    std::vector<F> filters;
    Ids expected;
};

TEST_F(FilterPredicate, FiltersAndGroups) {
    const std::vector<PredicateCase> cases = {
        {"no filter", {}, {"a", "b", "c", "d"}},
        {"brands are alternatives", {F::brand("A"), F::brand("B")}, {"a", "b"}},
        {"brand is case-sensitive", {F::brand("a")}, {"c"}},
        {"values of one attribute filter are alternatives",
         {F::productAttribute("12", "col"), F::productAttribute("13", "col")},
         {"a", "b", "c"}},
        {"two attribute filters hold together",
         {F::productAttribute("12", "col"), F::productAttribute("21", "size")},
         {"c"}},
        {"a simple attribute selects the products carrying it", {F::attribute("size")}, {"c", "d"}},
        {"simple attributes form one group", {F::attribute("size"), F::attribute("nothing")}, {"c", "d"}},
        {"a simple attribute is named by its id, not by a value's", {F::attribute("21")}, {}},
        {"a simple attribute's id is case-sensitive", {F::attribute("Size")}, {}},
        {"a simple attribute and a value hold together", {F::attribute("size"), F::productAttribute("12", "col")}, {"c"}},
        {"signed attribute value", {F::productAttribute("+21", "size")}, {"c", "d"}},
        {"non-integer attribute value selects nothing", {F::productAttribute("x12", "col")}, {}},
        {"value too large for an integer", {F::productAttribute("99999999999999999999", "col")}, {}},
        {"any promotion of the store", {F::plain(K::promotions)}, {"b"}},
        {"a specific promotion replaces any promotion", {F::plain(K::promotions), F::promotion("17")}, {"a"}},
        {"promotion of the variant's store", {F::promotion("18")}, {"b"}},
        {"promotions are alternatives", {F::promotion("17"), F::promotion("18")}, {"a", "b"}},
        {"promotion by description", {F::promotionName("Half price")}, {"b"}},
        {"one price: up to 99 cents more", {F::price(10, 10)}, {"a", "b"}},
        {"price band", {F::price(10, 20)}, {"a", "b", "c"}},
        {"reversed price band", {F::price(20, 10)}, {}},
        {"one rating: at least", {F::rating(4, 4)}, {"a", "c"}},
        {"rating band", {F::rating(3, 4)}, {"a", "b"}},
        {"age limit", {F::ageLimit(16)}, {"a", "c", "d"}},
        {"available and active", {F::plain(K::available)}, {"a", "d"}},
        {"brand and price hold together", {F::brand("A"), F::brand("a"), F::price(15, 30)}, {"c"}},
        {"range and barcode add nothing", {F::inRange("x"), F::barcode("123")}, {"a", "b", "c", "d"}},
        {"search words without words add nothing", {F::search(" ,;- ", false)}, {"a", "b", "c", "d"}},
        {"favourites of a user without favourites", {F::plain(K::favorite)}, {}},
        {"no special promotion types configured", {F::plain(K::specialPromotion)}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(matching(c.filters), c.expected) << c.name;
    }
}

TEST_F(FilterPredicate, SpecialPromotionsFromThePlatform) {
    Manager::defaultsSave(Json::array({5}), Platform::Data::SpecialPromoType::K_Types, DataStorageIdentificators::platform);
    EXPECT_EQ(matching({F::plain(K::specialPromotion)}), (Ids{"b"}));
    EXPECT_EQ(matching({F::plain(K::specialPromotion), F::brand("A")}), Ids{});
}

TEST_F(FilterPredicate, FavouritesFromTheUserDatabase) {
    const auto user = Manager::getLocalDB();
    ASSERT_NE(user, nullptr);
    user->write([&] {
        user->create("UserRelatedInfo", {{"id", "1-d"}, {"productId", "d"}, {"favorite", {{"productId", "d"}, {"isFavorite", true}}}},
                     db::UpdatePolicy::modified);
        user->create("UserRelatedInfo", {{"id", "1-a"}, {"productId", "a"}, {"favorite", {{"productId", "a"}, {"isFavorite", false}}}},
                     db::UpdatePolicy::modified);
        user->create("UserRelatedInfo", {{"id", "1-b"}, {"productId", "b"}}, db::UpdatePolicy::modified);
    });
    EXPECT_EQ(matching({F::plain(K::favorite)}), (Ids{"d"}));
}

TEST_F(FilterPredicate, CallersListIsNotChanged) {
    const std::vector<F> filters = {F::plain(K::promotions), F::promotion("17")};
    auto copy = filters;
    ProductsFilterType::buildProductPredicate(copy, false);
    EXPECT_EQ(copy.size(), 2u);

    std::vector<F> grouped = {F::plain(K::promotions), F::plain(K::promotions), F::promotion("17")};
    const auto groups = ProductsFilterType::getGroupedValues(grouped);
    ASSERT_EQ(grouped.size(), 2u);
    EXPECT_EQ(grouped[0].kind, K::promotions);
    EXPECT_EQ(groups.at("promotion"), (Ids{"17"}));
}

TEST_F(FilterPredicate, Equality) {
    EXPECT_EQ(F::rating(1, 5), F::rating(2, 3));
    EXPECT_EQ(F::price(1, 5), F::price(2, 3));
    EXPECT_EQ(F::search("a", true), F::search("b", false));
    EXPECT_EQ(F::ageLimit(1), F::ageLimit(2));
    EXPECT_EQ(F::attribute("12"), F::attribute("12"));
    EXPECT_NE(F::brand("A"), F::brand("a"));
    EXPECT_NE(F::productAttribute("1", "x"), F::productAttribute("1", "y"));
    EXPECT_NE(F::barcode("1"), F::barcode("1"));
    EXPECT_NE(F::rating(1, 1), F::price(1, 1));
    EXPECT_EQ(F::plain(K::favorite), F::plain(K::favorite));
}

TEST_F(FilterPredicate, ShelfOnlyQueriesKeepTheShelfTheyBeganOn) {
    auto shelf = Ids{"a", "c"};
    queryServices().cachedSortedProductsIds = [&] { return shelf; };
    EXPECT_EQ(matching({}, true), (Ids{"a", "c"}));
    EXPECT_EQ(ProductManager::main().lastProductsIds(), (Ids{"a", "c"}));

    shelf = {"b"};
    EXPECT_EQ(matching({F::brand("a")}, true), (Ids{"c"}));  // still the shelf filtering began on

    // A new shelf starts over from the shelf then on screen.
    ProductManager::main().newQuery(std::nullopt, {}, {}, nullptr);
    EXPECT_EQ(matching({}, true), (Ids{"b"}));

    shelf.clear();
    ProductManager::main().newQuery(std::nullopt, {}, {}, nullptr);
    EXPECT_EQ(matching({}, true), (Ids{"a", "b", "c", "d"}));
}

TEST_F(FilterPredicate, SortDescriptors) {
    using S = ProductSortingTypes;
    const auto keys = [](const std::vector<S>& types) {
        std::vector<std::string> out;
        for (const auto& d : getDescriptor(types)) out.push_back(d.keyPath + (d.ascending ? "+" : "-"));
        return out;
    };
    EXPECT_TRUE(keys({}).empty());
    EXPECT_TRUE(keys({S::searchSorting}).empty());
    EXPECT_EQ(keys({S::byRank, S::byRank}), (Ids{"productRank-"}));
    EXPECT_EQ(keys({S::priceBig, S::byRank}), (Ids{"productSortPrice-", "productRank-"}));
    EXPECT_EQ(keys({S::priceLow, S::priceBig}), (Ids{"productSortPrice+", "productSortPrice-"}));
    EXPECT_EQ(keys({S::byPromotion, S::availibility}), (Ids{"productInventoryPromotionCount-", "productInventoryAvailable-"}));

    set(*db().object<Product>(db::Value("b")), "productInventoryAvailable", false);
    const auto products = db().objects<Product>().sorted(getDescriptor({S::availibility, S::priceLow}));
    EXPECT_EQ(idsOf(products), (Ids{"a", "c", "d", "b"}));
}

}  // namespace
}  // namespace kartova::test
