#include "CatalogTest.hpp"

#include "kartova/storage/catalog/ProductCategories.hpp"

#include "objectdb/BulkLists.hpp"

#include <gmock/gmock.h>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using test::LogLines;

class ProductRecordTest : public test::CatalogTest {};

TEST_F(ProductRecordTest, NewRecordsCarryTheFileDefaults) {
    const ProductVariant variant;
    EXPECT_EQ(variant.productVariantId(), "-999");
    EXPECT_EQ(variant.productVariantName(), std::nullopt);
    EXPECT_EQ(variant.productVariantInventoryPrice(), std::nullopt);
    EXPECT_TRUE(variant.productVariantInventoryAvailable());
    EXPECT_TRUE(variant.productVariantInventoryPromotions().isEmpty());

    const ProductAttribute attribute;
    EXPECT_EQ(attribute.productAttributeId(), -999);
    EXPECT_EQ(attribute.productAttribute(), std::nullopt);

    const Product product;
    EXPECT_TRUE(product.productIsActive());
    EXPECT_TRUE(product.productInventoryAvailable());
    EXPECT_EQ(product.productMaxQuantity(), std::nullopt);
    EXPECT_EQ(product.productRange(), std::nullopt);
    EXPECT_EQ(product.activeVariant(), std::nullopt);
    EXPECT_EQ(product.productVariantBarcode(), "");
    EXPECT_FALSE(product.productHasImage());
}

TEST_F(ProductRecordTest, TransientValuesGetNoColumn) {
    const auto& schema = Product::schema();
    for (const char* name : {"currentPrice", "nonPromotionPrice", "newPricePromotion", "loyaltyPrice", "loyaltyPromotion"}) {
        EXPECT_EQ(schema.property(name), nullptr) << name;
    }
    EXPECT_TRUE(schema.property("productName")->indexed);
    EXPECT_TRUE(schema.property("productBrand")->indexed);
    EXPECT_EQ(schema.primaryKey()->name, "productId");
}

TEST_F(ProductRecordTest, FirstVariantStandsForTheProduct) {
    auto p = product("p1", {{"productMeasure", 2}},
                     {{{"productVariantBarcode", "111"}, {"productVariantHasImage", true}, {"productVariantHas360", true},
                       {"productVariantImages", "[\"7\"]"}, {"productVariantInventoryPrice", 4.5}},
                      {{"productVariantBarcode", "222"}, {"productVariantInventoryPrice", 9.0}}});
    EXPECT_EQ(p.activeVariant()->productVariantId(), "p1-v1");
    EXPECT_EQ(p.productVariantBarcode(), "111");
    EXPECT_EQ(p.productInventoryPrice(), 4.5);
    EXPECT_TRUE(p.productHasImage());
    EXPECT_TRUE(p.panoramaAvailable());
    EXPECT_EQ(p.productImages(), "[\"7\"]");
    EXPECT_EQ(p.measureType(), ProductMeasureType::liter);

    db().write([&] { p.setProductInventoryPrice(6.0); });
    EXPECT_EQ(p.productVariants()[0].productVariantInventoryPrice(), 6.0);
    EXPECT_EQ(p.productVariants()[1].productVariantInventoryPrice(), 9.0);
}

TEST_F(ProductRecordTest, VariantBacklinksReachProductAndInventoryRows) {
    auto p = product("p1");
    create("Store", {{"storeId", "s1"}});
    create("Store", {{"storeId", "s2"}});
    create("Inventory", {{"inventoryId", "i1"}, {"inventoryStore", {{"storeId", "s1"}}},
                         {"inventoryProductVariant", {{"productVariantId", "p1-v1"}}}});
    create("Inventory", {{"inventoryId", "i2"}, {"inventoryStore", {{"storeId", "s2"}}},
                         {"inventoryProductVariant", {{"productVariantId", "p1-v1"}}}});
    const auto variant = *p.activeVariant();
    ASSERT_EQ(variant.product().count(), 1u);
    EXPECT_EQ(variant.product()[0].productId(), "p1");
    EXPECT_EQ(variant.inventory().count(), 2u);
    EXPECT_EQ(p.inventory()->inventoryId(), "i1");
}

TEST_F(ProductRecordTest, MeasureTypeAcceptsZeroToThree) {
    EXPECT_EQ(productMeasureTypeFromRaw(0), ProductMeasureType::item);
    EXPECT_EQ(productMeasureTypeFromRaw(3), ProductMeasureType::lbs);
    EXPECT_EQ(productMeasureTypeFromRaw(4), std::nullopt);
    EXPECT_EQ(productMeasureTypeFromRaw(-1), std::nullopt);
    EXPECT_EQ(product("p9", {{"productMeasure", 9}}).measureType(), ProductMeasureType::item);

    EXPECT_EQ(text(ProductMeasureType::gram), "");
    catalogServices().localizedString = [](std::string_view key) { return "text of " + std::string(key); };
    EXPECT_EQ(text(ProductMeasureType::gram), "text of General.Measurements.KgShorty");
}

