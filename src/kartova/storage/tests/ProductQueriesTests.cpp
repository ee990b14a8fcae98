#include "kartova/storage/ManagerProductQueries.hpp"

#include "CatalogTest.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ProductQueriesTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        product("1", {{"productRank", 1.0}, {"productSortPrice", 3.0}});
        product("2", {{"productRank", 2.0}, {"productSortPrice", 1.0}});
        product("3", {{"productRank", 3.0}, {"productSortPrice", 2.0}});
        product("inactive", {{"productRank", 9.0}, {"productIsActive", false}});
        product("out", {{"productRank", 8.0}}, {{{"productVariantInventoryAvailable", false}}});
    }
};

TEST_F(ProductQueriesTest, ById) {
    EXPECT_EQ(Manager::DBGetProductByID("2")->productId(), "2");
    EXPECT_EQ(Manager::DBGetProductByID("9"), std::nullopt);
    EXPECT_EQ(Manager::DBGetProductByID("3", &db())->productId(), "3");
    // The folder viewer passes product ids.
    EXPECT_EQ(Manager::DBGetProductByExternalID("1")->productId(), "1");
    EXPECT_EQ(Manager::DBGetProductByExternalID("nope"), std::nullopt);
}

TEST_F(ProductQueriesTest, BarcodePrefersTheExactCode) {
    product("long", {}, {{{"productVariantBarcode", "7290001234"}}});
    product("short", {}, {{{"productVariantBarcode", "729"}}});
    product("second", {}, {{{"productVariantBarcode", "000"}}, {{"productVariantBarcode", "5559876"}}});
    EXPECT_EQ(Manager::fetchProductWithBarcode("729")->productId(), "short");
    EXPECT_EQ(Manager::fetchProductWithBarcode("7290")->productId(), "long");
    EXPECT_EQ(Manager::fetchProductWithBarcode("9876")->productId(), "second");
    EXPECT_EQ(Manager::fetchProductWithBarcode("999"), std::nullopt);
}

TEST_F(ProductQueriesTest, AnExactBarcodeOfSeveralProductsGivesTheFirstStored) {
    product("twin-first", {}, {{{"productVariantBarcode", "111"}}, {{"productVariantBarcode", "4242"}}});
    product("twin-second", {}, {{{"productVariantBarcode", "4242"}}});
    // A variant no product lists is no product's code.
    create("ProductVariant", {{"productVariantId", "lone"}, {"productVariantBarcode", "31337"}});
    EXPECT_EQ(Manager::fetchProductWithBarcode("4242")->productId(), "twin-first");
    EXPECT_EQ(Manager::fetchProductWithBarcode("4242", &db())->productId(), "twin-first");
    EXPECT_EQ(Manager::fetchProductWithBarcode("31337"), std::nullopt);
}

TEST_F(ProductQueriesTest, WithIdsFiltersAndSorts) {
    auto all = Manager::fetchProductsWithIDs({"1", "inactive", "out", "3", "3", "9"}, {db::SortDescriptor{"productRank", false}}, true);
    EXPECT_THAT(idsOf(*all), ElementsAre("inactive", "out", "3", "1"));
    auto available = Manager::fetchProductsWithIDs({"1", "inactive", "out", "3"}, {db::SortDescriptor{"productRank", false}}, false);
    EXPECT_THAT(idsOf(*available), ElementsAre("3", "1"));
    auto byPrice = Manager::fetchProductsWithIDs({"1", "2", "3"}, {{"productSortPrice", true}, {"productSortPrice", true}}, false);
    EXPECT_THAT(idsOf(*byPrice), ElementsAre("2", "3", "1"));
    auto empty = Manager::fetchProductsWithIDs({}, {}, true);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
}

TEST_F(ProductQueriesTest, SortedByIdsFollowsTheList) {
    EXPECT_THAT(idsOf(Manager::DBGetSortedProductsByIDs({"3", "1", "2"})), ElementsAre("3", "1", "2"));
    EXPECT_THAT(idsOf(Manager::DBGetSortedProductsByIDs({"3", "9", "1", "3"})), ElementsAre("3", "1"));
    EXPECT_THAT(idsOf(Manager::DBGetSortedProductsByIDs({"out", "inactive"})), ElementsAre("out", "inactive"));
}

TEST_F(ProductQueriesTest, PersonalShelf) {
    EXPECT_THAT(idsOf(*Manager::DBGetPersonalShelf(true, std::vector<std::string>{"out"})), IsEmpty());
    EXPECT_THAT(idsOf(*Manager::DBGetPersonalShelf(false, std::vector<std::string>{"1", "2"})), ElementsAre("2", "1"));
    // Without ids the query engine answers.
    EXPECT_EQ(Manager::DBGetPersonalShelf(true, std::vector<std::string>{}), std::nullopt);
    std::optional<bool> asked;
    catalogServices().wholeCatalogShelf = [&](bool includeUnavailable) -> std::optional<db::Results<Product>> {
        asked = includeUnavailable;
        return db().objects<Product>();
    };
    EXPECT_EQ(Manager::DBGetPersonalShelf(true, std::nullopt)->count(), 5u);
    EXPECT_EQ(asked, true);
}

TEST_F(ProductQueriesTest, LikeAProductPrefersAlternatives) {
    product("p", {{"productAlternatives", {{{"productId", "2"}}, {{"productId", "out"}}}}});
    category("C", {"p", "1"});
    for (bool includeUnavailable : {true, false}) {
        auto like = Manager::fetchProductsLikeProductID("p", includeUnavailable);
        EXPECT_THAT(idsOf(*like.products), ElementsAre("2"));
        EXPECT_EQ(like.category, "C");
    }
}

TEST_F(ProductQueriesTest, LikeAProductFallsBackToItsSmallestCategory) {
    product("p", {{"productRank", 0.5}});
    category("big", {"p", "1", "2", "3", "out"});
    category("small", {"p", "2", "out"});
    auto available = Manager::fetchProductsLikeProductID("p", false);
    EXPECT_EQ(available.category, "small");
    EXPECT_THAT(idsOf(*available.products), ElementsAre("2", "p"));
    auto all = Manager::DBGetProductsLikeProductID("p", true, &db());
    EXPECT_THAT(idsOf(*all.products), ElementsAre("out", "2", "p"));
}

TEST_F(ProductQueriesTest, LikeAnUnknownOrUncategorisedProductGivesNothing) {
    auto unknown = Manager::fetchProductsLikeProductID("nope", true);
    EXPECT_EQ(unknown.products, std::nullopt);
    EXPECT_EQ(unknown.category, "");
    auto loose = Manager::fetchProductsLikeProductID("1", true);
    EXPECT_EQ(loose.products, std::nullopt);
    EXPECT_EQ(loose.category, "");
}

}  // namespace
}  // namespace kartova
