// A kept Boolean ("some record of a list has a flag") follows every write that can change it,
// is refused to records, and is computed for the records of a file that gains it.
#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/RecordReads.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kartova::db::test {
namespace {

const ObjectSchema& thing() {
    static const ObjectSchema s =
        ObjectSchema::Builder("Thing").string("thingId").primaryKey().boolean("ready").build();
    return s;
}
const ObjectSchema& box() {
    static const ObjectSchema s = ObjectSchema::Builder("Box")
                                      .string("boxId").primaryKey()
                                      .linkList("things", "Thing")
                                      .anyOf("anyReady", "things", "ready")
                                      .build();
    return s;
}
const ObjectSchema& boxBefore() {
    static const ObjectSchema s =
        ObjectSchema::Builder("Box").string("boxId").primaryKey().linkList("things", "Thing").build();
    return s;
}

using Ids = std::vector<std::string>;

class KeptColumnTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& main = dispatch::DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
        config = configurationAt("boxes.kdb", {&thing(), &box()});
        Database::deleteFiles(config.file);
    }
    void TearDown() override {
        db.reset();
        dispatch::DispatchQueue::main().reset();
    }

    // Boxes a (ready, not ready), b (not ready), c (empty); things t1 ready, t2 and t3 not.
    void fill(Database& database, const ObjectSchema& boxSchema) {
        ASSERT_FALSE(database.write([&] {
            std::vector<Object> things;
            for (const auto& [id, ready] : std::vector<std::pair<std::string, bool>>{{"t1", true}, {"t2", false}, {"t3", false}}) {
                Object t(thing());
                t.setValue("thingId", Value(id));
                t.setValue("ready", Value(ready));
                database.add(t);
                things.push_back(t);
            }
            for (const auto& [id, members] : std::vector<std::pair<std::string, std::vector<int>>>{{"a", {0, 1}}, {"b", {2}}, {"c", {}}}) {
                Object b(boxSchema);
                b.setValue("boxId", Value(id));
                database.add(b);
                for (const int m : members) b.listCore("things").append(things[static_cast<std::size_t>(m)]);
            }
        }));
    }

    Ids ready() {
        Ids out;
        const auto found = db->objects("Box").filter("anyReady == true");
        EXPECT_EQ(found.error(), "");
        for (std::size_t i = 0; i < found.count(); ++i) out.push_back(found.at(i).value("boxId").asString());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::size_t notReady() { return db->objects("Box").filter("anyReady == false").count(); }

    Object thingOf(const std::string& id) { return db->object("Thing", Value(id)); }
    Object boxOf(const std::string& id) { return db->object("Box", Value(id)); }

    Configuration config;
    std::shared_ptr<Database> db;
};

TEST_F(KeptColumnTest, FollowsListsFlagsAndDeletions) {
    db = Database::open(config);
    ASSERT_NE(db, nullptr);
    fill(*db, box());
    EXPECT_EQ(ready(), (Ids{"a"}));
    EXPECT_EQ(notReady(), 2u);  // the empty box too

    const auto step = [&](const std::function<void()>& change, const Ids& expected, const char* what) {
        ASSERT_FALSE(db->write(change)) << what;
        EXPECT_EQ(ready(), expected) << what;
        EXPECT_EQ(db->objects("Box").filter("anyReady == true").count(),
                  db->objects("Box").filter("ANY things.ready == true").count())
            << what;
    };
    step([&] { thingOf("t3").setValue("ready", Value(true)); }, {"a", "b"}, "a flag set");
    step([&] { thingOf("t1").setValue("ready", Value(false)); }, {"b"}, "a flag cleared");
    step([&] { boxOf("c").listCore("things").append(thingOf("t3")); }, {"b", "c"}, "a ready thing added");
    step([&] { boxOf("b").listCore("things").removeAll(); }, {"c"}, "a list emptied");
    step([&] { db->objects("Thing").filter("thingId == %@", "t3").setValue("ready", Value(false)); }, {}, "flags set in bulk");
    step([&] { db->objects("Thing").setValue("ready", Value(true)); }, {"a", "c"}, "every flag set");
    step([&] { db->objects("Thing").filter("thingId == %@", "t3").deleteAll(); }, {"a"}, "a ready thing deleted");

    Object b = boxOf("a");
    const auto refused = db->write([&] { b.setValue("anyReady", Value(false)); });
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("kept by the database"), std::string::npos) << *refused;
    EXPECT_EQ(ready(), (Ids{"a"}));
}

