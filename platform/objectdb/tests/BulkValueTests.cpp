#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/BulkValues.hpp"

namespace kartova::db::test {
namespace {

class BulkValues : public DatabaseTest {};

TEST_F(BulkValues, OneColumnOfManyRecordsInOneRead) {
    mustWrite([&] {
        Product p1 = product("p1", "One", "X", 1, 1);
        p1.set("productMaxQuantity", std::int64_t{4});
        Product p2 = product("p2", "Two", "X", 2, 1);
        for (Product* p : {&p1, &p2}) db->add(*p);
    });
    const auto rows = rowIds(db->objects<Product>().sorted("productId").core());
    ASSERT_EQ(rows.size(), 2u);

    // Rows in the order given, a row may come twice, an unknown row reads as null.
    const auto names = columnValues(*db, "Product", {rows[1], rows[0], 999999, rows[1]}, "productName");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], Value(std::string("Two")));
    EXPECT_EQ(names[1], Value(std::string("One")));
    EXPECT_TRUE(names[2].isNull());
    EXPECT_EQ(names[3], names[0]);

    // Optional columns keep their nulls; numbers keep their types.
    const auto limits = columnValues(*db, "Product", rows, "productMaxQuantity");
    EXPECT_EQ(limits[0], Value(std::int64_t{4}));
    EXPECT_TRUE(limits[1].isNull());
    EXPECT_EQ(columnValues(*db, "Product", rows, "productSortPrice")[1], Value(2.0));
    EXPECT_EQ(columnValues(*db, "Product", rows, "productId")[0], Value(std::string("p1")));

    EXPECT_TRUE(columnValues(*db, "Product", {}, "productName").empty());
    for (const char* notStored : {"productVariants", "productKeywords", "productMainCategory", "productCategories",
                                  "currentPrice", "noSuchProperty"}) {
        EXPECT_THROW(columnValues(*db, "Product", rows, notStored), Error) << notStored;
    }
    EXPECT_THROW(columnValues(*db, "NoSuchType", rows, "productName"), Error);
}

}  // namespace
}  // namespace kartova::db::test
