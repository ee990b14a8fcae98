#include "objectdb/SearchFile.hpp"

#include "objectdb/Error.hpp"
#include "objectdb/FileChanges.hpp"
#include "objectdb/Internal.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdint>
#include <exception>
#include <iterator>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace kartova::db {

namespace {

using detail::quoteIdentifier;

// What says a database file changed without opening it: its own and its log's sizes and
// modification times (nanoseconds). A checkpoint moves them too, with nothing changed: the
// writer then finds the same content and only stamps the file again.
struct Stamp {
    std::int64_t size = 0;
    std::int64_t mtime = 0;
    std::int64_t walSize = 0;
    std::int64_t walMtime = 0;
    bool operator==(const Stamp&) const = default;
};

void statInto(const std::string& path, std::int64_t& size, std::int64_t& mtime) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || st.st_size == 0) {
        // No log and an empty one are the same file: SQLite makes the log as a connection first
        // reads and deletes it as the last one closes.
        size = 0;
        mtime = 0;
        return;
    }
    size = static_cast<std::int64_t>(st.st_size);
    mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(st.st_mtim.tv_nsec);
}

Stamp stampOf(const std::filesystem::path& file) {
    Stamp s;
    statInto(file.string(), s.size, s.mtime);
    statInto(file.string() + "-wal", s.walSize, s.walMtime);
    return s;
}

// The layout's properties as the file keeps them, or an error.
struct Columns {
    const ObjectSchema* schema = nullptr;
    std::vector<const Property*> kept;
    std::vector<const Property*> texts;  // the searchable texts, as the database's search tables
    const Property* sort = nullptr;
    std::string description;  // a file written for another layout is not read
    std::string error;
};

Columns columnsOf(const ObjectSchema* schema, const SearchFileLayout& layout) {
    Columns c;
    if (!schema) {
        c.error = "No type " + layout.className;
        return c;
    }
    c.schema = schema;
    c.sort = schema->property(layout.sort.keyPath);
    if (!c.sort || !c.sort->isColumn()) c.error = "The sort key is no column: " + layout.sort.keyPath;
    for (const auto& name : layout.columns) {
        const Property* p = schema->property(name);
        if (!p || !p->isColumn()) {
            c.error = "No column " + name;
            return c;
        }
        c.kept.push_back(p);
    }
    for (const auto& p : schema->properties()) {
        if (p.searchable) c.texts.push_back(&p);
    }
    if (c.texts.empty()) c.error = "No searchable texts in " + layout.className;
    c.description = layout.className + "|" + layout.sort.keyPath + (layout.sort.ascending ? "+" : "-") + "|";
    for (const auto* p : c.kept) c.description += p->name + "," + std::to_string(static_cast<int>(p->type)) + ";";
    c.description += "|";
    for (const auto* p : c.texts) c.description += p->name + ";";
    return c;
}

const std::string kSearchTable = "search";

// FNV-1a over everything the file mirrors, so a writer tells a file that still holds it.
struct Digest {
    std::uint64_t h = 14695981039346656037ull;
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= p[i];
            h *= 1099511628211ull;
        }
    }
    void integer(std::int64_t v) { bytes(&v, sizeof v); }
    void text(const std::optional<std::string>& t) {
        integer(t ? static_cast<std::int64_t>(t->size()) : -1);
        if (t) bytes(t->data(), t->size());
    }
    void value(const Value& v) {
        // The kind first: a record that turns 1 into true has changed.
        integer(static_cast<std::int64_t>(v.storage().index()));
        if (const auto* b = v.getIf<bool>()) {
            integer(*b ? 1 : 0);
        } else if (const auto* i = v.getIf<std::int64_t>()) {
            integer(*i);
        } else if (const auto* d = v.getIf<double>()) {
            bytes(d, sizeof *d);
        } else if (const auto* t = v.getIf<std::string>()) {
            text(*t);
        } else if (!v.isNull()) {
            text(v.description());
        }
    }
};

