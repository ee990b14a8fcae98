#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/PackedRows.hpp"

#include <algorithm>
#include <filesystem>
#include <map>
#include <functional>
#include <thread>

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

// A list's length counted without reading it is the count the loaded list gives: a record held
// twice counts twice, a removed element not at all (its position left unused), an empty list and
// a row that is no record count nothing.
TEST_F(BulkLists, ListLengthsAreTheLoadedListsCounts) {
    Product p1;
    Product p2;
    Product p3;
    mustWrite([&] {
        Promotion a;
        a.set("promotionId", std::string("A"));
        Promotion b;
        b.set("promotionId", std::string("B"));
        p1 = product("p1", "One", "X", 1, 1);
        for (const auto* promotion : {&a, &b, &a, &b}) p1.list<Promotion>("productPromotions").append(*promotion);
        p2 = product("p2", "Two", "X", 1, 1);
        p3 = product("p3", "Three", "X", 1, 1);
        p3.list<Promotion>("productPromotions").append(b);
        for (Product* p : {&p1, &p2, &p3}) db->add(*p);
    });
    mustWrite([&] { p1.list<Promotion>("productPromotions").remove(1); });
    const std::vector<std::int64_t> rows = {rowIdOf(p3), rowIdOf(p1), rowIdOf(p2), rowIdOf(p1) + 1000};
    EXPECT_EQ(listLengths(*db, "Product", rows, "productPromotions"), (std::vector<std::size_t>{1, 3, 0, 0}));
    EXPECT_EQ(p1.list<Promotion>("productPromotions").count(), 3u);
    // Inside a write, the lengths follow what it wrote.
    db->beginWrite();
    p2.list<Promotion>("productPromotions").append(p1.list<Promotion>("productPromotions")[0]);
    EXPECT_EQ(listLengths(*db, "Product", {rowIdOf(p2)}, "productPromotions"), (std::vector<std::size_t>{1}));
    db->cancelWrite();

    EXPECT_TRUE(listLengths(*db, "Product", {}, "productPromotions").empty());
    EXPECT_THROW(listLengths(*db, "Product", rows, "productName"), Error);
}

// The backlinks of many records in one read: for each target as asked, the owners whose list
// holds it, ascending and each once however often their list holds it.
TEST_F(BulkLists, ListOwnersOfManyRecordsAreAscendingAndEachOnce) {
    Promotion a;
    Promotion b;
    Promotion c;
    Product p1;
    Product p2;
    Product p3;
    mustWrite([&] {
        for (auto [promotion, id] : {std::pair{&a, "A"}, std::pair{&b, "B"}, std::pair{&c, "C"}}) {
            promotion->set("promotionId", std::string(id));
            db->add(*promotion);
        }
        // Written in an order that is not their rows' order.
        p3 = product("p3", "Three", "X", 1, 1);
        p1 = product("p1", "One", "X", 1, 1);
        p2 = product("p2", "Two", "X", 1, 1);
        for (Product* p : {&p3, &p1, &p2}) db->add(*p);
        for (const auto* promotion : {&b, &a, &b}) p2.list<Promotion>("productPromotions").append(*promotion);
        p3.list<Promotion>("productPromotions").append(a);
    });
    const auto owners =
        listOwnerRowIds(*db, "Product", "productPromotions", {rowIdOf(b), rowIdOf(a), rowIdOf(c), rowIdOf(b)});
    ASSERT_EQ(owners.size(), 4u);
    const auto idsOf = [&](const std::vector<std::int64_t>& rows) {
        std::vector<std::string> ids;
        for (const auto row : rows) ids.push_back(Product(objectWithRowId(*db, "Product", row)).get<std::string>("productId"));
        return ids;
    };
    EXPECT_EQ(idsOf(owners[0]), (std::vector<std::string>{"p2"}));
    EXPECT_EQ(idsOf(owners[1]), (std::vector<std::string>{"p3", "p2"}));  // p3 was written first
    EXPECT_TRUE(std::is_sorted(owners[1].begin(), owners[1].end()));
    EXPECT_TRUE(owners[2].empty());
    EXPECT_EQ(owners[3], owners[0]);
    EXPECT_TRUE(listOwnerRowIds(*db, "Product", "productPromotions", {}).empty());
    EXPECT_THROW(listOwnerRowIds(*db, "Product", "productName", {rowIdOf(a)}), Error);
}

