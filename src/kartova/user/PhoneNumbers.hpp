#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kartova {

/// The forms the phone-number formatter writes.
enum class PhoneNumberFormat { E164, international, national, RFC3966 };

/// Region of numbers typed without an international prefix.
inline constexpr std::string_view kDefaultPhoneRegion = "IL";

/// The number parsed (default region "IL") and written in `format`; none for the empty text
/// (nothing logged) or a number that does not parse (logged, the number itself never).
std::optional<std::string> formatPhoneNumber(std::string_view number, PhoneNumberFormat format);
/// The same, with "" for none.
std::string formattingPhoneNumber(std::string_view number, PhoneNumberFormat format);

/// The number as logs may show it: every digit but the last two replaced by "*".
std::string maskedPhoneNumber(std::string_view number);

}  // namespace kartova

namespace kartova::Manager {

/// Stores the typed number (one leading "0" dropped) with its country code in "StaticData" and
/// the cloud store, and returns its international form ("" when it does not parse). The ISO3
/// code is stored only when given.
std::string saveNumber(std::string_view number, std::string_view countryCode,
                       std::optional<std::string_view> countryISO3);

/// "+" followed by the digits stored under "PhoneNumberWithCodeAndWithoutFormat" ("+" alone
/// when none is stored).
std::string getPhoneNumberWithoutFormatWithPrefix();
/// The saved number in its international form ("+972 52-123-4567"); "" when none is saved.
std::string getFormattedPhoneNumber();

}  // namespace kartova::Manager