// A bulk write tells the records it wrote, not the rows of the owners their triggers rewrote
// (box b's row shares its row id with thing t2).
TEST_F(KeptColumnTest, ABulkWriteTellsOnlyTheRecordsItWrote) {
    db = Database::open(config);
    ASSERT_NE(db, nullptr);
    fill(*db, box());
    std::vector<std::string> heard;
    std::vector<NotificationToken> tokens;
    for (const char* id : {"t1", "t2", "t3"}) {
        tokens.push_back(thingOf(id).observe([&heard, id](const ObjectChange& change) {
            for (const auto& name : change.changedProperties) heard.push_back(std::string(id) + ":" + name);
        }));
    }
    dispatch::DispatchQueue::main().drain();
    ASSERT_EQ(rowIdOf(boxOf("b")), rowIdOf(thingOf("t2")));
    ASSERT_FALSE(db->write([&] {
        setValueOfRows(*db, "Thing", {rowIdOf(thingOf("t3")), rowIdOf(thingOf("t1"))}, "ready", Value(true));
    }));
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(heard, std::vector<std::string>{"t3:ready"}) << "t1 held the value already";
    EXPECT_EQ(ready(), (Ids{"a", "b"}));
}

// A written element's owners are found through the list's index of its elements, not by
// reading the whole list: a catalogue's store switch writes hundreds of thousands of them.
TEST_F(KeptColumnTest, AnElementWrittenReadsOnlyItsOwnersRows) {
    db = Database::open(config);
    ASSERT_NE(db, nullptr);
    constexpr int kBoxes = 2000;
    ASSERT_FALSE(db->write([&] {
        for (int i = 0; i < kBoxes; ++i) {
            Object b(box());
            b.setValue("boxId", Value("b" + std::to_string(i)));
            db->add(b);
            for (int k = 0; k < 2; ++k) {
                Object t(thing());
                t.setValue("thingId", Value("t" + std::to_string(i) + "." + std::to_string(k)));
                t.setValue("ready", Value(false));
                db->add(t);
                b.listCore("things").append(t);
            }
        }
    }));
    const auto stepsOf = [&](const std::function<void()>& change) {
        const auto before = queryStepsOnThisThread();
        EXPECT_FALSE(db->write(change));
        return queryStepsOnThisThread() - before;
    };
    // A scan of the list alone would take several steps per each of its 4,000 rows.
    EXPECT_LT(stepsOf([&] { thingOf("t7.1").setValue("ready", Value(true)); }), 1000u) << "a flag set";
    EXPECT_EQ(ready(), (Ids{"b7"}));
    EXPECT_LT(stepsOf([&] { db->objects("Thing").filter("thingId == %@", "t7.1").deleteAll(); }), 1000u)
        << "an element deleted";
    EXPECT_EQ(ready(), Ids{});
}

TEST_F(KeptColumnTest, AFileThatGainsItComputesItForStoredRecords) {
    auto older = configurationAt("boxes.kdb", {&thing(), &boxBefore()}, 1);
    {
        auto before = Database::open(older);
        ASSERT_NE(before, nullptr);
        fill(*before, boxBefore());
    }
    config.schemaVersion = 2;
    config.migrationBlock = [](Migration&, std::uint64_t) {};
    std::string error;
    db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(ready(), (Ids{"a"}));
    EXPECT_EQ(notReady(), 2u);
    ASSERT_FALSE(db->write([&] { thingOf("t2").setValue("ready", Value(true)); }));
    EXPECT_EQ(ready(), (Ids{"a"}));
    ASSERT_FALSE(db->write([&] { thingOf("t1").setValue("ready", Value(false)); }));
    EXPECT_EQ(ready(), (Ids{"a"}));  // t2 is ready now
    ASSERT_FALSE(db->write([&] { thingOf("t2").setValue("ready", Value(false)); }));
    EXPECT_EQ(ready(), Ids{});
}

