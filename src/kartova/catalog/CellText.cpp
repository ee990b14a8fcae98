#include "kartova/catalog/CellText.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace kartova::cell {

bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

bool isBlankInventory(std::string_view text) {
    // ASCII space and tab plus the Unicode space separators (U+00A0, U+1680, U+2000-U+200A,
    // U+202F, U+205F, U+3000); line breaks are not blank.
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
            i += 2;
        } else if (c == 0xE1 && text.substr(i, 3) == "\xE1\x9A\x80") {
            i += 3;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) <= 0x8A || static_cast<unsigned char>(text[i + 2]) == 0xAF)) {
            i += 3;
        } else if (text.substr(i, 3) == "\xE2\x81\x9F" || text.substr(i, 3) == "\xE3\x80\x80") {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || (text.front() == '-' && text.size() == 1)) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseDouble(std::string_view text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    // A plain decimal number without a copy; a sign, hex or a number out of range as strtod reads it.
    double plain = 0;
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), plain);
    if (error == std::errc() && last == text.data() + text.size() && (plain == 0 || std::isnormal(plain))) return plain;
    const std::string copy(text);  // strtod needs a terminated text
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    // strtod also reads "nan" and "inf"; no catalogue number (a price, a store's coordinate) is one.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

bool readShortDecimal(std::string_view text, double& value) {
    // Its digits as an integer are exact in a double (below 2^53), and so is the power of ten
    // they are divided by (up to 10^22): the one division rounds as a full parse does, which
    // costs several times as much for the prices and rates most cells of a delta hold.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                              1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at < end && *at == '-';
    if (negative) ++at;
    // At most 15 digits and a point: the length is checked once, not at every digit.
    const auto length = end - at;
    if (length == 0 || length > 16) return false;
    std::uint64_t digits = 0;
    const char* point = nullptr;
    for (const char* c = at; c < end; ++c) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*c) - '0');
        if (digit < 10) {
            digits = digits * 10 + digit;
            continue;
        }
        // A point only between digits, and only one.
        if (*c != '.' || point || c == at) return false;
        point = c;
    }
    if (length - (point ? 1 : 0) > 15 || point == end - 1) return false;
    double read = static_cast<double>(digits);
    if (point) read /= kPowersOfTen[end - point - 1];
    value = negative ? -read : read;
    return true;
}

std::string lowercased(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

namespace {

// Asked of every row several times: compared in place, without a lower-cased copy.
template <typename Cells>
bool deleteAction(const Cells& row) {
    constexpr std::string_view action = "delete";
    if (row.empty() || row.back().size() != action.size()) return false;
    return std::equal(action.begin(), action.end(), row.back().begin(), [](char wanted, char c) {
        return std::tolower(static_cast<unsigned char>(c)) == wanted;
    });
}

template <typename Cells>
bool onlyEmptyCells(const Cells& row) {
    return std::all_of(row.begin(), row.end(), [](const auto& cell) { return cell.empty(); });
}

}  // namespace

bool isDeleteRow(const std::vector<std::string>& row) { return deleteAction(row); }
bool isDeleteRow(std::span<const std::string_view> row) { return deleteAction(row); }
bool isEmptyRow(const std::vector<std::string>& row) { return onlyEmptyCells(row); }
bool isEmptyRow(std::span<const std::string_view> row) { return onlyEmptyCells(row); }

std::string keyText(const db::Value& value) {
    if (const auto* text = value.getIf<std::string>()) return *text;
    if (const auto* integer = value.getIf<std::int64_t>()) return std::to_string(*integer);
    if (const auto* number = value.getIf<double>()) {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *number);
        return error == std::errc() ? std::string(buffer, end) : std::string();
    }
    return value.description();
}

}  // namespace kartova::cell
