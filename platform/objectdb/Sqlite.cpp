#include "objectdb/Internal.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace kartova::db::detail {

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string listTableName(const ObjectSchema& owner, const Property& property) {
    return quoteIdentifier(owner.className() + "." + property.name);
}

std::string listElementIndexName(const ObjectSchema& owner, const Property& property) {
    return owner.className() + "." + property.name + ".value.owner";
}

std::string searchTableName(const ObjectSchema& owner, int folding) {
    return quoteIdentifier(owner.className() + ".search." + std::to_string(folding));
}

std::string pendingSearchTableName(const ObjectSchema& owner) {
    return quoteIdentifier(owner.className() + ".search.pending");
}

// --- Stmt ----------------------------------------------------------------------------------

Stmt::Stmt(Stmt&& other) noexcept
    : connection_(other.connection_), statement_(other.statement_), slot_(other.slot_), generation_(other.generation_) {
    other.statement_ = nullptr;
}

Stmt::~Stmt() {
    if (statement_ == nullptr) return;
    countQuerySteps(static_cast<std::uint64_t>(sqlite3_stmt_status(statement_, SQLITE_STMTSTATUS_VM_STEP, 1)));
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    connection_->giveBack(slot_, generation_, statement_);
}

void Stmt::bind(int index, const Value& value) {
    struct Binder {
        sqlite3_stmt* s;
        int i;
        void operator()(std::monostate) const { sqlite3_bind_null(s, i); }
        void operator()(bool b) const { sqlite3_bind_int64(s, i, b ? 1 : 0); }
        void operator()(std::int64_t v) const { sqlite3_bind_int64(s, i, v); }
        void operator()(double v) const { sqlite3_bind_double(s, i, v); }
        void operator()(const std::string& v) const {
            sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        }
        void operator()(Date d) const { sqlite3_bind_double(s, i, d.secondsSince1970); }
        void operator()(const Blob& b) const {
            sqlite3_bind_blob(s, i, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        }
    };
    std::visit(Binder{statement_, index}, value.storage());
}

void Stmt::bindInt(int index, std::int64_t value) { sqlite3_bind_int64(statement_, index, value); }

void Stmt::bindText(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

bool Stmt::step() {
    if (!sqlite3_stmt_busy(statement_)) countStatementRun();
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string message = sqlite3_errmsg(sqlite3_db_handle(statement_));
    sqlite3_reset(statement_);
    throw Error(message);
}

bool Stmt::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }
std::int64_t Stmt::int64(int column) const { return sqlite3_column_int64(statement_, column); }
double Stmt::real(int column) const { return sqlite3_column_double(statement_, column); }

std::string Stmt::text(int column) const {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    int n = sqlite3_column_bytes(statement_, column);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

Value Stmt::column(int column, PropertyType type) const {
    if (isNull(column)) return Value();
    switch (type) {
        case PropertyType::boolean: return Value(int64(column) != 0);
        case PropertyType::integer:
        case PropertyType::link:
        case PropertyType::integerList: return Value(int64(column));
        case PropertyType::floating:
        case PropertyType::doubleValue: return Value(real(column));
        case PropertyType::date: return Value(Date{real(column)});
        case PropertyType::data: {
            auto p = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
            int n = sqlite3_column_bytes(statement_, column);
            return Value(p ? Blob(p, p + n) : Blob());
        }
        default: return Value(text(column));
    }
}

Value Stmt::stored(int index) const {
    switch (sqlite3_column_type(statement_, index)) {
        case SQLITE_INTEGER: return Value(int64(index));
        case SQLITE_FLOAT: return Value(real(index));
        case SQLITE_TEXT: return Value(text(index));
        case SQLITE_BLOB: return column(index, PropertyType::data);
        default: return Value();
    }
}

// --- Connection ------------------------------------------------------------------------------

Connection::~Connection() { close(); }

namespace {

// SQLite counts every allocation under one process-wide lock, for figures nothing here reads;
// with many query threads at once the main thread's statements wait on it. Set before the first
// connection, while SQLite is not yet started (a call after that changes nothing).
void startSqlite() {
    static const bool started = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return sqlite3_initialize() == SQLITE_OK;
    }();
    (void)started;
}

}  // namespace

namespace {
constexpr std::uintmax_t kMappedBytes = 1u << 30;

// The process's writable connections open to each file: the last to close folds the log in.
struct OpenConnections {
    std::mutex mutex;
    std::map<std::string, std::size_t, std::less<>> byPath;
};
OpenConnections& openConnections() {
    static auto* open = new OpenConnections;  // closes at exit may come after static destructors
    return *open;
}
}  // namespace

std::string Connection::open(const std::string& path, bool readOnly, bool mapped) {
    startSqlite();
    int flags = SQLITE_OPEN_NOMUTEX | (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        close();
        return message;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 10000);
    if (struct stat st {}; ::stat(path.c_str(), &st) == 0) {
        device_ = static_cast<std::uint64_t>(st.st_dev);
        inode_ = static_cast<std::uint64_t>(st.st_ino);
    }
    if (!readOnly) {
        path_ = path;
        std::lock_guard lock(openConnections().mutex);
        ++openConnections().byPath[path_];
    }
    registerTextFunctions(db_);
    // SQLite's default 2 MB page cache makes a large catalogue's indexes and rows fall out of
    // memory between queries; a cache of the file's size (up to a bound) keeps them. Pages are
    // only taken as they are read, so a small file costs no more than before.
    constexpr std::uintmax_t kDefaultCacheBytes = 2u << 20;
    constexpr std::uintmax_t kMaxCacheBytes = 64u << 20;
    std::error_code ec;
    const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);
    const std::uintmax_t cacheBytes = std::clamp(ec ? 0 : fileBytes, kDefaultCacheBytes, kMaxCacheBytes);
    sqlite3_exec(db_, ("PRAGMA cache_size = -" + std::to_string(cacheBytes / 1024)).c_str(), nullptr, nullptr, nullptr);
    if (mapped) mapFile();
    return {};
}

