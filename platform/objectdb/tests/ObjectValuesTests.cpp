#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/RecordReads.hpp"

#include "dispatch/MainQueue.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <sqlite3.h>

namespace kartova::db::test {
namespace {

class ObjectValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        config = configurationAt("values.kdb", recordTypes<Store>(), 1);
        Database::deleteFiles(config.file);
        db = Database::open(config);
        ASSERT_NE(db, nullptr);
        ASSERT_FALSE(db->write([&] {
            Store s;
            s.set("storeId", 1);
            s.set("storeName", "Old");
            s.set("storeRating", 2.0f);
            db->add(s);
        }));
    }
    int index(const char* name) { return Store::schema().indexOf(name); }

    Configuration config;
    std::shared_ptr<Database> db;
};

TEST_F(ObjectValuesTest, StoredRecordTakesSeveralColumnsInOneWrite) {
    Object store = db->object("Store", Value(1));
    ASSERT_FALSE(db->write([&] {
        setValues(store, {{index("storeName"), Value("New")}, {index("storeRating"), Value(4.5)}});
    }));
    EXPECT_EQ(store.value("storeName"), Value("New"));
    // What the file holds, read past the object layer.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(config.file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT storeName, storeRating FROM Store WHERE storeId = 1", -1, &s, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "New");
    EXPECT_DOUBLE_EQ(sqlite3_column_double(s, 1), 4.5);
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

TEST_F(ObjectValuesTest, RefusesOutsideAWriteAListAndAChangedKey) {
    Object store = db->object("Store", Value(1));
    EXPECT_THROW(setValues(store, {{index("storeName"), Value("x")}}), Error);
    ASSERT_TRUE(db->write([&] { setValues(store, {{index("storeZones"), Value(1)}}); }).has_value());
    ASSERT_TRUE(db->write([&] { setValues(store, {{index("storeId"), Value(2)}}); }).has_value());
    EXPECT_FALSE(db->write([&] { setValues(store, {{index("storeId"), Value(1)}}); }).has_value());
    EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), Value("Old"));
}

