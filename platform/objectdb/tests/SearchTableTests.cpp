// Searchable texts: CONTAINS[c] / CONTAINS[cd] on them are answered from the type's search
// tables, which must give exactly what the folding scan gives, follow every write, and be built
// for the records of a file that gains them through a migration. Indexes over several columns.
#include "SearchIndexCheck.hpp"
#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/FileChanges.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kartova::db::test {
namespace {

// The same texts twice: one type searchable, the other answered by the scan.
ObjectSchema noteSchema(const std::string& name, bool searchable) {
    ObjectSchema::Builder b(name);
    b.string("noteId").primaryKey();
    b.string("noteTitle");
    if (searchable) b.searchable();
    b.optionalString("noteBody");
    if (searchable) b.searchable();
    b.doubleValue("noteRank");
    b.boolean("noteActive");
    b.index({"noteActive", "noteRank"});
    return b.build();
}

const ObjectSchema& searchableNote() {
    static const ObjectSchema s = noteSchema("Note", true);
    return s;
}
const ObjectSchema& scannedNote() {
    static const ObjectSchema s = noteSchema("PlainNote", false);
    return s;
}
const ObjectSchema& noteBeforeSearch() {
    static const ObjectSchema s = ObjectSchema::Builder("Note")
                                      .string("noteId").primaryKey()
                                      .string("noteTitle")
                                      .optionalString("noteBody")
                                      .doubleValue("noteRank")
                                      .boolean("noteActive")
                                      .build();
    return s;
}

using Ids = std::vector<std::string>;

struct Text {
    const char* id;
    const char* title;
    const char* body;  // nullptr: none
};

const Text kTexts[] = {
    {"1", "Crème Brûlée", "French dessert"},
    {"2", "CREME fraiche", nullptr},
    {"3", "שָׁלוֹם Bread", "לחם"},
    {"4", "O'Reilly's \"Tea\"", "tea' OR 1=1 --"},
    {"5", "Straße Milk", "ab"},
    {"6", "xabcd", "cd"},
    {"7", "", "Chocolate chip cookies"},
    {"8", "Dark chocolate 70%", "cocoa"},
};

class SearchTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& main = dispatch::DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
        config = configurationAt("notes.kdb", {&searchableNote(), &scannedNote()});
        Database::deleteFiles(config.file);
        std::string error;
        db = Database::open(config, &error);
        ASSERT_NE(db, nullptr) << error;
        ASSERT_FALSE(db->write([&] {
            for (const auto& t : kTexts) {
                for (const char* type : {"Note", "PlainNote"}) {
                    Object o(*db->schemaFor(type));
                    o.setValue("noteId", Value(t.id));
                    o.setValue("noteTitle", Value(t.title));
                    o.setValue("noteBody", t.body ? Value(t.body) : Value());
                    db->add(o);
                }
            }
        }));
    }
    void TearDown() override {
        db.reset();
        dispatch::DispatchQueue::main().reset();
    }

    Ids ids(std::string_view type, const Predicate& predicate) {
        Ids out;
        const auto found = db->objects(type).filter(predicate);
        EXPECT_EQ(found.error(), "");
        for (std::size_t i = 0; i < found.count(); ++i) out.push_back(found.at(i).value("noteId").asString());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::int64_t rawCount(const std::string& sql) {
        sqlite3* raw = nullptr;
        EXPECT_EQ(sqlite3_open_v2(config.file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        const std::int64_t n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(raw);
        return n;
    }

    Configuration config;
    std::shared_ptr<Database> db;
};

TEST_F(SearchTableTest, LookupsAnswerExactlyWhatTheScanAnswers) {
    const std::vector<std::string> needles = {
        "creme", "CRÈME", "crème", "brûl", "brul", "שלום", "שָׁלוֹם", "לחם", "o'reilly", "\"tea\"", "tea'", "1=1",
        "strasse", "STRASSE", "straße", "ab", "bc", "abcd", "cd", "x", "", "chocolate", "CHOC", "70%", "late 7",
        "cocoa", "zzz", "e f", "é", "fraîche"};
    for (const auto& needle : needles) {
        for (const char* options : {"[c]", "[cd]"}) {
            const std::string one = std::string("noteTitle CONTAINS") + options + " %@";
            const std::string both = one + " OR noteBody CONTAINS" + options + " %@";
            const std::string withOther = "noteRank > 5 OR " + both;
            const std::string notBoth = "NOT (" + both + ")";
            for (const auto& format : {one, both, withOther, notBoth}) {
                const auto predicate = format == one ? Predicate::format(format, needle)
                                                     : Predicate::format(format, needle, needle);
                EXPECT_EQ(ids("Note", predicate), ids("PlainNote", predicate)) << format << " with '" << needle << "'";
            }
        }
    }
    // Two words of one text, each its own lookup.
    const auto twoWords = Predicate::format(
        "(noteTitle CONTAINS[cd] %@ OR noteBody CONTAINS[cd] %@) AND (noteTitle CONTAINS[cd] %@ OR noteBody CONTAINS[cd] %@)",
        "choc", "choc", "cookie", "cookie");
    EXPECT_EQ(ids("Note", twoWords), (Ids{"7"}));
    // A word never spans the title and the body.
    EXPECT_EQ(ids("Note", Predicate::format("noteTitle CONTAINS[c] %@ OR noteBody CONTAINS[c] %@", "abcdcd", "abcdcd")),
              Ids{});

    // The lookups are what answers: with the case-folded table emptied behind the database's
    // back, long words of that mode find nothing, short words and the other mode still scan.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(config.file.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "INSERT INTO \"Note.search.1\" (\"Note.search.1\") VALUES ('delete-all')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    EXPECT_EQ(ids("Note", Predicate::format("noteBody CONTAINS[c] %@", "cookies")), Ids{});
    EXPECT_EQ(ids("Note", Predicate::format("noteBody CONTAINS[c] %@", "cd")), (Ids{"6"}));
    EXPECT_EQ(ids("Note", Predicate::format("noteBody CONTAINS[cd] %@", "cookies")), (Ids{"7"}));
}

TEST_F(SearchTableTest, EveryWriteReachesTheSearchTables) {
    const auto jam = Predicate::format("noteTitle CONTAINS[cd] %@ OR noteBody CONTAINS[cd] %@", "jam", "jam");
    const auto choc = Predicate::format("noteTitle CONTAINS[c] %@", "chocolate");
    EXPECT_EQ(ids("Note", jam), Ids{});
    ASSERT_FALSE(db->write([&] {
        db->objects("Note").filter("noteId == '8'").setValue("noteTitle", Value("Strawberry JAM"));
        db->objects("Note").filter("noteId == '1'").setValue("noteBody", Value("jam on top"));
        db->objects("Note").filter("noteId == '7'").deleteAll();
        Object o(searchableNote());
        o.setValue("noteId", Value("9"));
        o.setValue("noteTitle", Value("Chocolate jam"));
        db->add(o);
    }));
    EXPECT_EQ(ids("Note", jam), (Ids{"1", "8", "9"}));
    EXPECT_EQ(ids("Note", choc), (Ids{"9"}));  // the old title and the deleted note are gone
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Note.search.3\""), 8);
}

