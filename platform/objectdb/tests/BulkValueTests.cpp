#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/BulkValues.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/RecordReads.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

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

// A result's column in the result's own order, read by the statement that orders it, is what
// its ids read one by one give, for every kind of result; ties keep the storage order.
TEST_F(BulkValues, OneColumnOfAResultInItsOrder) {
    mustWrite([&] {
        Categories aisle;
        aisle.set("categoryId", std::string("c1"));
        aisle.set("categoryName", std::string("Aisle"));
        const double ranks[] = {3, 7, 7, 1, 5, 7, 2, 9};
        for (int i = 0; i < 8; ++i) {
            const auto id = "p" + std::to_string(i);
            Product p = product(id, "Name " + id, i % 3 == 0 ? "A" : "B", 10 - i, ranks[i]);
            p.set("productIsActive", i != 4);
            p.productVariants().append(variant("v" + id, i % 2 == 0));
            db->add(p);
            if (i % 2 == 1) aisle.list<Product>("categoryProducts").append(p);
        }
        db->add(aisle);
        // Two more aisles that list p1, the second added before the first.
        for (const char* id : {"c3", "c2"}) {
            Categories other;
            other.set("categoryId", std::string(id));
            other.set("categoryName", std::string("Other"));
            other.list<Product>("categoryProducts").append(*db->object<Product>("p1"));
            db->add(other);
        }
    });
    const auto all = db->objects<Product>();
    const auto aisle = db->object<Categories>("c1")->list<Product>("categoryProducts").asResults();
    struct Case {
        const char* what;
        ResultsCore results;
    };
    const Case cases[] = {
        {"by rank, ties in storage order", all.sorted("productRank", false).core()},
        {"a condition on a list, by rank",
         all.filter("ANY productVariants.productVariantInventoryAvailable == true").sorted("productRank", false).core()},
        {"filtered, unsorted", all.filter("productIsActive == true").core()},
        {"two keys", all.sorted({{"productBrand", true}, {"productRank", false}}).core()},
        {"a list in its order", aisle.core()},
        {"a list filtered and sorted", aisle.filter("productIsActive == true").sorted("productSortPrice").core()},
        {"distinct brands", all.sorted("productRank", false).distinct({"productBrand"}).core()},
        {"empty", all.filter("productRank > 100").core()},
    };
    for (const auto& c : cases) {
        // Read before the ids are (the statement that orders the result), then once they are.
        const auto read = columnValues(c.results, "productId");
        const auto expected = columnValues(*db, "Product", rowIds(c.results), "productId");
        EXPECT_EQ(read, expected) << c.what;
        EXPECT_EQ(columnValues(c.results, "productId"), expected) << c.what << ", ids read";
    }
    std::vector<std::string> ids;
    for (const auto& value : columnValues(cases[0].results, "productId")) ids.push_back(value.asString());
    EXPECT_EQ(ids, (std::vector<std::string>{"p7", "p1", "p2", "p5", "p4", "p0", "p6", "p3"}));
    EXPECT_EQ(columnValues(cases[1].results, "productRank"),
              (std::vector<Value>{Value(7.0), Value(5.0), Value(3.0), Value(2.0)}));

    // A later commit shows in the next read, whose ids are not read yet; an invalid result reads
    // nothing.
    mustWrite([&] { db->object<Product>("p3")->set("productRank", 10.0); });
    ids.clear();
    for (const auto& value : columnValues(cases[0].results, "productId")) ids.push_back(value.asString());
    EXPECT_EQ(ids, (std::vector<std::string>{"p3", "p7", "p1", "p2", "p5", "p4", "p0", "p6"}));
    EXPECT_EQ(columnValues(all.filter("productIsActive == false").sorted("productRank").core(), "productName"),
              (std::vector<Value>{Value(std::string("Name p4"))}));
    EXPECT_TRUE(columnValues(all.filter("noSuchProperty == 1").core(), "productId").empty());
    EXPECT_THROW(columnValues(cases[0].results, "productVariants"), Error);

    // The records that list one record, in their storage order, in one statement as well.
    const auto listing = db->object<Product>("p1")->backlinksCore("productCategories");
    EXPECT_EQ(columnValues(listing, "categoryId"), columnValues(*db, "Categories", rowIds(listing), "categoryId"));
    EXPECT_EQ(columnValues(listing, "categoryId"),
              (std::vector<Value>{Value(std::string("c1")), Value(std::string("c3")), Value(std::string("c2"))}));
    EXPECT_TRUE(columnValues(db->object<Product>("p0")->backlinksCore("productCategories"), "categoryId").empty());
}

