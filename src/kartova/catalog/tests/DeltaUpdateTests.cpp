#include "DeltaFixture.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Error.hpp"
#include "objectdb/List.hpp"
#include "objectdb/Notifications.hpp"
#include "objectdb/PackedRows.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kartova::test {
namespace {

using ::testing::HasSubstr;

std::vector<std::string> listIds(const db::Object& owner, const std::string& list, const std::string& key) {
    std::vector<std::string> ids;
    const db::ListCore core = owner.listCore(list);
    for (std::size_t i = 0; i < core.count(); ++i) ids.push_back(core.objectAt(i).value(key).asString());
    return ids;
}

TEST(UpdateManagerKeys, CellsReadAsTheTablesKeyKind) {
    struct Case {
        const db::ObjectSchema* schema;
        std::optional<std::string_view> cell;
        std::optional<db::Value> expected;
    };
    const Case cases[] = {
        {&shelfSchema(), "12", db::Value(12)},
        {&shelfSchema(), "+12", db::Value(12)},
        {&shelfSchema(), "-3", db::Value(-3)},
        {&shelfSchema(), " 12", std::nullopt},
        {&shelfSchema(), "12a", std::nullopt},
        {&shelfSchema(), "", std::nullopt},
        {&shelfSchema(), std::nullopt, std::nullopt},
        {&itemSchema(), " a ", db::Value(" a ")},
        {&itemSchema(), "", db::Value("")},
        {&keylessSchema(), "x", std::nullopt},
    };
    UpdateManager manager;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schema->className() + " <" + std::string(c.cell.value_or("(none)")) + ">");
        EXPECT_EQ(manager.getRightObjectPrimaryKeyValue(*c.schema, c.cell), c.expected);
    }
}

TEST(UpdateManagerSchema, ListPropertiesAndFileNames) {
    const auto lists = getOneToManyConnections(shelfSchema());
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->name, "items");
    EXPECT_TRUE(getOneToManyConnections(itemSchema()).empty());
    EXPECT_EQ(catalogFileBaseName("Categories"), "Category");
    EXPECT_EQ(catalogFileBaseName("Shelf"), "Shelf");
}

