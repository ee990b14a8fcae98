// A number column's packed order: a text search's whole match set ordered from it must be the
// order SQL gives reading the rows (ties by row id, nulls first, -0 equal to 0), whether the
// chunks are current, left stale by a commit, written in the open transaction or not kept, and
// whether it comes from the chunks or from the whole order a connection keeps.
#include "SearchIndexCheck.hpp"
#include "TestRecords.hpp"

#include "objectdb/BulkLists.hpp"
#include "objectdb/Internal.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/PackedRows.hpp"
#include "objectdb/RecordReads.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kartova::db::test {
namespace {

const ObjectSchema& orderedNote() {
    static const ObjectSchema s = ObjectSchema::Builder("OrderedNote")
                                      .string("noteId").primaryKey()
                                      .string("noteTitle").searchable()
                                      .doubleValue("noteRank")
                                      .optionalInteger("noteCount")
                                      .optionalDouble("noteWeight")
                                      .boolean("noteActive")
                                      .index({"noteRank", "noteActive"})
                                      .build();
    return s;
}

using Rows = std::vector<std::int64_t>;

constexpr int kRows = 1500;  // six chunks

class PackedOrder : public ::testing::Test {
protected:
    void SetUp() override {
        auto& main = dispatch::DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
        keepPackedOrder("OrderedNote", "noteRank");
        keepPackedOrder("OrderedNote", "noteCount");
        keepPackedOrder("OrderedNote", "noteWeight");
        keepPackedOrder("OrderedNote", "noteTitle");  // no number: never ordered from its bytes
        config = configurationAt("ordered.kdb", {&orderedNote()});
        Database::deleteFiles(config.file);
        std::string error;
        db = Database::open(config, &error);
        ASSERT_NE(db, nullptr) << error;
        ASSERT_FALSE(db->write([&] {
            for (int i = 0; i < kRows; ++i) add(i);
        }));
    }
    void TearDown() override {
        for (const char* name : {"OrderedNote.noteRank.order", "OrderedNote.noteCount.order", "OrderedNote.noteWeight.order",
                                 "OrderedNote.noteTitle.order"}) {
            forgetPackedRows(name);
        }
        db.reset();
        Database::deleteFiles(config.file);
        dispatch::DispatchQueue::main().reset();
    }

    void add(int i) {
        std::string title = "n";
        if (i % 3 == 0) title += " common";
        if (i % 40 == 0) title += " rare";
        Object o(*db->schemaFor("OrderedNote"));
        o.setValue("noteId", Value(std::to_string(i)));
        o.setValue("noteTitle", Value(title));
        // Thirty ranks held by many rows each, negative ones, and both zeros (equal in SQL).
        double rank = static_cast<double>((i * 7919) % 30) / 2.0 - 4.0;
        if (rank == 0.0 && i % 2 == 1) rank = -0.0;
        o.setValue("noteRank", Value(rank));
        o.setValue("noteCount", i % 5 == 0 ? Value() : Value(std::int64_t{(i * 31) % 17 - 8}));
        o.setValue("noteWeight", i % 4 == 0 ? Value() : Value(static_cast<double>((i * 13) % 9) - 4.5));
        o.setValue("noteActive", Value(i % 7 != 0));
        db->add(o);
    }

    // The matched rows in the order a search gives them (from the packed order where it is
    // used), and as SQL orders the same rows read whole (one more condition that every row meets
    // keeps the search from being a lone one).
    void expectSqlOrder(const std::string& word, const std::string& column, bool ascending, const std::string& what) {
        const auto search = Predicate::format("noteTitle CONTAINS[c] %@", word);
        const auto lone = db->objects("OrderedNote").filter(search).sorted({{column, ascending}});
        const auto generic = db->objects("OrderedNote")
                                 .filter(search)
                                 .filter(Predicate::format("noteActive == true OR noteActive == false"))
                                 .sorted({{column, ascending}});
        const Rows expected = rowIds(generic);
        EXPECT_FALSE(expected.empty()) << what;
        EXPECT_EQ(rowIds(lone), expected) << what << ": " << word << " by " << column << (ascending ? " up" : " down");
        // The first rows alone, read before the rest (from the whole order where the connection
        // holds it, along the column's index where not).
        const auto fresh = db->objects("OrderedNote").filter(search).sorted({{column, ascending}});
        const Rows first = firstRowIds(fresh, 40);
        EXPECT_EQ(first, Rows(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(40, expected.size()))))
            << what << ": the first rows of " << word << " by " << column << (ascending ? " up" : " down");
    }