// A result's column read by another connection of the process at the file's commit count
// answers an equal query here without a statement (the screens of a launch each ask for the same
// shelf's ids); other bound values, or a commit since, are read anew.
TEST_F(BulkValues, AResultsColumnReadElsewhereAnswersAnEqualQueryUntilTheNextCommit) {
    mustWrite([&] {
        for (int i = 0; i < 5; ++i) {
            Product p = product("p" + std::to_string(i), "Name", "A", 1, static_cast<double>(i % 3));
            p.set("productIsActive", i != 2);
            db->add(p);
        }
    });
    const auto shelf = [](Database& database, bool active) {
        return database.objects<Product>().filter("productIsActive == %@", active).sorted("productRank", false).core();
    };
    const auto ids = [](const std::vector<Value>& values) {
        std::vector<std::string> out;
        for (const auto& value : values) out.push_back(value.asString());
        return out;
    };
    std::vector<Value> elsewhere;
    std::thread worker([&, config = db->configuration()] {
        auto own = Database::open(config);
        elsewhere = columnValues(shelf(*own, true), "productId");
    });
    worker.join();
    EXPECT_EQ(ids(elsewhere), (std::vector<std::string>{"p1", "p4", "p0", "p3"}));

    auto statements = statementsRunOnThisThread();
    EXPECT_EQ(columnValues(shelf(*db, true), "productId"), elsewhere);
    EXPECT_EQ(statementsRunOnThisThread() - statements, 0u) << "read again";

    statements = statementsRunOnThisThread();
    EXPECT_EQ(ids(columnValues(shelf(*db, false), "productId")), (std::vector<std::string>{"p2"})) << "other values";
    EXPECT_GT(statementsRunOnThisThread() - statements, 0u);

    mustWrite([&] { db->object<Product>("p3")->set("productRank", 10.0); });
    statements = statementsRunOnThisThread();
    EXPECT_EQ(ids(columnValues(shelf(*db, true), "productId")), (std::vector<std::string>{"p3", "p1", "p4", "p0"}))
        << "after a commit";
    EXPECT_GT(statementsRunOnThisThread() - statements, 0u);
}