TEST_F(DeltaTest, AppliesTablesListsAndLinksEndToEnd) {
    seed([](db::Database& d) {
        d.create("Owner", {{"ownerId", 15}, {"ownerName", "Ann"}});
        d.create("Shelf", {{"shelfId", 1}, {"name", "Old"}, {"note", "keep"}, {"capacity", 3}});
        d.create("Shelf", {{"shelfId", 2}, {"name", "Doomed"}});
        d.create("Item", {{"itemId", "a"}, {"title", "Apple"}});
        d.create("Item", {{"itemId", "b"}, {"title", "Bread"}});
    });
    writeFile("Shelf.csv",
              "shelfId,name,note,capacity,owner,createdAt,action\n"
              "1,Renamed,#,#,15,#,update\n"
              "2,,,,,,Delete\n"
              "3,Fresh,  ,7,,2026-01-02T03:04:05.678Z,insert\n");
    writeFile("Item.csv",
              "itemId,title,shelf,action\n"
              "c,Cup,3,insert\n"
              "a,#,1,update\n");
    writeFile("Shelf_items.csv",
              "shelfId,itemId,action\n"
              "3,c,insert\n"
              "3,a,insert\n"
              "1,b,insert\n"
              "3,c,DELETE\n");
    writeFile("Category.csv", "categoryId,categoryName,action\nroot,Root,insert\nkid,Kid,insert\n");
    writeFile("Categories.csv", "categoryId,categoryName,action\nroot,Wrong,insert\n");
    writeFile("Category_categoryChildren.csv", "categoryId,childId,action\nroot,kid,insert\n");

    const auto outcome = runUpdate();
    ASSERT_TRUE(outcome.success);

    EXPECT_TRUE(shelf(2).isNull());
    const db::Object renamed = shelf(1);
    ASSERT_FALSE(renamed.isNull());
    EXPECT_EQ(renamed.value("name"), db::Value("Renamed"));
    EXPECT_EQ(renamed.value("note"), db::Value("keep"));
    EXPECT_EQ(renamed.value("capacity"), db::Value(3));
    EXPECT_EQ(renamed.linkedObject("owner").value("ownerName"), db::Value("Ann"));
    EXPECT_EQ(listIds(renamed, "items", "itemId"), std::vector<std::string>{"b"});

    const db::Object fresh = shelf(3);
    ASSERT_FALSE(fresh.isNull());
    EXPECT_EQ(fresh.value("name"), db::Value("Fresh"));
    EXPECT_TRUE(fresh.value("note").isNull());
    EXPECT_EQ(fresh.value("capacity"), db::Value(7));
    EXPECT_NEAR(fresh.get<db::Date>("createdAt").secondsSince1970, 1767323045.678, 1e-3);
    EXPECT_TRUE(fresh.linkedObject("owner").isNull());
    EXPECT_EQ(listIds(fresh, "items", "itemId"), std::vector<std::string>{"a"});

    EXPECT_EQ(item("c").value("title"), db::Value("Cup"));
    EXPECT_EQ(item("c").linkedObject("shelf").value("shelfId"), db::Value(3));
    EXPECT_EQ(item("a").value("title"), db::Value("Apple"));
    EXPECT_EQ(item("a").linkedObject("shelf").value("shelfId"), db::Value(1));

    const db::Object root = realm().object("Categories", db::Value("root"));
    EXPECT_EQ(root.value("categoryName"), db::Value("Root"));
    EXPECT_EQ(listIds(root, "categoryChildren", "categoryId"), std::vector<std::string>{"kid"});

    // Nothing of the update is left over for the next one.
    EXPECT_TRUE(UpdateManager::shared().oneToOneConnections().empty());
    EXPECT_TRUE(UpdateManager::shared().updated().empty());
    EXPECT_EQ(UpdateManager::shared().classesTotal(), 0);
}

