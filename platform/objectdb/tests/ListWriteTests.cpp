// Writes to managed lists: the writer's list keeps in step with the rows it writes, so a
// sequence of edits reads back the same from a fresh handle, after commit and after reopening,
// and appending reads none of the stored list.
#include "TestRecords.hpp"

#include "objectdb/RecordReads.hpp"

#include <string>
#include <vector>

namespace kartova::db::test {
namespace {

using ListWriteTest = DatabaseTest;

struct Edit {
    enum class Kind { append, insert, remove, move, removeAll } kind;
    std::size_t at = 0;  // insert: index; remove: index; move: from
    std::size_t to = 0;  // move: to (index after the element is taken out)
    std::string id;      // append, insert: the product's id
};

Edit append(std::string id) { return {Edit::Kind::append, 0, 0, std::move(id)}; }
Edit insert(std::size_t at, std::string id) { return {Edit::Kind::insert, at, 0, std::move(id)}; }
Edit remove(std::size_t at) { return {Edit::Kind::remove, at, 0, {}}; }
Edit move(std::size_t from, std::size_t to) { return {Edit::Kind::move, from, to, {}}; }
Edit removeAll() { return {Edit::Kind::removeAll, 0, 0, {}}; }

struct Sequence {
    const char* name;
    std::vector<std::string> stored;  // the list committed before the edits
    std::vector<Edit> edits;
};

std::vector<std::string> idsOf(const List<Product>& list) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < list.count(); ++i) ids.push_back(list[i].productId());
    return ids;
}

// What the edits make of the list, worked out on a plain vector.
std::vector<std::string> expectedAfter(std::vector<std::string> ids, const std::vector<Edit>& edits) {
    for (const auto& e : edits) {
        switch (e.kind) {
            case Edit::Kind::append: ids.push_back(e.id); break;
            case Edit::Kind::insert: ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(e.at), e.id); break;
            case Edit::Kind::remove: ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(e.at)); break;
            case Edit::Kind::move: {
                std::string id = ids[e.at];
                ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(e.at));
                ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(e.to), id);
                break;
            }
            case Edit::Kind::removeAll: ids.clear(); break;
        }
    }
    return ids;
}