TEST_F(BulkValues, ALinkedValueIsWrittenThroughAResultInOneStatement) {
    // Products p1 and p2 link to c1, p3 to c2 (which holds the value already), p4 to nothing,
    // p5 (outside the result) to c3; c2 lists p1 and p5.
    mustWrite([&] {
        std::vector<Categories> categories(3);
        for (std::size_t i = 0; i < categories.size(); ++i) {
            categories[i].set("categoryId", "c" + std::to_string(i + 1));
            categories[i].set("categoryName", std::string(i == 1 ? "Closed" : "Open"));
            db->add(categories[i]);
        }
        std::vector<Product> products;
        for (int i = 1; i <= 5; ++i) products.push_back(product("p" + std::to_string(i), "P", "X", i == 5 ? 10 : i));
        for (Product& p : products) db->add(p);
        products[0].setLink("productMainCategory", categories[0]);
        products[1].setLink("productMainCategory", categories[0]);
        products[2].setLink("productMainCategory", categories[1]);
        products[4].setLink("productMainCategory", categories[2]);
        categories[1].list<Product>("categoryProducts").append(products[0]);
        categories[1].list<Product>("categoryProducts").append(products[4]);
    });
    const auto nameOf = [&](const char* id) { return db->object<Categories>(id)->get<std::string>("categoryName"); };
    std::vector<std::string> heard;
    std::vector<NotificationToken> tokens;
    for (const char* id : {"c1", "c2", "c3"}) {
        tokens.push_back(db->object<Categories>(id)->observe([&heard, id](const ObjectChange& change) {
            for (const auto& name : change.changedProperties) heard.push_back(std::string(id) + ":" + name);
        }));
    }
    dispatch::DispatchQueue::main().drain();

    std::size_t written = 0;
    std::uint64_t statements = 0;
    mustWrite([&] {
        const auto start = statementsRunOnThisThread();
        written = setValueOfLinkedRows(db->objects<Product>().filter("productSortPrice < 5").core(), "productMainCategory",
                                       "categoryName", Value(std::string("Closed")));
        statements = statementsRunOnThisThread() - start;
    });
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(written, 1u);
    EXPECT_EQ(statements, 1u);
    EXPECT_EQ(heard, std::vector<std::string>{"c1:categoryName"});
    EXPECT_EQ(nameOf("c1"), "Closed");
    EXPECT_EQ(nameOf("c3"), "Open");

    // A list's result, with parameters of its own before the value's.
    mustWrite([&] {
        const auto listed = db->object<Categories>("c2")->list<Product>("categoryProducts").filter("productSortPrice > %f", 0.5);
        written = setValueOfLinkedRows(listed.core(), "productMainCategory", "categoryName", Value(std::string("Listed")));
    });
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(nameOf("c1"), "Listed");
    EXPECT_EQ(nameOf("c2"), "Closed");
    EXPECT_EQ(nameOf("c3"), "Listed");

    const auto all = db->objects<Product>().core();
    EXPECT_THROW(setValueOfLinkedRows(all, "productMainCategory", "categoryName", Value(std::string("x"))), Error)
        << "outside a write";
    for (const auto& [link, property] : std::vector<std::pair<std::string, std::string>>{
             {"productMainCategory", "categoryId"}, {"productName", "categoryName"}, {"productVariants", "productVariantId"},
             {"productMainCategory", "categoryProducts"}}) {
        EXPECT_TRUE(db->write([&] { setValueOfLinkedRows(all, link, property, Value(std::string("x"))); }).has_value())
            << link << " " << property;
    }
    EXPECT_EQ(nameOf("c1"), "Listed");
}

// A result's own records, in one statement that reads the result itself: only those that do not
// hold the value are written and told.
TEST_F(BulkValues, AResultsOwnRecordsTakeAValueInOneStatement) {
    mustWrite([&] {
        for (int i = 1; i <= 5; ++i) {
            Product p = product("p" + std::to_string(i), i == 2 ? "Cheap" : "P", "X", i);
            db->add(p);
        }
    });
    const auto nameOf = [&](const std::string& id) { return db->object<Product>(id)->get<std::string>("productName"); };
    std::vector<std::string> heard;
    std::vector<NotificationToken> tokens;
    for (int i = 1; i <= 5; ++i) {
        const std::string id = "p" + std::to_string(i);
        tokens.push_back(db->object<Product>(id)->observe([&heard, id](const ObjectChange& change) {
            for (const auto& name : change.changedProperties) heard.push_back(id + ":" + name);
        }));
    }
    dispatch::DispatchQueue::main().drain();

    std::size_t written = 0;
    std::uint64_t statements = 0;
    mustWrite([&] {
        const auto start = statementsRunOnThisThread();
        written = setValueOfResultRows(db->objects<Product>().filter("productSortPrice < %f", 3.5).core(), "productName",
                                       Value(std::string("Cheap")));
        statements = statementsRunOnThisThread() - start;
    });
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(statements, 1u);
    EXPECT_EQ(heard, (std::vector<std::string>{"p1:productName", "p3:productName"}));
    for (const auto& [id, name] : std::vector<std::pair<std::string, std::string>>{
             {"p1", "Cheap"}, {"p2", "Cheap"}, {"p3", "Cheap"}, {"p4", "P"}, {"p5", "P"}}) {
        EXPECT_EQ(nameOf(id), name) << id;
    }

    const auto all = db->objects<Product>().core();
    EXPECT_THROW(setValueOfResultRows(all, "productName", Value(std::string("x"))), Error) << "outside a write";
    for (const char* property : {"productId", "productVariants", "productMainCategory"}) {
        EXPECT_TRUE(db->write([&] { setValueOfResultRows(all, property, Value(std::string("x"))); }).has_value()) << property;
    }
    EXPECT_EQ(nameOf("p4"), "P");
}