// Pages read through a mapping of the file: after a commit SQLite drops every page it cached,
// and a mapping finds the unchanged ones where the system holds them instead of copying each in
// again with a read call. A new mapping costs a page fault for each page first touched, more
// than that read call, so a connection that reads once through a fresh mapping pays more than
// one without; query threads' connections outlive their threads (see Database::open) and map
// the file once idle, rarely taking it down.
void Connection::mapFile() {
    if (!db_ || mapped_) return;
    mapped_ = true;
    sqlite3_exec(db_, ("PRAGMA mmap_size = " + std::to_string(kMappedBytes)).c_str(), nullptr, nullptr, nullptr);
}

bool Connection::holdsTable(const std::string& name) const {
    return db_ && sqlite3_table_column_metadata(db_, "main", name.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr,
                                                nullptr) == SQLITE_OK;
}

void Connection::close() {
    for (auto& [sql, statements] : cache_) {
        for (auto* s : statements) sqlite3_finalize(s);
    }
    cache_.clear();
    ++generation_;
    bool last = false;
    if (!path_.empty()) {
        std::lock_guard lock(openConnections().mutex);
        const auto it = openConnections().byPath.find(path_);
        if (it != openConnections().byPath.end() && --it->second == 0) {
            openConnections().byPath.erase(it);
            last = true;
        }
    }
    // A file deleted or replaced since it was opened is not the one at its path, whose search
    // files the last close would stamp (under a lock on the old file).
    bool same = false;
    if (struct stat st {}; db_ && last && ::stat(path_.c_str(), &st) == 0) {
        same = static_cast<std::uint64_t>(st.st_dev) == device_ && static_cast<std::uint64_t>(st.st_ino) == inode_;
    }
    if (db_ && last && same) {
        closeLastConnection(db_, path_);
    } else if (db_) {
        sqlite3_close_v2(db_);
    }
    db_ = nullptr;
    path_.clear();
    device_ = 0;
    inode_ = 0;
    mapped_ = false;
}

Stmt Connection::prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) it = cache_.emplace(sql, std::vector<sqlite3_stmt*>{}).first;
    // A statement in use (nested reads of the same query) is out of the cache, so a second
    // user gets a fresh one.
    if (!it->second.empty()) {
        sqlite3_stmt* s = it->second.back();
        it->second.pop_back();
        return Stmt(this, s, &it->second, generation_);
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) !=
        SQLITE_OK) {
        throw Error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    }
    return Stmt(this, s, &it->second, generation_);
}