TEST_F(ListWriteTest, EditSequencesReadBackTheSameFromAFreshHandleAfterCommitAndAfterReopening) {
    const std::vector<Sequence> sequences = {
        {"appends onto an empty list", {}, {append("a"), append("b"), append("c")}},
        {"appends onto a stored list", {"a", "b"}, {append("c"), append("d")}},
        {"inserts at the front", {"a", "b"}, {insert(0, "c"), insert(0, "d"), append("e")}},
        {"inserts in the middle shift what follows", {"a", "b", "c"}, {insert(1, "d"), insert(2, "e"), append("f")}},
        {"insert at the end is an append", {"a"}, {insert(1, "b"), append("c"), insert(3, "d")}},
        {"removes then appends", {"a", "b", "c"}, {remove(0), append("d"), remove(1), append("e")}},
        {"remove the last then append", {"a", "b"}, {remove(1), append("c"), append("d")}},
        {"moves forward and back", {"a", "b", "c", "d"}, {move(0, 3), move(3, 0), move(1, 2), append("e")}},
        {"insert after a remove reuses no position wrongly", {"a", "b", "c"}, {remove(1), insert(1, "d"), insert(1, "e")}},
        {"removeAll then appends", {"a", "b"}, {removeAll(), append("c"), insert(0, "d")}},
        {"the same product twice", {"a"}, {append("a"), insert(1, "b"), remove(0), append("a")}},
    };
    const std::vector<std::string> catalogue = {"a", "b", "c", "d", "e", "f"};
    mustWrite([&] {
        for (const auto& id : catalogue) {
            Product p = product(id, "n" + id, "b", 1);
            db->add(p);
        }
    });
    int n = 0;
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.name);
        const std::string categoryId = "c" + std::to_string(n++);
        const auto expected = expectedAfter(s.stored, s.edits);
        mustWrite([&] {
            Categories c;
            c.set("categoryId", categoryId);
            db->add(c);
            for (const auto& id : s.stored) c.list<Product>("categoryProducts").append(*db->object<Product>(id));
        });
        auto writer = db->object<Categories>(categoryId)->list<Product>("categoryProducts");
        ASSERT_EQ(idsOf(writer), s.stored);
        mustWrite([&] {
            for (const auto& e : s.edits) {
                switch (e.kind) {
                    case Edit::Kind::append: writer.append(*db->object<Product>(e.id)); break;
                    case Edit::Kind::insert: writer.insert(e.at, *db->object<Product>(e.id)); break;
                    case Edit::Kind::remove: writer.remove(e.at); break;
                    case Edit::Kind::move: {
                        Product moved = writer[e.at];
                        writer.remove(e.at);
                        writer.insert(e.to, moved);
                        break;
                    }
                    case Edit::Kind::removeAll: writer.removeAll(); break;
                }
            }
            EXPECT_EQ(idsOf(writer), expected) << "the writer, in the write";
            EXPECT_EQ(idsOf(db->object<Categories>(categoryId)->list<Product>("categoryProducts")), expected)
                << "a fresh handle, in the write";
        });
        EXPECT_EQ(idsOf(writer), expected) << "the writer, after commit";
        EXPECT_EQ(idsOf(db->object<Categories>(categoryId)->list<Product>("categoryProducts")), expected)
            << "a fresh handle, after commit";
    }
    db.reset();
    std::string error;
    db = Database::open(configurationAt("catalogue.kdb"), &error);
    ASSERT_NE(db, nullptr) << error;
    n = 0;
    for (const auto& s : sequences) {
        SCOPED_TRACE(s.name);
        const std::string categoryId = "c" + std::to_string(n++);
        EXPECT_EQ(idsOf(db->object<Categories>(categoryId)->list<Product>("categoryProducts")),
                  expectedAfter(s.stored, s.edits))
            << "after reopening";
    }
}

TEST_F(ListWriteTest, ListsOfStringsAndIntegersFollowInsertsAndRemovesInTheWrite) {
    mustWrite([&] {
        Product p = product("p1", "Milk", "Dairyland", 1);
        p.list<std::string>("productKeywords").append("milk");
        db->add(p);
        Store s;
        s.set("storeId", 1);
        db->add(s);
    });
    auto keywords = db->object<Product>("p1")->list<std::string>("productKeywords");
    auto zones = db->object<Store>(1)->list<std::int64_t>("storeZones");
    mustWrite([&] {
        keywords.insert(0, "fresh");
        keywords.append("dairy");
        keywords.insert(1, "cold");
        keywords.remove(2);
        zones.append(4);
        zones.insert(0, 2);
        zones.append(9);
        zones.remove(1);
        const std::vector<std::string> words = {"fresh", "cold", "dairy"};
        EXPECT_EQ(std::vector<std::string>(keywords.begin(), keywords.end()), words);
        auto fresh = db->object<Product>("p1")->list<std::string>("productKeywords");
        EXPECT_EQ(std::vector<std::string>(fresh.begin(), fresh.end()), words);
        auto freshZones = db->object<Store>(1)->list<std::int64_t>("storeZones");
        EXPECT_EQ(std::vector<std::int64_t>(freshZones.begin(), freshZones.end()), (std::vector<std::int64_t>{2, 9}));
    });
    EXPECT_EQ(std::vector<std::int64_t>(zones.begin(), zones.end()), (std::vector<std::int64_t>{2, 9}));
}

