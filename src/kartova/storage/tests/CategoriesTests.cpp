#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/config/PlatformGetters.hpp"

#include "CatalogTest.hpp"

#include "kartova/storage/catalog/PromotionPresence.hpp"
#include "objectdb/RecordReads.hpp"

#include <gmock/gmock.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CategoriesTest : public test::CatalogTest {
protected:
    Categories stored(const std::string& id) { return *db().object<Categories>(db::Value(id)); }
    static Json promotions(std::initializer_list<const char*> ids) {
        Json list = Json::array();
        for (auto id : ids) list.push_back({{"promotionId", id}});
        return list;
    }
};

TEST_F(CategoriesTest, ChildrenPresentedByOrderThenListOrder) {
    category("A", {}, {{"categoryOrder", 2}});
    category("B", {}, {{"categoryOrder", 1}});
    category("C", {}, {{"categoryOrder", 1}});
    category("P", {});
    addChildren("P", {"A", "B", "C"});
    std::vector<std::string> ids;
    for (const auto& c : stored("P").sortedChildren()) ids.push_back(c.categoryId());
    EXPECT_THAT(ids, ElementsAre("B", "C", "A"));
    EXPECT_EQ(stored("A").categoryParents()[0].categoryId(), "P");
}

TEST_F(CategoriesTest, AvailableAndPromotedQueries) {
    create("Promotion", {{"promotionId", "x"}, {"promotionType", 4}});
    product("plain", {{"productRank", 5.0}});
    product("promo", {{"productRank", 1.0}, {"productInventoryPromotionCount", 2}},
            {{{"productVariantInventoryPromotions", promotions({"x"})}}});
    product("inactivePromo", {{"productRank", 9.0}, {"productIsActive", false}},
            {{{"productVariantInventoryPromotions", promotions({"x"})}}});
    product("out", {{"productRank", 7.0}}, {{{"productVariantInventoryAvailable", false}}});
    auto c = category("C", {"plain", "promo", "inactivePromo", "out"});

    EXPECT_THAT(idsOf(c.availableProducts()), ElementsAre("plain", "promo"));
    EXPECT_THAT(idsOf(c.promoFirstProducts()), ElementsAre("promo", "plain"));
    EXPECT_THAT(idsOf(c.getPromoProducts(false)), ElementsAre("promo"));
    EXPECT_THAT(idsOf(c.getPromoProducts(true)), ElementsAre("promo", "inactivePromo"));

    EXPECT_THAT(idsOf(c.getSpecialPromoProducts(PlatformSpecialPromoTypes(), true)), IsEmpty());
    Manager::defaultsSave(Json::array({4}), "platformData.special_promo_type.types", DataStorageIdentificators::platform);
    EXPECT_THAT(idsOf(c.getSpecialPromoProducts(PlatformSpecialPromoTypes(), true)), ElementsAre("inactivePromo", "promo"));
    EXPECT_THAT(idsOf(c.getSpecialPromoProducts(PlatformSpecialPromoTypes(), false)), ElementsAre("promo"));

    catalogServices().favoriteProductIds = [] { return std::vector<std::string>{"out", "plain"}; };
    EXPECT_THAT(idsOf(c.favoriteProducts()), ElementsAre("out", "plain"));
}

TEST_F(CategoriesTest, AgeLimitFollowsTheCurrentUser) {
    product("adult", {{"productAgeRestriction", 18}});
    product("kids", {{"productAgeRestriction", 0}});
    product("-1");
    auto c = category("C", {"adult", "kids", "-1"});

    // No user: age 0.
    EXPECT_THAT(idsOf(c.getAvailableProducts(false)), ElementsAre("kids", "-1"));
    catalogServices().currentUserAge = [](db::Database*) { return std::int64_t{16}; };
    EXPECT_THAT(idsOf(c.getAvailableProducts(false)), ElementsAre("kids", "-1"));
    EXPECT_THAT(idsOf(c.getAvailableProducts(true)), ElementsAre("adult", "kids", "-1"));

    EXPECT_THAT(idsOf(c.getProducts(true)), ElementsAre("adult", "kids"));
    EXPECT_THAT(idsOf(c.getProducts(false)), ElementsAre("kids", "-1"));
}

