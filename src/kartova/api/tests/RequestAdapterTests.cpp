#include "ApiTestSupport.hpp"

#include "foundation/Base64.hpp"
#include "kartova/user/LocalSessionManager.hpp"
#include "kartova/api/EventsAPIRequests.hpp"
#include "kartova/api/LocaleHeadersAdapter.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/BasicAuthClient.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "security/Keychain.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

using apitest::TestRequest;
using net::HttpMethod;
using test::Reply;

std::string decodedCredentials(const std::string& authorization) {
    EXPECT_EQ(authorization.rfind("Basic ", 0), 0u) << authorization;
    const auto bytes = foundation::base64Decode(std::string_view(authorization).substr(6));
    if (!bytes) return "<not base64>";
    return std::string(bytes->begin(), bytes->end());
}

class RequestAdapterTest : public apitest::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        server.on("GET", "/api/profile", Reply::json(R"({"data": {}})"));
        events.on("POST", "/bm_get_events_tst", Reply::json(R"({"data": {}})"));
        ExtractedLogic::setCurrentEnvironment(EnvironmentConfig{
            .url = Constants::URL_API(),
            .resourcesBaseURL = {},
            .eventsPath = "bm_get_events_tst",
            .eventsBaseURLString = events.url("/"),
            .eventsHeaders = std::map<std::string, std::string>{{"sec_token", "EVT-SECRET-0123"}},
        });
    }

    template <class R>
    static test::RecordedRequest send(const R& request, const test::LoopbackServer& to) {
        apitest::loadAndWait(request);
        auto requests = to.requests();
        EXPECT_FALSE(requests.empty());
        return requests.empty() ? test::RecordedRequest{} : requests.back();
    }
    test::RecordedRequest send(const TestRequest& request) { return send(request, server); }
    test::RecordedRequest sendToBackend() { return send(TestRequest(HttpMethod::get, "profile")); }
    test::RecordedRequest sendToEvents() {
        return send(EventsAPIRequests(Json::parse(R"({"events": [{"name": "open"}]})")), events);
    }

    test::LoopbackServer events;  // another host: the events service
};

TEST_F(RequestAdapterTest, StoredTokenBecomesBasicCredentialsOfTheBuildsClientName) {
    Manager::getKeychain().set("tok-1", "userToken");

    const auto request = sendToBackend();

    EXPECT_EQ(decodedCredentials(request.header("Authorization")), std::string(KARTOVA_BASIC_AUTH_CLIENT) + ":tok-1");
    EXPECT_EQ(request.header("Session-Id"), LocalSessionManager::shared()->getLocalSessionInfo().id);
    EXPECT_FALSE(request.header("Session-Id").empty());
}

TEST_F(RequestAdapterTest, CredentialsNeverLeaveTheBackendsHost) {
    Manager::getKeychain().set("tok-1", "userToken");

    apitest::LogCapture logs;
    const auto request = sendToEvents();

    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_FALSE(request.header("Session-Id").empty());
    EXPECT_EQ(request.header("sec_token"), "EVT-SECRET-0123");
    EXPECT_EQ(Json::parse(request.body), Json::parse(R"({"events": [{"name": "open"}]})"));
    for (const auto& line : logs.lines()) EXPECT_EQ(line.find("EVT-SECRET"), std::string::npos) << line;
}

TEST_F(RequestAdapterTest, WithoutTokenOnlyTheSessionIdIsAdded) {
    const auto request = sendToBackend();

    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_FALSE(request.header("Session-Id").empty());
}

TEST_F(RequestAdapterTest, AnEmptyStoredTokenStillCounts) {
    Manager::getKeychain().set("", "userToken");

    EXPECT_EQ(decodedCredentials(sendToBackend().header("Authorization")),
              std::string(KARTOVA_BASIC_AUTH_CLIENT) + ":");
}

TEST_F(RequestAdapterTest, ARequestTypesOwnAuthorizationIsReplacedOnlyByAStoredToken) {
    const auto own = TestRequest(HttpMethod::get, "profile").withHeaders({{"Authorization", "Bearer own"}});
    EXPECT_EQ(send(own).header("Authorization"), "Bearer own");

    Manager::getKeychain().set("tok-2", "userToken");
    EXPECT_EQ(decodedCredentials(send(own).header("Authorization")), std::string(KARTOVA_BASIC_AUTH_CLIENT) + ":tok-2");

    const auto toEvents = TestRequest(HttpMethod::post, "bm_get_events_tst")
                              .withBase(events.url("/"))
                              .withHeaders({{"Authorization", "Bearer own"}});
    EXPECT_EQ(send(toEvents, events).header("Authorization"), "Bearer own");
}

TEST_F(RequestAdapterTest, TheHeaderBuilderReadsTheKeychainOnEveryCall) {
    EXPECT_EQ(createHeaders().count("Authorization"), 0u);
    Manager::getKeychain().set("tok-3", "userToken");
    EXPECT_EQ(createHeaders().at("Authorization"), basicAuthorization("tok-3"));
    Manager::getKeychain().remove("userToken");
    EXPECT_EQ(createHeaders().count("Authorization"), 0u);
    EXPECT_EQ(createHeaders().count("Session-Id"), 1u);
}

TEST(LocaleHeadersAdapter, SendsTheFirstLocalizationOrEnglish) {
    struct Case {
        std::vector<std::string> localizations;
        const char* expected;
    };
    const Case cases[] = {{{}, "en"}, {{"he"}, "he"}, {{"fr", "en"}, "fr"}};
    for (const auto& c : cases) {
        LocaleHeadersAdapter adapter([&] { return c.localizations; });
        net::Request request(HttpMethod::get, "https://files.example/catalog.zip");
        request.setHeader("Accept-Language", "de");
        adapter.adapt(request);
        EXPECT_EQ(request.headers.value("Accept-Language"), c.expected);
    }
    net::Request request(HttpMethod::get, "https://files.example/catalog.zip");
    LocaleHeadersAdapter().adapt(request);
    EXPECT_EQ(request.headers.value("Accept-Language"), "en");
}

}  // namespace
}  // namespace kartova