// --- Categories of a product ----------------------------------------------------------------

TEST_F(ProductRecordTest, ProductCategoryIsTheLeafWithFewestProducts) {
    product("p1");
    product("p2");
    product("p3");
    category("A", {"p1", "p2", "p3"});
    category("B", {"p1"});
    category("P", {"p1"});
    addChildren("P", {"A", "B"});
    const auto p1 = *db().object<Product>(db::Value("p1"));
    EXPECT_EQ(p1.productCategory()->categoryId(), "B");
    EXPECT_THAT(p1.getCategoriesIDs(), ElementsAre("B"));
}

TEST_F(ProductRecordTest, ProductCategoryFollowsCategoryWritesAndOutlivesOthers) {
    product("p1");
    product("p2");
    product("p3");
    category("A", {"p1", "p2"});
    category("B", {"p1"});
    const auto p1 = *db().object<Product>(db::Value("p1"));
    EXPECT_EQ(p1.productCategory()->categoryId(), "B");
    // A commit that writes products only: the counts read before still hold.
    set(*db().object<Product>(db::Value("p3")), "productName", std::string("Renamed"));
    EXPECT_EQ(p1.productCategory()->categoryId(), "B");
    // B grows past A (its list only), then A is emptied: each answer follows.
    category("B", {"p1", "p2", "p3"});
    EXPECT_EQ(p1.productCategory()->categoryId(), "A");
    category("A", {"p1"});
    EXPECT_EQ(p1.productCategory()->categoryId(), "A");
    category("A", {"p2"});
    EXPECT_EQ(p1.productCategory()->categoryId(), "B");
}

// A product's only leaf is its own whatever its size; once that leaf gets a child it is a parent,
// and the product's own category is the other leaf listing it.
TEST_F(ProductRecordTest, ProductCategoryFollowsALeafBecomingAParent) {
    product("p1");
    product("p2");
    product("p3");
    category("A", {"p1", "p2", "p3"});
    category("B", {"p2"});
    category("P", {"p1"});
    addChildren("P", {"B"});
    EXPECT_EQ(db().object<Product>(db::Value("p1"))->productCategory()->categoryId(), "A");
    addChildren("A", {"B"});
    ASSERT_EQ(db().object<Categories>(db::Value("A"))->categoryProducts().count(), 3u);
    const auto p1 = *db().object<Product>(db::Value("p1"));
    EXPECT_EQ(p1.productCategory(), std::nullopt);
    EXPECT_EQ(db().object<Product>(db::Value("p2"))->productCategory()->categoryId(), "B");
    EXPECT_EQ(db().object<Product>(db::Value("p3"))->productCategory(), std::nullopt);
}

TEST_F(ProductRecordTest, EqualLeavesKeepBacklinkOrder) {
    product("p1");
    product("p2");
    category("A", {"p1", "p2"});
    category("B", {"p1", "p2"});
    EXPECT_EQ(db().object<Product>(db::Value("p1"))->productCategory()->categoryId(), "A");
}

// A search asks for the categories of many products at once: each is the one productCategory()
// gives that product alone, in the order asked (a row asked twice, a product in no category).
TEST_F(ProductRecordTest, CategoriesOfManyProductsAreEachOnesOwn) {
    for (const char* id : {"p1", "p2", "p3", "p4"}) product(id);
    category("A", {"p1", "p2", "p3"});
    category("B", {"p1"});
    category("C", {"p2", "p2"});
    category("P", {"p3"});
    addChildren("P", {"B"});
    std::vector<std::string> asked = {"p3", "p1", "p4", "p2", "p1"};
    std::vector<std::int64_t> rows;
    for (const auto& id : asked) rows.push_back(db::rowIdOf(*db().object<Product>(db::Value(id))));
    const auto own = productCategoriesOf(db(), rows);
    ASSERT_EQ(own.size(), asked.size());
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const auto alone = db().object<Product>(db::Value(asked[i]))->productCategory();
        EXPECT_EQ(own[i].has_value(), alone.has_value()) << asked[i];
        ids.push_back(own[i] ? own[i]->categoryId() : "-");
        if (own[i] && alone) {
            EXPECT_EQ(own[i]->categoryId(), alone->categoryId()) << asked[i];
        }
    }
    EXPECT_THAT(ids, ElementsAre("A", "B", "-", "C", "B"));
    EXPECT_THAT(productCategoriesOf(db(), {}), ::testing::IsEmpty());
}