// The search tables take a transaction's rows when it commits: whatever mix of writes, the
// tables hold exactly what indexing every record afresh gives, and a search inside the open write
// already finds what it wrote.
TEST_F(SearchTableTest, ATransactionsWritesLeaveTheTablesAsARebuildWould) {
    const auto noteTexts = [&](const std::string& id, const char* title, const char* body) {
        auto note = db->object("Note", Value(id));
        if (note.isNull()) {
            Object o(searchableNote());
            o.setValue("noteId", Value(id));
            o.setValue("noteTitle", Value(title));
            o.setValue("noteBody", body ? Value(body) : Value());
            db->add(o);
            return;
        }
        note.setValue("noteTitle", Value(title));
        note.setValue("noteBody", body ? Value(body) : Value());
    };
    const auto jam = Predicate::format("noteTitle CONTAINS[cd] %@ OR noteBody CONTAINS[cd] %@", "jam", "jam");
    ASSERT_FALSE(db->write([&] {
        noteTexts("8", "Strawberry JAM", "cocoa");             // a title changed
        noteTexts("1", "Crème Brûlée", nullptr);                // a body cleared
        noteTexts("2", "Plum jam", "first");                    // changed twice: the last texts count
        noteTexts("2", "Plum jám", "second");
        noteTexts("6", "xabcd", "cd");                          // written with the texts it had
        db->object("Note", Value("5")).setValue("noteRank", Value(9.0));  // no searched text
        noteTexts("9", "Cherry jam", "new");                    // added
        noteTexts("10", "Gone jam", "added, then removed");     // added and removed
        db->remove(db->object("Note", Value("10")));
        db->remove(db->object("Note", Value("7")));             // removed
        noteTexts("11", "Apricot", "jam");
        noteTexts("11", "Apricot", "preserve");                 // added, then changed
        // Read inside the write: the rows written so far are searched.
        EXPECT_EQ(ids("Note", jam), (Ids{"2", "8", "9"}));
    }));
    EXPECT_EQ(ids("Note", jam), (Ids{"2", "8", "9"}));
    EXPECT_EQ(ids("Note", Predicate::format("noteBody CONTAINS[c] %@", "preserve")), (Ids{"11"}));
    EXPECT_EQ(ids("Note", Predicate::format("noteBody CONTAINS[c] %@", "first")), Ids{});
    for (const int folding : {1, 3}) {
        EXPECT_EQ(searchIndexDifference(config.file, "Note", {"noteTitle", "noteBody"}, folding), "") << folding;
    }
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Note.search.pending\""), 0);

    // A cancelled write leaves nothing behind.
    db->beginWrite();
    noteTexts("8", "Blackberry jam", nullptr);
    db->cancelWrite();
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Note.search.pending\""), 0);
    EXPECT_EQ(ids("Note", Predicate::format("noteTitle CONTAINS[c] %@", "blackberry")), Ids{});
    EXPECT_EQ(searchIndexDifference(config.file, "Note", {"noteTitle", "noteBody"}, 3), "");
}