    void expectEveryOrder(const std::string& what) {
        for (const char* word : {"common", "rare"}) {
            for (const char* column : {"noteRank", "noteCount", "noteWeight", "noteTitle"}) {
                for (const bool ascending : {false, true}) expectSqlOrder(word, column, ascending, what);
            }
        }
    }

    Configuration config;
    std::shared_ptr<Database> db;
};

TEST_F(PackedOrder, AMatchSetTakesTheOrderSqlGivesItInEveryStateOfTheChunks) {
    const auto all = db->objects("OrderedNote");
    const Rows every = rowIds(all);
    ASSERT_EQ(every.size(), static_cast<std::size_t>(kRows));
    // Current: the order comes from the packed bytes alone.
    expectEveryOrder("chunks current");
    ASSERT_TRUE(rowsInPackedOrder(*db, "OrderedNote", "noteRank", false, every));

    // A commit that leaves them stale: those chunks' rows are read from the table.
    ASSERT_FALSE(db->write([&] {
        leavePackedRowsStale(*db);
        for (std::size_t i = 0; i < every.size(); i += 97) {
            objectWithRowId(*db, "OrderedNote", every[i]).setValue("noteRank", Value(static_cast<double>(i % 4)));
        }
        objectWithRowId(*db, "OrderedNote", every[3]).setValue("noteCount", Value(std::int64_t{-100}));
    }));
    expectEveryOrder("chunks left stale");

    // Written in the open transaction: rows changed, gone and new.
    ASSERT_FALSE(db->write([&] {
        objectWithRowId(*db, "OrderedNote", every[6]).setValue("noteRank", Value(99.0));
        objectWithRowId(*db, "OrderedNote", every[9]).setValue("noteCount", Value());
        db->remove(objectWithRowId(*db, "OrderedNote", every[12]));
        add(kRows);
        add(kRows + 3);
        expectEveryOrder("inside a write");
    }));
    expectEveryOrder("after the write");

    // Integers and reals in one column (a plain SQL write): compared by their values.
    ASSERT_FALSE(db->write([&] {
        db->impl().connection.exec("UPDATE OrderedNote SET noteCount = 2.5 WHERE _id % 9 = 0");
        db->impl().connection.exec("UPDATE OrderedNote SET noteCount = -7.25 WHERE _id % 11 = 0");
    }));
    expectEveryOrder("integers and reals");

    // Not kept: ordered by SQL.
    forgetPackedRows("OrderedNote.noteRank.order");
    EXPECT_FALSE(rowsInPackedOrder(*db, "OrderedNote", "noteRank", false, every));
    expectEveryOrder("not kept");
}

// Rows written by key in one batch, the table's triggers silent: the notes the writer makes
// instead leave the search tables and every packed order (the chunks of the rows it wrote, in any
// order) as the triggers would, and the triggers run again for the writes after it. A table with
// a trigger of another's making keeps its triggers running through a batch.
TEST_F(PackedOrder, ABatchOfKeyedRowsLeavesSearchAndOrdersAsItsTriggersWould) {
    const ObjectSchema& schema = orderedNote();
    const std::vector<int> properties = {schema.indexOf("noteTitle"), schema.indexOf("noteRank"),
                                         schema.indexOf("noteCount")};
    const auto write = [&](bool expectSilent, int round) {
        db->beginWrite();
        {
            KeyedRowWriter writer(*db, "OrderedNote", properties);
            std::vector<std::pair<std::int64_t, int>> rows;  // row id, row number
            for (int i = kRows - 1; i >= 0; --i) rows.emplace_back(writer.rowOf(Value(std::to_string(i))), i);
            KeyedRowWriter::Batch batch(writer);
            EXPECT_EQ(batch.silent(), expectSilent);
            for (const auto& [row, i] : rows) {
                std::vector<std::optional<Value>> values(3);
                // Titles that gain or lose a searched word, ranks that move past others, counts
                // cleared; a row in nine of the last chunk's left as it is.
                if (i % 5 == round) values[0] = Value(std::string(i % 2 ? "n rare" : "n plain"));
                if (i % 7 == round) values[1] = Value(static_cast<double>(i % 11) * (round ? -1.0 : 1.0));
                if (i % 13 == round) values[2] = Value();
                if (i >= 1280 && i % 9 == 0) values = {std::nullopt, std::nullopt, std::nullopt};
                batch.writeRow(row, values);
            }
            // Nothing else writes meanwhile, nor commits.
            EXPECT_THROW(add(kRows + round), Error);
            EXPECT_THROW(db->commitWrite(), Error);
        }
        add(kRows + round);  // the triggers run for it
        db->commitWrite();
        EXPECT_EQ(db->objects("OrderedNote").filter(Predicate::format("noteId == %@", std::to_string(kRows + round))).count(), 1u);
        for (const int folding : {1, 3}) {
            EXPECT_EQ(searchIndexDifference(config.file, "OrderedNote", {"noteTitle"}, folding), "") << folding;
        }
        expectEveryOrder(expectSilent ? "after a silent batch" : "after a batch with its triggers running");
    };
    write(true, 0);

    // A trigger the database did not make: its work is not known, so it runs.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(config.file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE audit (row INTEGER); CREATE TRIGGER audit AFTER UPDATE OF noteRank ON OrderedNote "
                           "BEGIN INSERT INTO audit VALUES (new._id); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    write(false, 1);
    auto audited = db->impl().connection.prepare("SELECT count(*) FROM audit");
    ASSERT_TRUE(audited.step());
    EXPECT_GT(audited.int64(0), 100) << "the rows whose rank moved";
}

