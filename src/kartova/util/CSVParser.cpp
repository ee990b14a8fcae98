#include "kartova/util/CSVParser.hpp"

#include "kartova/util/FileContents.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/Utf8.hpp"

#include <nlohmann/json.hpp>

#include <csv.h>
#include <sys/stat.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <deque>

namespace kartova {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kChunk = 64 * 1024;

int noSpaces(unsigned char) { return 0; }  // fields keep their blanks

}  // namespace

// Named, not file-local: CSVReader::Impl holds one, and a member of a file-local type is only
// accepted quietly in the file that is compiled itself (not when batched with others).
namespace csv_detail {

struct Parser {
    csv_parser parser{};
    Parser() {
        if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) throw CSVError("CSV parser could not start");
        csv_set_space_func(&parser, &noSpaces);
    }
    ~Parser() { csv_free(&parser); }
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    [[noreturn]] void fail() { throw CSVError(csv_strerror(csv_error(&parser))); }
};

}  // namespace csv_detail

using csv_detail::Parser;

struct CSVReader::Impl {
    std::string text;
    std::size_t offset = 0;
    Parser parser;
    bool finished = false;
    std::vector<std::string> header;
    std::vector<std::string> row;
    std::deque<std::vector<std::string>> ready;

    static void onField(void* bytes, std::size_t length, void* data) {
        static_cast<Impl*>(data)->row.emplace_back(static_cast<const char*>(bytes), length);
    }
    static void onRowEnd(int, void* data) {
        auto* self = static_cast<Impl*>(data);
        self->ready.push_back(std::move(self->row));
        self->row.clear();
    }

    // Parses until a row is ready or the text is used up.
    void fill() {
        while (ready.empty() && !finished) {
            if (offset < text.size()) {
                const std::size_t length = std::min(kChunk, text.size() - offset);
                if (csv_parse(&parser.parser, text.data() + offset, length, &onField, &onRowEnd, this) != length) {
                    parser.fail();
                }
                offset += length;
            } else {
                if (csv_fini(&parser.parser, &onField, &onRowEnd, this) != 0) parser.fail();
                finished = true;
            }
        }
    }
};

namespace {

// A whole pass without keeping anything, so a bad row is found before any row is handed out.
void checkWellFormed(const std::string& text) {
    Parser check;
    auto ignoreField = [](void*, std::size_t, void*) {};
    auto ignoreRow = [](int, void*) {};
    if (csv_parse(&check.parser, text.data(), text.size(), ignoreField, ignoreRow, nullptr) != text.size()) {
        check.fail();
    }
    if (csv_fini(&check.parser, ignoreField, ignoreRow, nullptr) != 0) check.fail();
}

void logReadTime(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    char seconds[32];
    const auto [end, ec] = std::to_chars(seconds, seconds + sizeof seconds, elapsed.count());
    (void)ec;
    Utilities::print("Time for read CSV" + std::string(seconds, end) + " seconds");
}

}  // namespace

CSVReader::CSVReader(std::string text) {
    if (!foundation::isValidUtf8(text)) throw CSVError("The text is not valid UTF-8");
    checkWellFormed(text);
    impl_ = std::make_unique<Impl>();
    impl_->text = std::move(text);
    impl_->fill();
    if (!impl_->ready.empty()) {
        impl_->header = std::move(impl_->ready.front());
        impl_->ready.pop_front();
    }
}

CSVReader::~CSVReader() = default;

const std::vector<std::string>& CSVReader::headerRow() const { return impl_->header; }

std::optional<std::vector<std::string>> CSVReader::next() {
    impl_->fill();
    if (impl_->ready.empty()) return std::nullopt;
    auto row = std::move(impl_->ready.front());
    impl_->ready.pop_front();
    return row;
}

std::unique_ptr<CSVReader> CSVParser::csv(const fs::path& filePath) {
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    if (const auto error = readFileContents(filePath, text)) {
        Utilities::printError(error, "csv(filePath:)");
        return nullptr;
    }
    std::unique_ptr<CSVReader> reader;
    try {
        reader = std::make_unique<CSVReader>(std::move(text));
    } catch (const CSVError& error) {
        Utilities::printError(error, "csv(filePath:)");
        return nullptr;
    }
    logReadTime(start);
    return reader;
}