// A file whose triggers indexed each row as it was written is given the pending rows' layout
// when it opens, and its tables stay as a rebuild would leave them.
TEST_F(SearchTableTest, AFileOfThePerRowLayoutTakesTheBatchedOneAsItOpens) {
    db.reset();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(config.file.c_str(), &raw), SQLITE_OK);
    detail::registerTextFunctions(raw);
    std::string script = "DROP TABLE \"Note.search.pending\";";
    for (const char* kind : {"insert", "update", "delete"}) script += "DROP TRIGGER \"Note.search." + std::string(kind) + "\";";
    for (const int f : {1, 3}) {
        const std::string t = "\"Note.search." + std::to_string(f) + "\"";
        const std::string n = "\"Note.search." + std::to_string(f);
        const std::string fold = ", " + std::to_string(f) + ")";
        script += "CREATE TRIGGER " + n + ".update\" AFTER UPDATE OF noteTitle, noteBody ON Note BEGIN INSERT INTO " + t +
                  " (" + t + ", rowid, noteTitle, noteBody) VALUES ('delete', old._id, kv_fold(old.noteTitle" + fold +
                  ", kv_fold(old.noteBody" + fold + "); INSERT INTO " + t +
                  " (rowid, noteTitle, noteBody) VALUES (new._id, kv_fold(new.noteTitle" + fold + ", kv_fold(new.noteBody" +
                  fold + "); END;";
    }
    script += "UPDATE Note SET noteTitle = 'Old layout jam' WHERE noteId = '1';";
    char* message = nullptr;
    const int written = sqlite3_exec(raw, script.c_str(), nullptr, nullptr, &message);
    const std::string problem = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(raw);
    ASSERT_EQ(written, SQLITE_OK) << problem;

    std::string error;
    db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'Note.search.1.update'"), 0);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name = 'Note.search.pending'"), 1);
    ASSERT_FALSE(db->write([&] { db->object("Note", Value("2")).setValue("noteTitle", Value("New layout jam")); }));
    EXPECT_EQ(ids("Note", Predicate::format("noteTitle CONTAINS[cd] %@", "layout jam")), (Ids{"1", "2"}));
    for (const int folding : {1, 3}) {
        EXPECT_EQ(searchIndexDifference(config.file, "Note", {"noteTitle", "noteBody"}, folding), "") << folding;
    }
}