TEST_F(ProductRecordTest, CategoryIdsFallBackToAnyCategoryThenEmptyId) {
    product("p1");
    product("p2");
    category("A", {});
    category("P", {"p1"});
    addChildren("P", {"A"});
    LogLines log;
    const auto p1 = *db().object<Product>(db::Value("p1"));
    EXPECT_EQ(p1.productCategory(), std::nullopt);
    EXPECT_THAT(p1.getCategoriesIDs(), ElementsAre("P"));
    EXPECT_THAT(log.lines(), ElementsAre(HasSubstr("get category for product :p1")));
    EXPECT_THAT(db().object<Product>(db::Value("p2"))->getCategoriesIDs(), ElementsAre("-999"));
}

// --- Promotions, alternatives, ranges, attributes -------------------------------------------

TEST_F(ProductRecordTest, PromotionsComeFromTheFirstVariantByPriority) {
    create("Promotion", {{"promotionId", "x"}, {"promotionPriority", 5}});
    create("Promotion", {{"promotionId", "y"}, {"promotionPriority", 1}});
    auto p = product("p1", {}, {{{"productVariantInventoryPromotions", {{{"promotionId", "x"}}, {{"promotionId", "y"}}}}}});
    auto promotions = p.getProductPromotions();
    ASSERT_TRUE(promotions);
    ASSERT_EQ(promotions->count(), 2u);
    EXPECT_EQ((*promotions)[0].promotionId(), "y");
    EXPECT_EQ(p.getPromotion(12345)->count(), 2u);

    auto bare = product("p2", {}, {});
    EXPECT_EQ(bare.getProductPromotions(), std::nullopt);
    EXPECT_EQ(bare.getPromotion(1), std::nullopt);
}

TEST_F(ProductRecordTest, AlternativesAreAvailableByRank) {
    product("a1", {{"productRank", 1.0}});
    product("a2", {{"productRank", 5.0}});
    product("a3", {{"productRank", 9.0}, {"productIsActive", false}});
    product("a4", {{"productRank", 7.0}}, {{{"productVariantInventoryAvailable", false}}});
    Json alternatives = Json::array();
    for (const char* id : {"a1", "a2", "a3", "a4"}) alternatives.push_back({{"productId", id}});
    auto p = product("p", {{"productAlternatives", alternatives}});
    EXPECT_THAT(idsOf(p.getAlternativeProducts()), ElementsAre("a2", "a1"));
}

TEST_F(ProductRecordTest, RangeProductsIncludeTheProductItself) {
    auto p = product("p", {{"productRange", "r"}, {"productRank", 2.0}});
    product("q", {{"productRange", "r"}, {"productRank", 8.0}});
    product("other", {{"productRange", "s"}});
    product("off", {{"productRange", "r"}, {"productIsActive", false}});
    EXPECT_THAT(idsOf(*p.getRangeProducts()), ElementsAre("q", "p"));

    EXPECT_EQ(product("blank", {{"productRange", " \t"}}).getRangeProducts(), std::nullopt);
    EXPECT_EQ(product("none").getRangeProducts(), std::nullopt);
    Product unmanaged;
    unmanaged.set("productRange", std::string("r"));
    EXPECT_EQ(unmanaged.getRangeProducts(), std::nullopt);
}

TEST_F(ProductRecordTest, AttributeLookupsFollowTheLinkedDefinition) {
    auto attr = [](const char* id, const char* name, const char* section, const char* alias) {
        return Json{{"attributeId", id}, {"attributeName", name}, {"attributeSection", section},
                    {"attributeAliasName", alias}};
    };
    auto p = product(
        "p", {{"productAttributes",
               {{{"productAttributeId", 1}, {"productAttributeValue", "unlinked"}},
                {{"productAttributeId", 2}, {"productAttributeValue", "nuts"}, {"productAttribute", attr("a", "n", "allergens", "")}},
                {{"productAttributeId", 3}, {"productAttributeValue", "soy"}, {"productAttribute", attr("b", "s", "possible_allergens", "")}},
                {{"productAttributeId", 4}, {"productAttributeValue", "1.2/kg"}, {"productAttribute", attr("c", "costPerUnit", "general", "")}},
                {{"productAttributeId", 5}, {"productAttributeValue", "yes"}, {"productAttribute", attr("d", "w", "general", "isAverageWeightAvailable")}}}}});
    EXPECT_THAT(p.attributeValues(Product::AttributeSectionType::possibleAllergens), ElementsAre("soy"));
    EXPECT_THAT(p.attributeValues(Product::AttributeSectionType::allergens), ElementsAre("nuts"));
    EXPECT_THAT(p.attributeValues(Product::AttributeSectionType::general), ElementsAre("1.2/kg", "yes"));
    EXPECT_EQ(p.costPerUnit()->productAttributeValue(), "1.2/kg");
    EXPECT_EQ(p.averageWeightString(), "yes");
    EXPECT_EQ(product("q").averageWeightString(), std::nullopt);
}

}  // namespace
}  // namespace kartova
