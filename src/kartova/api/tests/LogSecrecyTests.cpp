#include "ApiTestSupport.hpp"

#include "foundation/Base64.hpp"
#include "kartova/api/DefaultRequestRetrier.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "security/Keychain.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using apitest::TestRequest;
using net::HttpMethod;
using test::Reply;

class RenewingAuth : public DefaultAuthAPILayer {
public:
    rx::SignalProducer<bool, KovaError> signinSilently(const std::string& secretCode) override {
        return HttpClient::shared()
            .load(TestRequest(HttpMethod::post, DefaultRequestRetrier::silentSignInPath, {{"secretCode", secretCode}}))
            .map([](const Json&) { return true; });
    }
};

class LogSecrecyTest : public apitest::BackendTest {};

TEST_F(LogSecrecyTest, NoSecretReachesAnyLogLine) {
    const std::string token = "TOKEN-abc123";
    const std::string secretCode = "SECRET-CODE-9";
    const std::string password = "PASSWORD-hunter2";
    Manager::getKeychain().set(token, "userToken");
    Manager::getKeychain().set(secretCode, "secretCode");
    layer->apiCustomizationLayer()->setAuthAPILayer(std::make_shared<RenewingAuth>());

    server.onSequence("GET", "/api/orders", {Reply::json("{}", 401), Reply::json(R"({"data": 1})")});
    server.on("POST", "/api/auth/signin/silence", Reply::json(R"({"data": {}})"));
    server.on("POST", "/api/auth/signin", Reply::json(R"({"data": {"token": "TOKEN-abc123"}})", 400));
    apitest::LogCapture logs;

    EXPECT_EQ(apitest::loadAndWait(TestRequest(HttpMethod::get, "orders", {{"access_token", token}})).values.size(),
              1u);
    EXPECT_TRUE(apitest::loadAndWait(TestRequest(HttpMethod::post, "auth/signin", {{"password", password}})).error);
    EXPECT_EQ(apitest::loadAndWait(TestRequest(HttpMethod::get, "auth/check", {{"code", secretCode}})).error->code,
              404);
    drain();

    const auto lines = logs.lines();
    ASSERT_FALSE(lines.empty());
    const std::string authorization = basicAuthorization(token);
    for (const auto& line : lines) {
        for (const std::string& secret : {token, secretCode, password, authorization.substr(6)}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        EXPECT_EQ(line.find("access_token"), std::string::npos) << line;  // no query at all
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "[HttpClient] URL: POST /api/auth/signin -> Status Code: 400 | Trace Id: Not found"),
              lines.end());
}

}  // namespace
}  // namespace kartova