TEST_F(BulkLists, FirstListElementsAndColumnsOfManyRecords) {
    mustWrite([&] {
        Promotion a;
        a.set("promotionId", std::string("A"));
        Product p1 = product("p1", "One", "Brand 1", 2.5);
        ProductVariant v1 = variant("v1", false);
        db->add(v1);  // stored before v2, listed after it
        ProductVariant v2 = variant("v2", true);
        v2.list<Promotion>("productVariantInventoryPromotions").append(a);
        p1.list<ProductVariant>("productVariants").append(v2);
        p1.list<ProductVariant>("productVariants").append(v1);
        Product p2 = product("p2", "Two", "Brand 2", 7);
        for (Product* p : {&p1, &p2}) db->add(*p);
    });
    const auto rows = rowIds(db->objects<Product>().sorted("productId").core());
    ASSERT_EQ(rows.size(), 2u);

    // The first element in list order (not storage order); none for an empty list.
    const auto first = firstListRowIds(*db, "Product", {rows[1], rows[0], rows[0]}, "productVariants");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_FALSE(first[0]);
    ASSERT_TRUE(first[1]);
    EXPECT_EQ(ProductVariant(objectWithRowId(*db, "ProductVariant", *first[1])).get<std::string>("productVariantId"), "v2");
    EXPECT_EQ(first[2], first[1]);
    EXPECT_EQ(listRowIds(*db, "ProductVariant", {*first[1]}, "productVariantInventoryPromotions")[0].size(), 1u);
    EXPECT_TRUE(firstListRowIds(*db, "Product", {}, "productVariants").empty());
    EXPECT_THROW(firstListRowIds(*db, "Product", rows, "productName"), Error);

    // Columns in the rows' order; a row that does not exist gives nulls.
    const auto values = rowValues(*db, "Product", {rows[1], 999999, rows[0]}, {"productBrand", "productSortPrice"});
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0][0].asString(), "Brand 2");
    EXPECT_EQ(values[0][1].asDouble(), 7.0);
    EXPECT_TRUE(values[1][0].isNull());
    EXPECT_TRUE(values[1][1].isNull());
    EXPECT_EQ(values[2][0].asString(), "Brand 1");
    EXPECT_EQ(values[2][1].asDouble(), 2.5);
    EXPECT_TRUE(rowValues(*db, "Product", {}, {"productBrand"}).empty());
    EXPECT_THROW(rowValues(*db, "Product", rows, {"productVariants"}), Error);
    EXPECT_THROW(rowValues(*db, "Product", rows, {"noSuchProperty"}), Error);
}

TEST_F(BulkLists, LinksOfManyRecordsAreTheirTargetsRows) {
    mustWrite([&] {
        Categories fruit;
        fruit.set("categoryId", std::string("fruit"));
        fruit.set("categoryName", std::string("Fruit"));
        Product p1 = product("p1", "One", "Brand 1", 2.5);
        p1.setLink("productMainCategory", fruit);
        Product p2 = product("p2", "Two", "Brand 2", 7);
        for (Product* p : {&p1, &p2}) db->add(*p);
    });
    const auto rows = rowIds(db->objects<Product>().sorted("productId").core());
    ASSERT_EQ(rows.size(), 2u);
    const auto fruit = rowIds(db->objects<Categories>().core());
    ASSERT_EQ(fruit.size(), 1u);
    // In the rows' order; no link and a row that does not exist give 0.
    EXPECT_EQ(linkRowIds(*db, "Product", {rows[1], 999999, rows[0], rows[0]}, "productMainCategory"),
              (std::vector<std::int64_t>{0, 0, fruit[0], fruit[0]}));
    EXPECT_TRUE(linkRowIds(*db, "Product", {}, "productMainCategory").empty());
    EXPECT_THROW(linkRowIds(*db, "Product", rows, "productName"), Error);
    EXPECT_THROW(linkRowIds(*db, "Product", rows, "productVariants"), Error);
}

