#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace kartova {

/// The languages the catalogue and the interface can be in, by their two-letter text values.
/// The names are historical: `Dutch` carries "de" and `Holand` "nl"; the texts are what files
/// and settings hold, so they are what counts.
enum class LanguageCodes { Dutch, English, Russian, French, Holand, Hebrew };

/// Every case in declaration order.
inline constexpr std::array<LanguageCodes, 6> allLanguageCodes{LanguageCodes::Dutch,  LanguageCodes::English,
                                                               LanguageCodes::Russian, LanguageCodes::French,
                                                               LanguageCodes::Holand, LanguageCodes::Hebrew};

constexpr std::string_view toString(LanguageCodes code) {
    switch (code) {
        case LanguageCodes::Dutch:
            return "de";
        case LanguageCodes::English:
            return "en";
        case LanguageCodes::Russian:
            return "ru";
        case LanguageCodes::French:
            return "fr";
        case LanguageCodes::Holand:
            return "nl";
        case LanguageCodes::Hebrew:
            return "he";
    }
    return "";
}

/// The case whose text value is exactly `text` (case and blanks count).
constexpr std::optional<LanguageCodes> languageCodesFromString(std::string_view text) {
    for (const auto code : allLanguageCodes) {
        if (toString(code) == text) return code;
    }
    return std::nullopt;
}

}  // namespace kartova
