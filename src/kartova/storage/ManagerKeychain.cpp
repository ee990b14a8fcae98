#include "kartova/storage/ManagerKeychain.hpp"

#include "security/CloudKeyValueStore.hpp"
#include "security/Keychain.hpp"

namespace kartova {

security::CloudKeyValueStore& iCloudStorage() { return security::CloudKeyValueStore::shared(); }

}  // namespace kartova

namespace kartova::Manager {

security::Keychain& getKeychain() {
    auto& keychain = security::Keychain::shared();
    // Checked at every hand-out rather than once: the shared keychain may be made anew (a reset
    // of the shared instances), and a new one must not start synchronising either.
    if (keychain.synchronizable()) keychain.setSynchronizable(false);
    return keychain;
}

void saveNumberToICloud(std::string_view localNumber, std::string_view countryCode,
                        std::optional<std::string_view> countryISO3) {
    auto& cloud = iCloudStorage();
    if (countryISO3) {
        cloud.setString(*countryISO3, kPhoneCountryNameISO3iCloud);
        cloud.synchronize();
    }
    cloud.setString(localNumber, kPhoneNumberiCloudWithoutCodeAndPrefix);
    cloud.synchronize();
    cloud.setString(countryCode, kPhonePrefixiCloud);
    cloud.synchronize();
}

}  // namespace kartova::Manager