// Packed rows no one in the process keeps (forgotten, or kept by another build of the app) are
// known from the file's own triggers: a batch silences those too and notes by hand the chunks of
// the rows whose watched columns it changed (256 rows a chunk), and clears an order's ranks as
// the stale chunks' trigger would; a process that keeps them again packs those chunks and orders
// every row as SQL does. A trigger of another's making on the stale chunks keeps the triggers
// running.
TEST_F(PackedOrder, ABatchKnowsThePackedRowsTheFileHoldsThatTheProcessDoesNotKeep) {
    const auto keep = [](bool kept) {
        for (const char* column : {"noteRank", "noteCount", "noteWeight", "noteTitle"}) {
            if (kept) {
                keepPackedOrder("OrderedNote", column);
            } else {
                forgetPackedRows(std::string("OrderedNote.") + column + ".order");
            }
        }
    };
    const ObjectSchema& schema = orderedNote();
    const auto count = [&](const std::string& table) {
        detail::Stmt q = db->impl().connection.prepare("SELECT count(*) FROM \"" + table + "\"");
        return q.step() ? q.int64(0) : -1;
    };
    const auto chunks = [&](const std::string& table) {
        std::set<std::int64_t> found;
        detail::Stmt q = db->impl().connection.prepare("SELECT chunk FROM \"" + table + "\"");
        while (q.step()) found.insert(q.int64(0));
        return found;
    };
    struct Case {
        const char* what;
        const char* sql;  // run on the file first
        bool silent;
    };
    const Case cases[] = {
        {"triggers as this build makes them", "", true},
        {"another's trigger on the stale chunks",
         "CREATE TABLE audit (chunk INTEGER); CREATE TRIGGER audit AFTER INSERT ON \"OrderedNote.noteRank.order.stale\" "
         "BEGIN INSERT INTO audit VALUES (new.chunk); END",
         false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(config.file.c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
        // Every chunk packed and every order's ranks kept, as a commit of a process keeping them leaves them.
        keep(true);
        ASSERT_FALSE(db->write([&] { add(kRows + round); }));
        keep(false);
        ASSERT_EQ(count("OrderedNote.noteRank.ranks"), 1);
        std::set<std::int64_t> ranked;
        std::set<std::int64_t> counted;
        db->beginWrite();
        {
            KeyedRowWriter writer(*db, "OrderedNote", {schema.indexOf("noteRank"), schema.indexOf("noteCount")});
            std::vector<std::pair<std::int64_t, int>> rows;
            for (int i = 0; i < kRows; ++i) rows.emplace_back(writer.rowOf(Value(std::to_string(i))), i);
            KeyedRowWriter::Batch batch(writer);
            EXPECT_EQ(batch.silent(), c.silent);
            for (const auto& [row, i] : rows) {
                std::vector<std::optional<Value>> values(2);
                // Values no row holds: each written one changes.
                if (i % 100 == 7) {
                    values[0] = Value(1000.0 + i + round);
                    ranked.insert(row >> 8);
                }
                if (i % 300 == 11) {
                    values[1] = Value(std::int64_t{5000 + i + round});
                    counted.insert(row >> 8);
                }
                batch.writeRow(row, values);
            }
        }
        db->commitWrite();
        EXPECT_EQ(chunks("OrderedNote.noteRank.order.stale"), ranked);
        EXPECT_EQ(chunks("OrderedNote.noteCount.order.stale"), counted);
        EXPECT_EQ(count("OrderedNote.noteWeight.order.stale"), 0);
        EXPECT_EQ(count("OrderedNote.noteRank.ranks"), 0) << "ranks beside stale chunks";
        EXPECT_EQ(count("OrderedNote.noteCount.ranks"), 0) << "ranks beside stale chunks";
        EXPECT_EQ(count("OrderedNote.noteWeight.ranks"), 1);

        keep(true);
        ASSERT_FALSE(db->write([&] { objectWithRowId(*db, "OrderedNote", 1).setValue("noteActive", Value(round % 2 == 0)); }));
        EXPECT_EQ(count("OrderedNote.noteRank.order.stale"), 0);
        EXPECT_EQ(count("OrderedNote.noteRank.ranks"), 1);
        expectEveryOrder(std::string("kept again after ") + c.what);
        ++round;
    }
}

// A large set ordered once makes the connection keep the column's whole order; it goes with a
// commit that moves the column's values (or adds or deletes rows), whichever connection makes it,
// and stays through one that writes other columns only.
TEST_F(PackedOrder, TheKeptWholeOrderGoesWithEveryCommitThatMovesTheColumn) {
    const Rows every = rowIds(db->objects("OrderedNote"));
    const auto holds = [&] { return holdsPackedOrder(*db, "OrderedNote", "noteRank", false); };
    EXPECT_FALSE(holds());
    ASSERT_TRUE(rowsInPackedOrder(*db, "OrderedNote", "noteRank", false, every));
    EXPECT_TRUE(holds());
    EXPECT_FALSE(holdsPackedOrder(*db, "OrderedNote", "noteRank", true));  // each direction is its own

    ASSERT_FALSE(db->write([&] { objectWithRowId(*db, "OrderedNote", every[7]).setValue("noteActive", Value(false)); }));
    EXPECT_TRUE(holds()) << "a commit to a column of no kept order";
    expectEveryOrder("after a commit to another column");

    // Another thread's connection moves some ranks past every other.
    std::thread([&] {
        auto other = Database::open(config);
        ASSERT_NE(other, nullptr);
        ASSERT_FALSE(other->write([&] {
            for (std::size_t i = 0; i < every.size(); i += 50) {
                objectWithRowId(*other, "OrderedNote", every[i]).setValue("noteRank", Value(100.0 - static_cast<double>(i)));
            }
        }));
    }).join();
    EXPECT_FALSE(holds()) << "ranks moved by another connection";
    expectEveryOrder("after another connection moved ranks");
    EXPECT_TRUE(holds());
    const Rows top = *rowsInPackedOrder(*db, "OrderedNote", "noteRank", false, every);
    EXPECT_EQ(Rows(top.begin(), top.begin() + 2), (Rows{every[0], every[50]}));

    ASSERT_FALSE(db->write([&] {
        db->remove(objectWithRowId(*db, "OrderedNote", every[0]));
        add(kRows);
    }));
    EXPECT_FALSE(holds()) << "a row added and one deleted";
    expectEveryOrder("after rows were added and deleted");
}

// Many rows: a column's whole order is sorted by its digits (below a few thousand by compares).
TEST_F(PackedOrder, TheWholeOrderOfManyRowsIsTheOrderSqlGives) {
    ASSERT_FALSE(db->write([&] {
        for (int i = kRows; i < 4 * kRows; ++i) add(i);
    }));
    const Rows every = rowIds(db->objects("OrderedNote"));
    ASSERT_EQ(every.size(), static_cast<std::size_t>(4 * kRows));
    for (const char* column : {"noteRank", "noteCount", "noteWeight"}) {
        for (const bool ascending : {false, true}) {
            const auto ordered = rowsInPackedOrder(*db, "OrderedNote", column, ascending, every);
            ASSERT_TRUE(ordered) << column;
            EXPECT_TRUE(holdsPackedOrder(*db, "OrderedNote", column, ascending)) << column;
            EXPECT_EQ(*ordered, rowIds(db->objects("OrderedNote").sorted({{column, ascending}})))
                << column << (ascending ? " up" : " down");
        }
    }
    expectEveryOrder("many rows");
}

// On a connection that holds no whole order yet (as after a launch), the first rows of a lone
// search whose set is large enough that ordering it reads the whole order come with the whole
// set, from that order: nothing is read for the rest. A set too small for it is ordered from its
// own chunks, and the connection keeps no order.
TEST_F(PackedOrder, TheFirstRowsOfALargeSetOnAFreshConnectionComeWithTheWholeSet) {
    ASSERT_FALSE(db->write([&] {
        const Rows every = rowIds(db->objects("OrderedNote"));
        for (const std::size_t i : {5, 700, 1400}) {
            objectWithRowId(*db, "OrderedNote", every[i]).setValue("noteTitle", Value(std::string("n lone")));
        }
    }));
    struct Case {
        const char* word;
        bool wholeOrderRead;
    };
    // "rare" is in 38 of 1,500 rows (a set a whole order is read for), "lone" in 3.
    for (const auto& c : {Case{"common", true}, Case{"rare", true}, Case{"lone", false}}) {
        SCOPED_TRACE(c.word);
        const auto search = Predicate::format("noteTitle CONTAINS[c] %@", std::string(c.word));
        const Rows expected = rowIds(db->objects("OrderedNote")
                                         .filter(search)
                                         .filter(Predicate::format("noteActive == true OR noteActive == false"))
                                         .sorted({{"noteRank", false}}));
        ASSERT_FALSE(expected.empty());
        std::thread([&] {
            auto fresh = Database::open(config);
            ASSERT_NE(fresh, nullptr);
            ASSERT_FALSE(holdsPackedOrder(*fresh, "OrderedNote", "noteRank", false));
            const auto lone = fresh->objects("OrderedNote").filter(search).sorted({{"noteRank", false}});
            const Rows first = firstRowIds(lone, 2);
            EXPECT_EQ(first, Rows(expected.begin(), expected.begin() + 2));
            EXPECT_EQ(holdsPackedOrder(*fresh, "OrderedNote", "noteRank", false), c.wholeOrderRead);
            const auto before = statementsRunOnThisThread();
            EXPECT_EQ(rowIds(lone), expected);
            EXPECT_EQ(statementsRunOnThisThread(), before) << "the whole set read after the first rows";
        }).join();
    }
}

// The file keeps each row's rank in a column's whole order beside its chunks, which a fresh
// connection (the first search after a launch) orders a large set from: rewritten by every commit
// that packs the column's chunks, gone while chunks are left stale or when another program writes
// the rows, and made by the next commit for a file of a build that kept none. In every state a
// fresh connection orders every row as SQL does.
TEST_F(PackedOrder, AFreshConnectionOrdersFromTheRanksTheFileKeepsInEveryState) {
    const Rows every = rowIds(db->objects("OrderedNote"));
    const auto ranksKept = [&](const char* column) {
        detail::Stmt found = db->impl().connection.prepare("SELECT count(*) FROM sqlite_master WHERE name = ?1");
        found.bindText(1, std::string("OrderedNote.") + column + ".ranks");
        if (!found.step() || found.int64(0) == 0) return false;
        detail::Stmt kept = db->impl().connection.prepare(std::string("SELECT count(*) FROM \"OrderedNote.") + column + ".ranks\"");
        return kept.step() && kept.int64(0) == 1;
    };
    const auto rawExec = [&](const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(config.file.c_str(), &raw), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(raw);
    };
    struct State {
        const char* what;
        std::function<void()> make;
        bool ranksKept;
        // Whether this process committed it: a connection's kept whole order goes with the
        // process's own commits only.
        bool ownCommit = true;
    };
    const std::vector<State> states = {
        {"as written", [] {}, true},
        {"ranks moved",
         [&] {
             ASSERT_FALSE(db->write([&] {
                 for (std::size_t i = 0; i < every.size(); i += 37) {
                     objectWithRowId(*db, "OrderedNote", every[i]).setValue("noteRank", Value(50.0 - static_cast<double>(i % 5)));
                     objectWithRowId(*db, "OrderedNote", every[i + 1]).setValue("noteCount", Value());
                 }
             }));
         },
         true},
        {"rows added and deleted",
         [&] {
             ASSERT_FALSE(db->write([&] {
                 db->remove(objectWithRowId(*db, "OrderedNote", every[2]));
                 add(kRows);
                 add(kRows + 1);
             }));
         },
         true},
        {"chunks left stale",
         [&] {
             ASSERT_FALSE(db->write([&] {
                 leavePackedRowsStale(*db);
                 objectWithRowId(*db, "OrderedNote", every[5]).setValue("noteRank", Value(-40.0));
                 objectWithRowId(*db, "OrderedNote", every[6]).setValue("noteCount", Value(std::int64_t{90}));
                 objectWithRowId(*db, "OrderedNote", every[7]).setValue("noteWeight", Value(-90.5));
             }));
         },
         false},
        {"packed by the next commit",
         [&] { ASSERT_FALSE(db->write([&] { objectWithRowId(*db, "OrderedNote", every[8]).setValue("noteActive", Value(true)); })); },
         true},
        {"moved by another program",
         [&] {
             rawExec("UPDATE OrderedNote SET noteRank = -noteRank, noteCount = 3, noteWeight = NULL WHERE _id % 10 = 3");
         },
         false, false},
        {"packed again", [&] { ASSERT_FALSE(db->write([&] { add(kRows + 2); })); }, true},
        {"of a build that kept no ranks",
         [&] {
             for (const char* column : {"noteRank", "noteCount", "noteWeight"}) {
                 const std::string table = std::string("OrderedNote.") + column + ".ranks";
                 rawExec(("DROP TRIGGER \"" + table + ".clear\"; DROP TABLE \"" + table + "\"").c_str());
             }
         },
         false, false},
        {"after its first commit", [&] { ASSERT_FALSE(db->write([&] { add(kRows + 3); })); }, true},
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.what);
        state.make();
        const Rows all = rowIds(db->objects("OrderedNote"));
        for (const char* column : {"noteRank", "noteCount", "noteWeight"}) {
            EXPECT_EQ(ranksKept(column), state.ranksKept) << column;
            for (const bool ascending : {false, true}) {
                const Rows expected = rowIds(db->objects("OrderedNote").sorted({{column, ascending}}));
                std::thread([&] {
                    auto fresh = Database::open(config);
                    ASSERT_NE(fresh, nullptr);
                    const auto ordered = rowsInPackedOrder(*fresh, "OrderedNote", column, ascending, all);
                    ASSERT_TRUE(ordered) << column;
                    EXPECT_EQ(*ordered, expected) << column << (ascending ? " up" : " down");
                }).join();
            }
        }
        if (state.ownCommit) expectEveryOrder(state.what);
    }
}

TEST_F(PackedOrder, RowsAreOrderedAsSqlOrdersThemAndRowsNoRecordIsLeftOut) {
    const Rows every = rowIds(db->objects("OrderedNote"));
    // Asked in any order, with a row that never was and one deleted since.
    Rows asked = {every[40], 999999, every[2], every[1], every[0], every[300], every[41], every[1200]};
    ASSERT_FALSE(db->write([&] { db->remove(objectWithRowId(*db, "OrderedNote", every[41])); }));
    // The asked rows that are records, in the order SQL gives the whole table.
    const auto expected = [&](const std::string& column, bool ascending) {
        Rows kept;
        for (const auto row : rowIds(db->objects("OrderedNote").sorted({{column, ascending}}))) {
            if (std::find(asked.begin(), asked.end(), row) != asked.end()) kept.push_back(row);
        }
        return kept;
    };
    for (const char* column : {"noteRank", "noteCount", "noteWeight"}) {
        for (const bool ascending : {false, true}) {
            const auto ordered = rowsInPackedOrder(*db, "OrderedNote", column, ascending, asked);
            ASSERT_TRUE(ordered) << column;
            EXPECT_EQ(*ordered, expected(column, ascending)) << column << (ascending ? " up" : " down");
        }
    }
    // A text column, a column with no kept order, an unknown type: not ordered here.
    EXPECT_FALSE(rowsInPackedOrder(*db, "OrderedNote", "noteTitle", true, asked));
    EXPECT_FALSE(rowsInPackedOrder(*db, "OrderedNote", "noteActive", true, asked));
    EXPECT_FALSE(rowsInPackedOrder(*db, "Nothing", "noteRank", true, asked));
}

}  // namespace
}  // namespace kartova::db::test