// A category's products read up to a rank: the rows of the whole ordered result up to that rank,
// in its order, ties by list position (unlike storage order here); a result that is not a list's
// is left to its own reads.
TEST_F(BulkLists, AListsRowsUpToASortValueAreTheOrderedResultsFirstRows) {
    // Stored in id order, listed in another, ranks with ties; p4 and p8 are inactive.
    const std::vector<std::pair<std::string, double>> listed{{"p5", 3}, {"p2", 7}, {"p8", 7}, {"p1", 5}, {"p7", 5},
                                                             {"p3", 5}, {"p6", 1}, {"p4", 9}, {"p9", 2}};
    mustWrite([&] {
        Categories category;
        category.set("categoryId", std::string("c"));
        std::vector<std::string> ids;
        for (const auto& [id, rank] : listed) ids.push_back(id);
        std::sort(ids.begin(), ids.end());
        std::map<std::string, Product> stored;
        for (const auto& id : ids) {
            const auto rank = std::find_if(listed.begin(), listed.end(), [&](const auto& l) { return l.first == id; })->second;
            auto p = product(id, id, "X", 1, rank);
            p.set("productIsActive", id != "p4" && id != "p8");
            db->add(p);
            stored.emplace(id, p);
        }
        for (const auto& [id, rank] : listed) category.list<Product>("categoryProducts").append(stored.at(id));
        db->add(category);
    });
    const auto category = db->object<Categories>(Value("c"));
    ASSERT_TRUE(category);
    for (const bool ascending : {false, true}) {
        const auto set = category->list<Product>("categoryProducts")
                             .filter("productIsActive == true")
                             .sorted("productRank", ascending);
        const auto ordered = rowIds(set.core());
        ASSERT_EQ(ordered.size(), 7u);
        for (const double bound : {0.0, 2.0, 5.0, 6.0, 7.0, 10.0}) {
            SCOPED_TRACE(std::string(ascending ? "ascending" : "descending") + " up to " + std::to_string(bound));
            std::vector<std::int64_t> expected;
            for (const auto row : ordered) {
                const double rank = Product(objectWithRowId(*db, "Product", row)).get<double>("productRank");
                if (ascending ? rank <= bound : rank >= bound) expected.push_back(row);
            }
            const auto upTo = listRowIdsUpTo(set.core(), Value(bound));
            ASSERT_TRUE(upTo);
            EXPECT_EQ(*upTo, expected);
        }
    }
    EXPECT_FALSE(listRowIdsUpTo(db->objects<Product>().sorted("productRank", false).core(), Value(5.0)));
    EXPECT_FALSE(listRowIdsUpTo(category->list<Product>("categoryProducts").asResults().core(), Value(5.0)));
}