// The records a result holds are those it holds before the write, whether its conditions read
// the written property of the record itself or of another record of the type: a record that
// comes to match only through the write is not written.
TEST_F(BulkValues, AResultsOwnRecordsAreThoseItHeldBeforeTheWrite) {
    mustWrite([&] {
        Categories parent;
        parent.set("categoryId", std::string("c1"));
        parent.set("categoryName", std::string("A"));
        db->add(parent);
        Categories previous = parent;
        for (const char* id : {"c2", "c3", "c4"}) {
            Categories c;
            c.set("categoryId", std::string(id));
            c.set("categoryName", std::string("B"));
            db->add(c);
            c.setLink("categoryParent", previous);
            previous = c;
        }
    });
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& c : db->objects<Categories>().sorted("categoryId")) out.push_back(c.get<std::string>("categoryName"));
        return out;
    };
    struct Case {
        const char* filter;
        const char* value;
        std::size_t written;
        std::vector<std::string> names;
    };
    for (const Case& c : std::vector<Case>{
             // c2's parent is A: c2 becomes A, after which c3's parent would be.
             {"categoryParent.categoryName == 'A'", "A", 1, {"A", "A", "B", "B"}},
             // The written property itself: the two B become C, and the two A stay.
             {"categoryName == 'B' OR categoryName == 'C'", "C", 2, {"A", "A", "C", "C"}},
             {"categoryName == 'none'", "D", 0, {"A", "A", "C", "C"}},
         }) {
        SCOPED_TRACE(c.filter);
        std::size_t written = 0;
        mustWrite([&] {
            written = setValueOfResultRows(db->objects<Categories>().filter(c.filter).core(), "categoryName",
                                           Value(std::string(c.value)));
        });
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(names(), c.names);
    }
}

// Owners keeping aggregates of the records their list holds, as products keep their variants'.
class Piece : public Record<Piece> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("Piece")
                                          .string("pieceId").primaryKey()
                                          .boolean("pending")
                                          .optionalBoolean("lit")
                                          .optionalInteger("count")
                                          .string("label")
                                          .build();
        return s;
    }
};

class Kit : public Record<Kit> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("Kit")
                                          .string("kitId").primaryKey()
                                          .boolean("anyLit")
                                          .integer("total")
                                          .string("label")
                                          .linkList("pieces", "Piece")
                                          .build();
        return s;
    }
};