TEST_F(DeltaTest, CellsConvertByPropertyKind) {
    struct Case {
        std::string column;
        std::string cell;
        db::Value expected;
    };
    // Seeded values: note "old", capacity 3, rank 5, active false, featured true, price 2.5,
    // latitude 31.5, createdAt 100.
    const std::vector<Case> cases = {
        {"rank", "   ", db::Value()},
        {"rank", " 7", db::Value()},
        {"rank", "7", db::Value(7)},
        {"active", "TRUE", db::Value(false)},
        {"active", "1", db::Value(false)},
        {"active", "true", db::Value(true)},
        {"featured", "", db::Value()},
        {"featured", "yes", db::Value()},
        {"featured", "false", db::Value(false)},
        {"note", "#", db::Value("old")},
        {"note", "##", db::Value("##")},
        {"note", " \t", db::Value()},
        {"name", "", db::Value("")},
        {"price", "", db::Value()},
        {"price", "abc", db::Value()},
        {"price", "1.25", db::Value(1.25)},
        // strtod's "nan" and "inf" are no numbers: a store at NaN would empty the store map.
        {"price", "nan", db::Value()},
        {"price", "-inf", db::Value()},
        {"latitude", "nan", db::Value(31.5)},
        {"latitude", "INF", db::Value(31.5)},
        {"latitude", "1e999", db::Value(31.5)},
        {"latitude", "32.08", db::Value(32.08)},
        {"capacity", "9", db::Value(9)},
        {"capacity", "-4", db::Value(-4)},
        {"capacity", "+9", db::Value(9)},
        {"capacity", "9.5", db::Value(3)},
        {"capacity", "abc", db::Value(3)},
        {"latitude", "-0.5", db::Value(-0.5)},
        {"latitude", "+0.5", db::Value(0.5)},
        {"createdAt", "2026-01-02", db::Value(db::Date{100})},
        // Quoted cells, unquoted where the file's text holds them.
        {"note", "\"say \"\"hi\"\", then go\"", db::Value("say \"hi\", then go")},
        {"note", "\"\"", db::Value()},
        {"price", "\"1.25\"", db::Value(1.25)},
        {"capacity", "\"9\"", db::Value(9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column + " <" + c.cell + ">");
        seed([](db::Database& d) {
            d.create("Shelf",
                     {{"shelfId", 1}, {"name", "N"}, {"note", "old"}, {"capacity", 3}, {"rank", 5}, {"active", false},
                      {"featured", true}, {"price", 2.5}, {"latitude", 31.5}, {"createdAt", 100.0}},
                     db::UpdatePolicy::all);
        });
        writeFile("Shelf.csv", "shelfId," + c.column + ",action\n1," + c.cell + ",update\n");
        ASSERT_TRUE(runUpdate().success);
        EXPECT_EQ(shelf(1).value(c.column), c.expected);
    }
}

// A new record takes each cell as a stored one would and, where a cell gives nothing, what a
// record made of its type holds; observers of the type hear of the new records as insertions.
TEST_F(DeltaTest, NewRecordsTakeTheirCellsAndElseTheirTypesDefaults) {
    struct Case {
        std::string column;
        std::string cell;
        std::optional<db::Value> expected;  // none: what a record made of the type holds
    };
    const std::vector<Case> cases = {
        {"rank", "   ", db::Value()},
        {"rank", "7", db::Value(7)},
        {"active", "1", std::nullopt},
        {"active", "false", db::Value(false)},
        {"featured", "yes", db::Value()},
        {"featured", "true", db::Value(true)},
        {"note", "#", std::nullopt},
        {"note", " \t", db::Value()},
        {"note", "\"say \"\"hi\"\"\"", db::Value("say \"hi\"")},
        {"name", "", db::Value("")},
        {"price", "abc", db::Value()},
        {"price", "1.25", db::Value(1.25)},
        {"latitude", "nan", std::nullopt},
        {"latitude", "32.08", db::Value(32.08)},
        {"capacity", "abc", std::nullopt},
        {"capacity", "9", db::Value(9)},
        {"createdAt", "2026-01-02T00:00:01.000Z", db::Value(db::Date{1767312001})},
    };
    const db::Object made(shelfSchema());
    std::vector<db::CollectionChange> heard;
    auto token = realm().objects("Shelf").sorted("shelfId").observe(
        [&heard](const auto&, const db::CollectionChange& change) { heard.push_back(change); });
    ASSERT_TRUE(runUntil([&] {
        realm();
        return !heard.empty();
    }, kBackgroundWait));
    std::int64_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column + " <" + c.cell + ">");
        ++id;
        heard.clear();
        writeFile("Shelf.csv", "shelfId," + c.column + ",action\n" + std::to_string(id) + "," + c.cell + ",insert\n");
        ASSERT_TRUE(runUpdate().success);
        ASSERT_TRUE(runUntil([&] {
            realm();
            return !heard.empty();
        }, kBackgroundWait));
        const db::Object stored = shelf(id);
        ASSERT_FALSE(stored.isNull());
        EXPECT_EQ(stored.value(c.column), c.expected.value_or(made.value(c.column)));
        for (const char* other : {"name", "note", "capacity", "rank", "active", "featured", "price", "latitude", "createdAt"}) {
            if (other != c.column) {
                EXPECT_EQ(stored.value(other), made.value(other)) << other;
            }
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard.front().insertions, (std::vector<std::size_t>{static_cast<std::size_t>(id - 1)}));
        EXPECT_TRUE(heard.front().modifications.empty());
    }
}

