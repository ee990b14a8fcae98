// A kept Boolean ("some record of a list has a flag") follows every write that can change it,
// is refused to records, and is computed for the records of a file that gains it.
#include "TestRecords.hpp"

#include <sqlite3.h>

#include <algorithm>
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

}  // namespace
}  // namespace kartova::db::test
