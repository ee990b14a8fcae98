#include "kartova/elements/extensions/StringExtensions.hpp"

#include "foundation/JsonReader.hpp"
#include "kartova/elements/extensions/CollectionExtensions.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/config/PlatformGetters.hpp"

#include <nlohmann/json.hpp>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ulocdata.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <regex>
#include <string>

namespace kartova::StringExtensions {
namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::u32string toScalars(std::string_view text) {
    const auto u = unicode(text);
    std::u32string out;
    for (int32_t i = 0; i < u.length();) {
        const UChar32 c = u.char32At(i);
        out.push_back(static_cast<char32_t>(c));
        i += U16_LENGTH(c);
    }
    return out;
}

std::string fromScalars(const std::u32string& scalars) {
    icu::UnicodeString u;
    for (const char32_t c : scalars) u.append(static_cast<UChar32>(c));
    return utf8(u);
}

bool isLetterScalar(UChar32 c) {
    if (c == 0x05F3) return true;  // Hebrew geresh, written inside names
    const auto mask = U_GET_GC_MASK(c);
    return (mask & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

/// White space (category Z and the tab) and line breaks (U+000A...U+000D, U+0085).
bool isBlankOrBreak(UChar32 c) {
    if (c == '\t' || (c >= 0x0A && c <= 0x0D) || c == 0x85) return true;
    return (U_GET_GC_MASK(c) & U_GC_Z_MASK) != 0;
}

/// Canonical (NFC) form, so canonically equivalent characters compare equal.
std::string normalized(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(text);
    const auto out = nfc->normalize(unicode(text), status);
    if (U_FAILURE(status)) return std::string(text);
    return utf8(out);
}

}  // namespace

std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    const auto u = unicode(text);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) {
        for (const char32_t c : toScalars(text)) out.push_back(fromScalars(std::u32string(1, c)));
        return out;
    }
    breaks->setText(u);
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        out.push_back(utf8(icu::UnicodeString(u, start, end - start)));
    }
    return out;
}

std::string formattedForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\\') out.push_back(c);
    }
    return out;
}

bool hasText(std::string_view text) {
    const auto scalars = toScalars(text);
    return std::any_of(scalars.begin(), scalars.end(), [](char32_t c) { return !isBlankOrBreak(static_cast<UChar32>(c)); });
}

bool isOnlyLetters(std::string_view text) {
    const auto scalars = toScalars(text);
    return std::all_of(scalars.begin(), scalars.end(),
                       [](char32_t c) { return c == U' ' || isLetterScalar(static_cast<UChar32>(c)); });
}

std::string onlyLetters(std::string_view text) {
    std::string out;
    for (const auto& character : characters(text)) {
        const auto scalars = toScalars(character);
        const bool letters =
            std::all_of(scalars.begin(), scalars.end(), [](char32_t c) { return isLetterScalar(static_cast<UChar32>(c)); });
        if (letters || character == " ") out += character;
    }
    return out;
}

std::string removeCharacters(std::string_view text, std::string_view scalars) {
    const auto removed = toScalars(scalars);
    auto kept = toScalars(text);
    std::erase_if(kept, [&](char32_t c) { return removed.find(c) != std::u32string::npos; });
    return fromScalars(kept);
}

std::string chunkFormatted(std::string_view text, const std::vector<int>& sizes, char32_t separator) {
    const auto separatorText = fromScalars(std::u32string(1, separator));
    std::vector<std::string> cleaned;
    for (auto& character : characters(text)) {
        if (character != separatorText) cleaned.push_back(std::move(character));
    }
    std::string out;
    bool first = true;
    for (const auto& piece : chunk(cleaned, sizes)) {
        if (!first) out += separatorText;
        first = false;
        for (const auto& character : piece) out += character;
    }
    return out;
}

bool isValidURL(std::string_view text) {
    // The expression engine recurses per character it matches, so a long text (a scanned code,
    // a server's value) would overflow the stack; no link in use is longer than this.
    constexpr std::size_t kLongestLink = 2048;
    if (text.empty() || text.size() > kLongestLink) return false;
    // What a link detector finds: a scheme link, a www. address or a bare domain with a known
    // shape, running to the next white space.
    static const std::regex link(
        R"((?:(?:https?|ftp)://[^\s/?#]+|www\.[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+|[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})(?::\d+)?(?:[/?#][^\s]*)?)",
        std::regex::icase);
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(text.begin(), text.end(), match, link)) return false;
    return match.position(0) == 0 && static_cast<std::size_t>(match.length(0)) == text.size();
}

