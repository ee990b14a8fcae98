#include "ApiTestSupport.hpp"

#include "foundation/Bundle.hpp"
#include "foundation/Device.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/api/DefaultAuthRequests.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "net/ParameterEncoding.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using R = DefaultAuthRequests;

class AuthRequestsTest : public test::KartovaTest {
protected:
    void SetUp() override {
        KartovaTest::SetUp();
        test::installEmptySettingsBundle(makeTempDir("bundle"));
        Constants::setURL_API("https://api.example.test/v2/");
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        foundation::Device::setIdentifierForVendor("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    }
    static void storePhone(const std::string& phone) {
        Manager::defaultsSave(phone, "PhoneNumberWithCodeAndWithoutFormat", DataStorageIdentificators::staticData);
    }
};

TEST_F(AuthRequestsTest, PathsAndBodiesOfEveryCase) {
    storePhone("+972 (50) 123-4567");
    struct Case {
        R request;
        const char* path;
        Json body;
    };
    const Json device{{"udid", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"mobilePhone", "+972501234567"}};
    Json verify = device;
    verify["receivedCode"] = "1234";
    const std::vector<Case> cases{
        {R::signin({{"username", "a"}}), "auth/signin", nullptr},
        {R::signup({{"email", "a"}}), "auth/signup", nullptr},
        {R::signinSilently("code-1"), "auth/signin/silence", {{"secretCode", "code-1"}}},
        {R::restorePassword("ann"), "auth/forget", {{"username", "ann"}}},
        {R::userExists("ann"), "auth/check", {{"username", "ann"}}},
        {R::verifySMSCode("1234"), "auth/verifymobile", verify},
        {R::signinWithFacebook({{"facebookId", "7"}}), "auth/facebook/signin", {{"facebookId", "7"}}},
        {R::changePassword("e@x", "old", "new"), "auth/change/password",
         {{"username", "e@x"}, {"password", "old"}, {"newPassword", "new"}}},
        {R::sendSMSCode(), "auth/sendcode", device},
        {R::signinAsGuest(), "auth/signin/guest", nullptr},
        {R::signout(), "auth/signout", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.request.path(), c.path);
        EXPECT_EQ(c.request.requestMethod(), net::HttpMethod::post);
        EXPECT_EQ(c.request.parameters(), c.body);
        const auto url = c.request.asURLRequest();
        EXPECT_EQ(url.url, std::string("https://api.example.test/v2/") + c.path);
        EXPECT_EQ(url.body.empty(), c.body.is_null());
        if (!c.body.is_null()) {
            EXPECT_EQ(Json::parse(url.body), c.body);
        }
    }
}

TEST_F(AuthRequestsTest, TokenRequestBody) {
    Manager::defaultsSave(55, "platformData.platform_id", DataStorageIdentificators::platform);
    // No push token yet: none is sent rather than a placeholder the backend would push to.
    const auto without = R::retrieveToken(false).parameters();
    EXPECT_EQ(without, (Json{{"udid", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                             {"applicationId", 10042},  // the build's platform, not the stored one
                             {"deviceType", "ios"},
                             {"isTester", foundation::Bundle::isTesterBuild()}}));

    // Nothing stored: a bare "+", not an absent member.
    EXPECT_EQ(R::retrieveToken(true).parameters().at("mobilePhone"), "+");
    Manager::setPushToken("push-1");  // as the application delegate stores a new registration
    storePhone("054-7654321");
    const auto with = R::retrieveToken(true).parameters();
    EXPECT_EQ(with.at("mobilePhone"), "+0547654321");
    EXPECT_EQ(with.at("pushToken"), "push-1");

    ExtractedLogic::setPlatformID(PlatformId::unknown);
    EXPECT_EQ(R::retrieveToken(false).parameters().at("applicationId"), 55);
}

TEST_F(AuthRequestsTest, BodiesAreReadWhenSent) {
    const auto request = R::sendSMSCode();
    storePhone("111");
    EXPECT_EQ(request.parameters().at("mobilePhone"), "+111");
    storePhone("222");
    EXPECT_EQ(request.parameters().at("mobilePhone"), "+222");
}

}  // namespace
}  // namespace kartova