// A stored row is written only where its cells differ from what it holds (compared as stored):
// observers hear of exactly those properties, and of nothing for a row the file repeats as is.
TEST_F(DeltaTest, AStoredRowIsWrittenOnlyWhereItsCellsDiffer) {
    seed([](db::Database& d) {
        for (const std::int64_t id : {1, 2, 3, 4}) {
            d.create("Shelf", {{"shelfId", id}, {"name", "Same"}, {"capacity", 3}, {"price", 2.5}, {"active", true}});
        }
    });
    struct Case {
        std::int64_t shelf;
        std::vector<std::string> written;
        db::Value name;
        db::Value capacity;
        db::Value price;
    };
    const std::vector<Case> cases = {
        {1, {}, db::Value("Same"), db::Value(3), db::Value(2.5)},
        {2, {"name"}, db::Value("Renamed"), db::Value(3), db::Value(2.5)},
        // "2.50" reads as the stored 2.5.
        {3, {"capacity"}, db::Value("Same"), db::Value(4), db::Value(2.5)},
        {4, {"name", "price"}, db::Value("Other"), db::Value(3), db::Value(1.75)},
    };
    std::map<std::int64_t, std::vector<std::vector<std::string>>> heard;
    std::vector<db::NotificationToken> tokens;
    for (const auto& c : cases) {
        tokens.push_back(shelf(c.shelf).observe([&heard, id = c.shelf](const db::ObjectChange& change) {
            heard[id].push_back(change.changedProperties);
        }));
    }
    writeFile("Shelf.csv",
              "shelfId,name,capacity,price,active,action\n"
              "1,Same,3,2.5,true,update\n"
              "2,Renamed,3,2.5,true,update\n"
              "3,Same,4,2.50,true,update\n"
              "4,Other,3,1.75,true,update\n");
    ASSERT_TRUE(runUpdate().success);
    ASSERT_TRUE(runUntil([&] {
        realm();
        return heard.count(2) && heard.count(3) && heard.count(4);
    }, kBackgroundWait));
    for (const auto& c : cases) {
        SCOPED_TRACE("shelf " + std::to_string(c.shelf));
        if (c.written.empty()) {
            EXPECT_EQ(heard.count(c.shelf), 0u) << "an unchanged row writes nothing";
        } else {
            ASSERT_EQ(heard[c.shelf].size(), 1u);
            auto written = heard[c.shelf].front();
            std::sort(written.begin(), written.end());
            EXPECT_EQ(written, c.written);
        }
        const auto stored = shelf(c.shelf);
        EXPECT_EQ(stored.value("name"), c.name);
        EXPECT_EQ(stored.value("capacity"), c.capacity);
        EXPECT_EQ(stored.value("price"), c.price);
    }
}

// A column the header names twice is one property: its later cell wins, unless it is "#", for a
// stored record and a new one alike.
TEST_F(DeltaTest, AColumnNamedTwiceTakesItsLaterCell) {
    seed([](db::Database& d) { d.create("Shelf", {{"shelfId", 1}, {"name", "Old"}, {"capacity", 3}}); });
    writeFile("Shelf.csv",
              "shelfId,name,capacity,name,action\n"
              "1,First,4,Second,update\n"
              "2,New,6,Newer,insert\n"
              "3,Kept,7,#,insert\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_EQ(shelf(1).value("name"), db::Value("Second"));
    EXPECT_EQ(shelf(1).value("capacity"), db::Value(4));
    EXPECT_EQ(shelf(2).value("name"), db::Value("Newer"));
    EXPECT_EQ(shelf(2).value("capacity"), db::Value(6));
    EXPECT_EQ(shelf(3).value("name"), db::Value("Kept"));
}

TEST_F(DeltaTest, RepeatedKeyInOneFileTakesTheLastRowForCellsAndLinks) {
    seed([](db::Database& d) {
        d.create("Shelf", {{"shelfId", 1}, {"name", "One"}});
        d.create("Shelf", {{"shelfId", 2}, {"name", "Two"}});
        d.create("Item", {{"itemId", "old"}, {"title", "Old"}});
    });
    writeFile("Item.csv",
              "itemId,title,shelf,action\n"
              "n,First,1,insert\n"
              "n,Second,2,insert\n"
              "n,#,#,update\n"
              "old,Older,1,update\n"
              "old,#,2,update\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_EQ(item("n").value("title"), db::Value("Second"));
    EXPECT_EQ(item("n").linkedObject("shelf").value("shelfId"), db::Value(2));
    EXPECT_EQ(item("old").value("title"), db::Value("Older"));
    EXPECT_EQ(item("old").linkedObject("shelf").value("shelfId"), db::Value(2));
}

// Rows of a stored key apart in the file apply in turn: each cell its key's last row gives, and
// observers hear of every property a row wrote.
TEST_F(DeltaTest, RowsOfAStoredKeyApartInTheFileApplyInTurn) {
    seed([](db::Database& d) {
        d.create("Shelf", {{"shelfId", 1}, {"name", "One"}, {"capacity", 3}, {"price", 2.5}});
        d.create("Shelf", {{"shelfId", 2}, {"name", "Two"}, {"capacity", 5}, {"price", 1.0}});
    });
    std::vector<std::vector<std::string>> heard;
    auto token = shelf(1).observe([&heard](const db::ObjectChange& change) { heard.push_back(change.changedProperties); });
    writeFile("Shelf.csv",
              "shelfId,name,capacity,price,action\n"
              "1,Changed,4,#,update\n"
              "2,Renamed,#,#,update\n"
              "1,One,#,1.5,update\n");
    ASSERT_TRUE(runUpdate().success);
    ASSERT_TRUE(runUntil([&] {
        realm();
        return !heard.empty();
    }, kBackgroundWait));
    EXPECT_EQ(shelf(1).value("name"), db::Value("One")) << "the later row's name";
    EXPECT_EQ(shelf(1).value("capacity"), db::Value(4)) << "the earlier row's capacity, the later gives none";
    EXPECT_EQ(shelf(1).value("price"), db::Value(1.5));
    EXPECT_EQ(shelf(2).value("name"), db::Value("Renamed"));
    EXPECT_EQ(shelf(2).value("capacity"), db::Value(5));
    ASSERT_EQ(heard.size(), 1u);
    auto written = heard.front();
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"capacity", "name", "price"}));
}

