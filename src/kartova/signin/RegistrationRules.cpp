#include "kartova/signin/RegistrationRules.hpp"

#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/signin/CredentialRules.hpp"

#include <algorithm>

namespace kartova::RegistrationRules {
namespace {

/// Hyphen, apostrophe, right single quote, geresh and gershayim: "Jean-Luc", "O'Brien", "צ׳רלי".
constexpr std::string_view kNamePunctuation = "-'\xE2\x80\x99\xD7\xB3\xD7\xB4";

}  // namespace

bool nameIsValid(std::string_view text) {
    const std::string bare = StringExtensions::removeCharacters(CredentialRules::trimmed(text), kNamePunctuation);
    return StringExtensions::hasText(bare) && StringExtensions::isOnlyLetters(bare);
}

std::string storedName(std::string_view text) { return CredentialRules::trimmed(text); }

bool strongPasswordIsValid(std::string_view text) {
    const bool letter = std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    const bool special = text.find_first_of("!@#$&*") != std::string_view::npos;
    return CredentialRules::newPasswordIsValid(text) && letter && special;
}

std::string passwordHint() {
    std::string hint = ResourceManager::shared().LocalizedStringBy(keys::text::RegistrationAccount::passwordErrorText);
    const auto slot = hint.find("%@");
    if (slot != std::string::npos) hint.replace(slot, 2, std::to_string(CredentialRules::kMinPasswordLength));
    return hint;
}

bool identityNumberIsValid(std::string_view text) { return StringExtensions::isIsraelIDValid(text); }

// The digits the check counted, so that the stored number is the one that was checked.
std::string storedIdentityNumber(std::string_view text) { return StringExtensions::decimalDigits(text); }

}  // namespace kartova::RegistrationRules
