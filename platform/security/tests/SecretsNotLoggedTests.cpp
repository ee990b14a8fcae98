#include "security/CloudKeyValueStore.hpp"
#include "security/Keychain.hpp"

#include "SecurityTestSupport.hpp"

namespace kartova::security {
namespace {

using testing::LogCapture;
using testing::writeRaw;
namespace fs = std::filesystem;

class SecretsNotLoggedTest : public testing::StoreFolderTest {};

// Drives both stores through their normal, failing and recovering paths with a sink that keeps
// every line, then looks for any stored value in what was logged.
TEST_F(SecretsNotLoggedTest, NoStoredValueEverReachesTheLog) {
    const std::vector<std::string> secrets{"tok-7f3a9c", "code-51e0", "club-pass-88", "+44-7700900123"};
    LogCapture log;
    {
        const auto keychainFolder = base_ / "keychain";
        Keychain keychain(keychainFolder);
        keychain.set(secrets[0], "userToken", Accessibility::whenUnlockedThisDeviceOnly);
        keychain.set(secrets[1], "secretCode", Accessibility::afterFirstUnlockThisDeviceOnly);
        keychain.setData(std::vector<std::uint8_t>(secrets[2].begin(), secrets[2].end()), "card-1");
        (void)keychain.get("userToken");
        keychain.remove("secretCode");

        // Writes that cannot reach disk.
        fs::remove_all(keychainFolder);
        writeRaw(keychainFolder, "not a folder");
        EXPECT_FALSE(keychain.set(secrets[1], "secretCode"));
        EXPECT_FALSE(keychain.clear());

        // A damaged file that holds the secrets in clear text.
        fs::remove(keychainFolder);
        fs::create_directories(keychainFolder);
        writeRaw(keychainFolder / "items.cbor", secrets[0] + secrets[1] + secrets[2]);
        Keychain damaged(keychainFolder);
        EXPECT_EQ(damaged.get("userToken"), std::nullopt);
    }
    {
        const auto cloudFolder = base_ / "cloud";
        writeRaw(cloudFolder, "not a folder");
        CloudKeyValueStore store(cloudFolder);
        store.setString(secrets[3], "PhoneNumberiCloudWithoutCodeAndPrefix");
        EXPECT_FALSE(store.synchronize());

        fs::remove(cloudFolder);
        fs::create_directories(cloudFolder);
        writeRaw(cloudFolder / "values.cbor", "\xA1" + secrets[3]);
        CloudKeyValueStore damaged(cloudFolder);
        EXPECT_EQ(damaged.getString("PhoneNumberiCloudWithoutCodeAndPrefix"), std::nullopt);
    }

    const auto lines = log.lines();
    EXPECT_GE(lines.size(), 5u);  // the failures above were reported
    for (const auto& line : lines) {
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kartova::security
