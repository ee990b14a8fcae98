#include "kartova/storage/ManagerKeychain.hpp"

#include "security/CloudKeyValueStore.hpp"
#include "security/Keychain.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using security::CloudKeyValueStore;
using security::Keychain;

class KeychainAccessTest : public test::KartovaTest {};

TEST_F(KeychainAccessTest, OneAccessorServesTheProcess) {
    Keychain& first = Manager::getKeychain();
    EXPECT_EQ(&Manager::getKeychain(), &first);
    EXPECT_EQ(&Keychain::shared(), &first);
}

TEST_F(KeychainAccessTest, ItemsAreNotSynchronizedThroughTheCloudKeychain) {
    // Even when the shared keychain was switched to synchronising before our first use.
    Keychain::shared().setSynchronizable(true);
    auto& keychain = Manager::getKeychain();
    keychain.set("token-value", "userToken");
    keychain.set("code-value", "secretCode", security::Accessibility::afterFirstUnlockThisDeviceOnly);
    for (const char* key : {"userToken", "secretCode"}) {
        const auto attributes = keychain.attributes(key);
        ASSERT_TRUE(attributes) << key;
        EXPECT_FALSE(attributes->synchronizable) << key;
    }

    // And when the shared keychain is made anew.
    Keychain::resetShared();
    Keychain::shared().setSynchronizable(true);
    Manager::getKeychain().set("other-token", "userToken");
    EXPECT_FALSE(Manager::getKeychain().attributes("userToken")->synchronizable);
}

class CloudPhoneNumberTest : public test::KartovaTest {
protected:
    // What reached the disk: a second store over the same folder sees only synchronised values.
    static std::optional<std::string> synced(std::string_view key) {
        return CloudKeyValueStore(iCloudStorage().folder()).getString(key);
    }
};

TEST_F(CloudPhoneNumberTest, TheCloudStoreIsThePlatformDefault) {
    EXPECT_EQ(&iCloudStorage(), &CloudKeyValueStore::shared());
}

TEST_F(CloudPhoneNumberTest, NumberIsCopiedWithAndWithoutACountry) {
    struct Case {
        const char* name;
        std::optional<std::string> earlierISO3;
        std::optional<std::string_view> iso3;
        std::optional<std::string> expectedISO3;
    };
    for (const auto& c : {Case{"with a country", std::nullopt, "ISR", "ISR"},
                          Case{"without a country", std::nullopt, std::nullopt, std::nullopt},
                          Case{"without a country keeps the earlier one", "NLD", std::nullopt, "NLD"}}) {
        SCOPED_TRACE(c.name);
        for (const auto key : {kPhoneCountryNameISO3iCloud, kPhoneNumberiCloudWithoutCodeAndPrefix, kPhonePrefixiCloud}) {
            iCloudStorage().removeObject(key);
        }
        if (c.earlierISO3) iCloudStorage().setString(*c.earlierISO3, kPhoneCountryNameISO3iCloud);
        iCloudStorage().synchronize();

        Manager::saveNumberToICloud("521234567", "+972", c.iso3);

        EXPECT_EQ(synced("PhoneNumberiCloudWithoutCodeAndPrefix"), "521234567");
        EXPECT_EQ(synced("PhonePrefixiCloud"), "+972");
        EXPECT_EQ(synced("PhoneCountryNameISO3iCloud"), c.expectedISO3);
    }
}

}  // namespace
}  // namespace kartova