// Rows written by key: each row's stored values read with its key and compared as stored, only
// those that differ written in one UPDATE, and observers told of exactly those.
TEST_F(ObjectValuesTest, KeyedRowsAreWrittenOnlyWhereTheyDiffer) {
    ASSERT_FALSE(db->write([&] {
        Store s;
        s.set("storeId", 2);
        s.set("storeName", "Two");
        db->add(s);
    }));
    using Cells = std::vector<std::optional<Value>>;
    struct Case {
        const char* name;
        Value key;
        Cells values;  // storeName, storeRating
        bool found;
        std::size_t written;
        std::uint64_t statements;  // the read, and the UPDATE when one runs
        std::vector<std::string> heard;
        Value storeName;
        Value storeRating;
    };
    const std::vector<Case> cases = {
        {"as stored", Value(1), {Value("Old"), Value(2)}, true, 0, 1, {}, Value("Old"), Value(2.0f)},
        {"nothing given", Value(1), {std::nullopt}, true, 0, 1, {}, Value("Old"), Value(2.0f)},
        {"the name", Value(1), {Value("New"), Value(2.0)}, true, 1, 2, {"storeName"}, Value("New"), Value(2.0f)},
        {"the rating alone", Value(1), {std::nullopt, Value(3.5)}, true, 1, 2, {"storeRating"}, Value("Old"),
         Value(3.5f)},
        {"both", Value(1), {Value("Both"), Value(4)}, true, 2, 2, {"storeName", "storeRating"}, Value("Both"),
         Value(4.0f)},
        {"a text key", Value("1"), {Value("Text")}, true, 1, 3, {"storeName"}, Value("Text"), Value(2.0f)},
        {"an unknown key", Value(9), {Value("New")}, false, 0, 1, {}, Value("Old"), Value(2.0f)},
    };
    const std::vector<int> properties = {index("storeName"), index("storeRating")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch::DispatchQueue::main().drain();  // the previous case's reset heard by nobody here
        std::vector<std::vector<std::string>> heard;
        Object store = db->object("Store", Value(1));
        auto token = store.observe([&](const ObjectChange& change) { heard.push_back(change.changedProperties); });
        dispatch::DispatchQueue::main().drain();
        KeyedRowWriter::Outcome outcome;
        std::uint64_t during = 0;
        ASSERT_FALSE(db->write([&] {
            KeyedRowWriter writer(*db, "Store", properties);
            const auto start = statementsRunOnThisThread();
            outcome = writer.write(c.key, c.values);
            during = statementsRunOnThisThread() - start;
            // The same row again, as it now is: nothing more is written.
            if (c.found) {
                EXPECT_EQ(writer.write(c.key, c.values).written, 0u);
            }
        }));
        dispatch::DispatchQueue::main().drain();
        EXPECT_EQ(outcome.found, c.found);
        EXPECT_EQ(outcome.written, c.written);
        EXPECT_EQ(during, c.statements);
        if (c.heard.empty()) {
            EXPECT_TRUE(heard.empty());
        } else {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard.front(), c.heard);
        }
        const auto stored = db->object("Store", Value(1));
        EXPECT_EQ(stored.value("storeName"), c.storeName);
        EXPECT_EQ(stored.value("storeRating"), c.storeRating);
        EXPECT_EQ(db->object("Store", Value(2)).value("storeName"), Value("Two")) << "another row is left alone";
        token.invalidate();
        ASSERT_FALSE(db->write([&] {
            setValues(store, {{index("storeName"), Value("Old")}, {index("storeRating"), Value(2.0)}});
        }));
    }
    // Each set of changed columns has its statement: rows that change different ones in turn
    // write what each gives.
    ASSERT_FALSE(db->write([&] {
        KeyedRowWriter writer(*db, "Store", properties);
        EXPECT_EQ(writer.write(Value(1), {Value("A")}).written, 1u);
        EXPECT_EQ(writer.write(Value(2), {std::nullopt, Value(1.5)}).written, 1u);
        EXPECT_EQ(writer.write(Value(1), {Value("B"), Value(5)}).written, 2u);
    }));
    EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), Value("B"));
    EXPECT_EQ(db->object("Store", Value(1)).value("storeRating"), Value(5.0f));
    EXPECT_EQ(db->object("Store", Value(2)).value("storeName"), Value("Two"));
    EXPECT_EQ(db->object("Store", Value(2)).value("storeRating"), Value(1.5f));

    // The given texts are written where the caller holds them: one row's values reused for the
    // next, and gone after the write, leave each record the text it was given.
    ASSERT_FALSE(db->write([&] {
        KeyedRowWriter writer(*db, "Store", properties);
        Cells row = {Value(std::string(40, 'a')), Value(2)};
        EXPECT_EQ(writer.write(Value(1), row).written, 2u);
        row[0] = Value(std::string(50, 'b'));
        EXPECT_EQ(writer.write(Value(2), row).written, 2u);
        row.assign(2, Value(std::string(64, 'c')));
    }));
    EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), Value(std::string(40, 'a')));
    EXPECT_EQ(db->object("Store", Value(2)).value("storeName"), Value(std::string(50, 'b')));
    EXPECT_EQ(db->object("Store", Value(2)).value("storeRating"), Value(2.0f));
    ASSERT_FALSE(db->write([&] {
        Object one = db->object("Store", Value(1));
        Object two = db->object("Store", Value(2));
        setValues(one, {{index("storeName"), Value("B")}, {index("storeRating"), Value(5.0)}});
        setValues(two, {{index("storeName"), Value("Two")}, {index("storeRating"), Value(1.5)}});
    }));

    // Keys looked up first and their rows written afterwards, in another order, as a file's rows
    // are written in the order they are stored.
    ASSERT_FALSE(db->write([&] {
        KeyedRowWriter writer(*db, "Store", properties);
        const std::int64_t one = writer.rowOf(Value("1"));  // a text for the integer key
        const std::int64_t two = writer.rowOf(Value(2));
        EXPECT_NE(one, 0);
        EXPECT_NE(two, 0);
        EXPECT_NE(one, two);
        EXPECT_EQ(writer.rowOf(Value(9)), 0) << "no record has the key";
        EXPECT_EQ(writer.rowOf(std::string_view("1")), one) << "a key as the file's text";
        EXPECT_EQ(writer.rowOf(std::string_view("9")), 0);
        const auto second = writer.writeRow(two, {Value("Second")});
        EXPECT_TRUE(second.found);
        EXPECT_EQ(second.written, 1u);
        EXPECT_EQ(writer.writeRow(one, {Value("B"), Value(5)}).written, 0u) << "as it is stored";
        EXPECT_FALSE(writer.writeRow(0, {Value("None")}).found);
    }));
    EXPECT_EQ(db->object("Store", Value(2)).value("storeName"), Value("Second"));
    EXPECT_EQ(db->object("Store", Value(2)).value("storeRating"), Value(1.5f));
    EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), Value("B"));

    KeyedRowWriter outside(*db, "Store", properties);
    EXPECT_THROW(outside.write(Value(1), {Value("x")}), Error) << "outside a write";
    EXPECT_THROW(KeyedRowWriter(*db, "Store", {index("storeZones")}), Error) << "a list";
    EXPECT_THROW(KeyedRowWriter(*db, "Store", {index("storeId")}), Error) << "the key";
    EXPECT_THROW(KeyedRowWriter(*db, "Nothing", {}), Error);
}