TEST_F(CategoriesTest, UserDatabaseThatFailsDropsTheAgeLimit) {
    product("adult", {{"productAgeRestriction", 18}});
    auto c = category("C", {"adult"});
    catalogServices().userDatabase = [] { return std::shared_ptr<db::Database>(); };
    test::LogLines log;
    EXPECT_THAT(idsOf(c.getAvailableProducts(false)), ElementsAre("adult"));
    EXPECT_THAT(log.lines(), ElementsAre(::testing::HasSubstr("getAvailableProducts get realm")));
}

TEST_F(CategoriesTest, PromotionProductsSortByRankThenStorePromotions) {
    product("a", {{"productRank", 3.0}, {"productInventoryPromotionCount", 1}, {"productPromotions", promotions({"10"})}});
    product("b", {{"productRank", 3.0}, {"productInventoryPromotionCount", 4}, {"productPromotions", promotions({"20"})}});
    product("c", {{"productRank", 9.0}, {"productPromotions", promotions({"10"})}});
    product("d", {{"productRank", 99.0}, {"productPromotions", promotions({"30"})}});
    product("e", {{"productRank", 50.0}, {"productIsActive", false}, {"productPromotions", promotions({"10"})}});
    auto c = category("C", {"a", "b", "c", "d", "e"});
    EXPECT_THAT(c.getPromoProductsForPromotionIds({10, 20}, false), ElementsAre("c", "b", "a"));
    EXPECT_THAT(c.getPromoProductsForPromotionIds({10, 20}, true), ElementsAre("e", "c", "b", "a"));
}

TEST_F(CategoriesTest, AvailableIdsFollowStockChangesEvenWhenTheCountStays) {
    auto a = product("a", {{"productRank", 2.0}});
    auto b = product("b", {{"productRank", 1.0}}, {{{"productVariantInventoryAvailable", false}}});
    category("C", {"a", "b"});
    auto c = stored("C");
    EXPECT_THAT(c.getAvailableProductsIds(), ElementsAre("a"));
    // Swap: still one available product, but another one.
    set(*a.activeVariant(), "productVariantInventoryAvailable", false);
    set(*b.activeVariant(), "productVariantInventoryAvailable", true);
    EXPECT_THAT(c.getAvailableProductsIds(), ElementsAre("b"));
    set(*a.activeVariant(), "productVariantInventoryAvailable", true);
    EXPECT_THAT(c.getAvailableProductsIds(), ElementsAre("a", "b"));
}

TEST_F(CategoriesTest, PromoFirstIdsAndMultiShelfIdsAreKeptByTheHandle) {
    auto a = product("a", {{"productRank", 2.0}});
    product("b", {{"productRank", 1.0}, {"productInventoryPromotionCount", 1}},
            {{{"productVariantInventoryPromotions", promotions({"x"})}}});
    category("C", {"a", "b"});
    auto c = stored("C");
    EXPECT_THAT(c.getAvailableProductsPromoFirstIds(), ElementsAre("b", "a"));
    EXPECT_THAT(c.getCachedIdsForMultiShelf(MultiShelfType::promotion, PlatformMultiShelfPromotions()), ElementsAre("b"));
    set(*a.activeVariant(), "productVariantInventoryAvailable", false);
    EXPECT_THAT(c.getAvailableProductsPromoFirstIds(), ElementsAre("b", "a"));
    EXPECT_THAT(c.getCachedIdsForMultiShelf(MultiShelfType::regular, PlatformMultiShelfPromotions()), ElementsAre("b"));
    c.clearCachedIdsForMultiShelf();
    EXPECT_THAT(c.getCachedIdsForMultiShelf(MultiShelfType::regular, PlatformMultiShelfPromotions()), ElementsAre("b"));
    EXPECT_THAT(stored("C").getAvailableProductsPromoFirstIds(), ElementsAre("b"));
}

