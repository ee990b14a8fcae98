#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"

namespace kartova::db::test {
namespace {

class BulkLists : public DatabaseTest {};

TEST_F(BulkLists, ListsOfManyRecordsInOneRead) {
    mustWrite([&] {
        Promotion a;
        a.set("promotionId", std::string("A"));
        Promotion b;
        b.set("promotionId", std::string("B"));
        Product p1 = product("p1", "One", "X", 1, 1);
        p1.list<Promotion>("productPromotions").append(b);
        p1.list<Promotion>("productPromotions").append(a);
        Product p2 = product("p2", "Two", "X", 1, 1);
        Product p3 = product("p3", "Three", "X", 1, 1);
        p3.list<Promotion>("productPromotions").append(a);
        for (Product* p : {&p1, &p2, &p3}) db->add(*p);
    });
    const auto products = db->objects<Product>().sorted("productId", false);
    const auto rows = rowIds(products.core());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(Product(objectWithRowId(*db, "Product", rows[0])).get<std::string>("productId"), "p3");

    // Owners in the order given, each list in its own order; an owner may come twice.
    const auto lists = listRowIds(*db, "Product", {rows[2], rows[1], rows[0], rows[2]}, "productPromotions");
    ASSERT_EQ(lists.size(), 4u);
    const auto idOf = [&](std::int64_t row) {
        return Promotion(objectWithRowId(*db, "Promotion", row)).get<std::string>("promotionId");
    };
    ASSERT_EQ(lists[0].size(), 2u);
    EXPECT_EQ(idOf(lists[0][0]), "B");
    EXPECT_EQ(idOf(lists[0][1]), "A");
    EXPECT_TRUE(lists[1].empty());
    ASSERT_EQ(lists[2].size(), 1u);
    EXPECT_EQ(idOf(lists[2][0]), "A");
    EXPECT_EQ(lists[3], lists[0]);

    EXPECT_TRUE(listRowIds(*db, "Product", {}, "productPromotions").empty());
    EXPECT_THROW(listRowIds(*db, "Product", rows, "productName"), Error);
    EXPECT_TRUE(rowIds(db->objects<Product>().filter("productId == %@", std::string("none")).core()).empty());
}

}  // namespace
}  // namespace kartova::db::test
