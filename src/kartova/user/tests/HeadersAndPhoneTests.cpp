#include "UserTest.hpp"

#include "kartova/user/LocalSessionManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/BasicAuthClient.hpp"
#include "kartova/user/PhoneNumbers.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "kartova/user/UserDataSupport.hpp"
#include "security/CloudKeyValueStore.hpp"

#include <gtest/gtest.h>

namespace kartova::usertest {
namespace {

class HeadersTest : public UserTest {
protected:
    static bool builtWithTheDefaultClient() { return std::string(KARTOVA_BASIC_AUTH_CLIENT) == "NEWW_XNG_IOAJ_APZAU"; }
};

TEST_F(HeadersTest, WithoutATokenOnlyTheSessionIdIsSent) {
    const auto headers = createHeaders();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers.at("Session-Id"), LocalSessionManager::shared()->getLocalSessionInfo().id);
    EXPECT_FALSE(headers.at("Session-Id").empty());
}

TEST_F(HeadersTest, AStoredTokenBecomesBasicCredentialsEvenWhenEmpty) {
    if (!builtWithTheDefaultClient()) GTEST_SKIP() << "built with another client name";
    Manager::getKeychain().set("abc", "userToken");
    auto headers = createHeaders();
    EXPECT_EQ(headers.at("Authorization"), "Basic TkVXV19YTkdfSU9BSl9BUFpBVTphYmM=");
    EXPECT_EQ(headers.at("Session-Id"), LocalSessionManager::shared()->getLocalSessionInfo().id);
    Manager::getKeychain().set("", "userToken");
    headers = createHeaders();
    EXPECT_EQ(headers.at("Authorization"), "Basic TkVXV19YTkdfSU9BSl9BUFpBVTo=");
}

TEST_F(HeadersTest, LogoutSendsTheTokenAndDeletesItWithoutWaiting) {
    test::Reply slow = ok();
    slow.delay = 0.3;
    server.on("GET", "/api/auth/logout", slow);
    Manager::getKeychain().set("tok-9", "userToken");
    const auto expected = basicAuthorization("tok-9");
    test::LogLines log;
    serverRemoveToken();
    EXPECT_FALSE(Manager::getKeychain().get("userToken"));
    ASSERT_TRUE(server.waitForCount("/api/auth/logout", 1, 30));
    EXPECT_EQ(server.requests()[0].header("Authorization"), expected);
    EXPECT_TRUE(runUntil([&] {
        for (const auto& line : log.lines()) {
            if (line.find("Token is deleted") != std::string::npos) return true;
        }
        return false;
    }));

    serverRemoveToken();  // nothing stored: no request
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.count("/api/auth/logout"), 1u);
}

TEST_F(HeadersTest, AuthParametersCarryTheDeviceAndThePhoneWhenAsked) {
    auto params = createParamsWithDeviceID(false);
    EXPECT_FALSE(params.contains("mobilePhone"));
    EXPECT_EQ(params.contains("udid"), hasText(Utilities::getDeviceID()));
    params = createParamsWithDeviceID(true);
    EXPECT_EQ(params["mobilePhone"], "+");
    Manager::saveNumber("0501234567", "+972", std::nullopt);
    EXPECT_EQ(createParamsWithDeviceID(true)["mobilePhone"], "+972501234567");
}

// --- Phone numbers -----------------------------------------------------------------------------------

TEST_F(HeadersTest, NumbersFormatInTheirFourFormsWithTheDefaultRegion) {
    struct Case {
        PhoneNumberFormat format;
        const char* expected;
    };
    const Case cases[] = {
        {PhoneNumberFormat::E164, "+972501234567"},
        {PhoneNumberFormat::international, "+972 50-123-4567"},
        {PhoneNumberFormat::national, "050-123-4567"},
        {PhoneNumberFormat::RFC3966, "tel:+972-50-123-4567"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatPhoneNumber("0501234567", c.format), c.expected);
        EXPECT_EQ(formatPhoneNumber("+972501234567", c.format), c.expected);
    }
    EXPECT_EQ(formatPhoneNumber("+1 212 555 0100", PhoneNumberFormat::E164), "+12125550100");

    test::LogLines log;
    EXPECT_FALSE(formatPhoneNumber("", PhoneNumberFormat::E164));
    EXPECT_EQ(formattingPhoneNumber("", PhoneNumberFormat::E164), "");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(formattingPhoneNumber("not a number", PhoneNumberFormat::E164), "");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("GeneratorPhoneNumber"), std::string::npos);
}

TEST_F(HeadersTest, ATypedNumberIsStoredInItsFourFormsAndLoggedMasked) {
    struct Case {
        const char* typed;
        const char* local;
        const char* full;
    };
    const Case cases[] = {
        {"0501234567", "501234567", "+972501234567"},
        {"501234567", "501234567", "+972501234567"},
        {"00501234567", "0501234567", "+9720501234567"},
    };
    auto& cloud = iCloudStorage();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        test::LogLines log;
        const auto formatted = Manager::saveNumber(c.typed, "+972", "ISR");
        constexpr auto staticData = DataStorageIdentificators::staticData;
        EXPECT_EQ(Manager::defaultsGetString("PhoneWithoutFormatAndCode", staticData, false), c.local);
        EXPECT_EQ(Manager::defaultsGetString("PhoneCountryCode", staticData, false), "+972");
        EXPECT_EQ(Manager::defaultsGetString("PhoneNumberWithCodeAndWithoutFormat", staticData, false), c.full);
        EXPECT_EQ(Manager::defaultsGetString("PhoneNumberFormatted", staticData, false), formatted);
        EXPECT_EQ(Manager::defaultsGetString("PhoneCountryNameISO3", staticData, false), "ISR");
        EXPECT_EQ(cloud.getString("PhoneNumberiCloudWithoutCodeAndPrefix"), c.local);
        EXPECT_EQ(cloud.getString("PhonePrefixiCloud"), "+972");
        EXPECT_EQ(cloud.getString("PhoneCountryNameISO3iCloud"), "ISR");
        for (const auto& line : log.lines()) {
            EXPECT_EQ(line.find(c.local), std::string::npos) << line;
        }
    }
    EXPECT_EQ(Manager::saveNumber("0501234567", "+972", std::nullopt), "+972 50-123-4567");
    EXPECT_EQ(Manager::defaultsGetString("PhoneCountryNameISO3", DataStorageIdentificators::staticData, false), "ISR");
    EXPECT_EQ(maskedPhoneNumber("+972 50-123-4567"), "+*** **-***-**67");
}

TEST_F(HeadersTest, TheTokenUploadIsAPartialProfileUpdate) {
    server.on("PATCH", "/api/profile", ok(Json{{"userID", 7}}));
    storeUser(7);
    test::LogLines log;
    Manager::setPushToken("push-1");
    Manager::updatePushToken(Manager::pushToken());
    ASSERT_TRUE(server.waitForCount("/api/profile", 1, 30));
    EXPECT_EQ(Json::parse(server.requests()[0].body), (Json{{"pushToken", "push-1"}}));
    EXPECT_TRUE(runUntil([&] {
        for (const auto& line : log.lines()) {
            if (line.find("Push Token Updated") != std::string::npos) return true;
        }
        return false;
    }));
}

}  // namespace
}  // namespace kartova::usertest
