#include "kartova/storage/ManagerStockUpdates.hpp"

#include "CatalogTest.hpp"

#include "objectdb/FileChanges.hpp"

#include <gmock/gmock.h>

#include <optional>
#include <vector>

namespace kartova {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The basket item as the user database stores it (only what the stock update touches).
class BasketItem : public db::Record<BasketItem> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema() {
        static const db::ObjectSchema s = db::ObjectSchema::Builder("CartProduct")
                                              .string("itemId").primaryKey()
                                              .string("productId")
                                              .boolean("productInStock")
                                              .build();
        return s;
    }
};

Json answerWith(std::vector<Json> products) { return {{"data", {{"products", products}}}}; }

Json entry(const char* id, const char* total, const char* quantity, std::optional<bool> available = true) {
    Json e = {{"productId", id}, {"totalPriceBeforeDiscount", total}, {"quantity", quantity}};
    if (available) e["isAvailable"] = *available;
    return e;
}

TEST(ProductParamsTest, KeepsObjectEntriesOnly) {
    EXPECT_EQ(Manager::productParams(answerWith({entry("a", "1", "1"), 5, "x", entry("b", "1", "1")})).size(), 2u);
    EXPECT_THAT(Manager::productParams(Json{{"data", {{"products", "none"}}}}), IsEmpty());
    EXPECT_THAT(Manager::productParams(Json{{"products", Json::array({entry("a", "1", "1")})}}), IsEmpty());
    EXPECT_THAT(Manager::productParams(Json()), IsEmpty());
}

class CatalogueUpdateTest : public test::CatalogTest {
protected:
    ProductVariant variant(const std::string& productId) {
        db().refresh();
        return *db().object<Product>(db::Value(productId))->activeVariant();
    }
    void apply(const std::vector<Json>& entries) {
        db().write([&] {
            for (const auto& e : entries) Manager::updateRealmProductVariantsInventoryAvailableIfNeeded(e, db());
        });
    }
};

TEST_F(CatalogueUpdateTest, WritesUnitPriceAndAvailability) {
    product("p", {}, {{{"productVariantIsUpdated", true}}, {{"productVariantInventoryPrice", 1.0}}});
    apply({entry("p", "25.8", "2", false)});
    EXPECT_DOUBLE_EQ(*variant("p").productVariantInventoryPrice(), 12.9);
    EXPECT_FALSE(variant("p").productVariantInventoryAvailable());
    EXPECT_FALSE(variant("p").productVariantIsUpdated());
    EXPECT_EQ(db().object<ProductVariant>(db::Value("p-v2"))->productVariantInventoryPrice(), 1.0);
}

TEST_F(CatalogueUpdateTest, UnchangedValuesKeepTheUpdatedMark) {
    product("p", {}, {{{"productVariantIsUpdated", true}, {"productVariantInventoryPrice", 5.0}}});
    apply({entry("p", "10", "2", true)});
    EXPECT_TRUE(variant("p").productVariantIsUpdated());
}

TEST_F(CatalogueUpdateTest, UnusableEntriesAreSkipped) {
    product("p", {}, {{{"productVariantInventoryPrice", 5.0}}});
    Json numberQuantity = entry("p", "10", "1");
    numberQuantity["quantity"] = 2;
    apply({numberQuantity, entry("p", "10", "1", std::nullopt), entry("p", "ten", "1"), entry("p", "10", "0"),
           entry("p", "10", "0.0"), entry("unknown", "10", "1")});
    EXPECT_EQ(variant("p").productVariantInventoryPrice(), 5.0);
    EXPECT_TRUE(variant("p").productVariantInventoryAvailable());
}