TEST_F(BulkValues, ListOwnersTakeTheirListsAggregatesInOneStatementAndOnlyChangedOnesAreTold) {
    std::string error;
    const auto config = configurationAt("kits.kdb", recordTypes<Piece, Kit>());
    Database::deleteFiles(config.file);
    const auto kits = Database::open(config, &error);
    ASSERT_NE(kits, nullptr) << error;
    const auto mustWriteKits = [&](const std::function<void()>& block) {
        const auto failed = kits->write(block);
        ASSERT_FALSE(failed.has_value()) << *failed;
    };
    // Pieces a-c are pending, d is not. k1 lists a (unlit, 2) and d (lit, 3) and holds its
    // aggregates already; k2 lists b (lit unknown, count unknown) and holds stale ones in both;
    // k3 lists c twice (unlit, 4) and a piece since deleted: its total is stale; k4 lists d
    // alone and is stale, but none of its pieces is pending; k5 lists nothing.
    mustWriteKits([&] {
                         const auto piece = [&](const std::string& id, bool pending, Json lit, Json count) {
                             return kits->create("Piece", {{"pieceId", id}, {"pending", pending}, {"lit", lit},
                                                           {"count", count}, {"label", "x"}});
                         };
                         piece("a", true, false, 2);
                         piece("b", true, nullptr, nullptr);
                         piece("c", true, false, 4);
                         piece("d", false, true, 3);
                         piece("gone", true, true, 50);
                         const auto kit = [&](const std::string& id, bool anyLit, std::int64_t total,
                                              std::vector<std::string> pieces) {
                             Json listed = Json::array();
                             for (const auto& p : pieces) listed.push_back({{"pieceId", p}});
                             kits->create("Kit", {{"kitId", id}, {"anyLit", anyLit}, {"total", total},
                                                  {"label", "x"}, {"pieces", listed}},
                                          UpdatePolicy::modified);
                         };
                         kit("k1", true, 5, {"a", "d"});
                         kit("k2", true, 7, {"b"});
                         kit("k3", false, 0, {"c", "gone", "c"});
                         kit("k4", false, 0, {"d"});
                         kit("k5", true, 1, {});
                         kits->remove(kits->object("Piece", Value(std::string("gone"))));
                     });
    std::vector<std::string> heard;
    std::vector<NotificationToken> tokens;
    for (const char* id : {"k1", "k2", "k3", "k4", "k5"}) {
        tokens.push_back(kits->object("Kit", Value(std::string(id))).observe([&heard, id](const ObjectChange& change) {
            for (const auto& name : change.changedProperties) heard.push_back(std::string(id) + ":" + name);
        }));
    }
    dispatch::DispatchQueue::main().drain();

    std::size_t written = 0;
    std::uint64_t statements = 0;
    const auto aggregates = std::vector<ListAggregate>{{"anyLit", ListAggregate::Kind::any, "lit"},
                                                       {"total", ListAggregate::Kind::sum, "count"}};
    mustWriteKits([&] {
                         const auto start = statementsRunOnThisThread();
                         written = setListAggregates(kits->objects("Piece").filter("pending == true"), "Kit", "pieces",
                                                     aggregates);
                         statements = statementsRunOnThisThread() - start;
                     });
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(statements, 1u);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"k2:anyLit", "k2:total", "k3:total"}));
    const auto kit = [&](const char* id) { return kits->object("Kit", Value(std::string(id))); };
    for (const auto& [id, anyLit, total] : std::vector<std::tuple<std::string, bool, std::int64_t>>{
             {"k1", true, 5}, {"k2", false, 0}, {"k3", false, 8}, {"k4", false, 0}, {"k5", true, 1}}) {
        EXPECT_EQ(kit(id.c_str()).value("anyLit"), Value(anyLit)) << id;
        EXPECT_EQ(kit(id.c_str()).value("total"), Value(total)) << id;
    }

    // Again: nothing differs, nothing is told.
    heard.clear();
    mustWriteKits([&] {
                         written = setListAggregates(kits->objects("Piece").filter("pending == true"), "Kit", "pieces",
                                                     aggregates);
                     });
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(written, 0u);
    EXPECT_TRUE(heard.empty());

    const auto pieces = kits->objects("Piece");
    EXPECT_THROW(setListAggregates(pieces, "Kit", "pieces", aggregates), Error) << "outside a write";
    for (const auto& [owner, list, aggregate] : std::vector<std::tuple<std::string, std::string, ListAggregate>>{
             {"Kit", "pieces", {"total", ListAggregate::Kind::any, "lit"}},
             {"Kit", "pieces", {"anyLit", ListAggregate::Kind::sum, "count"}},
             {"Kit", "pieces", {"kitId", ListAggregate::Kind::sum, "count"}},
             {"Kit", "pieces", {"total", ListAggregate::Kind::sum, "noSuchProperty"}},
             {"Kit", "label", {"total", ListAggregate::Kind::sum, "count"}},
             {"Piece", "pieces", {"total", ListAggregate::Kind::sum, "count"}},
             {"NoSuchType", "pieces", {"total", ListAggregate::Kind::sum, "count"}}}) {
        EXPECT_TRUE(kits->write([&] { setListAggregates(pieces, owner, list, {aggregate}); }).has_value())
            << owner << " " << list << " " << aggregate.to;
    }
    EXPECT_EQ(kit("k3").value("total"), Value(std::int64_t{8}));
}

}  // namespace
}  // namespace kartova::db::test
