#include "ApiTestSupport.hpp"

#include "foundation/Device.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/api/TransportFailure.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "security/Keychain.hpp"
#include "services/PushMessagingClient.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kartova {
namespace {

using apitest::runAndWait;
using apitest::TestRequest;
using Call = services::PushMessagingClient::Call;

struct SignInResult {
    bool done = false;
    bool ok = false;
    std::optional<PlatformError> error;
    std::optional<int> status;
};

class AuthLayerTest : public apitest::DemoBackendTest {
protected:
    void SetUp() override {
        DemoBackendTest::SetUp();
        ExtractedLogic::setPlatformID(PlatformId::brenmoor);
        foundation::Device::setIdentifierForVendor("6F9619FF-8B86-D011-B42D-00C04FC964FF");
        auth = std::dynamic_pointer_cast<DefaultAuthAPILayer>(layer->apiCustomizationLayer()->authAPILayer());
        ASSERT_TRUE(auth);
    }

    SignInResult signin(const std::string& username, const std::string& password) {
        SignInResult result;
        auth->signin(username, password, [&](bool ok, std::optional<PlatformError> error, std::optional<int> status) {
            EXPECT_FALSE(result.done) << "handler called twice";
            result = {true, ok, std::move(error), status};
        });
        EXPECT_TRUE(runUntil([&] { return result.done; }, 10));
        return result;
    }
    std::pair<bool, std::optional<PlatformError>> waitHandler(
        const std::function<void(AuthAPILayerProtocol::Handler)>& call) {
        bool done = false;
        std::pair<bool, std::optional<PlatformError>> result;
        call([&](bool ok, std::optional<PlatformError> error) {
            EXPECT_FALSE(done) << "handler called twice";
            done = true;
            result = {ok, std::move(error)};
        });
        EXPECT_TRUE(runUntil([&] { return done; }, 10));
        return result;
    }
    /// A registered account signed in with its token, as the sign-in screens leave it.
    std::int64_t signedIn(const std::string& email = "ann@example.com") {
        const auto user = backend->state().createUser(email, "pw-1");
        EXPECT_TRUE(signin(email, "pw-1").ok);
        const auto token = runAndWait(auth->retrieveToken(false));
        EXPECT_EQ(token.completed, 1);
        drain();
        return *user;
    }
    static std::optional<std::string> keychain(const char* key) { return Manager::getKeychain().get(key); }

    std::shared_ptr<DefaultAuthAPILayer> auth;
};

TEST_F(AuthLayerTest, PasswordSignInStoresTheSecretCodeAndTheTokenFollows) {
    const auto user = *backend->state().createUser("ann@example.com", "pw-1");
    const auto result = signin("ann@example.com", "pw-1");
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(keychain("secretCode"), backend->state().secretCodeOf(user));
    EXPECT_FALSE(keychain("userToken"));

    const auto token = runAndWait(auth->retrieveToken(false));
    EXPECT_EQ(token.completed, 1);
    EXPECT_TRUE(token.values.empty());
    const auto stored = backend->state().tokenOf(user);
    ASSERT_TRUE(stored);
    EXPECT_EQ(keychain("userToken"), stored);
    EXPECT_EQ(Manager::defaultsGetInt("KartovaUserId", DataStorageIdentificators::data), user);

    // The token's push topic is joined on the main queue and recorded outside the settings files.
    drain();
    const auto topic = "token_" + *stored;
    EXPECT_TRUE(services::PushMessagingClient::shared()->subscribedTopics().contains(topic));
    EXPECT_TRUE(TopicManager::isSubscribed(topic, TopicManager::Record::keychain));
    EXPECT_FALSE(Manager::defaultsGetAny("Topics", DataStorageIdentificators::data));

    // Requests now carry the token to the backend.
    const auto platforms = apitest::loadAndWait(TestRequest(net::HttpMethod::get, "platforms"));
    EXPECT_EQ(platforms.completed, 1);
    EXPECT_FALSE(backend->requests("/api/platforms").back().header("Authorization").empty());
}

TEST_F(AuthLayerTest, SignInFailures) {
    backend->state().createUser("ann@example.com", "pw-1");
    const auto wrong = signin("ann@example.com", "nope");
    EXPECT_FALSE(wrong.ok);
    ASSERT_TRUE(wrong.error);
    EXPECT_EQ(wrong.status, 404);
    EXPECT_FALSE(keychain("secretCode"));

    backend->stop();  // no answer at all
    const auto offline = signin("ann@example.com", "pw-1");
    EXPECT_FALSE(offline.ok);
    EXPECT_TRUE(offline.error);
    EXPECT_FALSE(offline.status);
}

TEST_F(AuthLayerTest, NewTokenLeavesTheOldTopicFirst) {
    const auto user = signedIn();
    const auto first = *backend->state().tokenOf(user);
    ASSERT_EQ(runAndWait(auth->retrieveToken(false)).completed, 1);
    drain();
    const auto second = *backend->state().tokenOf(user);
    ASSERT_NE(first, second);
    const auto calls = services::PushMessagingClient::shared()->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].kind, Call::Kind::unsubscribe);
    EXPECT_EQ(calls[1].topic, "token_" + first);
    EXPECT_EQ(calls[2].kind, Call::Kind::subscribe);
    EXPECT_EQ(calls[2].topic, "token_" + second);
    EXPECT_EQ(keychain("userToken"), second);
}