TEST_F(SearchTableTest, AMigrationIndexesTheRecordsAlreadyStored) {
    db.reset();
    auto old = configurationAt("old-notes.kdb", {&noteBeforeSearch()}, 1);
    Database::deleteFiles(old.file);
    {
        auto before = Database::open(old);
        ASSERT_NE(before, nullptr);
        ASSERT_FALSE(before->write([&] {
            for (const auto& t : kTexts) {
                Object o(noteBeforeSearch());
                o.setValue("noteId", Value(t.id));
                o.setValue("noteTitle", Value(t.title));
                o.setValue("noteBody", t.body ? Value(t.body) : Value());
                before->add(o);
            }
        }));
    }
    auto next = configurationAt("old-notes.kdb", {&searchableNote()}, 2);
    next.migrationBlock = [](Migration&, std::uint64_t) {};
    std::string error;
    db = Database::open(next, &error);
    ASSERT_NE(db, nullptr) << error;
    config = next;
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Note.search.1\""), 8);
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'Note.idx.noteActive.noteRank'"),
              1);
    EXPECT_EQ(ids("Note", Predicate::format("noteTitle CONTAINS[cd] %@ OR noteBody CONTAINS[cd] %@", "creme", "creme")),
              (Ids{"1", "2"}));
}

TEST_F(SearchTableTest, ALayoutOnlyChangeOpensAtTheSameVersion) {
    db.reset();
    auto old = configurationAt("same-notes.kdb", {&noteBeforeSearch()}, 3);
    Database::deleteFiles(old.file);
    {
        auto before = Database::open(old);
        ASSERT_NE(before, nullptr);
        ASSERT_FALSE(before->write([&] {
            Object o(noteBeforeSearch());
            o.setValue("noteId", Value("1"));
            o.setValue("noteTitle", Value("Dark chocolate"));
            before->add(o);
        }));
    }
    // Search tables and an index are derived from the records: no new version is needed.
    config = configurationAt("same-notes.kdb", {&searchableNote()}, 3);
    std::string error;
    db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(rawCount("SELECT count(*) FROM \"Note.search.3\""), 1);
    EXPECT_EQ(ids("Note", Predicate::format("noteTitle CONTAINS[cd] %@", "chocolate")), (Ids{"1"}));
    db.reset();
    ASSERT_NE(Database::open(config), nullptr);  // and opens again as it is

    // A new property is a change of the records: still refused at the same version.
    static const ObjectSchema more = ObjectSchema::Builder("Note")
                                         .string("noteId").primaryKey()
                                         .string("noteTitle").searchable()
                                         .optionalString("noteBody").searchable()
                                         .doubleValue("noteRank")
                                         .boolean("noteActive")
                                         .string("noteAuthor")
                                         .index({"noteActive", "noteRank"})
                                         .build();
    EXPECT_EQ(Database::open(configurationAt("same-notes.kdb", {&more}, 3), &error), nullptr);
    EXPECT_NE(error.find("Migration is required"), std::string::npos) << error;
}

