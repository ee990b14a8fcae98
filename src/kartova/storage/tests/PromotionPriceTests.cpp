#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/ImageSize.hpp"
#include "kartova/util/Utilities.hpp"

#include "CatalogTest.hpp"

#include <gmock/gmock.h>

#include <atomic>

namespace kartova {
namespace {

using ::testing::ElementsAre;

// --- Promotion attributes -------------------------------------------------------------------

struct AttributesCase {
    const char* name;
    std::int64_t type;
    const char* attributes;
    std::int64_t buyUnits, getUnits, units, unitsTotal;
    const char* newPrice;
};

void PrintTo(const AttributesCase& c, std::ostream* os) { *os << c.name; }

class PromotionAttributesTest : public ::testing::TestWithParam<AttributesCase> {};

TEST_P(PromotionAttributesTest, FillsRunTimeFieldsWithDefaults) {
    const auto& c = GetParam();
    Promotion promotion;
    promotion.set("promotionType", c.type);
    promotion.set("promotionAttributes", std::string(c.attributes));
    promotion.parseAttributes();
    EXPECT_EQ(promotion.buyUnits(), c.buyUnits);
    EXPECT_EQ(promotion.getUnits(), c.getUnits);
    EXPECT_EQ(promotion.units(), c.units);
    EXPECT_EQ(promotion.unitsTotal(), c.unitsTotal);
    EXPECT_EQ(promotion.newPrice(), c.newPrice);
}

INSTANTIATE_TEST_SUITE_P(
    Promotion, PromotionAttributesTest,
    ::testing::Values(
        AttributesCase{"buyXitemsFillsAll", 2, R"({"buyXitems": 3})", 3, 3, 3, 3, ""},
        AttributesCase{"buyUnitsKept", 2, R"({"buyXitems": 3, "buyUnits": 2})", 2, 3, 3, 3, ""},
        AttributesCase{"missingPriceTakesGetPrice", 1, R"({"getPrice": "8.5"})", 0, 0, 0, 0, "8.5"},
        AttributesCase{"emptyPriceTakesGetPrice", 1, R"({"price": "", "getPrice": "8.5"})", 0, 0, 0, 0, "8.5"},
        AttributesCase{"priceKept", 1, R"({"price": "9.9", "getPrice": "8.5"})", 0, 0, 0, 0, "9.9"},
        AttributesCase{"kindZeroParsesNothing", 0, R"({"buyXitems": 3, "price": "1"})", 0, 0, 0, 0, ""},
        AttributesCase{"invalidJson", 3, "{not json", 0, 0, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromotionTest, ParsingAgainOverwritesEveryField) {
    Promotion promotion;
    promotion.set("promotionType", 5);
    promotion.set("promotionAttributes", std::string(R"({"discount": 20, "message_type": 2, "promotedProduct": "p9"})"));
    promotion.parseAttributes();
    EXPECT_EQ(promotion.discount(), 20);
    EXPECT_EQ(promotion.messageType(), 2);
    EXPECT_EQ(promotion.promotedProduct(), "p9");
    promotion.set("promotionAttributes", std::string("{}"));
    promotion.parseAttributes();
    EXPECT_EQ(promotion.discount(), 0);
    EXPECT_EQ(promotion.promotedProduct(), "");
}

TEST(PromotionTest, CatalogTypes) {
    EXPECT_EQ(promotionCatalogTypeFromRaw(11), std::nullopt);
    EXPECT_EQ(promotionCatalogTypeFromRaw(10), PromotionCatalogType::boldPrice);
    EXPECT_EQ(promoTypeString(PromotionCatalogType::buyXGetYWithZPercentOff), "buy_x_get_y_with_z_percent_off");
    EXPECT_EQ(promoTypeString(PromotionCatalogType::newPrice), "new_price");
}

TEST(PromotionTest, NewPromotionStartsNowWithFlagsOn) {
    const Promotion promotion;
    EXPECT_GT(promotion.promotionStartDate().secondsSince1970, 1.6e9);
    EXPECT_EQ(promotion.promotionStartDate(), promotion.promotionEndDate());
    EXPECT_TRUE(promotion.promotionIsLoyalty());
    EXPECT_TRUE(promotion.promotionIsCoupon());
    EXPECT_TRUE(promotion.multiPromotion());
}

// --- Prices ---------------------------------------------------------------------------------

class ProductPriceTest : public test::CatalogTest {
protected:
    Json promotion(const char* id, std::int64_t type, bool loyalty, bool coupon, const char* attributes,
                   std::int64_t priority = 0, double endDate = 1000) {
        return {{"promotionId", id}, {"promotionType", type}, {"promotionIsLoyalty", loyalty},
                {"promotionIsCoupon", coupon}, {"promotionAttributes", attributes},
                {"promotionPriority", priority}, {"promotionEndDate", endDate}};
    }
    Product productWith(std::optional<double> price, std::vector<Json> promotions) {
        Json variant = {{"productVariantInventoryPromotions", promotions}};
        if (price) variant["productVariantInventoryPrice"] = *price;
        return product("p", {}, {variant});
    }
};

TEST_F(ProductPriceTest, NewPricePromotionSetsCurrentPrice) {
    auto p = productWith(12.9, {promotion("n", 1, false, false, R"({"price": "9.9"})", 0, 500)});
    EXPECT_EQ(p.currentPrice(), 9.9);
    EXPECT_EQ(p.nonPromotionPrice(), 12.9);
    EXPECT_EQ(p.priceExpirationDate(), db::Date{500});
    EXPECT_EQ(p.loyaltyPrice(), std::nullopt);
}

TEST_F(ProductPriceTest, GetPriceStandsInForAnEmptyPrice) {
    auto p = productWith(12.9, {promotion("n", 1, false, false, R"({"price": "", "getPrice": "8.5"})")});
    EXPECT_EQ(p.currentPrice(), 8.5);
}

TEST_F(ProductPriceTest, LastPromotionByPriorityWins) {
    auto p = productWith(12.9, {promotion("high", 1, false, false, R"({"price": "5"})", 5),
                                promotion("low", 1, false, false, R"({"price": "7"})", 1)});
    EXPECT_EQ(p.currentPrice(), 5.0);
}

TEST_F(ProductPriceTest, NonNumericNewPriceGivesNoPrice) {
    auto p = productWith(12.9, {promotion("n", 1, false, false, R"({"price": "soon"})")});
    EXPECT_EQ(p.currentPrice(), std::nullopt);
}

TEST_F(ProductPriceTest, WithoutPromotionTheStorePriceShows) {
    auto p = productWith(12.9, {promotion("c", 7, false, false, "{}")});
    EXPECT_EQ(p.currentPrice(), 12.9);
    EXPECT_EQ(p.nonPromotionPrice(), std::nullopt);
    EXPECT_EQ(p.priceExpirationDate(), std::nullopt);
    EXPECT_EQ(product("bare", {}, {}).currentPrice(), std::nullopt);
}

TEST_F(ProductPriceTest, LoyaltyCouponIsNeverTheLoyaltyPromotion) {
    auto coupon = productWith(10, {promotion("c", 1, true, true, R"({"price": "3"})")});
    EXPECT_EQ(coupon.loyaltyPrice(), std::nullopt);
    EXPECT_EQ(coupon.priceExpirationDate(), std::nullopt);
}

TEST_F(ProductPriceTest, EmptyLoyaltyPriceStillSetsTheExpirationDate) {
    auto p = productWith(10, {promotion("l", 2, true, false, "{}", 0, 700)});
    EXPECT_EQ(p.loyaltyPrice(), std::nullopt);
    EXPECT_EQ(p.priceExpirationDate(), db::Date{700});
    auto priced = product("q", {}, {{{"productVariantInventoryPromotions", {promotion("l2", 2, true, false, R"({"price": "4.25"})")}}}});
    EXPECT_EQ(priced.loyaltyPrice(), 4.25);
}

TEST_F(ProductPriceTest, AnswersAreKeptByTheHandle) {
    auto p = productWith(12.9, {});
    EXPECT_EQ(p.currentPrice(), 12.9);
    set(*p.activeVariant(), "productVariantInventoryPrice", 20.0);
    EXPECT_EQ(p.currentPrice(), 12.9);
    EXPECT_EQ(db().object<Product>(db::Value("p"))->currentPrice(), 20.0);
}

// --- Price details --------------------------------------------------------------------------

class PriceDetailsTest : public test::CatalogTest {
protected:
    Product weighed(const char* inventoryData, bool averagePrice = true) {
        Json attributes = Json::array();
        if (averagePrice) {
            attributes.push_back({{"productAttributeId", 1}, {"productAttributeValue", "500"},
                                  {"productAttribute", {{"attributeId", "w"}, {"attributeName", "average price weight"}, {"attributeSection", "average_price"}}}});
            attributes.push_back({{"productAttributeId", 2}, {"productAttributeValue", "g"},
                                  {"productAttribute", {{"attributeId", "m"}, {"attributeName", "average price measure"}, {"attributeSection", "average_price"}}}});
        }
        auto p = product("p", {{"productMeasure", 1}, {"productSaleStep", 0.5}, {"productAttributes", attributes}});
        Json inventory = {{"inventoryId", "i"}, {"inventoryProductVariant", {{"productVariantId", "p-v1"}}}};
        if (inventoryData) inventory["inventoryData"] = inventoryData;
        create("Inventory", inventory);
        return p;
    }
};

TEST_F(PriceDetailsTest, AverageUnitPriceMustBeText) {
    struct Case {
        const char* data;
        std::optional<double> value;
    };
    for (const auto& c : {Case{R"({"averageUnitPrice": "3.5"})", 3.5}, Case{R"({"averageUnitPrice": 3.5})", -1.0},
                          Case{R"({})", -1.0}, Case{R"({"averageUnitPrice": "n/a"})", -1.0},
                          Case{"not json", std::nullopt}, Case{nullptr, std::nullopt}}) {
        SCOPED_TRACE(c.data ? c.data : "(no data)");
        db().write([&] { db().deleteAll(); });
        const auto details = weighed(c.data).parsePriceDetails();
        EXPECT_EQ(details.value, c.value);
        EXPECT_EQ(details.weight, "500");
        EXPECT_EQ(details.measure, "g");
        EXPECT_EQ(details.saleStep, 0.5);
        EXPECT_EQ(details.measureType, ProductMeasureType::gram);
    }
}

TEST_F(PriceDetailsTest, WithoutAveragePriceAttributesTheDataIsNotRead) {
    const auto details = weighed(R"({"averageUnitPrice": "3.5"})", false).parsePriceDetails();
    EXPECT_EQ(details.value, std::nullopt);
    EXPECT_EQ(details.weight, std::nullopt);
    EXPECT_EQ(details.measure, std::nullopt);
}

// --- Image addresses ------------------------------------------------------------------------

class ProductImageTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        Manager::defaultsSave("https://img.test", "images.base_image_url", DataStorageIdentificators::platform);
        Manager::defaultsSave(true, "modules.images_support", DataStorageIdentificators::platform);
    }
    // What the screen's scale made of the automatic size.
    static std::string sizeWord() {
        if (!Utilities::imageSize()) Utilities::urlSuffix("any", ImageSize::automatic, {}, false, 1);
        return std::string(toString(*Utilities::imageSize()));
    }
    Product pictured(bool hasImage, const char* images = R"(["111","222"])") {
        return product("p", {}, {{{"productVariantId", "v1"}, {"productVariantHasImage", hasImage},
                                  {"productVariantImages", images}}});
    }
};

TEST_F(ProductImageTest, TimestampListParsing) {
    EXPECT_THAT(Product::parseImagesTimestamps(R"(["111","222"])"), ElementsAre("111", "222"));
    EXPECT_THAT(Product::parseImagesTimestamps(""), ElementsAre(""));
    EXPECT_THAT(Product::parseImagesTimestamps(R"([" 1",,"2"])"), ElementsAre(" 1", "", "2"));
}

TEST_F(ProductImageTest, IndexPicksTheTimestampAndFallsBackToTheFirst) {
    auto p = pictured(true);
    EXPECT_EQ(p.imageURL(2)->imageURL, "https://img.test/products/v1/" + sizeWord() + "/2?222");
    EXPECT_EQ(p.imageURL(2)->shadowURL, "https://img.test/products/v1/medium/shadow/2?222");
    EXPECT_EQ(p.imageURL(3)->imageURL, "https://img.test/products/v1/" + sizeWord() + "/3?111");
    EXPECT_EQ(p.imageURLString(), "https://img.test/products/v1/" + sizeWord() + "/1?111");
    EXPECT_EQ(product("bare", {}, {}).imageURL(1), std::nullopt);
}

TEST_F(ProductImageTest, WithoutImageTheAddressesHaveAnEmptyTimestamp) {
    auto p = pictured(false);
    EXPECT_TRUE(p.getImagesTimestamps().empty());
    EXPECT_EQ(p.imageURL(1)->imageURL, "https://img.test/products/v1/" + sizeWord() + "/1?");
    bool called = false;
    p.getAsyncImageURL("big", false, 1, [&](std::optional<ProductImageURLs> urls) {
        called = true;
        EXPECT_EQ(urls, std::nullopt);
    });
    EXPECT_TRUE(called);
}

TEST_F(ProductImageTest, AsyncAddressArrivesOnTheMainQueue) {
    auto p = pictured(true);
    std::optional<ProductImageURLs> received;
    p.getAsyncImageURL("big", true, 2, [&](std::optional<ProductImageURLs> urls) {
        EXPECT_TRUE(dispatch::DispatchQueue::main().isMainThread());
        received = urls;
    });
    ASSERT_TRUE(runUntil([&] { return received.has_value(); }));
    EXPECT_EQ(received->imageURL, "https://img.test/products/v1/" + sizeWord() + "/2?222");
}

TEST_F(ProductImageTest, CacheIsKeyedByVariantAndClearedWithANewCatalogue) {
    // The synchronous and the asynchronous reads share one entry per variant.
    auto p = pictured(true);
    EXPECT_THAT(p.getImagesTimestamps(), ElementsAre("111", "222"));
    set(*p.activeVariant(), "productVariantImages", std::string(R"(["333"])"));
    std::vector<std::string> async;
    p.getAsyncImagesTimestamp([&](std::vector<std::string> stamps) { async = std::move(stamps); });
    EXPECT_THAT(async, ElementsAre("111", "222"));

    Manager::platformRealmConfigurator(root() / "catalog.kdb");
    EXPECT_THAT(p.getImagesTimestamps(), ElementsAre("333"));
}

}  // namespace
}  // namespace kartova