// One value written to many rows in one statement; each record's observers hear of it, rows
// that are no record are passed over, and what no bulk write may set is refused.
TEST_F(ObjectValuesTest, OneValueGoesToManyRowsInOneStatement) {
    ASSERT_FALSE(db->write([&] {
        for (int id = 2; id <= 4; ++id) {
            Store s;
            s.set("storeId", id);
            s.set("storeName", "Store " + std::to_string(id));
            db->add(s);
        }
    }));
    const auto rows = rowIds(db->objects("Store").sorted("storeId"));
    ASSERT_EQ(rows.size(), 4u);
    std::vector<std::string> heard;
    Object second = db->object("Store", Value(2));
    Object third = db->object("Store", Value(3));
    auto secondToken = second.observe([&](const ObjectChange& change) {
        for (const auto& name : change.changedProperties) heard.push_back("2:" + name);
    });
    auto thirdToken = third.observe([&](const ObjectChange& change) {
        for (const auto& name : change.changedProperties) heard.push_back("3:" + name);
    });
    dispatch::DispatchQueue::main().drain();
    std::uint64_t statements = 0;
    ASSERT_FALSE(db->write([&] {
        const auto start = statementsRunOnThisThread();
        setValueOfRows(*db, "Store", {rows[1], rows[2], 999999}, "storeName", Value("Closed"));
        statements = statementsRunOnThisThread() - start;
    }));
    dispatch::DispatchQueue::main().drain();
    EXPECT_EQ(statements, 1u);
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"2:storeName", "3:storeName"}));
    std::vector<std::string> names;
    const auto stores = db->objects("Store").sorted("storeId");
    for (std::size_t i = 0; i < stores.count(); ++i) names.push_back(stores.at(i).value("storeName").asString());
    EXPECT_EQ(names, (std::vector<std::string>{"Old", "Closed", "Closed", "Store 4"}));

    EXPECT_THROW(setValueOfRows(*db, "Store", rows, "storeName", Value("x")), Error) << "outside a write";
    for (const char* refused : {"storeId", "storeZones", "noSuchProperty"}) {
        EXPECT_TRUE(db->write([&] { setValueOfRows(*db, "Store", rows, refused, Value(5)); }).has_value()) << refused;
    }
    EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), Value("Old"));
}