TEST_F(AuthLayerTest, SilentSignInRenewsTheSecretCode) {
    const auto user = signedIn();
    const auto before = *keychain("secretCode");
    const auto run = runAndWait(auth->signinSilently(before));
    ASSERT_EQ(run.values, std::vector<bool>{true});
    EXPECT_EQ(run.completed, 1);
    EXPECT_NE(keychain("secretCode"), before);
    EXPECT_EQ(keychain("secretCode"), backend->state().secretCodeOf(user));
}

TEST_F(AuthLayerTest, ExpiredSessionIsRenewedOnceForConcurrentRequests) {
    const auto user = signedIn();
    backend->state().expireToken(user);
    std::vector<std::unique_ptr<apitest::Recorder>> recorders;
    for (int i = 0; i < 4; ++i) {
        recorders.push_back(std::make_unique<apitest::Recorder>(
            HttpClient::shared().load(TestRequest(net::HttpMethod::get, "platforms"))));
    }
    for (auto& recorder : recorders) {
        const auto outcome = recorder->wait();
        EXPECT_EQ(outcome.completed, 1);
        EXPECT_FALSE(outcome.error);
    }
    EXPECT_EQ(backend->requests("/api/auth/signin/silence").size(), 1u);
    EXPECT_EQ(keychain("secretCode"), backend->state().secretCodeOf(user));
}

TEST_F(AuthLayerTest, RevokedTokenAndEndedSession) {
    const auto user = signedIn();
    // The new session's basket may be created in the background at the same time; whichever
    // requests meet the revoked token, the shopper is signed out once.
    backend->state().revokeToken(user);
    auto revoked = apitest::loadAndWait(TestRequest(net::HttpMethod::get, "platforms"));
    ASSERT_TRUE(revoked.error);
    EXPECT_EQ(revoked.error->code, 403);
    EXPECT_FALSE(keychain("secretCode"));
    EXPECT_TRUE(runUntil([&] { return layer->profile->logouts == 1; }));
    drain();
    EXPECT_EQ(layer->profile->logouts, 1);

    backend->state().endSession(user);
    auto ended = apitest::loadAndWait(TestRequest(net::HttpMethod::get, "platforms"));
    ASSERT_TRUE(ended.error);
    EXPECT_EQ(ended.error->code, 493);
    // The basket's request may meet the ended session too: the expired screen is asked for once
    // per request (it never stacks on itself), always as the external session's.
    ASSERT_TRUE(runUntil([&] { return !layer->loginViews->shown.empty(); }));
    drain();
    for (const auto type : layer->loginViews->shown) EXPECT_EQ(type, SessionType::externalSession);
}

TEST_F(AuthLayerTest, SignOutClearsTheSession) {
    const auto user = signedIn();
    Manager::defaultsSave(std::string("guid-1"), "userGuid", DataStorageIdentificators::data);
    const auto run = runAndWait(auth->signout());
    EXPECT_EQ(run.completed, 1);
    EXPECT_TRUE(run.values.empty());
    EXPECT_EQ(Manager::defaultsGetString("userGuid", DataStorageIdentificators::data, false), "");
    EXPECT_FALSE(keychain("userToken"));
    EXPECT_FALSE(keychain("secretCode"));
    EXPECT_FALSE(backend->state().tokenOf(user));
}

TEST_F(AuthLayerTest, FailedSignOutKeepsTheUserGuid) {
    Manager::defaultsSave(std::string("guid-1"), "userGuid", DataStorageIdentificators::data);
    const auto run = runAndWait(auth->signout());  // nobody signed in: 401
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->code, 401);
    EXPECT_EQ(Manager::defaultsGetString("userGuid", DataStorageIdentificators::data, false), "guid-1");
}

