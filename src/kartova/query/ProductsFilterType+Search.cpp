#include "kartova/query/ProductsFilterType.hpp"

#include "kartova/query/SearchWords.hpp"
#include "kartova/storage/ManagerSearch.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kartova {

namespace {

constexpr std::string_view kSeparators = " ,|;:-";

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t pos = 0;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, pos)) {
        out.append(text, pos, at - pos);
        out.append(to);
        pos = at + from.size();
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

}  // namespace

std::string searchLowercased(std::string_view text) {
    auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::vector<std::string> ProductsFilterType::splitToWords(std::string_view input) {
    std::string text(input);
    replaceAll(text, "'", "*");
    replaceAll(text, "*", "\u2019");
    replaceAll(text, " or ", " ");
    std::vector<std::string> words;
    std::size_t start = 0;
    // The separators are ASCII, so cutting bytes never splits a character.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && kSeparators.find(text[i]) == std::string_view::npos) continue;
        const auto piece = std::string_view(text).substr(start, i - start);
        if (!piece.empty()) {
            auto word = searchLowercased(piece);
            if (!Manager::isBlank(word)) words.push_back(std::move(word));
        }
        start = i + 1;
    }
    return words;
}

std::optional<db::Predicate> ProductsFilterType::buildPredicateForSearch(std::string_view text, bool ignoreDiacritics) {
    if (text.empty() || Manager::isBlank(text)) return std::nullopt;
    const bool orMode = text.find(" or ") != std::string_view::npos;
    const auto words = splitToWords(text);
    if (words.empty()) return std::nullopt;
    const std::string m = ignoreDiacritics ? "[cd]" : "[c]";
    const std::string format = "productName CONTAINS" + m + " %@ OR productSecondTitle CONTAINS" + m +
                               " %@ OR productBrand CONTAINS" + m + " %@ OR productKeywords CONTAINS" + m + " %@";
    std::vector<db::Predicate> conditions;
    conditions.reserve(words.size());
    for (const auto& word : words) conditions.push_back(db::Predicate::format(format, word, word, word, word));
    if (conditions.size() == 1) return conditions.front();
    return orMode ? db::Predicate::orPredicates(conditions) : db::Predicate::andPredicates(conditions);
}

}  // namespace kartova
