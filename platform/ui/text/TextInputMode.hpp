#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kartova::ui {

/// One keyboard the shopper installed, named by its primary language ("he-IL", "en-US").
struct TextInputMode {
    std::string primaryLanguage;

    /// The installed keyboards, in the order the system lists them (one English keyboard on a
    /// fresh device). Main thread.
    static std::vector<TextInputMode> activeInputModes();
    /// What the device has installed (the host or a test).
    static void setActiveInputModes(std::vector<TextInputMode> modes);
    /// The first installed keyboard whose language code is `languageCode`; none when none is.
    static std::optional<TextInputMode> firstOfLanguage(const std::string& languageCode);
    /// The language code of `primaryLanguage` read as a locale identifier ("he" for "he-IL").
    std::string languageCode() const;

    friend bool operator==(const TextInputMode&, const TextInputMode&) = default;
};

}  // namespace kartova::ui