// A search's first rows read alone are the first rows of its whole order: for words whose first
// rows lie among the table's first rows in that order and for those whose do not, with ties in
// the order, and with a condition the window cannot answer. More rows than a window holds.
TEST(SearchFirstRows, AreTheFirstRowsOfTheWholeOrder) {
    auto& main = dispatch::DispatchQueue::main();
    main.bindToCurrentThread();
    static const ObjectSchema ranked = ObjectSchema::Builder("RankedNote")
                                           .string("noteId").primaryKey()
                                           .string("noteTitle").searchable()
                                           .doubleValue("noteRank")
                                           .boolean("noteActive")
                                           .index({"noteRank", "noteActive"})
                                           .build();
    const auto config = configurationAt("ranked.kdb", {&ranked});
    Database::deleteFiles(config.file);
    std::string error;
    auto db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    constexpr int kRows = 24000;
    ASSERT_FALSE(db->write([&] {
        for (int i = 0; i < kRows; ++i) {
            std::string title = "n";
            if (i % 3 == 0) title += " common";
            if (i % 200 == 0) title += " sparse";  // 120 rows, fewer than 100 of them in a window
            if (i % 500 == 0) title += " rare";    // 48 rows
            Object o(*db->schemaFor("RankedNote"));
            o.setValue("noteId", Value(std::to_string(i)));
            o.setValue("noteTitle", Value(title));
            // A thousand ranks, each held by many rows: ties fall back to the row order.
            o.setValue("noteRank", Value(static_cast<double>((i * 7919) % 1000) / 10.0));
            o.setValue("noteActive", Value(i % 7 != 0));
            db->add(o);
        }
    }));
    // Nothing read yet since the rows were written.
    EXPECT_FALSE(readSinceFileChanged(*db));
    const auto expectFirstRows = [&](const Predicate& predicate, const std::string& what) {
        const auto whole = db->objects("RankedNote").filter(predicate).sorted({{"noteRank", false}});
        const auto all = rowIds(whole);
        // The order SQL gives when it reads the rows whole (one more condition, met by every row).
        const auto generic = db->objects("RankedNote")
                                 .filter(predicate)
                                 .filter(Predicate::format("noteRank > %f", -1.0))
                                 .sorted({{"noteRank", false}});
        EXPECT_EQ(all, rowIds(generic)) << what;
        for (const std::size_t count : {std::size_t{1}, std::size_t{32}, std::size_t{100}, std::size_t{1000}}) {
            const auto alone = db->objects("RankedNote").filter(predicate).sorted({{"noteRank", false}});
            const auto first = firstRowIds(alone, count);
            const auto expected = std::vector<std::int64_t>(all.begin(), all.begin() + std::min(count, all.size()));
            EXPECT_EQ(first, expected) << what << ", first " << count;
            // The records at these places load from the rows read.
            if (!first.empty()) {
                EXPECT_EQ(alone.at(first.size() - 1).value("noteId"), whole.at(first.size() - 1).value("noteId")) << what;
            }
        }
        return all.size();
    };
    EXPECT_EQ(expectFirstRows(Predicate::format("noteTitle CONTAINS[c] %@", "common"), "common"), 8000u);
    EXPECT_EQ(expectFirstRows(Predicate::format("noteTitle CONTAINS[cd] %@", "SPARSE"), "sparse"), 120u);
    EXPECT_EQ(expectFirstRows(Predicate::format("noteTitle CONTAINS[c] %@", "rare"), "rare"), 48u);
    EXPECT_EQ(expectFirstRows(Predicate::format("noteTitle CONTAINS[c] %@", "nowhere"), "nowhere"), 0u);
    EXPECT_EQ(expectFirstRows(Predicate::format("noteTitle CONTAINS[c] %@ OR noteTitle CONTAINS[c] %@", "rare", "sparse"),
                              "rare or sparse"),
              144u);
    // The window holds the columns of the index that leads with the sort; a condition on another
    // column reads the whole order.
    EXPECT_EQ(expectFirstRows(Predicate::format("noteActive == true AND noteTitle CONTAINS[c] %@", "common"), "active"),
              6857u);
    EXPECT_EQ(expectFirstRows(Predicate::format("noteId BEGINSWITH %@ AND noteTitle CONTAINS[c] %@", "1", "common"),
                              "by id"),
              3702u);
    // Whole results were read and nothing committed since; a commit makes the pages stale.
    EXPECT_TRUE(readSinceFileChanged(*db));
    ASSERT_FALSE(db->write([&] { db->objects("RankedNote").first().setValue("noteRank", Value(1.5)); }));
    EXPECT_FALSE(readSinceFileChanged(*db));
    db.reset();
    Database::deleteFiles(config.file);
    main.reset();
}

TEST_F(SearchTableTest, AnIndexOfOnePropertyIsLayoutToo) {
    db.reset();
    auto old = configurationAt("indexed-notes.kdb", {&noteBeforeSearch()}, 3);
    Database::deleteFiles(old.file);
    {
        auto before = Database::open(old);
        ASSERT_NE(before, nullptr);
        ASSERT_FALSE(before->write([&] {
            for (const char* id : {"1", "2"}) {
                Object o(noteBeforeSearch());
                o.setValue("noteId", Value(id));
                o.setValue("noteTitle", Value(std::string("Title ") + id));
                before->add(o);
            }
        }));
    }
    static const ObjectSchema indexed = ObjectSchema::Builder("Note")
                                            .string("noteId").primaryKey()
                                            .string("noteTitle").indexed()
                                            .optionalString("noteBody")
                                            .doubleValue("noteRank")
                                            .boolean("noteActive")
                                            .build();
    config = configurationAt("indexed-notes.kdb", {&indexed}, 3);
    std::string error;
    db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    // The records already stored are in the new index.
    EXPECT_EQ(rawCount("SELECT count(*) FROM pragma_index_info('Note.idx.noteTitle')"), 1);
    EXPECT_EQ(rawCount("SELECT count(*) FROM Note INDEXED BY \"Note.idx.noteTitle\" WHERE noteTitle = 'Title 2'"), 1);
    EXPECT_EQ(ids("Note", Predicate::format("noteTitle == %@", "Title 2")), (Ids{"2"}));
    db.reset();
    ASSERT_NE(Database::open(config), nullptr);  // and opens again as it is
}

