#include "kartova/signin/CredentialRules.hpp"

#include "kartova/elements/extensions/StringExtensions.hpp"

#include <algorithm>
#include <cctype>

namespace kartova::CredentialRules {

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool newPasswordIsValid(std::string_view password) {
    const std::string core = trimmed(password);
    // Counted in characters, not bytes: a letter outside ASCII is one character.
    std::size_t characters = 0;
    for (const unsigned char c : core) characters += (c & 0xC0) != 0x80 ? 1 : 0;
    const bool hasDigit = std::any_of(core.begin(), core.end(), [](char c) { return c >= '0' && c <= '9'; });
    return characters >= kMinPasswordLength && hasDigit;
}

bool isBlank(std::string_view text) { return trimmed(text).empty(); }

std::string normalizedEmail(std::string_view text) {
    std::string email = trimmed(text);
    std::transform(email.begin(), email.end(), email.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return email;
}

// Bytes of a letter outside ASCII are none of the address's characters, so they make the text no
// address.
bool emailIsValid(std::string_view text) { return StringExtensions::isEmailAddress(trimmed(text)); }

}  // namespace kartova::CredentialRules