TEST_F(BulkLists, FileMovedOnlyWhenRenamedOrDeleted) {
    EXPECT_FALSE(fileMoved(*db));
    // Commits, this connection's and another thread's, leave the file where it is.
    mustWrite([&] {
        Product p = product("p1", "One", "X", 1);
        db->add(p);
    });
    const auto configuration = db->configuration();
    std::thread([&] {
        auto other = Database::open(configuration);
        ASSERT_NE(other, nullptr);
        ASSERT_FALSE(other->write([&] {
            Product q = product("p2", "Two", "X", 1);
            other->add(q);
        }));
    }).join();
    EXPECT_FALSE(fileMoved(*db));

    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> move;
    };
    const Case cases[] = {
        {"deleted", [](const std::filesystem::path& file) { Database::deleteFiles(file); }},
        {"renamed", [](const std::filesystem::path& file) { std::filesystem::rename(file, file.string() + ".old"); }},
        {"remade",
         [](const std::filesystem::path& file) {
             Database::deleteFiles(file);
             // Opened on another thread, where this thread's connection is not handed back.
             std::thread([&] { EXPECT_NE(Database::open(configurationAt(file.filename().string())), nullptr); }).join();
             ASSERT_TRUE(std::filesystem::exists(file));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moving = configurationAt(std::string("moving-") + c.name + ".kdb");
        auto connection = Database::open(moving);
        ASSERT_NE(connection, nullptr);
        EXPECT_FALSE(fileMoved(*connection));
        c.move(moving.file);
        EXPECT_TRUE(fileMoved(*connection));
    }
}

TEST_F(BulkLists, FileChangeCountFollowsCommitsOfEveryConnection) {
    const auto start = fileChangeCount(*db);
    EXPECT_EQ(db->objects<Product>().count(), 0u);  // reading changes nothing
    EXPECT_EQ(fileChangeCount(*db), start);
    mustWrite([&] {
        Product p = product("p1", "One", "X", 1);
        db->add(p);
    });
    const auto afterCommit = fileChangeCount(*db);
    EXPECT_GT(afterCommit, start);

    // A cancelled transaction leaves the file as it was.
    db->beginWrite();
    Product p = product("p2", "Two", "X", 1);
    db->add(p);
    db->cancelWrite();
    EXPECT_EQ(fileChangeCount(*db), afterCommit);

    // A commit on another thread's connection to the same file counts for this one too.
    const auto configuration = db->configuration();
    std::thread([&] {
        auto other = Database::open(configuration);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(fileChangeCount(*other), afterCommit);
        ASSERT_FALSE(other->write([&] {
            Product q = product("p3", "Three", "X", 1);
            other->add(q);
        }));
    }).join();
    const auto afterOther = fileChangeCount(*db);
    EXPECT_GT(afterOther, afterCommit);

    // Another file's commits do not.
    {
        auto elsewhere = Database::open(configurationAt("elsewhere.kdb"));
        ASSERT_NE(elsewhere, nullptr);
        ASSERT_FALSE(elsewhere->write([&] {
            Product q = product("p4", "Four", "X", 1);
            elsewhere->add(q);
        }));
    }
    EXPECT_EQ(fileChangeCount(*db), afterOther);
    db.reset();
    Database::deleteFiles(configurationAt("elsewhere.kdb").file);
    Database::deleteFiles(configuration.file);
    db = Database::open(configuration);
    ASSERT_NE(db, nullptr);
    EXPECT_GT(fileChangeCount(*db), afterOther);  // a deleted file is another file
}

TEST_F(BulkLists, TypeChangeCountFollowsCommitsThatWriteTheType) {
    const auto counts = [&] {
        return std::make_pair(typeChangeCount(*db, "Product"), typeChangeCount(*db, "Categories"));
    };
    auto before = counts();
    Product kept = product("p1", "One", "X", 1);
    mustWrite([&] { db->add(kept); });
    auto after = counts();
    EXPECT_GT(after.first, before.first);
    EXPECT_EQ(after.second, before.second);  // no category was written

    // A category made with a list, then only its list growing: the category's type moves on.
    Categories shelf;
    shelf.set("categoryId", std::string("c1"));
    before = after;
    mustWrite([&] {
        shelf.list<Product>("categoryProducts").append(kept);
        db->add(shelf);
    });
    after = counts();
    EXPECT_GT(after.second, before.second);
    before = after;
    mustWrite([&] {
        Product added = product("p2", "Two", "X", 1);
        db->add(added);
        shelf.list<Product>("categoryProducts").append(added);
    });
    after = counts();
    EXPECT_GT(after.first, before.first);
    EXPECT_GT(after.second, before.second);

    // A product removed leaves the lists naming it: those lists' owners changed too.
    before = after;
    mustWrite([&] { db->remove(kept); });
    after = counts();
    EXPECT_GT(after.second, before.second);
    EXPECT_EQ(shelf.list<Product>("categoryProducts").size(), 1u);

    // A commit on another thread's connection counts; a cancelled one does not.
    const auto configuration = db->configuration();
    before = after;
    std::thread([&] {
        auto other = Database::open(configuration);
        ASSERT_NE(other, nullptr);
        ASSERT_FALSE(other->write([&] {
            Product q = product("p3", "Three", "X", 1);
            other->add(q);
        }));
    }).join();
    db->beginWrite();
    shelf.set("categoryName", std::string("Renamed"));
    db->cancelWrite();
    after = counts();
    EXPECT_GT(after.first, before.first);
    EXPECT_EQ(after.second, before.second);

    // The file deleted: every type's records may differ.
    before = after;
    db.reset();
    Database::deleteFiles(configuration.file);
    db = Database::open(configuration);
    ASSERT_NE(db, nullptr);
    after = counts();
    EXPECT_GT(after.first, before.first);
    EXPECT_GT(after.second, before.second);
}

// Packed rows of products: "<brand>|<price>|<promotion ids>|<first variant's promotion ids>", made
// from the range readers, so each write the triggers must see shows in the bytes.
class PackedProducts : public DatabaseTest {
protected:
    static std::string ids(const std::vector<std::int64_t>& rows) {
        std::string out;
        for (const auto row : rows) out += std::to_string(row) + ",";
        return out;
    }
    static std::vector<std::pair<std::int64_t, std::string>> pack(Database& database, std::int64_t low,
                                                                 std::int64_t high) {
        ++packs();
        const auto values = rowValuesBetween(database, "Product", low, high, {"productBrand", "productSortPrice"});
        const auto promotions = listRowIdsBetween(database, "Product", low, high, "productPromotions");
        const auto first = firstListRowIdsBetween(database, "Product", low, high, "productVariants");
        std::vector<std::pair<std::int64_t, std::string>> out;
        for (const auto& [row, v] : values) {
            std::string bytes = v[0].asString() + "|" + std::to_string(v[1].asDouble().value_or(-1)) + "|";
            for (const auto& [owner, list] : promotions) {
                if (owner == row) bytes += ids(list);
            }
            bytes += "|";
            for (const auto& [owner, variant] : first) {
                if (owner == row) bytes += ids(listRowIds(database, "ProductVariant", {variant}, "productVariantInventoryPromotions")[0]);
            }
            out.emplace_back(row, bytes);
        }
        return out;
    }
    static int& packs() {
        static int n = 0;
        return n;
    }
    void SetUp() override {
        DatabaseTest::SetUp();
        PackedRows rows;
        rows.name = "Product.packedTest";
        rows.className = "Product";
        rows.columns = {"productBrand", "productSortPrice"};
        rows.lists = {"productPromotions", "productVariants"};
        rows.listedLists = {{"productVariants", "productVariantInventoryPromotions"}};
        rows.pack = pack;
        keepPackedRows(std::move(rows));
    }
    void TearDown() override {
        forgetPackedRows("Product.packedTest");
        DatabaseTest::TearDown();
    }
    std::vector<std::int64_t> rows() {
        const auto all = db->objects<Product>();
        all.core().loadAll();
        return rowIds(all.core());
    }
    // The packed bytes of the asked rows (empty: none), read copied and read while each chunk is
    // read: both ways must agree.
    std::vector<std::string> packedOf(const std::vector<std::int64_t>& asked) {
        const auto read = readPackedRows(*db, "Product.packedTest", asked);
        std::vector<std::string> copied(read.rows.begin(), read.rows.end());
        std::vector<std::string> visited(asked.size());
        std::vector<int> visits(asked.size(), 0);
        visitPackedRows(*db, "Product.packedTest", asked, [&](std::size_t i, std::string_view bytes) {
            visited.at(i) = std::string(bytes);
            ++visits.at(i);
        });
        EXPECT_EQ(visited, copied);
        for (std::size_t i = 0; i < asked.size(); ++i) EXPECT_EQ(visits[i], copied[i].empty() ? 0 : 1) << asked[i];
        return copied;
    }
    // The packed bytes of every product, and what packing them now would give.
    void expectCurrent(const std::string& after) {
        SCOPED_TRACE(after);
        const auto every = rows();
        const auto read = packedOf(every);
        ASSERT_EQ(read.size(), every.size());
        const auto fresh = pack(*db, 0, every.empty() ? 0 : every.back() + 1);
        --packs();
        ASSERT_EQ(fresh.size(), every.size());
        for (std::size_t i = 0; i < every.size(); ++i) EXPECT_EQ(read[i], fresh[i].second) << every[i];
    }
    std::int64_t rawCount(const std::string& sql) {
        auto q = db->impl().connection.prepare(sql);
        q.step();
        return q.int64(0);
    }
};

TEST_F(PackedProducts, EveryCommitPacksWhatItsWritesMadeStale) {
    // 600 products: three chunks of 256 rows.
    std::vector<Product> products;
    mustWrite([&] {
        Promotion a;
        a.set("promotionId", std::string("A"));
        db->add(a);
        for (int i = 0; i < 600; ++i) {
            Product p = product("p" + std::to_string(i), "P", "Brand " + std::to_string(i % 7), i * 0.5);
            ProductVariant v = variant("v" + std::to_string(i), true);
            if (i % 3 == 0) v.list<Promotion>("productVariantInventoryPromotions").append(a);
            p.list<ProductVariant>("productVariants").append(v);
            if (i % 5 == 0) p.list<Promotion>("productPromotions").append(a);
            db->add(p);
            products.push_back(p);
        }
    });
    expectCurrent("the first commit");
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Product.packedTest\""), 3);
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Product.packedTest.stale\""), 0);

    // A few rows asked, out of order, one twice, beside rows that are no record (one in a chunk
    // the file holds, one far past it): each gets its own bytes, in the asked order.
    {
        const auto every = rows();
        const auto fresh = pack(*db, 0, every.back() + 1);
        --packs();
        ASSERT_EQ(fresh.size(), 600u);
        const std::vector<int> picks = {599, 3, -1, 300, 3, 255, 256, 0, -2, 1};
        std::vector<std::int64_t> asked;
        for (const int pick : picks) {
            asked.push_back(pick == -1 ? every.back() + 1 : pick == -2 ? every.back() + 100000 : every[pick]);
        }
        const auto read = packedOf(asked);
        ASSERT_EQ(read.size(), asked.size());
        for (std::size_t i = 0; i < picks.size(); ++i) {
            if (picks[i] < 0) {
                EXPECT_TRUE(read[i].empty()) << asked[i];
            } else {
                EXPECT_EQ(read[i], fresh[picks[i]].second) << asked[i];
            }
        }
    }

    const auto promotion = [&] { return db->objects<Promotion>().sorted("promotionId")[0]; };
    const std::vector<std::pair<std::string, std::function<void()>>> writes = {
        {"columns", [&] {
             products[1].set("productBrand", std::string("Renamed"));
             products[599].set("productSortPrice", 1.25);
         }},
        {"a list of the type", [&] { products[300].list<Promotion>("productPromotions").append(promotion()); }},
        {"a list emptied", [&] { products[0].list<Promotion>("productPromotions").removeAll(); }},
        {"a listed record's list", [&] {
             products[257].productVariants()[0].list<Promotion>("productVariantInventoryPromotions").append(promotion());
         }},
        {"another first element", [&] {
             ProductVariant v = variant("first", true);
             v.list<Promotion>("productVariantInventoryPromotions").append(promotion());
             products[2].list<ProductVariant>("productVariants").insert(0, v);
         }},
        {"a row removed", [&] { db->remove(products[598]); }},
        {"a row added", [&] {
             Product p = product("new", "N", "New", 3);
             db->add(p);
         }},
    };
    for (const auto& [name, write] : writes) {
        const int before = packs();
        mustWrite(write);
        EXPECT_GT(packs(), before) << name;
        expectCurrent(name);
    }
    // A commit that writes nothing packed leaves the chunks as they are.
    const int before = packs();
    mustWrite([&] { products[5].set("productRank", 9.0); });
    EXPECT_EQ(packs(), before);

    // Stale in the open transaction: that chunk reads as none until the commit.
    db->beginWrite();
    products[10].set("productBrand", std::string("Open"));
    const auto open = packedOf({rowIdOf(products[10]), rowIdOf(products[400])});
    EXPECT_TRUE(open[0].empty());
    EXPECT_FALSE(open[1].empty());
    db->commitWrite();
    expectCurrent("the open transaction committed");

    // A long write may leave its chunks to the next commit: not read until then.
    db->beginWrite();
    leavePackedRowsStale(*db);
    products[11].set("productBrand", std::string("Later"));
    db->commitWrite();
    EXPECT_TRUE(packedOf({rowIdOf(products[11])})[0].empty());
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Product.packedTest.stale\""), 1);
    mustWrite([&] { products[12].set("productRank", 2.0); });
    expectCurrent("the next commit");

    // A trigger lost (its table made anew, say): nothing is read until a commit makes them all again.
    db->impl().connection.exec("DROP TRIGGER \"Product.packedTest.update\"");
    EXPECT_TRUE(packedOf(rows()).front().empty());
    mustWrite([&] { products[20].set("productBrand", std::string("After")); });
    expectCurrent("the triggers made again");
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name = 'Product.packedTest.update'"), 1);

    // Forgotten: not read, and packed again once kept again.
    forgetPackedRows("Product.packedTest");
    EXPECT_TRUE(packedOf(rows()).front().empty());
    EXPECT_FALSE(packRowsNow(*db, "Product.packedTest"));
}