// A row's cells as a file gives them: a text property's text compared and written where the
// caller holds it, any other property's text converted, a value as it is, none leaving the
// stored value; observers hear of what changed.
TEST_F(ObjectValuesTest, KeyedRowCellsAreWrittenFromTheCallersText) {
    using Cell = KeyedRowWriter::Cell;
    struct Case {
        const char* name;
        std::vector<Cell> cells;  // storeName, storeRating
        std::size_t written;
        std::vector<std::string> heard;
        Value storeName;
        Value storeRating;
    };
    const std::vector<Case> cases = {
        {"the stored text", {std::string_view("Old"), std::string_view("2")}, 0, {}, Value("Old"), Value(2.0f)},
        {"a longer text", {std::string_view("Older")}, 1, {"storeName"}, Value("Older"), Value(2.0f)},
        {"a shorter text", {std::string_view("Ol")}, 1, {"storeName"}, Value("Ol"), Value(2.0f)},
        {"an empty text", {std::string_view()}, 1, {"storeName"}, Value(""), Value(2.0f)},
        {"a number's text", {std::monostate(), std::string_view("3.5")}, 1, {"storeRating"}, Value("Old"),
         Value(3.5f)},
        {"values", {Value("Given"), Value(4)}, 2, {"storeName", "storeRating"}, Value("Given"), Value(4.0f)},
        {"nothing", {std::monostate(), std::monostate()}, 0, {}, Value("Old"), Value(2.0f)},
    };
    const std::vector<int> properties = {index("storeName"), index("storeRating")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch::DispatchQueue::main().drain();
        std::vector<std::vector<std::string>> heard;
        Object store = db->object("Store", Value(1));
        auto token = store.observe([&](const ObjectChange& change) { heard.push_back(change.changedProperties); });
        dispatch::DispatchQueue::main().drain();
        KeyedRowWriter::Outcome outcome;
        ASSERT_FALSE(db->write([&] {
            KeyedRowWriter writer(*db, "Store", properties);
            const std::int64_t row = writer.rowOf(Value(1));
            KeyedRowWriter::Batch batch(writer);
            outcome = batch.writeCells(row, c.cells);
            // The same row again, as it now is: nothing more is written.
            EXPECT_EQ(batch.writeCells(row, c.cells).written, 0u);
        }));
        dispatch::DispatchQueue::main().drain();
        EXPECT_TRUE(outcome.found);
        EXPECT_EQ(outcome.written, c.written);
        if (c.heard.empty()) {
            EXPECT_TRUE(heard.empty());
        } else {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard.front(), c.heard);
        }
        EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), c.storeName);
        EXPECT_EQ(db->object("Store", Value(1)).value("storeRating"), c.storeRating);
        token.invalidate();
        ASSERT_FALSE(db->write([&] {
            setValues(store, {{index("storeName"), Value("Old")}, {index("storeRating"), Value(2.0)}});
        }));
    }

    // One buffer's texts for row after row, overwritten once each is written: each record keeps
    // the text it was given.
    ASSERT_FALSE(db->write([&] {
        Store s;
        s.set("storeId", 2);
        s.set("storeName", "Two");
        db->add(s);
    }));
    ASSERT_FALSE(db->write([&] {
        KeyedRowWriter writer(*db, "Store", properties);
        const std::int64_t one = writer.rowOf(Value(1));
        const std::int64_t two = writer.rowOf(Value(2));
        std::string buffer(40, 'a');
        EXPECT_EQ(writer.writeCells(one, {std::string_view(buffer)}).written, 1u);
        buffer.assign(50, 'b');
        EXPECT_EQ(writer.writeCells(two, {std::string_view(buffer)}).written, 1u);
        buffer.assign(64, 'c');
    }));
    EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), Value(std::string(40, 'a')));
    EXPECT_EQ(db->object("Store", Value(2)).value("storeName"), Value(std::string(50, 'b')));

    // A number's text that does not read refuses the write; the row is left as it was.
    EXPECT_TRUE(db->write([&] {
        KeyedRowWriter writer(*db, "Store", properties);
        writer.writeCells(writer.rowOf(Value(1)), {std::string_view("Changed"), std::string_view("many")});
    }).has_value());
    EXPECT_EQ(db->object("Store", Value(1)).value("storeName"), Value(std::string(40, 'a')));
}

// A row's numbers and Booleans as the caller read them from its text: compared with the stored
// column and written as they are for a property of their own type, converted as a value of
// their kind would be for another (an integer for a double property), refused where no value of
// their kind converts (a fraction for an integer property).
class KeyedRowNumbersTest : public DatabaseTest {};