// New records are stored in file order whatever order the stored rows are written in: the
// records' own order (as an unsorted read gives it) follows the file.
TEST_F(DeltaTest, NewRecordsAreStoredInFileOrder) {
    seed([](db::Database& d) { d.create("Shelf", {{"shelfId", 5}, {"name", "Five"}}); });
    writeFile("Shelf.csv",
              "shelfId,name,action\n"
              "9,Nine,insert\n"
              "5,Fifth,update\n"
              "7,Seven,insert\n"
              "8,Eight,insert\n");
    ASSERT_TRUE(runUpdate().success);
    std::vector<db::Value> stored;
    const auto all = realm().objects("Shelf");
    for (std::size_t i = 0; i < all.count(); ++i) stored.push_back(all.at(i).value("shelfId"));
    EXPECT_EQ(stored, (std::vector<db::Value>{db::Value(5), db::Value(9), db::Value(7), db::Value(8)}));
    EXPECT_EQ(shelf(5).value("name"), db::Value("Fifth"));
}

TEST_F(DeltaTest, DeletesRunBeforeUpsertsAndNeedReadableKeys) {
    seed([](db::Database& d) {
        d.create("Shelf", {{"shelfId", 5}, {"name", "Before"}, {"capacity", 4}});
        d.create("Shelf", {{"shelfId", 6}, {"name", "Stays"}});
        d.create("Item", {{"itemId", "x"}, {"title", "X"}});
    });
    // The upsert of 5 comes first in the file but runs after its delete: a fresh record.
    writeFile("Shelf.csv", "shelfId,name,action\n5,Back,insert\n5,,delete\n");
    writeFile("Item.csv", "itemId,title,action\nx,,delete\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_EQ(shelf(5).value("name"), db::Value("Back"));
    EXPECT_EQ(shelf(5).value("capacity"), db::Value(0));
    EXPECT_TRUE(item("x").isNull());

    // One key that is no integer keeps every row of the file from being deleted.
    writeFile("Shelf.csv", "shelfId,name,action\n6,,delete\nsix,,delete\n5,Again,update\n");
    writeFile("Item.csv", "itemId,title,action\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_FALSE(shelf(6).isNull());
    EXPECT_EQ(shelf(5).value("name"), db::Value("Again"));
    EXPECT_THAT(logText(), HasSubstr("Error parsing to Int Primary Keys for -> Shelf"));
}

TEST_F(DeltaTest, SkipsEmptyRowsUnreadableKeysAndKeylessTables) {
    writeFile("Item.csv", "itemId,title,action\n,,\nk,Kept,insert\n");
    writeFile("Shelf.csv", "shelfId,name,action\n 12,Spaced,insert\n");
    writeFile("Keyless.csv", "label,action\nx,insert\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_TRUE(item("").isNull());
    EXPECT_EQ(item("k").value("title"), db::Value("Kept"));
    EXPECT_EQ(realm().objects("Shelf").count(), 0u);
    EXPECT_EQ(realm().objects("Keyless").count(), 0u);
    EXPECT_THAT(logText(), HasSubstr("can\\'t update Shelf unknow primary key type"));
    EXPECT_THAT(logText(), HasSubstr("can\\'t update Keyless with out primary key"));
}

// Packed bytes of shelves ("<name>|<price>") kept while it lives: the chunks a write leaves
// unnoted read stale bytes, which a fresh pack of the records shows.
class PackedShelves {
public:
    static constexpr const char* kName = "Shelf.deltaTest";
    PackedShelves() {
        db::PackedRows rows;
        rows.name = kName;
        rows.className = "Shelf";
        rows.columns = {"name", "price"};
        rows.pack = pack;
        db::keepPackedRows(std::move(rows));
    }
    ~PackedShelves() { db::forgetPackedRows(kName); }
    PackedShelves(const PackedShelves&) = delete;
    PackedShelves& operator=(const PackedShelves&) = delete;

    static std::vector<std::pair<std::int64_t, std::string>> pack(db::Database& database, std::int64_t low,
                                                                 std::int64_t high) {
        std::vector<std::pair<std::int64_t, std::string>> out;
        for (const auto& [row, values] : db::rowValuesBetween(database, "Shelf", low, high, {"name", "price"})) {
            out.emplace_back(row, values[0].asString() + "|" + values[1].description());
        }
        return out;
    }
    // Every shelf's packed bytes beside a pack of its record now, "(none)" where none is read.
    static std::vector<std::pair<std::string, std::string>> packedAndFresh(db::Database& database) {
        std::vector<std::int64_t> rows;
        const auto all = database.objects("Shelf").sorted("shelfId");
        for (std::size_t i = 0; i < all.count(); ++i) rows.push_back(db::rowIdOf(all.at(i)));
        std::sort(rows.begin(), rows.end());
        const auto read = db::readPackedRows(database, kName, rows);
        const auto fresh = pack(database, rows.front(), rows.back() + 1);
        std::vector<std::pair<std::string, std::string>> out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out.emplace_back(read.rows[i].empty() ? std::string("(none)") : std::string(read.rows[i]), fresh.at(i).second);
        }
        return out;
    }
};

// A delta writes many rows of few chunks and leaves them to the next commit to pack: after it,
// the packed bytes of every row are those a pack of its record gives, rows the delta left alone
// and rows written outside it included.
TEST_F(DeltaTest, PackedRowsAfterADeltaAreAFreshPackOfTheRecords) {
    const PackedShelves packed;
    // 600 shelves: three chunks of 256 rows.
    seed([](db::Database& d) {
        for (std::int64_t id = 1; id <= 600; ++id) {
            d.create("Shelf", {{"shelfId", id}, {"name", "Shelf " + std::to_string(id)}, {"capacity", 3},
                               {"price", 0.5 * static_cast<double>(id)}});
        }
    });
    const auto stored = [&](std::int64_t id) { return PackedShelves::packedAndFresh(realm()).at(static_cast<std::size_t>(id - 1)); };
    ASSERT_EQ(stored(2).first, "Shelf 2|1");
    writeFile("Shelf.csv",
              "shelfId,name,capacity,price,action\n"
              "2,Shelf 2,3,7.25,update\n"          // a price, in the first chunk
              "3,Renamed 3,3,1.5,update\n"         // a name, in the same chunk
              "300,Shelf 300,4,150,update\n"       // a column the bytes are not made of
              "599,Moved 599,3,9.75,update\n"      // both, in the last chunk
              "601,New 601,3,2,update\n"           // new rows past the last chunk
              "602,New 602,3,2.5,update\n");
    ASSERT_TRUE(runUpdate().success);
    // Left stale by the delta: read from the records until a commit packs them.
    EXPECT_EQ(stored(2).first, "(none)");
    EXPECT_EQ(stored(599).first, "(none)");
    EXPECT_EQ(stored(600).first, "(none)") << "a row of a chunk the delta wrote";
    // A write outside the delta, to a chunk the delta did not touch, is packed with them.
    seed([](db::Database& d) { d.object("Shelf", db::Value(300)).setValue("price", db::Value(1.0)); });
    const auto after = PackedShelves::packedAndFresh(realm());
    ASSERT_EQ(after.size(), 602u);
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].first, after[i].second) << "shelf " << i + 1;
    EXPECT_EQ(after[1].first, "Shelf 2|7.25");
    EXPECT_EQ(after[2].first, "Renamed 3|1.5");
    EXPECT_EQ(after[299].first, "Shelf 300|1");
    EXPECT_EQ(after[598].first, "Moved 599|9.75");
    EXPECT_EQ(after[601].first, "New 602|2.5");
}

