#pragma once

#include "foundation/Json.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Date.hpp"
#include "kartova/util/TextOperations.hpp"

namespace kartova {

/// Stateless text operations shared by search, forms, cards and records. Texts are UTF-8;
/// "characters" are user-perceived characters (grapheme clusters), equal when canonically
/// equivalent.
namespace StringExtensions {

/// The text without its backslashes (the search predicate's escape character); nothing else changes.
std::string formattedForSearch(std::string_view text);
/// Something other than white space and line breaks.
bool hasText(std::string_view text);
/// Every scalar other than the plain space is a letter or mark (or the Hebrew geresh U+05F3).
/// True for the empty text.
bool isOnlyLetters(std::string_view text);
/// The characters made only of letters and marks (or the geresh), and plain spaces, in order.
std::string onlyLetters(std::string_view text);
/// The text without every scalar listed in `scalars` (a UTF-8 list of code points).
std::string removeCharacters(std::string_view text, std::string_view scalars);
/// The text without `separator`, cut into chunks of the given sizes (see chunk()) and joined with
/// it. Sizes 4, 4, 4, 4 and a space turn a card number into four blocks.
std::string chunkFormatted(std::string_view text, const std::vector<int>& sizes, char32_t separator);
using kartova::camelCased;  // first_name -> firstName (util/TextOperations)
/// The first link found in the text spans all of it.
bool isValidURL(std::string_view text);
/// An e-mail address of the shape the forms take: one or more of A-Z, a-z, 0-9 and "._%+-", an
/// "@", then letters, digits, dots and hyphens ending in a dot and 2 to 4 letters. Checked in one
/// pass without an expression engine, so any length of pasted text is fine.
bool isEmailAddress(std::string_view text);
/// The text as a JSON object; none for invalid JSON (the reason is printed) or another value.
std::optional<Json> convertToDictionary(std::string_view text);
/// The text read with a date pattern in `zone` (the device's when none) and the device's locale.
std::optional<foundation::Date> toDate(std::string_view text, std::string_view format,
                                       std::optional<foundation::TimeZone> zone = std::nullopt);
/// The text read with one pattern and written with another (device locale and zone); "" when it
/// does not read.
std::string formateDate(std::string_view text, std::string_view fromFormat, std::string_view withFormat);
/// The moment of a local change, kept with local records until they sync: ISO 8601 in UTC with
/// milliseconds ("2026-12-18T02:03:04.567Z"), so stamps sort and compare whatever the device's
/// locale or zone.
std::string getFormatedTimeStamp();
using kartova::randomString;  // a-z, A-Z, 0-9 from the system's random source (util/TextOperations)
/// Characters from the start to the first occurrence of `target`; -1 when none (or `target` is empty).
long indexOf(std::string_view text, std::string_view target);
/// How many characters both texts share at their start.
long countSimilarPrefixChars(std::string_view text, std::string_view other);
/// The decimal digits of a text, of any script, as ASCII digits ("٠١٨" and "０１８" give "018");
/// every other character is dropped.
std::string decimalDigits(std::string_view text);
/// The check digit of the national identity number: 5 to 9 digits (decimalDigits: other
/// characters ignored), padded to 9, alternate digits doubled (minus 9 above 9), sum divisible by 10.
bool isIsraelIDValid(std::string_view text);

/// The user-perceived characters of a text, in order.
std::vector<std::string> characters(std::string_view text);

/// The text between the quotation marks of a language ("en", "he"), as its readers write them:
/// “text” in English, ”text” in Hebrew (marks that read the same either way round, so the right
/// to left layout needs no turning of them).
std::string quoted(std::string_view text, std::string_view languageCode);
/// quoted() in the interface language the shopper chose.
std::string quotedInInterfaceLanguage(std::string_view text);

}  // namespace StringExtensions

}  // namespace kartova