// Writers that upsert through their own SQL (the catalogue's delta, say): the statement's conflict
// policy is the triggers' too, so noting a chunk twice must not conflict.
TEST_F(PackedProducts, UpsertsOfRowsOfOneChunkThroughPlainSql) {
    mustWrite([&] {
        for (int i = 0; i < 4; ++i) {
            Product p = product("p" + std::to_string(i), "P", "B", i);
            db->add(p);
        }
    });
    expectCurrent("the first commit");
    const std::string table = db->impl().table(Product::schema()).table;
    const std::string columns =
        " (productId, productName, productBrand, productSortPrice, productRank, productAgeRestriction, productIsActive) ";
    const std::vector<std::pair<std::string, std::string>> statements = {
        {"two rows of one chunk updated",
         "INSERT INTO " + table + columns + "VALUES ('p1', 'P', 'Up 1', 1, 0, 0, 1), ('p2', 'P', 'Up 2', 2, 0, 0, 1) " +
             "ON CONFLICT (productId) DO UPDATE SET productBrand = excluded.productBrand"},
        {"two rows of one chunk added",
         "INSERT INTO " + table + columns + "VALUES ('n1', 'N', 'New 1', 5, 0, 0, 1), ('n2', 'N', 'New 2', 6, 0, 0, 1) " +
             "ON CONFLICT (productId) DO UPDATE SET productBrand = excluded.productBrand"},
        {"an added row beside an updated one",
         "INSERT INTO " + table + columns + "VALUES ('n3', 'N', 'New 3', 7, 0, 0, 1), ('p3', 'P', 'Up 3', 3, 0, 0, 1) " +
             "ON CONFLICT (productId) DO UPDATE SET productBrand = excluded.productBrand, productSortPrice = 9"},
    };
    for (const auto& [name, sql] : statements) {
        db->beginWrite();
        EXPECT_NO_THROW(db->impl().connection.exec(sql)) << name;
        db->commitWrite();
        expectCurrent(name);
    }
    EXPECT_EQ(rawCount("SELECT count(*) FROM " + table + " WHERE productBrand LIKE 'Up %' OR productBrand LIKE 'New %'"), 6);
}