TEST_F(DeltaTest, ListLinkRowsAddAndRemove) {
    seed([](db::Database& d) {
        d.create("Item", {{"itemId", "a"}, {"title", "A"}});
        d.create("Item", {{"itemId", "b"}, {"title", "B"}});
        d.create("Shelf", {{"shelfId", 7}, {"items", Json::array({{{"itemId", "b"}}, {{"itemId", "a"}}})}},
                 db::UpdatePolicy::all);
        d.create("Shelf", {{"shelfId", 8}});
    });
    writeFile("Shelf_items.csv",
              "shelfId,itemId,action\n"
              "7,a,insert\n"   // appended even though the list holds it
              "7,a,delete\n"   // removes the first occurrence
              "7,zz,insert\n"  // no such item
              "7,b,whatever\n" // unknown action adds
              "8,a,delete\n"   // empty list: nothing
              "7\n"            // too few cells
              "99,a,insert\n");  // no owner: nothing
    ASSERT_TRUE(runUpdate().success);
    EXPECT_EQ(listIds(shelf(7), "items", "itemId"), (std::vector<std::string>{"b", "a", "b"}));
    EXPECT_TRUE(listIds(shelf(8), "items", "itemId").empty());
    EXPECT_THAT(logText(), HasSubstr("can\\'t get object Item with primaryKey zz"));
    EXPECT_THAT(logText(), HasSubstr("data out of bounds: Shelf"));
}