// A read-only connection of SQLite's own with the statements it prepared.
struct Reader {
    sqlite3* db = nullptr;
    std::vector<sqlite3_stmt*> statements;
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    ~Reader() {
        for (auto* s : statements) sqlite3_finalize(s);
        if (db) sqlite3_close(db);
    }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &s, nullptr) != SQLITE_OK) return nullptr;
        statements.push_back(s);
        return s;
    }
    static std::string text(sqlite3_stmt* s, int column) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
    }
    // The column as a property of the type reads it (see Stmt::column).
    static Value value(sqlite3_stmt* s, int column, PropertyType type) {
        if (sqlite3_column_type(s, column) == SQLITE_NULL) return Value();
        switch (type) {
            case PropertyType::boolean: return Value(sqlite3_column_int64(s, column) != 0);
            case PropertyType::integer:
            case PropertyType::link:
            case PropertyType::integerList: return Value(sqlite3_column_int64(s, column));
            case PropertyType::floating:
            case PropertyType::doubleValue: return Value(sqlite3_column_double(s, column));
            case PropertyType::date: return Value(Date{sqlite3_column_double(s, column)});
            case PropertyType::data: {
                const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(s, column));
                const int n = sqlite3_column_bytes(s, column);
                return Value(p ? Blob(p, p + n) : Blob());
            }
            default: return Value(text(s, column));
        }
    }
};

std::mutex& writerMutex() {
    static std::mutex m;
    return m;
}