TEST_F(KeptColumnTest, ADeclarationNeedsAListBeforeItAndABooleanOnItsRecords) {
    EXPECT_THROW(ObjectSchema::Builder("Bad").string("id").anyOf("x", "missing", "ready"), Error);
    EXPECT_THROW(ObjectSchema::Builder("Bad").string("id").anyOf("x", "id", "ready"), Error);
    static const ObjectSchema wrongFlag =
        ObjectSchema::Builder("Box").string("boxId").primaryKey().linkList("things", "Thing").anyOf("anyReady", "things", "thingId").build();
    auto c = configurationAt("bad-boxes.kdb", {&thing(), &wrongFlag});
    std::string error;
    EXPECT_EQ(Database::open(c, &error), nullptr);
    EXPECT_NE(error.find("anyReady"), std::string::npos) << error;
}

// --- Kept over the elements' own lists ----------------------------------------------------------

const ObjectSchema& tag() {
    static const ObjectSchema s = ObjectSchema::Builder("Tag").string("tagId").primaryKey().build();
    return s;
}
const ObjectSchema& item() {
    static const ObjectSchema s =
        ObjectSchema::Builder("Item").string("itemId").primaryKey().linkList("tags", "Tag").stringList("notes").build();
    return s;
}
const ObjectSchema& crate() {
    static const ObjectSchema s = ObjectSchema::Builder("Crate")
                                      .string("crateId").primaryKey()
                                      .linkList("items", "Item")
                                      .anyOf("anyTagged", "items", "tags")
                                      .anyOf("anyNoted", "items", "notes")
                                      .build();
    return s;
}
const ObjectSchema& crateBefore() {
    static const ObjectSchema s =
        ObjectSchema::Builder("Crate").string("crateId").primaryKey().linkList("items", "Item").build();
    return s;
}

class KeptListColumnTest : public KeptColumnTest {
protected:
    void SetUp() override {
        KeptColumnTest::SetUp();
        config = configurationAt("crates.kdb", {&tag(), &item(), &crate()});
        Database::deleteFiles(config.file);
    }

    // Crates a [i1 (tagged t1, noted), i2], b [i3], c [] and d [i2]; i4 (tagged t2) in no crate.
    void fill(Database& database, const ObjectSchema& crateSchema) {
        ASSERT_FALSE(database.write([&] {
            std::map<std::string, Object> tags;
            for (const char* id : {"t1", "t2"}) {
                Object t(tag());
                t.setValue("tagId", Value(id));
                database.add(t);
                tags.emplace(id, t);
            }
            std::map<std::string, Object> items;
            for (const auto& [id, tagIds] : std::vector<std::pair<std::string, Ids>>{{"i1", {"t1"}}, {"i2", {}}, {"i3", {}}, {"i4", {"t2"}}}) {
                Object i(item());
                i.setValue("itemId", Value(id));
                database.add(i);
                for (const auto& t : tagIds) i.listCore("tags").append(tags.at(t));
                if (id == "i1") i.listCore("notes").appendValue(Value("fragile"));
                items.emplace(id, i);
            }
            for (const auto& [id, members] : std::vector<std::pair<std::string, Ids>>{{"a", {"i1", "i2"}}, {"b", {"i3"}}, {"c", {}}, {"d", {"i2"}}}) {
                Object c(crateSchema);
                c.setValue("crateId", Value(id));
                database.add(c);
                for (const auto& m : members) c.listCore("items").append(items.at(m));
            }
        }));
    }

