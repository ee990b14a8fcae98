#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kartova {

/// The rules the sign-in and registration pages apply to what a shopper types as e-mail and
/// password, in one place so that every page checks, stores and sends the same text.
namespace CredentialRules {

/// The least number of characters of a new password (the registration pages and the reset).
inline constexpr std::size_t kMinPasswordLength = 8;

/// The one rule for a password the shopper chooses (a new account's, or after a reset): at least
/// kMinPasswordLength characters once the spaces and tabs at both ends are left out, at least one
/// of them a decimal digit.
bool newPasswordIsValid(std::string_view password);
/// `text` without the spaces and tabs at both ends (line breaks stay).
std::string trimmed(std::string_view text);
/// Nothing but spaces and tabs.
bool isBlank(std::string_view text);
/// The address as it is checked, stored and sent: trimmed, then lower-cased (ASCII).
std::string normalizedEmail(std::string_view text);
/// Whether the trimmed text is an address: a local part of letters, digits and "._%+-", an
/// "@", a domain of letters, digits, "." and "-", and a last part of 2 to 4 letters. Every
/// character must be ASCII, so an accented letter anywhere makes it no address.
bool emailIsValid(std::string_view text);

}  // namespace CredentialRules

}  // namespace kartova
