#pragma once

#include "foundation/Json.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::foundation {

/// A read-only, never-throwing view of a Json value, for reading server answers leniently.
/// A missing member or index gives a view that reads as missing (and as null); every accessor
/// then gives none or its default.
///
/// Optional accessors give none when the value's type does not fit:
///   string()      a string
///   int64()       a number (floating values truncated toward zero, clamped to the range) or a
///                 Boolean as 1/0
///   double_()     a number or a Boolean as 1/0
///   boolean()     a Boolean, or a number (non-zero is true)
///   array(), dictionary()
/// Defaulted accessors also read numeric text and print numbers:
///   stringValue() a string; a number or Boolean in its printed form ("3", "2.5", "true"); else ""
///   intValue()    as int64(), or a string holding a number ("12", " 7 " no: blanks do not count,
///                 "12.9" is 12, "1e3" is 1000); else 0
///   doubleValue() as double_(), or a string holding a number; else 0
///   boolValue()   as boolean(), or a string "true"/"yes" (any case) or a non-zero number; else false
///   arrayValue(), dictionaryValue(): empty when not of that type
///
/// A view borrows the value it reads: it must not outlive it.
class JsonReader {
public:
    JsonReader() = default;
    explicit JsonReader(const Json& value) : value_(&value) {}
    explicit JsonReader(const Json* value) : value_(value) {}
    JsonReader(Json&&) = delete;  // would dangle

    JsonReader operator[](std::string_view key) const;
    JsonReader operator[](std::size_t index) const;
    /// Literal keys (reader["data"]) pick the member, not an index.
    JsonReader operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    JsonReader operator[](int index) const;

    /// True when the view reaches a value (a present member, even if it is null).
    bool exists() const { return value_ != nullptr; }
    /// True when missing or a JSON null.
    bool isNull() const;
    /// The value itself; a null value when missing.
    const Json& json() const;
    /// Members of an object or elements of an array; 0 for anything else.
    std::size_t size() const;

    std::optional<std::string> string() const;
    std::optional<std::int64_t> int64() const;
    std::optional<double> double_() const;
    std::optional<bool> boolean() const;
    std::optional<std::vector<JsonReader>> array() const;
    std::optional<std::map<std::string_view, JsonReader>> dictionary() const;

    std::string stringValue() const;
    std::int64_t intValue() const;
    double doubleValue() const;
    bool boolValue() const;
    std::vector<JsonReader> arrayValue() const;
    std::map<std::string_view, JsonReader> dictionaryValue() const;

private:
    const Json* value_ = nullptr;
};

/// The deepest nesting of arrays and objects a parsed document may have.
inline constexpr std::size_t kMaxJsonDepth = 256;

/// Parses JSON text; a top-level number, string or literal is accepted. Malformed or empty text,
/// and text nested deeper than kMaxJsonDepth (logged), gives none; never throws.
std::optional<Json> parseJson(std::string_view text);

/// How deeply the arrays and objects of JSON text nest (brackets inside strings not counted).
std::size_t jsonNestingDepth(std::string_view text);

/// The printed form of a number as the lenient text view writes it: integral values without a
/// fraction ("3"), others in their shortest round-trip form ("2.5").
std::string formatJsonNumber(double value);

}  // namespace kartova::foundation