    Ids crates(const std::string& predicate) {
        Ids out;
        const auto found = db->objects("Crate").filter(predicate);
        EXPECT_EQ(found.error(), "") << predicate;
        for (std::size_t i = 0; i < found.count(); ++i) out.push_back(found.at(i).value("crateId").asString());
        std::sort(out.begin(), out.end());
        return out;
    }
    Object tagOf(const std::string& id) { return db->object("Tag", Value(id)); }
    Object itemOf(const std::string& id) { return db->object("Item", Value(id)); }
    Object crateOf(const std::string& id) { return db->object("Crate", Value(id)); }
    ListCore itemsOf(const std::string& id) { return crateOf(id).listCore("items"); }
    ListCore tagsOf(const std::string& id) { return itemOf(id).listCore("tags"); }

    // Both kept Booleans against the query over the elements' lists they stand for.
    void expectKeptAsComputed(const std::string& what) {
        EXPECT_EQ(crates("anyTagged == true"), crates("ANY items.tags.@count > 0")) << what;
        EXPECT_EQ(crates("anyTagged == false"), crates("NOT (ANY items.tags.@count > 0)")) << what;
        EXPECT_EQ(crates("anyNoted == true"), crates("ANY items.notes.@count > 0")) << what;
    }
};

TEST_F(KeptListColumnTest, FollowsEveryWriteToEitherList) {
    struct Case {
        const char* what;
        std::vector<std::function<void()>> writes;  // each its own write
        Ids tagged;                                                      // after the last
    };
    const std::vector<Case> cases = {
        {"as filled", {}, {"a"}},
        {"a tag added to an item's empty list", {[this] { tagsOf("i3").append(tagOf("t1")); }}, {"a", "b"}},
        {"a tag added to an item in two crates", {[this] { tagsOf("i2").insert(0, tagOf("t2")); }}, {"a", "d"}},
        {"the only tag removed", {[this] { tagsOf("i1").remove(0); }}, {}},
        {"one of two tags removed", {[this] { tagsOf("i1").append(tagOf("t2")); }, [this] { tagsOf("i1").remove(0); }}, {"a"}},
        {"an item's tags cleared", {[this] { tagsOf("i1").removeAll(); }}, {}},
        {"the tag on another item too, then one cleared",
         {[this] { tagsOf("i2").append(tagOf("t1")); }, [this] { tagsOf("i1").removeAll(); }}, {"a", "d"}},
        {"a tagged item added to an empty crate", {[this] { itemsOf("c").append(itemOf("i4")); }}, {"a", "c"}},
        {"an untagged item added to a tagged crate", {[this] { itemsOf("a").append(itemOf("i3")); }}, {"a"}},
        {"the tagged item removed from its crate", {[this] { itemsOf("a").remove(0); }}, {}},
        {"the untagged item removed beside it", {[this] { itemsOf("a").remove(1); }}, {"a"}},
        {"the tagged item moved to another crate",
         {[this] {
             itemsOf("a").remove(0);
             itemsOf("b").insert(0, itemOf("i1"));
         }},
         {"b"}},
        {"the tagged item moved within its crate",
         {[this] {
             itemsOf("a").remove(0);
             itemsOf("a").append(itemOf("i1"));
         }},
         {"a"}},
        {"a crate's list cleared", {[this] { itemsOf("a").removeAll(); }}, {}},
        {"the tagged item deleted", {[this] { db->remove(itemOf("i1")); }}, {}},
        {"an untagged item deleted", {[this] { db->remove(itemOf("i2")); }}, {"a"}},
        {"the tag deleted", {[this] { db->remove(tagOf("t1")); }}, {}},
        {"a tagged crate deleted", {[this] { db->remove(crateOf("a")); }}, {}},
        {"an item written whole without its tags",
         {[this] { db->create("Item", Json{{"itemId", "i1"}, {"tags", Json::array()}}, UpdatePolicy::all); }}, {}},
        {"an item written whole with a tag",
         {[this] { db->create("Item", Json{{"itemId", "i3"}, {"tags", Json::array({Json{{"tagId", "t2"}}})}}, UpdatePolicy::modified); }},
         {"a", "b"}},
        {"a crate written whole with a tagged item",
         {[this] { db->create("Crate", Json{{"crateId", "c"}, {"items", Json::array({Json{{"itemId", "i4"}}})}}, UpdatePolicy::modified); }},
         {"a", "c"}},
        {"a new crate of a new tagged item",
         {[this] {
             db->create("Crate", Json{{"crateId", "e"}, {"items", Json::array({Json{{"itemId", "i5"}, {"tags", Json::array({Json{{"tagId", "t1"}}})}}})}},
                          UpdatePolicy::modified);
         }},
         {"a", "e"}},
        {"every item deleted", {[this] { db->objects("Item").deleteAll(); }}, {}},
    };
    for (const auto& c : cases) {
        db.reset();
        Database::deleteFiles(config.file);
        db = Database::open(config);
        ASSERT_NE(db, nullptr);
        fill(*db, crate());
        for (const auto& write : c.writes) ASSERT_FALSE(db->write([&] { write(); })) << c.what;
        EXPECT_EQ(crates("anyTagged == true"), c.tagged) << c.what;
        expectKeptAsComputed(c.what);
    }
}