// A composite index widened (one more column read from it alone) replaces the narrower one as
// the file opens: the narrower one is dropped, an index of one property is kept.
TEST_F(SearchTableTest, AWiderCompositeIndexReplacesTheNarrowerOne) {
    db.reset();
    static const ObjectSchema narrow = ObjectSchema::Builder("Note")
                                           .string("noteId").primaryKey()
                                           .string("noteTitle").indexed()
                                           .doubleValue("noteRank")
                                           .boolean("noteActive")
                                           .index({"noteRank", "noteActive"})
                                           .build();
    static const ObjectSchema wide = ObjectSchema::Builder("Note")
                                         .string("noteId").primaryKey()
                                         .string("noteTitle").indexed()
                                         .doubleValue("noteRank")
                                         .boolean("noteActive")
                                         .index({"noteRank", "noteActive", "noteId"})
                                         .build();
    auto old = configurationAt("widened-notes.kdb", {&narrow}, 3);
    Database::deleteFiles(old.file);
    {
        auto before = Database::open(old);
        ASSERT_NE(before, nullptr);
        ASSERT_FALSE(before->write([&] {
            for (const char* id : {"1", "2", "3"}) {
                Object o(narrow);
                o.setValue("noteId", Value(id));
                o.setValue("noteTitle", Value(std::string("Title ") + id));
                o.setValue("noteRank", Value(std::stod(id)));
                o.setValue("noteActive", Value(std::string(id) != "2"));
                before->add(o);
            }
        }));
    }
    config = configurationAt("widened-notes.kdb", {&wide}, 3);
    std::string error;
    db = Database::open(config, &error);
    ASSERT_NE(db, nullptr) << error;
    EXPECT_EQ(rawCount("SELECT count(*) FROM sqlite_master WHERE name = 'Note.idx.noteRank.noteActive'"), 0);
    EXPECT_EQ(rawCount("SELECT count(*) FROM pragma_index_info('Note.idx.noteRank.noteActive.noteId')"), 3);
    EXPECT_EQ(rawCount("SELECT count(*) FROM pragma_index_info('Note.idx.noteTitle')"), 1);
    // The stored records are in it, and the order read along it is the rank order.
    EXPECT_EQ(rawCount("SELECT count(*) FROM Note INDEXED BY \"Note.idx.noteRank.noteActive.noteId\" WHERE noteRank > 0"), 3);
    EXPECT_EQ(ids("Note", Predicate::format("noteActive == true")), (Ids{"1", "3"}));
    db.reset();
    ASSERT_NE(Database::open(config), nullptr);  // and opens again as it is
}

TEST_F(SearchTableTest, AnIndexOverSeveralColumnsKeepsTheirOrder) {
    EXPECT_EQ(rawCount("SELECT count(*) FROM pragma_index_info('Note.idx.noteActive.noteRank')"), 2);
    EXPECT_EQ(rawCount("SELECT seqno FROM pragma_index_info('Note.idx.noteActive.noteRank') WHERE name = 'noteRank'"), 1);
    EXPECT_THROW(ObjectSchema::Builder("Bad").string("a").index({"a"}), Error);
    EXPECT_THROW(ObjectSchema::Builder("Bad").string("a").string("b").index({"a", "missing"}), Error);
    EXPECT_THROW(ObjectSchema::Builder("Bad").integer("a").searchable(), Error);
    // A schema with another index is another file layout.
    EXPECT_NE(searchableNote().fingerprint(), noteBeforeSearch().fingerprint());
}

}  // namespace
}  // namespace kartova::db::test