// A file written by an older build holds triggers of another body: they are made again, and
// every chunk packed again, by the next commit.
TEST_F(PackedProducts, OlderTriggersAreMadeAgain) {
    mustWrite([&] {
        for (int i = 0; i < 3; ++i) {
            Product p = product("p" + std::to_string(i), "P", "B", i);
            db->add(p);
        }
    });
    const std::string table = db->impl().table(Product::schema()).table;
    auto& connection = db->impl().connection;
    connection.exec("DROP TRIGGER \"Product.packedTest.update\"");
    connection.exec("CREATE TRIGGER \"Product.packedTest.update\" AFTER UPDATE OF \"productBrand\", \"productSortPrice\" ON " +
                    table +
                    " WHEN old.\"productBrand\" IS NOT new.\"productBrand\" OR old.\"productSortPrice\" IS NOT "
                    "new.\"productSortPrice\" BEGIN INSERT OR IGNORE INTO \"Product.packedTest.stale\" (chunk) VALUES "
                    "(new._id >> 8); END");
    // Not read while the old trigger stands.
    EXPECT_TRUE(packedOf(rows()).front().empty());
    mustWrite([&] { Product p = product("p3", "P", "B", 3); db->add(p); });
    expectCurrent("the triggers made again");
    // Made again as this build writes it: its note first asks whether the chunk is noted already
    // (the older one did not).
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name = 'Product.packedTest.update' AND "
                       "sql LIKE '%WHEN%NOT EXISTS%'"),
              1);

    // And the upsert the old one aborted now goes through.
    db->beginWrite();
    EXPECT_NO_THROW(connection.exec("INSERT INTO " + table +
                                    " (productId, productName, productBrand, productSortPrice, productRank, "
                                    "productAgeRestriction, productIsActive) VALUES ('p0', 'P', 'X', 0, 0, 0, 1), "
                                    "('p1', 'P', 'Y', 1, 0, 0, 1) ON CONFLICT (productId) DO UPDATE SET productBrand = "
                                    "excluded.productBrand"));
    db->commitWrite();
    expectCurrent("the upsert");
    // A trigger this build no longer makes goes too (else the file would never count as current).
    connection.exec("CREATE TRIGGER \"Product.packedTest.gone\" AFTER DELETE ON " + table +
                    " BEGIN SELECT 1; END");
    mustWrite([&] { Product p = product("p4", "P", "B", 4); db->add(p); });
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name = 'Product.packedTest.gone'"), 0);
    expectCurrent("an unknown trigger dropped");
}