// Only an answer that changes a stored value is written: an unchanged one would commit an empty
// write, and every count kept for the catalogue would be read again.
TEST_F(CatalogueUpdateTest, AnAnswerIsWrittenOnlyWhereItDiffers) {
    product("p", {}, {{{"productVariantIsUpdated", true}, {"productVariantInventoryPrice", 5.0}}});
    struct Case {
        const char* name;
        std::vector<Json> entries;
        bool written;
        double price;
        bool available;
    };
    const std::vector<Case> cases = {
        {"as stored", {entry("p", "10", "2", true)}, false, 5.0, true},
        {"unusable or unknown", {entry("p", "1", "0"), entry("p", "1", "1", std::nullopt), entry("unknown", "1", "1")}, false,
         5.0, true},
        {"none", {}, false, 5.0, true},
        {"another unit price", {entry("p", "10", "4", true)}, true, 2.5, true},
        {"no longer available", {entry("p", "5", "2", false)}, true, 2.5, false},
        {"one of several differs", {entry("p", "5", "2", false), entry("p", "12", "2", false)}, true, 6.0, false},
    };
    bool writtenBefore = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto changes = db::fileChangeCount(db());
        EXPECT_EQ(Manager::writeVariantUpdates(c.entries, db()), c.written);
        EXPECT_EQ(db::fileChangeCount(db()), changes + (c.written ? 1 : 0)) << "one commit, or none";
        EXPECT_EQ(variant("p").productVariantInventoryPrice(), c.price);
        EXPECT_EQ(variant("p").productVariantInventoryAvailable(), c.available);
        writtenBefore = writtenBefore || c.written;
        EXPECT_EQ(variant("p").productVariantIsUpdated(), !writtenBefore) << "marked once a value was written";
    }
}

TEST_F(CatalogueUpdateTest, BackgroundUpdateCommitsAllEntries) {
    product("a");
    product("b");
    Manager::updateProductVariantsInventoryAvailable(
        Manager::productParams(answerWith({entry("a", "3", "1"), entry("b", "8", "4", false)})));
    ASSERT_TRUE(runUntil([&] { return variant("b").productVariantInventoryPrice().has_value(); }));
    EXPECT_EQ(variant("a").productVariantInventoryPrice(), 3.0);
    EXPECT_EQ(variant("b").productVariantInventoryPrice(), 2.0);
    EXPECT_FALSE(variant("b").productVariantInventoryAvailable());
}

class StockUpdateTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        db::Configuration configuration;
        configuration.file = root() / "user.kdb";
        configuration.objectTypes = db::recordTypes<BasketItem>();
        user_ = db::Database::open(configuration);
        ASSERT_NE(user_, nullptr);
        catalogServices().userDatabase = [this] { return user_; };
    }
    void TearDown() override {
        user_.reset();
        CatalogTest::TearDown();
    }
    void item(const char* id, const char* productId, bool inStock) {
        user_->write([&] {
            user_->create("CartProduct", {{"itemId", id}, {"productId", productId}, {"productInStock", inStock}});
        });
    }
    bool inStock(const char* id) { return user_->object<BasketItem>(db::Value(id))->get<bool>("productInStock"); }
    static Json stock(const char* id, const char* quantity, const char* available) {
        return {{"productId", id}, {"quantity", quantity}, {"availableQuantity", available}};
    }
    std::shared_ptr<db::Database> user_;
};

TEST_F(StockUpdateTest, InStockWhenTheStoreHasTheQuantity) {
    item("1", "a", false);
    item("2", "b", true);
    item("3", "a", false);  // the same product in another basket
    item("4", "c", true);
    const auto changed = Manager::updateProductsInStock(
        answerWith({stock("a", "2", "2"), stock("b", "2", "1.5"), stock("a", "2", "2"), stock("c", "1", "5")}));
    EXPECT_THAT(changed, ElementsAre("a", "b"));
    EXPECT_TRUE(inStock("1"));
    EXPECT_TRUE(inStock("3"));
    EXPECT_FALSE(inStock("2"));
    EXPECT_TRUE(inStock("4"));
}

TEST_F(StockUpdateTest, EntriesReadOnlyTheirOwnMembers) {
    item("1", "a", false);
    item("2", "b", false);
    // No "isAvailable" does not matter here; a number quantity does.
    Json numeric = stock("b", "1", "1");
    numeric["quantity"] = 1;
    EXPECT_THAT(Manager::updateProductsInStock(answerWith({stock("a", "1", "3"), numeric})), ElementsAre("a"));
    EXPECT_FALSE(inStock("2"));
}

TEST_F(StockUpdateTest, WithoutUserDatabaseNothingChanges) {
    item("1", "a", false);
    catalogServices().userDatabase = [] { return std::shared_ptr<db::Database>(); };
    test::LogLines log;
    EXPECT_THAT(Manager::updateProductsInStock(answerWith({stock("a", "1", "3")})), IsEmpty());
    EXPECT_THAT(log.lines(), ElementsAre(::testing::HasSubstr("Fail to connect to platform DB")));
    EXPECT_FALSE(inStock("1"));
}

}  // namespace
}  // namespace kartova