void Connection::giveBack(Stmt::Slot* slot, std::uint64_t generation, sqlite3_stmt* statement) {
    if (generation != generation_) {
        sqlite3_finalize(statement);
        return;
    }
    slot->push_back(statement);
}

void Connection::exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw Error(text);
    }
}

// --- Text folding ----------------------------------------------------------------------------

std::string foldText(std::string_view text, int flags) {
    // ASCII has no marks, and its case folding is its lower case: most catalogue text is ASCII,
    // and every row of a text search passes through here.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out(text);
        if (flags & 1) {
            for (auto& c : out) {
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            }
        }
        return out;
    }
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (flags & 2) {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString decomposed = nfd->normalize(s, status);
            if (U_SUCCESS(status)) {
                icu::UnicodeString stripped;
                for (int32_t i = 0; i < decomposed.length();) {
                    UChar32 c = decomposed.char32At(i);
                    // Accents and Hebrew points are non-spacing marks.
                    if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
                    i += U16_LENGTH(c);
                }
                s = stripped;
            }
        }
    }
    if (flags & 1) s.foldCase();
    std::string out;
    s.toUTF8String(out);
    return out;
}

namespace {

std::u32string toCodePoints(std::string_view text) {
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::u32string out;
    out.reserve(static_cast<std::size_t>(s.length()));
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        i += U16_LENGTH(c);
    }
    return out;
}

bool globMatch(const std::u32string& t, const std::u32string& p) {
    // Iterative match with backtracking to the last '*'.
    std::size_t ti = 0, pi = 0, star = std::u32string::npos, mark = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == U'?' || p[pi] == t[ti])) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            mark = ti;
        } else if (star != std::u32string::npos) {
            pi = star + 1;
            ti = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*') ++pi;
    return pi == p.size();
}

std::string_view argText(sqlite3_value* v) {
    auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    int n = sqlite3_value_bytes(v);
    return p ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view();
}

void foldFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    std::string folded = foldText(argText(argv[0]), sqlite3_value_int(argv[1]));
    sqlite3_result_text(context, folded.data(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

void likeFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_int(context, likeMatch(argText(argv[0]), argText(argv[1]), sqlite3_value_int(argv[2])) ? 1 : 0);
}

thread_local const ChangedValues* listening = nullptr;

// Whether two values are the same, as IS compares them (a number with a number by value).
bool sameValue(sqlite3_value* a, sqlite3_value* b) {
    const int ta = sqlite3_value_type(a);
    const int tb = sqlite3_value_type(b);
    const bool numbers = (ta == SQLITE_INTEGER || ta == SQLITE_FLOAT) && (tb == SQLITE_INTEGER || tb == SQLITE_FLOAT);
    if (numbers) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        return sqlite3_value_double(a) == sqlite3_value_double(b);
    }
    if (ta != tb) return false;
    if (ta == SQLITE_NULL) return true;
    const int bytes = sqlite3_value_bytes(a);
    if (bytes != sqlite3_value_bytes(b)) return false;
    const void* pa = ta == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(a)) : sqlite3_value_blob(a);
    const void* pb = ta == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(b)) : sqlite3_value_blob(b);
    return bytes == 0 || std::memcmp(pa, pb, static_cast<std::size_t>(bytes)) == 0;
}

void changedFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    if (listening && !sameValue(argv[2], argv[3])) {
        listening->tell(sqlite3_value_int(argv[0]), sqlite3_value_int64(argv[1]));
    }
    sqlite3_result_value(context, argv[3]);
}

}  // namespace

ChangedValues::ChangedValues(std::function<void(int, std::int64_t)> heard)
    : heard_(std::move(heard)), outer_(listening) {
    listening = this;
}

ChangedValues::~ChangedValues() { listening = outer_; }

bool likeMatch(std::string_view text, std::string_view pattern, int flags) {
    if (flags != 0) {
        return globMatch(toCodePoints(foldText(text, flags)), toCodePoints(foldText(pattern, flags)));
    }
    return globMatch(toCodePoints(text), toCodePoints(pattern));
}

void registerTextFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "kv_fold", 2, flags, nullptr, foldFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "kv_like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    // Not deterministic: each call is a note, made once for each row.
    sqlite3_create_function_v2(db, "kv_changed", 4, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, changedFunction, nullptr,
                               nullptr, nullptr);
}

}  // namespace kartova::db::detail