// Whether a category holds available products of the special promotion types, or on promotion,
// is found once per state of the catalogue: asked again, nothing is read; after a commit it is
// found again, and another list of types is another question.
TEST_F(CategoriesTest, PromotionPresenceIsFoundOncePerStateOfTheCatalogue) {
    create("Promotion", {{"promotionId", "x"}, {"promotionType", 4}});
    product("plain", {{"productRank", 5.0}});
    product("promo", {{"productRank", 1.0}, {"productInventoryPromotionCount", 1}},
            {{{"productVariantInventoryPromotions", promotions({"x"})}}});
    const auto c = category("C", {"plain", "promo"});
    EXPECT_TRUE(categoryHasSpecialPromoProducts(c, {4}));
    EXPECT_FALSE(categoryHasSpecialPromoProducts(c, {5}));
    EXPECT_TRUE(categoryHasPromoProducts(c));

    const auto before = db::statementsRunOnThisThread();
    EXPECT_TRUE(categoryHasSpecialPromoProducts(c, {4}));
    EXPECT_FALSE(categoryHasSpecialPromoProducts(c, {5}));
    EXPECT_TRUE(categoryHasPromoProducts(c));
    EXPECT_EQ(db::statementsRunOnThisThread() - before, 0u) << "found again instead of kept";

    // Sold out: the catalogue's next state has neither.
    product("promo", {{"productRank", 1.0}, {"productInventoryPromotionCount", 1}},
            {{{"productVariantInventoryAvailable", false}, {"productVariantInventoryPromotions", promotions({"x"})}}});
    EXPECT_FALSE(categoryHasSpecialPromoProducts(stored("C"), {4}));
    EXPECT_FALSE(categoryHasPromoProducts(stored("C")));
}

TEST_F(CategoriesTest, MultiShelfTypeStrings) {
    EXPECT_EQ(toString(MultiShelfType::specificPromotions), "SPECIFIC_PROMOTIONS");
    EXPECT_EQ(multiShelfTypeFromString("REGULAR_PROMOTIONS"), MultiShelfType::regularPromotions);
    EXPECT_EQ(multiShelfTypeFromString("regular"), std::nullopt);
}

TEST_F(CategoriesTest, UnstoredCategoryHasNoProducts) {
    product("a");
    Categories loose;
    EXPECT_TRUE(loose.availableProducts().isEmpty());
    EXPECT_THAT(loose.getAvailableProductsIds(), IsEmpty());
}

class CategoryImagesTest : public CategoriesTest {
protected:
    void SetUp() override {
        CategoriesTest::SetUp();
        Manager::defaultsSave(true, "modules.images_support", DataStorageIdentificators::platform);
    }
    std::optional<std::vector<ProductImageURLs>> collect(const std::string& id, std::int64_t count,
                                                         CategoryImagesType type) {
        std::optional<std::vector<ProductImageURLs>> result;
        Categories(create("Categories", {{"categoryId", id}})).images(count, type, true, PlatformSpecialPromoTypes(), [&](auto urls) {
            EXPECT_TRUE(dispatch::DispatchQueue::main().isMainThread());
            result = std::move(urls);
        });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return result;
    }
    // The variant id in each image address.
    static std::vector<std::string> addresses(const std::vector<ProductImageURLs>& urls) {
        std::vector<std::string> out;
        for (const auto& u : urls) {
            const auto& url = u.imageURL.value_or("");
            const auto start = url.find("/products/") + 10;
            out.push_back(url.substr(start, url.find('/', start) - start));
        }
        return out;
    }
};

TEST_F(CategoryImagesTest, StopsAtCountAndSkipsProductsWithoutVariant) {
    product("p1", {{"productRank", 5.0}});
    product("p2", {{"productRank", 4.0}}, {});
    product("p3", {{"productRank", 3.0}});
    product("p4", {{"productRank", 2.0}});
    product("p5", {{"productRank", 1.0}});
    category("C", {"p1", "p2", "p3", "p4", "p5"});
    const auto urls = collect("C", 3, CategoryImagesType::regular);
    EXPECT_THAT(addresses(*urls), ElementsAre("p1-v1", "p3-v1", "p4-v1"));
    EXPECT_EQ(urls->front().shadowURL, "/products/p1-v1/medium/shadow/1?");
}