TEST_F(PackedProducts, RangeReadersReadEveryRowOfTheRange) {
    mustWrite([&] {
        Promotion a;
        a.set("promotionId", std::string("A"));
        for (int i = 0; i < 4; ++i) {
            Product p = product("p" + std::to_string(i), "P", "B" + std::to_string(i), i);
            if (i != 1) p.list<Promotion>("productPromotions").append(a);
            if (i == 2) p.list<Promotion>("productPromotions").append(a);
            if (i != 3) p.list<ProductVariant>("productVariants").append(variant("v" + std::to_string(i), true));
            db->add(p);
        }
    });
    const auto all = rows();
    ASSERT_EQ(all.size(), 4u);
    // [second, fourth): the second and third rows only.
    const auto values = rowValuesBetween(*db, "Product", all[1], all[3], {"productBrand"});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].first, all[1]);
    EXPECT_EQ(values[1].second[0], Value(std::string("B2")));
    const auto lists = listRowIdsBetween(*db, "Product", all[0], all[3] + 1, "productPromotions");
    ASSERT_EQ(lists.size(), 3u);  // the second has none
    EXPECT_EQ(lists[1].first, all[2]);
    EXPECT_EQ(lists[1].second.size(), 2u);
    const auto first = firstListRowIdsBetween(*db, "Product", all[0], all[3] + 1, "productVariants");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[2].first, all[2]);
    EXPECT_THROW(listRowIdsBetween(*db, "Product", 0, 10, "productName"), Error);
    EXPECT_THROW(rowValuesBetween(*db, "Product", 0, 10, {"productVariants"}), Error);
}

}  // namespace
}  // namespace kartova::db::test
