#pragma once

#include <optional>
#include <string_view>

namespace kartova::security {
class Keychain;
class CloudKeyValueStore;
}  // namespace kartova::security

namespace kartova {

/// The cloud key-value store, kept only for a copy of the user's phone number.
security::CloudKeyValueStore& iCloudStorage();

/// Cloud keys of the phone-number copy.
inline constexpr std::string_view kPhoneCountryNameISO3iCloud = "PhoneCountryNameISO3iCloud";
inline constexpr std::string_view kPhoneNumberiCloudWithoutCodeAndPrefix = "PhoneNumberiCloudWithoutCodeAndPrefix";
inline constexpr std::string_view kPhonePrefixiCloud = "PhonePrefixiCloud";

}  // namespace kartova

namespace kartova::Manager {

/// The one keychain accessor of the process (the platform's shared keychain), through which the
/// session's secrets are kept. Its items are never synchronised through the cloud keychain.
security::Keychain& getKeychain();

/// Copies the phone number to the cloud store: the ISO 3166 three-letter country code only when
/// one is known (else the stored one stays), the national number without its leading zero, and
/// the country calling code; each write is followed by a synchronisation.
void saveNumberToICloud(std::string_view localNumber, std::string_view countryCode,
                        std::optional<std::string_view> countryISO3);

}  // namespace kartova::Manager