TEST_F(DeltaTest, SingleLinkCellsClearOrLeaveLinks) {
    seed([](db::Database& d) {
        d.create("Owner", {{"ownerId", 1}, {"ownerName", "One"}});
        d.create("Owner", {{"ownerId", 2}, {"ownerName", "Two"}});
        for (int id : {1, 2, 3}) d.create("Shelf", {{"shelfId", id}, {"owner", {{"ownerId", 1}}}}, db::UpdatePolicy::all);
        d.create("Item", {{"itemId", "i"}, {"title", "I"}});
    });
    writeFile("Shelf.csv", "shelfId,owner,action\n1,  ,update\n2,9,update\n3,x1,update\n");
    writeFile("Item.csv", "itemId,shelf,action\ni,2,update\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_TRUE(shelf(1).linkedObject("owner").isNull());
    EXPECT_EQ(shelf(2).linkedObject("owner").value("ownerName"), db::Value("One"));
    EXPECT_EQ(shelf(3).linkedObject("owner").value("ownerName"), db::Value("One"));
    EXPECT_EQ(item("i").linkedObject("shelf").value("shelfId"), db::Value(2));
    EXPECT_THAT(logText(), HasSubstr("data out of bounds: Shelf"));
    EXPECT_THAT(logText(), HasSubstr("can\\'t update Shelf unknow primary key type"));
}

TEST_F(DeltaTest, ProgressOfEachPassArrivesInOrderBeforeTheCompletion) {
    seed([](db::Database& d) {
        d.create("Owner", {{"ownerId", 1}});
        d.create("Item", {{"itemId", "a"}});
    });
    writeFile("Shelf.csv", "shelfId,owner,action\n1,1,insert\n");
    writeFile("Item.csv", "itemId,shelf,action\na,1,update\n");
    writeFile("Shelf_items.csv", "shelfId,itemId,action\n1,a,insert\n");
    writeFile("Category_categoryChildren.csv", "categoryId,childId,action\n");
    const auto outcome = runUpdate();
    ASSERT_TRUE(outcome.success);
    // Five tables; two list-link names over four files; link cells in two tables.
    const std::vector<float> expected = {0.0f,       0.2f,         0.4f, 0.6f, 0.8f, 0.1f,
                                         0.1f + 0.025f, 0.0f, 0.5f};
    ASSERT_EQ(outcome.progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(outcome.progress[i], expected[i]) << i;
}

/// Fails in the middle of the table pass, after earlier tables were written.
class FailingUpdateManager : public UpdateManager {
public:
    std::optional<db::Value> getRightObjectPrimaryKeyValue(const db::ObjectSchema& schema,
                                                           std::optional<std::string_view> value) const override {
        if (value == "boom") throw db::Error("disk went away");
        return UpdateManager::getRightObjectPrimaryKeyValue(schema, value);
    }
};

TEST_F(DeltaTest, FailedUpdateLeavesThePreviousCatalogue) {
    seed([](db::Database& d) { d.create("Shelf", {{"shelfId", 1}, {"name", "Original"}}); });
    writeFile("Shelf.csv", "shelfId,name,action\n1,Changed,update\n2,New,insert\n");
    writeFile("Item.csv", "itemId,title,action\nboom,X,insert\n");
    auto failing = std::make_shared<FailingUpdateManager>();
    installSource(*failing);
    const auto outcome = runUpdate(*failing);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(shelf(1).value("name"), db::Value("Original"));
    EXPECT_TRUE(shelf(2).isNull());

    // The catalogue is still usable: the next update goes through.
    writeFile("Item.csv", "itemId,title,action\nfine,X,insert\n");
    ASSERT_TRUE(runUpdate().success);
    EXPECT_EQ(shelf(1).value("name"), db::Value("Changed"));
}

TEST_F(DeltaTest, UnopenableCatalogueReportsFailure) {
    std::ofstream(root() / "plain-file") << "x";
    db::Configuration configuration = db::Configuration::defaultConfiguration();
    configuration.file = root() / "plain-file" / "catalog.kdb";
    db::Configuration::setDefaultConfiguration(configuration);
    const auto outcome = runUpdate();
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.progress.empty());
    EXPECT_THAT(logText(), HasSubstr("Failed to connect realm, ABORT UPDATES!!"));
}

TEST_F(DeltaTest, OverlappingStartsRunOneAfterTheOther) {
    seed([](db::Database& d) { d.create("Item", {{"itemId", "a"}}); });
    writeFile("Shelf.csv", "shelfId,name,action\n3,S,insert\n");
    writeFile("Shelf_items.csv", "shelfId,itemId,action\n3,a,insert\n");
    std::vector<int> finished;
    std::vector<bool> results;
    for (int run = 0; run < 3; ++run) {
        UpdateManager::shared().updateCatalog(PlatformDataBaseFileType::catalogUpdate(), nullptr,
                                              [&, run](bool success, std::optional<KovaError>) {
                                                  finished.push_back(run);
                                                  results.push_back(success);
                                              });
    }
    ASSERT_TRUE(runUntil([&] { return finished.size() == 3; }, kBackgroundWait));
    EXPECT_EQ(finished, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(listIds(shelf(3), "items", "itemId"), (std::vector<std::string>{"a", "a", "a"}));
}

}  // namespace
}  // namespace kartova::test
