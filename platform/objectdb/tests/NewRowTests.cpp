#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/NewRows.hpp"
#include "objectdb/Notifications.hpp"

#include "dispatch/MainQueue.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartova::db::test {
namespace {

class NewRows : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        mustWrite([&] {
            for (const char* id : {"v1", "v2"}) {
                ProductVariant v = variant(id, true);
                db->add(v);
            }
        });
    }
    int index(const char* name) const { return Product::schema().indexOf(name); }
};

// A row written as a new row holds what a record of the same values added holds: the values
// given, the type's defaults for the others, its list; observers hear of both alike, and a
// taken key writes nothing.
TEST_F(NewRows, HoldWhatARecordAddedHoldsAndAreToldAlike) {
    std::vector<CollectionChange> heard;
    auto token = db->objects<Product>().sorted("productId").observe(
        [&](const auto&, const CollectionChange& change) { heard.push_back(change); });
    dispatch::DispatchQueue::main().drain();
    ASSERT_EQ(heard.size(), 1u);

    const std::int64_t v2 = rowIdOf(*db->object<ProductVariant>(std::string("v2")));
    const std::int64_t v1 = rowIdOf(*db->object<ProductVariant>(std::string("v1")));
    std::int64_t written = 0;
    std::int64_t taken = -1;
    mustWrite([&] {
        Product added = product("a", "Tea", "B", 2.5);
        added.list<ProductVariant>("productVariants").append(*db->object<ProductVariant>(std::string("v2")));
        added.list<ProductVariant>("productVariants").append(*db->object<ProductVariant>(std::string("v1")));
        db->add(added);
    });
    dispatch::DispatchQueue::main().drain();
    mustWrite([&] {
        NewRowWriter writer(*db, "Product",
                            {index("productId"), index("productName"), index("productBrand"), index("productSortPrice"),
                             index("productMaxQuantity"), index("productVariants")});
        // An integer given for a double is stored as the double; an empty value keeps the default.
        written = writer.insert({Value("b"), Value("Tea"), Value("B"), Value(std::int64_t{2}), std::nullopt, std::nullopt},
                                {{}, {}, {}, {}, {}, {v2, v1}});
        taken = writer.insert({Value("a"), Value("Coffee")}, {});
        EXPECT_EQ(writer.rowOfKey("ProductVariant", Value("v1")), v1);
        EXPECT_EQ(writer.rowOfKey("ProductVariant", Value("v9")), 0);
    });
    EXPECT_GT(written, 0);
    EXPECT_EQ(taken, 0);
    dispatch::DispatchQueue::main().drain();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1].insertions, (std::vector<std::size_t>{0}));
    EXPECT_EQ(heard[2].insertions, (std::vector<std::size_t>{1}));
    EXPECT_TRUE(heard[2].modifications.empty());

    const auto a = db->object<Product>(std::string("a"));
    const auto b = db->object<Product>(std::string("b"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(rowIdOf(*b), written);
    EXPECT_EQ(a->get<std::string>("productName"), "Tea");
    EXPECT_EQ(b->value("productSortPrice"), Value(2.0));
    for (const Property& property : Product::schema().properties()) {
        SCOPED_TRACE(property.name);
        if (property.primaryKey || property.isList() || !property.isScalar()) continue;
        if (property.name == "productSortPrice") continue;
        EXPECT_EQ(a->value(property.name), b->value(property.name));
    }
    EXPECT_EQ(b->value("productIsActive"), Value(true));
    EXPECT_EQ(listRowIds(*db, "Product", {rowIdOf(*a), rowIdOf(*b)}, "productVariants"),
              (std::vector<std::vector<std::int64_t>>{{v2, v1}, {v2, v1}}));
}

TEST_F(NewRows, RefuseWhatTheyCannotWrite) {
    mustWrite([&] {
        EXPECT_THROW(NewRowWriter(*db, "Nothing", {}), Error);
        EXPECT_THROW(NewRowWriter(*db, "Product", {index("productName"), index("productName")}), Error);
        EXPECT_THROW(NewRowWriter(*db, "Product", {99}), Error);
    });
    NewRowWriter writer(*db, "Product", {index("productId")});
    EXPECT_THROW(writer.insert({Value("c")}, {}), Error);  // outside a write transaction
}

}  // namespace
}  // namespace kartova::db::test