namespace {

constexpr const char* kStrictError = "error parsing data while strict checking enabled";

bool endsCell(char c) { return c == ',' || c == '\n' || c == '\r'; }

// The bytes that end a plain cell (a comma, a line break), a quote, which no plain cell holds,
// and the null past the text's end.
constexpr auto kCellStops = [] {
    std::array<bool, 256> stops{};
    for (const unsigned char c : {',', '\n', '\r', '"', '\0'}) stops[c] = true;
    return stops;
}();

// The first byte from `at` on that ends a plain cell or is a quote (`end` for none). The text's
// terminating null stops the scan: no bound is checked at every byte, as most of a delta's text
// is plain cells. A null within the text is a cell's byte like any other.
char* cellEnd(char* at, char* const end) {
    while (true) {
        while (!kCellStops[static_cast<unsigned char>(*at)]) ++at;
        if (*at != '\0' || at >= end) return at;
        ++at;
    }
}

}  // namespace

// The reader's rules, without its copies: a quote opens a quoted cell only as a cell's first
// character and must close it before a comma, a line break or the end; a quote anywhere else, or
// one never closed, refuses the text. Line breaks between rows (an empty line) make no row.
CSVCells::CSVCells(std::string text) : text_(std::make_unique<std::string>(std::move(text))) {
    if (!foundation::isValidUtf8(*text_)) throw CSVError("The text is not valid UTF-8");
    char* at = text_->data();
    char* const end = at + text_->size();
    starts_.push_back(0);
    while (at < end) {
        if (*at == '\n' || *at == '\r') {
            ++at;
            continue;
        }
        // One row: cells until a line break or the end.
        while (true) {
            char* const cell = at;
            char* out = at;
            if (at < end && *at == '"') {
                char* const first = ++at;
                out = first;
                while (true) {
                    if (at == end) throw CSVError(kStrictError);
                    if (*at == '"') {
                        if (at + 1 < end && at[1] == '"') {
                            *out++ = '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    *out++ = *at++;
                }
                if (at < end && !endsCell(*at)) throw CSVError(kStrictError);
                cells_.emplace_back(first, static_cast<std::size_t>(out - first));
            } else {
                at = cellEnd(at, end);
                if (at < end && *at == '"') throw CSVError(kStrictError);
                cells_.emplace_back(cell, static_cast<std::size_t>(at - cell));
            }
            if (at < end && *at == ',') {
                ++at;
                continue;
            }
            break;
        }
        starts_.push_back(cells_.size());
        ++rows_;
    }
}

std::optional<CSVCells> CSVParser::cells(const fs::path& filePath) {
    const auto start = std::chrono::steady_clock::now();
    std::string text;
    if (const auto error = readFileContents(filePath, text)) {
        Utilities::printError(error, "csv(filePath:)");
        return std::nullopt;
    }
    std::optional<CSVCells> cells;
    try {
        cells.emplace(std::move(text));
    } catch (const CSVError& error) {
        Utilities::printError(error, "csv(filePath:)");
        return std::nullopt;
    }
    logReadTime(start);
    return cells;
}

std::optional<CSVTable> CSVParser::table(const fs::path& filePath) {
    auto cells = CSVParser::cells(filePath);
    if (!cells) return std::nullopt;
    const auto strings = [](CSVCells::Row row) { return std::vector<std::string>(row.begin(), row.end()); };
    CSVTable table;
    table.header = strings(cells->header());
    table.rows.reserve(cells->size());
    for (std::size_t i = 0; i < cells->size(); ++i) table.rows.push_back(strings((*cells)[i]));
    return table;
}

std::uint64_t allocatedSizeOfDirectory(const fs::path& directory) {
    std::uint64_t total = 0;
    std::error_code error;
    fs::recursive_directory_iterator it(directory, error);
    for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0) {
            throw fs::filesystem_error("allocatedSizeOfDirectory", it->path(),
                                       std::error_code(errno, std::generic_category()));
        }
        // st_blocks counts 512-byte units allocated to the file, whatever the block size.
        if (S_ISREG(info.st_mode)) total += static_cast<std::uint64_t>(info.st_blocks) * 512u;
    }
    if (error) throw fs::filesystem_error("allocatedSizeOfDirectory", directory, error);
    return total;
}

}  // namespace kartova