TEST_F(AuthLayerTest, ServerLogout) {
    const auto user = signedIn();
    const auto [ok, error] = waitHandler([&](auto handler) { auth->removeToken(handler); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(error);
    EXPECT_FALSE(backend->state().tokenOf(user));
    EXPECT_TRUE(keychain("userToken"));  // the keychain is not touched
}

TEST_F(AuthLayerTest, GuestSignInStoresNothing) {
    const auto run = runAndWait(auth->signinAsGuest());
    EXPECT_EQ(run.values.size(), 1u);
    EXPECT_EQ(run.completed, 1);
    EXPECT_FALSE(keychain("secretCode"));
    const auto received = backend->requests("/api/auth/signin/guest");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_TRUE(received[0].body.empty());
}

TEST_F(AuthLayerTest, RegistrationSendsCamelCaseKeys) {
    const auto [ok, error] = waitHandler([&](auto handler) {
        auth->signup({{"first_name", "A"}, {"email", "b@example.com"}, {"password", "pw"}}, handler);
    });
    EXPECT_TRUE(ok);
    const auto sent = Json::parse(backend->requests("/api/auth/signup").back().body);
    EXPECT_EQ(sent, (Json{{"firstName", "A"}, {"email", "b@example.com"}, {"password", "pw"}}));
    const auto user = backend->state().findUser("b@example.com");
    ASSERT_TRUE(user);
    EXPECT_EQ(keychain("secretCode"), backend->state().secretCodeOf(*user));

    const auto secret = keychain("secretCode");
    const auto [again, conflict] =
        waitHandler([&](auto handler) { auth->signup({{"email", "b@example.com"}, {"password", "x"}}, handler); });
    EXPECT_FALSE(again);
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->code, 409);
    EXPECT_EQ(keychain("secretCode"), secret);
}

TEST_F(AuthLayerTest, AccountCheck) {
    backend->state().createUser("ann@example.com", "pw");
    EXPECT_EQ(runAndWait(auth->userExists("ann@example.com")).values, std::vector<bool>{true});
    EXPECT_EQ(runAndWait(auth->userExists("bob@example.com")).values, std::vector<bool>{false});
}

TEST_F(AuthLayerTest, SmsCodeSignIn) {
    Manager::defaultsSave(std::string("972-50-1234567"), "PhoneNumberWithCodeAndWithoutFormat",
                          DataStorageIdentificators::staticData);
    EXPECT_EQ(runAndWait(auth->sendSMSCode()).completed, 1);
    const auto code = backend->state().lastSmsCode("+972501234567");
    ASSERT_TRUE(code);

    const auto wrong = runAndWait(auth->isSMSCodeVerified(*code == "0000" ? "1111" : "0000"));
    EXPECT_EQ(wrong.values, std::vector<bool>{false});
    EXPECT_FALSE(wrong.error);  // a refused code is no failure
    EXPECT_EQ(runAndWait(auth->isSMSCodeVerified(*code)).values, std::vector<bool>{true});

    EXPECT_EQ(runAndWait(auth->retrieveToken(true)).completed, 1);
    const auto user = backend->state().findByPhone("+972501234567");
    ASSERT_TRUE(user);
    EXPECT_EQ(keychain("userToken"), backend->state().tokenOf(*user));
}

TEST_F(AuthLayerTest, PasswordChangeAndRecovery) {
    signedIn();
    EXPECT_EQ(runAndWait(auth->changePassword("ann@example.com", "pw-1", "pw-2")).completed, 1);
    const auto refused = runAndWait(auth->changePassword("ann@example.com", "pw-1", "pw-3"));
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code, 400);
    EXPECT_TRUE(signin("ann@example.com", "pw-2").ok);

    const auto [ok, error] = waitHandler([&](auto handler) { auth->restorePassword("ann@example.com", handler); });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(error);
}

TEST_F(AuthLayerTest, SecretsNeverReachTheLog) {
    apitest::LogCapture log;
    const auto user = signedIn("secret-holder@example.com");
    runAndWait(auth->signinSilently(*keychain("secretCode")));
    signin("secret-holder@example.com", "wrong-pw-XYZ");
    waitHandler([&](auto handler) { auth->signup({{"email", "c@example.com"}, {"password", "pw-ABC"}}, handler); });
    drain();
    const std::vector<std::string> secrets{*backend->state().tokenOf(user), *keychain("secretCode"), "pw-1",
                                           "wrong-pw-XYZ", "pw-ABC"};
    for (const auto& line : log.lines()) {
        for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

/// Answers the backend cannot give: a scripted loopback server.
class AuthLayerAnswerTest : public apitest::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        test::installEmptySettingsBundle(makeTempDir("bundle"));
        auth = std::dynamic_pointer_cast<DefaultAuthAPILayer>(layer->apiCustomizationLayer()->authAPILayer());
    }
    std::shared_ptr<DefaultAuthAPILayer> auth;
};

