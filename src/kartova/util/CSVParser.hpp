#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kartova {

/// The text could not be read as CSV.
class CSVError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads a CSV text row by row: the first row is the header, fields are comma-separated and
/// never trimmed, quoted fields may hold commas, quotes ("") and line breaks. The whole text is
/// checked when the reader is made, so reading never stops early on a bad row.
class CSVReader {
public:
    /// Throws CSVError when the text is not UTF-8 or not well-formed CSV.
    explicit CSVReader(std::string text);
    ~CSVReader();
    CSVReader(const CSVReader&) = delete;
    CSVReader& operator=(const CSVReader&) = delete;

    /// The first row's fields (the column names); empty for an empty text.
    const std::vector<std::string>& headerRow() const;
    /// The next data row, or none after the last.
    std::optional<std::vector<std::string>> next();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// A CSV text read whole: its header and its data rows.
struct CSVTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

/// A CSV text read whole and split where it stands: every cell a view of the text (a quoted one
/// unquoted in place), no cell copied. Moving it keeps the views.
class CSVCells {
public:
    using Row = std::span<const std::string_view>;

    /// Splits the text by the rules CSVReader reads it by; throws CSVError where it would.
    explicit CSVCells(std::string text);

    /// The first row's cells (the column names); empty for an empty text.
    Row header() const { return rows_ == 0 ? Row() : row(0); }
    /// The data rows, the header not among them.
    std::size_t size() const { return rows_ == 0 ? 0 : rows_ - 1; }
    Row operator[](std::size_t at) const { return row(at + 1); }

private:
    Row row(std::size_t at) const { return Row(cells_.data() + starts_[at], starts_[at + 1] - starts_[at]); }
    std::unique_ptr<std::string> text_;  // on the heap: a short text's views outlive a move
    std::vector<std::string_view> cells_;
    std::vector<std::size_t> starts_;  // each row's first cell, then the end
    std::size_t rows_ = 0;
};

class CSVParser {
public:
    CSVParser() = delete;

    /// The UTF-8 file at `filePath` read whole in one pass, for a caller that keeps every row
    /// anyway; none (logged as by csv()) when it cannot be read or parsed, as csv() refuses it.
    static std::optional<CSVTable> table(const std::filesystem::path& filePath);
    /// As table(), its cells views of the file's text.
    static std::optional<CSVCells> cells(const std::filesystem::path& filePath);

    /// A reader over the UTF-8 file at `filePath`, positioned before the first data row; none
    /// (logged with "csv(filePath:)") when the file cannot be read or parsed. Logs how long
    /// reading and checking took.
    static std::unique_ptr<CSVReader> csv(const std::filesystem::path& filePath);
};

/// Bytes allocated on disk to the regular files below `directory`, at any depth; hidden files
/// count, symbolic links and directories count 0. Throws std::filesystem::filesystem_error on
/// the first item that cannot be read.
std::uint64_t allocatedSizeOfDirectory(const std::filesystem::path& directory);

}  // namespace kartova
