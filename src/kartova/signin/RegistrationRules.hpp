#pragma once

#include <string>
#include <string_view>

namespace kartova {

/// What the registration pages accept as names, passwords and identity numbers, in one place so
/// that every page checks (and words its hints) alike. E-mail addresses follow CredentialRules.
namespace RegistrationRules {

/// A person's name: after trimming spaces and tabs, letters of any script with inner spaces and
/// the punctuation names carry (hyphen, apostrophe, right single quote, Hebrew geresh and
/// gershayim), and at least one letter. Digits and other marks make it no name.
bool nameIsValid(std::string_view text);
/// The name as it is stored and sent: trimmed of spaces and tabs.
std::string storedName(std::string_view text);

/// The combined page's stronger rule: CredentialRules::newPasswordIsValid, and a letter and one
/// of "!@#$&*" among the characters.
bool strongPasswordIsValid(std::string_view text);
/// The password hint ("%@" of its text key) with the minimum length filled in.
std::string passwordHint();

/// The national identity number with its check digit (other characters ignored).
bool identityNumberIsValid(std::string_view text);
/// The digits of the number as they are stored and sent.
std::string storedIdentityNumber(std::string_view text);

}  // namespace RegistrationRules

}  // namespace kartova