TEST_F(KeptListColumnTest, AStringListCountsAsWellAsAListOfRecords) {
    db = Database::open(config);
    ASSERT_NE(db, nullptr);
    fill(*db, crate());
    EXPECT_EQ(crates("anyNoted == true"), (Ids{"a"}));
    ASSERT_FALSE(db->write([&] { itemOf("i2").listCore("notes").appendValue(Value("heavy")); }));
    EXPECT_EQ(crates("anyNoted == true"), (Ids{"a", "d"}));
    ASSERT_FALSE(db->write([&] { itemOf("i1").listCore("notes").removeAll(); }));
    EXPECT_EQ(crates("anyNoted == true"), (Ids{"a", "d"}));  // i2 is in a too
    ASSERT_FALSE(db->write([&] { itemOf("i2").listCore("notes").remove(0); }));
    EXPECT_EQ(crates("anyNoted == true"), Ids{});
    expectKeptAsComputed("notes cleared");
}

TEST_F(KeptListColumnTest, AFileWrittenWithoutItGetsItsValuesAndKeepsThem) {
    auto older = configurationAt("crates.kdb", {&tag(), &item(), &crateBefore()}, 1);
    {
        auto before = Database::open(older);
        ASSERT_NE(before, nullptr);
        fill(*before, crateBefore());
    }
    // The same schema version: a kept column is no part of the records.
    std::string error;
    db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(crates("anyTagged == true"), (Ids{"a"}));
    EXPECT_EQ(crates("anyTagged == false"), (Ids{"b", "c", "d"}));
    EXPECT_EQ(crates("anyNoted == true"), (Ids{"a"}));
    ASSERT_FALSE(db->write([&] { tagsOf("i3").append(tagOf("t2")); }));
    ASSERT_FALSE(db->write([&] { tagsOf("i1").removeAll(); }));
    EXPECT_EQ(crates("anyTagged == true"), (Ids{"b"}));
    expectKeptAsComputed("after the move");
    db.reset();

    // Opened again, the values stay (nothing recomputes a file that has them).
    db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(crates("anyTagged == true"), (Ids{"b"}));
}

TEST_F(KeptListColumnTest, AnElementPropertyNeitherBooleanNorListIsRefused) {
    static const ObjectSchema wrong =
        ObjectSchema::Builder("Crate").string("crateId").primaryKey().linkList("items", "Item").anyOf("anyTagged", "items", "itemId").build();
    auto c = configurationAt("bad-crates.kdb", {&tag(), &item(), &wrong});
    std::string error;
    EXPECT_EQ(Database::open(c, &error), nullptr);
    EXPECT_NE(error.find("anyTagged"), std::string::npos) << error;
}

}  // namespace
}  // namespace kartova::db::test
