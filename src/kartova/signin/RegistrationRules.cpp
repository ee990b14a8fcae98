#include "kartova/signin/RegistrationRules.hpp"

#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/keys/TextKeysRegistration.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/signin/CredentialRules.hpp"

#include <algorithm>
#include <regex>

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
    static const std::regex letter("[A-Za-z]");
    static const std::regex special("[!@#$&*]");
    const std::string candidate(text);
    return CredentialRules::newPasswordIsValid(text) && std::regex_search(candidate, letter) && std::regex_search(candidate, special);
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
