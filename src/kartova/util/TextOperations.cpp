#include "kartova/util/TextOperations.hpp"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <random>

namespace kartova {

std::string camelCased(std::string_view text, char separator) {
    if (text.find(separator) == std::string_view::npos) return std::string(text);
    std::string out;
    bool first = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        const auto piece = text.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        if (first) {
            out += piece;
            first = false;
            continue;
        }
        auto word = icu::UnicodeString::fromUTF8(icu::StringPiece(piece.data(), static_cast<int32_t>(piece.size())));
        word.toTitle(nullptr, icu::Locale::getRoot());
        word.toUTF8String(out);
    }
    return out;
}

std::string randomString(std::size_t length) {
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < length; ++i) text += alphabet[pick(source)];
    return text;
}

std::optional<std::string> compactedAndJoined(const std::vector<std::optional<std::string>>& parts,
                                              const std::string& separator) {
    std::string joined;
    bool first = true;
    for (const auto& part : parts) {
        if (!part) continue;
        if (!first) joined += separator;
        joined += *part;
        first = false;
    }
    if (joined.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return joined;
}

}  // namespace kartova