TEST_F(ListWriteTest, AnotherHandleOfTheListAndADeletedElementAreSeenInTheSameWrite) {
    mustWrite([&] {
        for (const char* id : {"a", "b", "c"}) {
            Product p = product(id, "n", "b", 1);
            db->add(p);
        }
        Categories c;
        c.set("categoryId", std::string("c1"));
        db->add(c);
    });
    auto first = db->object<Categories>("c1")->list<Product>("categoryProducts");
    auto second = db->object<Categories>("c1")->list<Product>("categoryProducts");
    mustWrite([&] {
        first.append(*db->object<Product>("a"));
        EXPECT_EQ(idsOf(second), (std::vector<std::string>{"a"}));
        second.append(*db->object<Product>("b"));
        first.append(*db->object<Product>("c"));
        EXPECT_EQ(idsOf(first), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(idsOf(second), (std::vector<std::string>{"a", "b", "c"}));
        db->remove(*db->object<Product>("b"));
        EXPECT_EQ(idsOf(first), (std::vector<std::string>{"a", "c"}));
        first.insert(1, *db->object<Product>("a"));
        EXPECT_EQ(idsOf(second), (std::vector<std::string>{"a", "a", "c"}));
    });
    EXPECT_EQ(idsOf(db->object<Categories>("c1")->list<Product>("categoryProducts")),
              (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(ListWriteTest, AppendingReadsNoStoredListRowsAndRunsTheSameStatementsAtAnyLength) {
    constexpr int kProducts = 300;
    mustWrite([&] {
        for (int i = 0; i < kProducts; ++i) {
            Product p = product("p" + std::to_string(i), "n", "b", 1);
            db->add(p);
        }
        Categories c;
        c.set("categoryId", std::string("c1"));
        db->add(c);
        Categories other;
        other.set("categoryId", std::string("c2"));
        db->add(other);
    });
    std::vector<Product> products;
    for (int i = 0; i < kProducts; ++i) products.push_back(*db->object<Product>("p" + std::to_string(i)));
    auto list = db->object<Categories>("c1")->list<Product>("categoryProducts");
    auto other = db->object<Categories>("c2")->list<Product>("categoryProducts");
    struct Cost {
        std::uint64_t listRows;
        std::uint64_t statements;
    };
    // The cost of appending products [from, from + 10) to the list, each followed by one to the
    // other list (as a writer filling products and their variants interleaves them).
    auto tenAppends = [&](int from) {
        const auto rows = listRowsReadOnThisThread();
        const auto statements = statementsRunOnThisThread();
        for (int i = from; i < from + 10; ++i) {
            list.append(products[static_cast<std::size_t>(i)]);
            other.append(products[static_cast<std::size_t>(i)]);
        }
        return Cost{listRowsReadOnThisThread() - rows, statementsRunOnThisThread() - statements};
    };
    mustWrite([&] {
        ASSERT_EQ(list.count(), 0u);
        ASSERT_EQ(other.count(), 0u);
        const Cost atStart = tenAppends(0);
        for (int i = 10; i < kProducts - 10; ++i) list.append(products[static_cast<std::size_t>(i)]);
        const Cost atLength = tenAppends(kProducts - 10);
        EXPECT_EQ(atStart.listRows, 0u);
        EXPECT_EQ(atLength.listRows, 0u);
        EXPECT_EQ(atLength.statements, atStart.statements);
        EXPECT_LE(atStart.statements, 20u) << "one insert per append";

        // A middle insert: the shift and the insert, reading nothing.
        const auto rows = listRowsReadOnThisThread();
        const auto statements = statementsRunOnThisThread();
        list.insert(5, products[0]);
        EXPECT_EQ(listRowsReadOnThisThread() - rows, 0u);
        EXPECT_EQ(statementsRunOnThisThread() - statements, 2u);
    });
    ASSERT_EQ(list.count(), static_cast<std::size_t>(kProducts + 1));
    EXPECT_EQ(list[5].productId(), "p0");
    EXPECT_EQ(list[6].productId(), "p5");
    EXPECT_EQ(list[static_cast<std::size_t>(kProducts)].productId(), "p" + std::to_string(kProducts - 1));
}

}  // namespace
}  // namespace kartova::db::test