// A tile shows the pictures of the category's first available products in rank order, equal
// ranks in the category's own order (not the order the products were written in), whether the
// category holds a few products or most of a large catalogue.
TEST_F(CategoryImagesTest, ShowTheFirstAvailableProductsByRankTiesInTheCategorysOrder) {
    for (const int fillers : {0, 1500}) {
        SCOPED_TRACE(std::to_string(fillers) + " more products");
        std::vector<std::string> ids;
        const auto written = db().write([&] {
            for (int i = 0; i < fillers; ++i) {
                const std::string id = "filler" + std::to_string(fillers) + "-" + std::to_string(i);
                db().create("Product",
                            {{"productId", id},
                             {"productRank", 9.0 - 0.001 * i},
                             {"productVariants", Json::array({{{"productVariantId", id + "-v1"}}})}},
                            db::UpdatePolicy::modified);
                ids.push_back(id);
            }
        });
        ASSERT_FALSE(written.has_value()) << *written;
        const std::string tag = std::to_string(fillers);
        product("a" + tag, {{"productRank", 50.0}});
        product("b" + tag, {{"productRank", 50.0}});
        product("c" + tag, {{"productRank", 50.0}});
        product("bare" + tag, {{"productRank", 55.0}}, {});
        product("out" + tag, {{"productRank", 50.0}}, {{{"productVariantInventoryAvailable", false}}});
        product("top" + tag, {{"productRank", 60.0}});
        const std::vector<std::string> named = {"out" + tag, "c" + tag, "bare" + tag, "a" + tag, "b" + tag, "top" + tag};
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(ids.size() / 2), named.begin(), named.end());
        category("C" + tag, ids);
        EXPECT_THAT(addresses(*collect("C" + tag, 3, CategoryImagesType::regular)),
                    ElementsAre("top" + tag + "-v1", "c" + tag + "-v1", "a" + tag + "-v1"));
    }
}

// The first rows are read alone; when they hold too few pictures, the rest of the list is read
// in the same order, to its end.
TEST_F(CategoryImagesTest, LooksPastTheFirstRowsWhenTheyHoldTooFewPictures) {
    std::vector<std::string> ids;
    for (int i = 0; i < 40; ++i) {
        ids.push_back("bare" + std::to_string(i));
        product(ids.back(), {{"productRank", 100.0 - i}}, {});
    }
    // Sold out: the category has no available product, so every product is looked at.
    product("late1", {{"productRank", 10.0}}, {{{"productVariantInventoryAvailable", false}}});
    product("late2", {{"productRank", 9.0}}, {{{"productVariantInventoryAvailable", false}}});
    ids.push_back("late1");
    ids.push_back("late2");
    category("C", ids);
    EXPECT_THAT(addresses(*collect("C", 3, CategoryImagesType::regular)), ElementsAre("late1-v1", "late2-v1"));
}

// Kept while the catalogue stands as it was; a commit to it has them looked for again, and so
// does the shopper's age where it leaves products out.
TEST_F(CategoryImagesTest, LookedForAgainOnceTheCatalogueOrTheShoppersAgeChanges) {
    product("p1", {{"productRank", 2.0}});
    product("p2", {{"productRank", 1.0}});
    product("adult", {{"productRank", 9.0}, {"productAgeRestriction", 18}});
    const auto c = category("C", {"p1", "p2", "adult"});
    const auto ask = [&](bool cache) {
        std::optional<std::vector<ProductImageURLs>> result;
        c.images(1, CategoryImagesType::regular, cache, PlatformSpecialPromoTypes(), [&](auto urls) { result = std::move(urls); });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return addresses(result.value_or(std::vector<ProductImageURLs>{}));
    };
    EXPECT_THAT(ask(true), ElementsAre("p1-v1"));
    EXPECT_THAT(ask(true), ElementsAre("p1-v1"));
    product("p2", {{"productRank", 3.0}});
    EXPECT_THAT(ask(true), ElementsAre("p2-v1"));
    EXPECT_THAT(ask(false), ElementsAre("p2-v1"));
    catalogServices().currentUserAge = [](db::Database*) { return std::int64_t{20}; };
    EXPECT_THAT(ask(true), ElementsAre("adult-v1"));
}

TEST_F(CategoryImagesTest, FallsBackToAllProductsButMinusOne) {
    product("-1", {}, {{{"productVariantInventoryAvailable", false}}});
    product("off", {{"productIsActive", false}});
    category("C", {"-1", "off"});
    EXPECT_THAT(addresses(*collect("C", 3, CategoryImagesType::regular)), ElementsAre("off-v1"));
}

TEST_F(CategoryImagesTest, UnknownCategoryGivesAnEmptyList) {
    product("p1");
    category("C", {"p1"});
    Categories unstored;
    unstored.set("categoryId", std::string("gone"));
    std::optional<std::vector<ProductImageURLs>> result;
    unstored.images(3, CategoryImagesType::regular, false, PlatformSpecialPromoTypes(),
                    [&](auto urls) { result = std::move(urls); });
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    EXPECT_THAT(*result, IsEmpty());
}

}  // namespace
}  // namespace kartova