TEST_F(KeyedRowNumbersTest, AreComparedAndWrittenWithoutAValue) {
    using Cell = KeyedRowWriter::Cell;
    const auto index = [](const char* name) { return Product::schema().indexOf(name); };
    const std::vector<int> properties = {index("productAgeRestriction"), index("productSortPrice"),
                                         index("productIsActive")};
    struct Case {
        const char* name;
        std::vector<Cell> cells;  // productAgeRestriction, productSortPrice, productIsActive
        std::size_t written;
        Value age;
        Value price;
        Value active;
        bool refused = false;
    };
    const std::vector<Case> cases = {
        {"the stored numbers", {std::int64_t{18}, 2.0, true}, 0, Value(18), Value(2.0), Value(true)},
        {"an integer", {std::int64_t{21}}, 1, Value(21), Value(2.0), Value(true)},
        {"a negative integer", {std::int64_t{-3}}, 1, Value(-3), Value(2.0), Value(true)},
        {"a double", {std::monostate(), 3.75}, 1, Value(18), Value(3.75), Value(true)},
        {"a Boolean", {std::monostate(), std::monostate(), false}, 1, Value(18), Value(2.0), Value(false)},
        {"all three", {std::int64_t{0}, 0.5, false}, 3, Value(0), Value(0.5), Value(false)},
        {"the stored price as an integer", {std::monostate(), std::int64_t{2}}, 0, Value(18), Value(2.0), Value(true)},
        {"an integer for a double", {std::monostate(), std::int64_t{7}}, 1, Value(18), Value(7.0), Value(true)},
        {"a whole double for an integer", {30.0}, 1, Value(30), Value(2.0), Value(true)},
        {"a Boolean for an integer", {true}, 1, Value(1), Value(2.0), Value(true)},
        {"an integer for a Boolean", {std::monostate(), std::monostate(), std::int64_t{0}}, 1, Value(18), Value(2.0),
         Value(false)},
        {"a fraction for an integer", {2.5}, 0, Value(18), Value(2.0), Value(true), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(db->write([&] {
            db->create("Product",
                       Json{{"productId", "p"}, {"productName", "N"}, {"productAgeRestriction", 18},
                            {"productSortPrice", 2.0}, {"productIsActive", true}},
                       UpdatePolicy::all);
        }));
        KeyedRowWriter::Outcome outcome;
        const auto error = db->write([&] {
            KeyedRowWriter writer(*db, "Product", properties);
            const std::int64_t row = writer.rowOf(Value("p"));
            EXPECT_EQ(writer.rowOf(std::string_view("p")), row) << "a text key as the file's text";
            EXPECT_EQ(writer.rowOf(std::string_view("q")), 0);
            KeyedRowWriter::Batch batch(writer);
            outcome = batch.writeCells(row, c.cells);
            // The same row again, as it now is: nothing more is written.
            EXPECT_EQ(batch.writeCells(row, c.cells).written, 0u);
        });
        EXPECT_EQ(error.has_value(), c.refused);
        EXPECT_EQ(outcome.written, c.written);
        const Object stored = db->object("Product", Value("p"));
        EXPECT_EQ(stored.value("productAgeRestriction"), c.age);
        EXPECT_EQ(stored.value("productSortPrice"), c.price);
        EXPECT_EQ(stored.value("productIsActive"), c.active);
    }
}

// A stored null reads as 0 from the column: a zero given for it is a change, the null kept
// only by no cell.
TEST_F(KeyedRowNumbersTest, AZeroForAStoredNullIsWritten) {
    using Cell = KeyedRowWriter::Cell;
    const std::vector<int> properties = {Product::schema().indexOf("productMaxQuantity")};
    struct Case {
        const char* name;
        Cell cell;
        std::size_t written;
        Value stored;
    };
    const std::vector<Case> cases = {{"a zero", std::int64_t{0}, 1, Value(0)}, {"no cell", std::monostate(), 0, Value()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(db->write([&] {
            db->create("Product", Json{{"productId", "p"}, {"productName", "N"}, {"productMaxQuantity", nullptr}},
                       UpdatePolicy::all);
        }));
        ASSERT_EQ(db->object("Product", Value("p")).value("productMaxQuantity"), Value());
        KeyedRowWriter::Outcome outcome;
        ASSERT_FALSE(db->write([&] {
            KeyedRowWriter writer(*db, "Product", properties);
            KeyedRowWriter::Batch batch(writer);
            outcome = batch.writeCells(writer.rowOf(std::string_view("p")), {c.cell});
        }));
        EXPECT_EQ(outcome.written, c.written);
        EXPECT_EQ(db->object("Product", Value("p")).value("productMaxQuantity"), c.stored);
    }
}

TEST_F(ObjectValuesTest, UnmanagedRecordIsAssigned) {
    Store fresh;
    Object& object = fresh;
    setValues(object, {{index("storeName"), Value("Draft")}});
    EXPECT_EQ(fresh.value("storeName"), Value("Draft"));
}

}  // namespace
}  // namespace kartova::db::test