TEST_F(AuthLayerAnswerTest, AnswersWithoutTheExpectedMembers) {
    Manager::getKeychain().set("kept", "secretCode");
    server.on("POST", "/api/auth/signin", test::Reply::json(R"({"data":{}})"));
    server.on("POST", "/api/auth/signin/silence", test::Reply::json(R"({"data":{"secret":"x"}})"));
    server.on("POST", "/api/auth/token", test::Reply::json(R"({"data":{"token":"t-1","userId":"12"}})"));
    server.on("POST", "/api/auth/check", test::Reply::json(R"({"data":{}})"));
    server.on("POST", "/api/auth/signup", test::Reply::json(R"({"data":"done"})"));

    bool done = false;
    auth->signin("a", "b", [&](bool ok, std::optional<PlatformError> error, std::optional<int> status) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error);
        EXPECT_FALSE(status);
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));

    const auto silent = runAndWait(auth->signinSilently("kept"));
    ASSERT_TRUE(silent.error);
    EXPECT_EQ(silent.error->code, 100500);
    const auto token = runAndWait(auth->retrieveToken(false));
    ASSERT_TRUE(token.error);
    EXPECT_EQ(token.error->code, 100500);
    const auto check = runAndWait(auth->userExists("a"));
    ASSERT_TRUE(check.error);
    EXPECT_EQ(check.error->code, 100500);
    done = false;
    auth->signup({{"email", "a"}}, [&](bool ok, std::optional<PlatformError> error) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error);
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));

    drain();
    EXPECT_EQ(Manager::getKeychain().get("secretCode"), "kept");
    EXPECT_FALSE(Manager::getKeychain().get("userToken"));
    EXPECT_TRUE(services::PushMessagingClient::shared()->calls().empty());
}

TEST_F(AuthLayerAnswerTest, ServerLogoutRefusedAndRecoveryWithoutJson) {
    server.on("GET", "/api/auth/logout", test::Reply::json(R"({"responseType":"error","data":"x","code":7})"));
    server.on("POST", "/api/auth/recover/password", test::Reply::text("not json"));
    std::optional<std::pair<bool, std::optional<PlatformError>>> logout;
    auth->removeToken([&](bool ok, std::optional<PlatformError> error) { logout.emplace(ok, std::move(error)); });
    ASSERT_TRUE(runUntil([&] { return logout.has_value(); }));
    EXPECT_FALSE(logout->first);
    ASSERT_TRUE(logout->second);
    EXPECT_EQ(logout->second->domain, "x");
    EXPECT_EQ(logout->second->code, 7);

    std::optional<std::pair<bool, std::optional<PlatformError>>> recovery;
    auth->restorePassword("a", [&](bool ok, std::optional<PlatformError> error) { recovery.emplace(ok, std::move(error)); });
    ASSERT_TRUE(runUntil([&] { return recovery.has_value(); }));
    EXPECT_FALSE(recovery->first);
    EXPECT_TRUE(recovery->second);
}

TEST_F(AuthLayerAnswerTest, SmsCheckAnsweredWithAServerError) {
    server.on("POST", "/api/auth/verifymobile", test::Reply::json(R"({"message":"bad"})", 500));
    const auto run = runAndWait(auth->isSMSCodeVerified("1"));
    EXPECT_EQ(run.values, std::vector<bool>{false});
    EXPECT_EQ(run.completed, 1);
}

TEST_F(AuthLayerAnswerTest, SmsCheckThatGetsNoAnswerFailsInsteadOfRefusingTheCode) {
    server.stop();
    const auto run = runAndWait(auth->isSMSCodeVerified("1234"));
    EXPECT_TRUE(run.values.empty());
    ASSERT_TRUE(run.error);
    EXPECT_TRUE(isTransportFailure(*run.error)) << run.error->code;
}

TEST_F(AuthLayerAnswerTest, ProducersOfAGoneLayerEndInterrupted) {
    auto producer = auth->signinSilently("x");
    layer->apiCustomizationLayer()->setAuthAPILayer(nullptr);
    auth.reset();
    const auto run = runAndWait(producer);
    EXPECT_EQ(run.interrupted, 1);
    EXPECT_EQ(server.count("/api/auth/signin/silence"), 0u);
}

}  // namespace
}  // namespace kartova