bool restamp(const std::filesystem::path& side, const std::string& description, std::uint64_t digest,
             const Stamp& stamp) {
    std::error_code ec;
    if (!std::filesystem::exists(side, ec)) return false;
    try {
        detail::Connection c;
        if (!c.open(side.string(), false, false).empty()) return false;
        {
            auto s = c.prepare("SELECT format, layout, digest FROM stamp");
            if (!s.step() || s.int64(0) != kSearchFileFormat || s.text(1) != description ||
                static_cast<std::uint64_t>(s.int64(2)) != digest) {
                return false;
            }
        }
        auto u = c.prepare("UPDATE stamp SET size = ?1, mtime = ?2, walSize = ?3, walMtime = ?4");
        u.bindInt(1, stamp.size);
        u.bindInt(2, stamp.mtime);
        u.bindInt(3, stamp.walSize);
        u.bindInt(4, stamp.walMtime);
        u.run();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// One folding's file, written beside and moved into place.
bool writeOne(const std::filesystem::path& side, int folding, const Columns& columns, const std::vector<std::int64_t>& rows,
              const std::vector<std::vector<Value>>& kept,
              const std::vector<std::vector<std::optional<std::string>>>& texts,
              const std::vector<std::optional<std::string>>& extras, std::uint64_t digest, const Stamp& stamp,
              std::string& error) {
    static std::atomic<std::uint64_t> serial{0};
    auto temporary = side;
    temporary += ".new-" + std::to_string(::getpid()) + "-" + std::to_string(serial.fetch_add(1));
    std::error_code ec;
    std::filesystem::remove(temporary, ec);
    try {
        detail::Connection c;
        if (const auto message = c.open(temporary.string(), false, false); !message.empty()) {
            error = message;
            return false;
        }
        // Written once and moved into place whole: it needs no journal.
        c.exec("PRAGMA journal_mode = OFF");
        c.exec("BEGIN");
        std::string place = "CREATE TABLE place (place INTEGER PRIMARY KEY";
        std::string insert = "INSERT INTO place VALUES (?1";
        int parameter = 1;
        for (const auto* p : columns.kept) {
            place += ", " + quoteIdentifier(p->name);
            insert += ", ?" + std::to_string(++parameter);
        }
        place += ", extra)";
        insert += ", ?" + std::to_string(++parameter) + ")";
        c.exec(place);
        std::string textColumns;
        std::string textParameters;
        for (std::size_t i = 0; i < columns.texts.size(); ++i) {
            textColumns += ", " + quoteIdentifier(columns.texts[i]->name);
            textParameters += ", ?" + std::to_string(i + 2);
        }
        // The database's own search tables' tokenizer: a phrase of a word's trigrams finds the
        // records whose folded text holds it, as CONTAINS does. No column sizes: nothing ranks
        // by them.
        c.exec("CREATE VIRTUAL TABLE " + kSearchTable + " USING fts5(" + textColumns.substr(2) +
               ", content='', columnsize=0, tokenize='trigram case_sensitive 1')");
        c.exec("CREATE TABLE stamp (format INTEGER NOT NULL, layout TEXT NOT NULL, digest INTEGER NOT NULL, "
               "size INTEGER NOT NULL, mtime INTEGER NOT NULL, walSize INTEGER NOT NULL, walMtime INTEGER NOT NULL, "
               "places BLOB)");  // NULL for no places: an empty blob binds as NULL
        {
            auto s = c.prepare(insert);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                s.bindInt(1, static_cast<std::int64_t>(i + 1));
                for (std::size_t k = 0; k < kept[i].size(); ++k) s.bind(static_cast<int>(k + 2), kept[i][k]);
                s.bind(static_cast<int>(kept[i].size() + 2), Value(extras[i]));
                s.run();
                sqlite3_reset(s.handle());
            }
        }
        {
            auto s = c.prepare("INSERT INTO " + kSearchTable + " (rowid" + textColumns + ") VALUES (?1" + textParameters + ")");
            for (std::size_t i = 0; i < rows.size(); ++i) {
                s.bindInt(1, static_cast<std::int64_t>(i + 1));
                for (std::size_t t = 0; t < texts[i].size(); ++t) {
                    const auto& text = texts[i][t];
                    s.bind(static_cast<int>(t + 2), text ? Value(detail::foldText(*text, folding)) : Value());
                }
                s.run();
                sqlite3_reset(s.handle());
            }
        }
        // One segment: a lookup reads each trigram's list once.
        c.exec("INSERT INTO " + kSearchTable + " (" + kSearchTable + ") VALUES ('optimize')");
        Blob places(rows.size() * 4);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const auto row = static_cast<std::uint32_t>(rows[i]);
            for (int b = 0; b < 4; ++b) places[i * 4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(row >> (8 * b));
        }
        {
            auto s = c.prepare("INSERT INTO stamp VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            s.bindInt(1, kSearchFileFormat);
            s.bindText(2, columns.description);
            s.bindInt(3, static_cast<std::int64_t>(digest));
            s.bindInt(4, stamp.size);
            s.bindInt(5, stamp.mtime);
            s.bindInt(6, stamp.walSize);
            s.bindInt(7, stamp.walMtime);
            s.bind(8, Value(std::move(places)));
            s.run();
        }
        c.exec("COMMIT");
        c.close();
    } catch (const std::exception& e) {
        std::filesystem::remove(temporary, ec);
        error = e.what();
        return false;
    }
    std::filesystem::rename(temporary, side, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        error = "Cannot move the search file into place";
        return false;
    }
    return true;
}

// Each of the files' search files whose stamp is `now`.
std::vector<std::filesystem::path> searchFilesHolding(const std::string& file, const Stamp& now) {
    std::vector<std::filesystem::path> holding;
    for (const int folding : detail::kSearchFoldings) {
        const auto side = searchFilePath(file, folding);
        std::error_code ec;
        if (!std::filesystem::exists(side, ec)) continue;
        Reader r;
        if (sqlite3_open_v2(side.c_str(), &r.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) continue;
        sqlite3_stmt* s = r.prepare("SELECT size, mtime, walSize, walMtime FROM stamp");
        if (s && sqlite3_step(s) == SQLITE_ROW &&
            Stamp{sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                  sqlite3_column_int64(s, 3)} == now) {
            holding.push_back(side);
        }
    }
    return holding;
}

// The search file's stamp made `to` where it is still `from`.
void stampAgain(const std::filesystem::path& side, const Stamp& from, const Stamp& to) {
    Reader r;
    if (sqlite3_open_v2(side.c_str(), &r.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return;
    sqlite3_stmt* s = r.prepare(
        "UPDATE stamp SET size = ?1, mtime = ?2, walSize = ?3, walMtime = ?4 "
        "WHERE size = ?5 AND mtime = ?6 AND walSize = ?7 AND walMtime = ?8");
    if (!s) return;
    const std::int64_t values[] = {to.size, to.mtime, to.walSize, to.walMtime, from.size, from.mtime, from.walSize, from.walMtime};
    for (int i = 0; i < 8; ++i) sqlite3_bind_int64(s, i + 1, values[i]);
    sqlite3_step(s);
}

}  // namespace

// The last connection's close folds the log into the file (its modification time moves) and
// deletes the log. The search files that held before still hold after when nothing was
// committed in between, which is made sure of thus: under this connection's write lock (no
// commit can land) the files are found holding and a second connection folds the whole log in,
// and the file is stamped; the close then has nothing left to fold, and writes nothing to the
// file, unless a commit came after the lock was let go, which moves the file or keeps its log.
// A reader still open keeps the log as the fold left it, which holds as well. All of it under
// the writers' lock: a file being written meanwhile would be found not holding yet and then
// written with the stamp of before the fold.
void detail::closeLastConnection(sqlite3* db, const std::string& path) {
    std::vector<std::filesystem::path> holding;
    Stamp before;
    Stamp folded;
    std::error_code ec;
    const bool searched = std::any_of(std::begin(detail::kSearchFoldings), std::end(detail::kSearchFoldings),
                                      [&](int folding) { return std::filesystem::exists(searchFilePath(path, folding), ec); });
    std::unique_lock<std::mutex> writing;
    if (searched) writing = std::unique_lock(writerMutex());
    // At exit nothing waits on another program's locks.
    sqlite3_busy_timeout(db, 0);
    if (searched && sqlite3_get_autocommit(db) &&
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        before = stampOf(path);
        holding = searchFilesHolding(path, before);
        if (!holding.empty()) {
            sqlite3* other = nullptr;
            int frames = -1;
            int backfilled = -1;
            // A read first: a connection finds the file's log as it reads.
            const bool whole = sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
                                   SQLITE_OK &&
                               sqlite3_exec(other, "PRAGMA schema_version", nullptr, nullptr, nullptr) == SQLITE_OK &&
                               sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &backfilled) ==
                                   SQLITE_OK &&
                               frames >= 0 && frames == backfilled;
            if (other) sqlite3_close_v2(other);
            if (whole) {
                folded = stampOf(path);
            } else {
                holding.clear();
            }
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close_v2(db);
    if (holding.empty()) return;
    const Stamp after = stampOf(path);
    if (after != Stamp{folded.size, folded.mtime, 0, 0} && after != folded) return;
    for (const auto& side : holding) stampAgain(side, before, after);
}

std::filesystem::path searchFilePath(const std::filesystem::path& databaseFile, int folding) {
    auto path = databaseFile;
    path += ".search-" + std::to_string(folding);
    return path;
}

SearchFileWrite writeSearchFile(Database& database, const SearchFileLayout& layout, const SearchFileExtraTexts& extra,
                                std::string* error) {
    const auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return SearchFileWrite::failed;
    };
    if (database.isInWriteTransaction()) return fail("The database is in a write transaction");
    const Columns columns = columnsOf(database.schemaFor(layout.className), layout);
    if (!columns.error.empty()) return fail(columns.error);
    const auto file = database.configuration().file;

    // Everything the file mirrors, read in one read transaction.
    const Stamp before = stampOf(file);
    std::vector<std::int64_t> rows;
    std::vector<std::vector<Value>> kept;
    std::vector<std::vector<std::optional<std::string>>> texts;
    std::vector<std::optional<std::string>> extras;
    auto& connection = database.impl().connection;
    try {
        std::string sql = "SELECT _id";
        for (const auto* p : columns.kept) sql += ", " + quoteIdentifier(p->name);
        for (const auto* p : columns.texts) sql += ", " + quoteIdentifier(p->name);
        sql += " FROM " + quoteIdentifier(columns.schema->className()) + " ORDER BY " + quoteIdentifier(columns.sort->name) +
               (layout.sort.ascending ? " ASC" : " DESC") + ", _id";
        connection.exec("BEGIN");
        try {
            auto s = connection.prepare(sql);
            while (s.step()) {
                rows.push_back(s.int64(0));
                std::vector<Value> values;
                values.reserve(columns.kept.size());
                for (std::size_t i = 0; i < columns.kept.size(); ++i) {
                    values.push_back(s.column(static_cast<int>(i + 1), columns.kept[i]->type));
                }
                kept.push_back(std::move(values));
                std::vector<std::optional<std::string>> own;
                for (std::size_t i = 0; i < columns.texts.size(); ++i) {
                    const int at = static_cast<int>(1 + columns.kept.size() + i);
                    own.push_back(s.isNull(at) ? std::nullopt : std::optional<std::string>(s.text(at)));
                }
                texts.push_back(std::move(own));
            }
            if (extra) extras = extra(database, rows);
            connection.exec("COMMIT");
        } catch (...) {
            connection.exec("ROLLBACK");
            throw;
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (stampOf(file) != before) return SearchFileWrite::changed;
    extras.resize(rows.size());
    for (const auto row : rows) {
        if (row < 0 || row > std::int64_t{0xFFFFFFFF}) return fail("A row id past 32 bits");
    }

    Digest digest;
    digest.text(columns.description);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        digest.integer(rows[i]);
        for (const auto& v : kept[i]) digest.value(v);
        for (const auto& t : texts[i]) digest.text(t);
        digest.text(extras[i]);
    }

    std::lock_guard lock(writerMutex());
    // A last connection's close may have folded the log in since it was read.
    if (stampOf(file) != before) return SearchFileWrite::changed;
    bool restamped = true;
    for (const int folding : detail::kSearchFoldings) {
        const auto side = searchFilePath(file, folding);
        if (restamp(side, columns.description, digest.h, before)) continue;
        restamped = false;
        std::string message;
        if (!writeOne(side, folding, columns, rows, kept, texts, extras, digest.h, before, message)) return fail(message);
    }
    return restamped ? SearchFileWrite::restamped : SearchFileWrite::written;
}

std::optional<SearchFileMatch> matchSearchFile(const Configuration& configuration, const SearchFileLayout& layout,
                                               int folding, const std::vector<std::string>& words, bool any,
                                               std::size_t first, SearchFileState* state) {
    const auto tell = [&](SearchFileState s) {
        if (state) *state = s;
        return std::nullopt;
    };
    const ObjectSchema* schema = nullptr;
    for (const auto* type : configuration.objectTypes) {
        if (type && type->className() == layout.className) schema = type;
    }
    const Columns columns = columnsOf(schema, layout);
    if (!columns.error.empty()) return tell(SearchFileState::unusable);
    if (words.empty() || std::find(std::begin(detail::kSearchFoldings), std::end(detail::kSearchFoldings), folding) ==
                             std::end(detail::kSearchFoldings)) {
        return tell(SearchFileState::notAnswerable);
    }
    std::string query;
    for (const auto& word : words) {
        const std::string needle = detail::foldText(word, folding);
        const auto characters = std::count_if(needle.begin(), needle.end(),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        if (characters < 3 || needle.find('\0') != std::string::npos) return tell(SearchFileState::notAnswerable);
        if (!query.empty()) query += any ? " OR " : " AND ";
        query += '"';
        for (const char c : needle) {
            if (c == '"') query += '"';
            query += c;
        }
        query += '"';
    }

    SearchFileMatch match;
    // Read first: a commit after it makes a receiver ask its connection again.
    match.fileChanges = fileChangeCount(configuration.file);
    const Stamp now = stampOf(configuration.file);
    const auto side = searchFilePath(configuration.file, folding);
    // SQLite's own calls, as the best way makes them: the database's connection set-up (its
    // text functions, page cache, statement cache) is more than a search of a small file needs.
    Reader r;
    if (sqlite3_open_v2(side.c_str(), &r.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(r.db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return tell(SearchFileState::unusable);
    }
    std::vector<std::uint32_t> places;
    {
        sqlite3_stmt* s = r.prepare("SELECT format, layout, size, mtime, walSize, walMtime, places FROM stamp");
        if (!s || sqlite3_step(s) != SQLITE_ROW || sqlite3_column_int64(s, 0) != kSearchFileFormat ||
            r.text(s, 1) != columns.description) {
            return tell(SearchFileState::unusable);
        }
        const Stamp held{sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3), sqlite3_column_int64(s, 4),
                         sqlite3_column_int64(s, 5)};
        if (held != now) return tell(SearchFileState::unusable);
        const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(s, 6));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(s, 6));
        if (size % 4 != 0 || (size && !bytes)) return tell(SearchFileState::unusable);
        places.resize(size / 4);
        if (size) std::memcpy(places.data(), bytes, size);
    }
    {
        sqlite3_stmt* s = r.prepare("SELECT rowid FROM " + kSearchTable + " WHERE " + kSearchTable + " MATCH ?1");
        if (!s) return tell(SearchFileState::unusable);
        sqlite3_bind_text(s, 1, query.data(), static_cast<int>(query.size()), SQLITE_STATIC);
        int rc = SQLITE_ROW;
        std::vector<std::int64_t> firstPlaces;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto place = sqlite3_column_int64(s, 0);
            if (place < 1 || static_cast<std::uint64_t>(place) > places.size()) return tell(SearchFileState::unusable);
            match.rows.push_back(static_cast<std::int64_t>(places[static_cast<std::size_t>(place - 1)]));
            if (firstPlaces.size() < first) firstPlaces.push_back(place);
        }
        if (rc != SQLITE_DONE) return tell(SearchFileState::unusable);
        if (!firstPlaces.empty()) {
            std::string sql = "SELECT ";
            for (const auto* p : columns.kept) sql += quoteIdentifier(p->name) + ", ";
            sql += "extra FROM place WHERE place = ?1";
            sqlite3_stmt* row = r.prepare(sql);
            if (!row) return tell(SearchFileState::unusable);
            match.first.reserve(firstPlaces.size());
            for (const auto place : firstPlaces) {
                sqlite3_bind_int64(row, 1, place);
                if (sqlite3_step(row) != SQLITE_ROW) return tell(SearchFileState::unusable);
                std::vector<Value> values;
                values.reserve(columns.kept.size() + 1);
                for (std::size_t i = 0; i < columns.kept.size(); ++i) {
                    values.push_back(Reader::value(row, static_cast<int>(i), columns.kept[i]->type));
                }
                values.push_back(Reader::value(row, static_cast<int>(columns.kept.size()), PropertyType::string));
                match.first.push_back(std::move(values));
                sqlite3_reset(row);
            }
        }
    }
    if (sqlite3_exec(r.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return tell(SearchFileState::unusable);
    if (state) *state = SearchFileState::answered;
    return match;
}

bool searchFileCurrent(const Configuration& configuration, const SearchFileLayout& layout) {
    const ObjectSchema* schema = nullptr;
    for (const auto* type : configuration.objectTypes) {
        if (type && type->className() == layout.className) schema = type;
    }
    const Columns columns = columnsOf(schema, layout);
    if (!columns.error.empty()) return false;
    const Stamp now = stampOf(configuration.file);
    for (const int folding : detail::kSearchFoldings) {
        try {
            detail::Connection c;
            if (!c.open(searchFilePath(configuration.file, folding).string(), true, false).empty()) return false;
            auto s = c.prepare("SELECT format, layout, size, mtime, walSize, walMtime FROM stamp");
            if (!s.step() || s.int64(0) != kSearchFileFormat || s.text(1) != columns.description ||
                Stamp{s.int64(2), s.int64(3), s.int64(4), s.int64(5)} != now) {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

}  // namespace kartova::db