bool isEmailAddress(std::string_view text) {
    const auto asciiLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto asciiDigit = [](char c) { return c >= '0' && c <= '9'; };
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    const auto local = text.substr(0, at);
    const auto domain = text.substr(at + 1);
    const bool localFits = std::all_of(local.begin(), local.end(), [&](char c) {
        return asciiLetter(c) || asciiDigit(c) || std::string_view("._%+-").find(c) != std::string_view::npos;
    });
    const bool domainFits = std::all_of(domain.begin(), domain.end(), [&](char c) {
        return asciiLetter(c) || asciiDigit(c) || c == '.' || c == '-';
    });
    if (!localFits || !domainFits) return false;
    // The ending letters hold no dot, so they follow the last dot; something comes before it.
    const auto dot = domain.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    const auto ending = domain.substr(dot + 1);
    return ending.size() >= 2 && ending.size() <= 4 && std::all_of(ending.begin(), ending.end(), asciiLetter);
}

std::optional<Json> convertToDictionary(std::string_view text) {
    auto value = foundation::parseJson(text);
    if (!value || !value->is_object()) return std::nullopt;
    return value;
}

std::optional<foundation::Date> toDate(std::string_view text, std::string_view format,
                                       std::optional<foundation::TimeZone> zone) {
    const foundation::DateFormatter formatter(std::string(format), zone.value_or(foundation::TimeZone::current()),
                                              DateExtensions::deviceLocale());
    return formatter.parse(text);
}

std::string formateDate(std::string_view text, std::string_view fromFormat, std::string_view withFormat) {
    const auto date = toDate(text, fromFormat);
    if (!date) return "";
    const foundation::DateFormatter printer(std::string(withFormat), foundation::TimeZone::current(),
                                            DateExtensions::deviceLocale());
    return printer.format(*date);
}

std::string getFormatedTimeStamp() {
    const auto now = foundation::Date::now();
    const foundation::Date stamp{std::floor(now.secondsSince1970 * 1000) / 1000};
    return foundation::formatISO8601(stamp, true);
}

long indexOf(std::string_view text, std::string_view target) {
    if (target.empty()) return -1;
    const auto haystack = characters(normalized(text));
    const auto needle = characters(normalized(target));
    if (needle.size() > haystack.size()) return -1;
    for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
        if (std::equal(needle.begin(), needle.end(), haystack.begin() + static_cast<long>(i))) return static_cast<long>(i);
    }
    return -1;
}

long countSimilarPrefixChars(std::string_view text, std::string_view other) {
    const auto a = characters(normalized(text));
    const auto b = characters(normalized(other));
    long count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) ++count;
    return count;
}

std::string decimalDigits(std::string_view text) {
    std::string digits;
    for (const char32_t c : toScalars(text)) {
        if (u_charType(static_cast<UChar32>(c)) != U_DECIMAL_DIGIT_NUMBER) continue;
        // A full-width or Arabic-Indic digit is the same digit as its ASCII form.
        const std::int32_t value = u_charDigitValue(static_cast<UChar32>(c));
        if (value >= 0 && value <= 9) digits += static_cast<char>('0' + value);
    }
    return digits;
}

bool isIsraelIDValid(std::string_view text) {
    std::vector<int> digits;
    // Blanks around the number are ignored like every other character that is not a digit.
    for (const char c : decimalDigits(text)) digits.push_back(c - '0');
    if (digits.size() >= 10 || digits.size() < 5) return false;
    digits.insert(digits.begin(), 9 - digits.size(), 0);
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        int value = digits[i] * (i % 2 == 0 ? 1 : 2);
        if (value > 9) value -= 9;
        sum += value;
    }
    return sum % 10 == 0;
}

std::string quoted(std::string_view text, std::string_view languageCode) {
    // The marks come from the locale data ICU carries for the language; English's stand in when
    // it has none.
    std::string start = "\u201C";
    std::string end = "\u201D";
    UErrorCode status = U_ZERO_ERROR;
    ULocaleData* data = ulocdata_open(std::string(languageCode).c_str(), &status);
    if (data && U_SUCCESS(status)) {
        const auto mark = [data](ULocaleDataDelimiterType type) {
            UChar buffer[8];
            UErrorCode markStatus = U_ZERO_ERROR;
            const int32_t length = ulocdata_getDelimiter(data, type, buffer, 8, &markStatus);
            std::string utf8;
            if (U_SUCCESS(markStatus) && length > 0) icu::UnicodeString(buffer, length).toUTF8String(utf8);
            return utf8;
        };
        auto first = mark(ULOCDATA_QUOTATION_START);
        auto last = mark(ULOCDATA_QUOTATION_END);
        if (!first.empty() && !last.empty()) {
            start = std::move(first);
            end = std::move(last);
        }
    }
    if (data) ulocdata_close(data);
    return start + std::string(text) + end;
}

std::string quotedInInterfaceLanguage(std::string_view text) { return quoted(text, PlatformActiveUILanguageCode()); }

}  // namespace kartova::StringExtensions
