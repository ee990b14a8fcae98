#pragma once

#include "objectdb/Value.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Text forms of delta and inventory cells, shared by the update passes.
namespace kartova::cell {

/// Empty, or only spaces and tabs.
bool isBlank(std::string_view text);
/// Empty, or only whitespace other than line breaks (inventory files).
bool isBlankInventory(std::string_view text);
/// An optional sign and decimal digits, nothing else, in 64-bit range.
std::optional<std::int64_t> parseInteger(std::string_view text);
/// The whole text as a finite decimal floating-point number (optional sign and exponent).
std::optional<double> parseDouble(std::string_view text);
/// A short plain decimal (an optional '-', at most 15 digits, a point only between digits, no
/// exponent) read as std::from_chars reads it, into `value`; false, with `value` untouched, for
/// any other text.
bool readShortDecimal(std::string_view text, double& value);
std::string lowercased(std::string_view text);
/// Whether a delta row's action (its last cell, in any case) is "delete".
bool isDeleteRow(const std::vector<std::string>& row);
bool isDeleteRow(std::span<const std::string_view> row);
/// A row without cells or with only empty cells (an empty line of the file).
bool isEmptyRow(const std::vector<std::string>& row);
bool isEmptyRow(std::span<const std::string_view> row);
/// The text of a primary-key value ("12", "abc", "1.5").
std::string keyText(const db::Value& value);

}  // namespace kartova::cell
