#include "ApiTestSupport.hpp"

#include "kartova/api/DefaultRequestRetrier.hpp"
#include "kartova/backend/SessionManagerAPILayerProtocol.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/user/BasicAuthClient.hpp"
#include "kartova/user/RequestHeaders.hpp"
#include "net/RequestRetrier.hpp"
#include "security/Keychain.hpp"
#include "support/WallTime.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>

namespace kartova {
namespace {

using apitest::Outcome;
using apitest::Recorder;
using apitest::TestRequest;
using net::HttpMethod;
using test::Reply;
using SignIn = rx::SignalProducer<bool, KovaError>;

/// Waits for what other threads do, within the run's ceiling of real time (see test::wallTime).
bool waitFor(const std::function<bool()>& condition, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(test::wallTime(seconds));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

/// The auth layer as the retrier sees it: each silent sign-in does what the test says.
class TestAuthLayer : public DefaultAuthAPILayer {
public:
    using Behaviour = std::function<SignIn(const std::string& secretCode)>;
    explicit TestAuthLayer(Behaviour behaviour) : behaviour_(std::move(behaviour)) {}

    SignIn signinSilently(const std::string& secretCode) override {
        ++calls;
        return behaviour_(secretCode);
    }
    std::atomic<int> calls{0};

private:
    Behaviour behaviour_;
};

/// Counts the retrier's decisions asked by the session, then lets the real retrier answer.
class CountingRetrier : public net::RequestRetrier {
public:
    void retry(const net::Request& request, const net::Response& response, int attempts,
               Completion completion) override {
        ++asked;
        inner.retry(request, response, attempts, std::move(completion));
    }
    std::atomic<int> asked{0};
    DefaultRequestRetrier inner;
};

class RequestRetrierTest : public apitest::BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        retrier = std::make_shared<CountingRetrier>();
        layer->apiCustomizationLayer()->sessionManagerAPILayer()->setRequestRetrier(retrier);
    }

    void useAuth(TestAuthLayer::Behaviour behaviour) {
        auth = std::make_shared<TestAuthLayer>(std::move(behaviour));
        layer->apiCustomizationLayer()->setAuthAPILayer(auth);
    }
    /// A real silent sign-in against the backend that stores a renewed token, as the auth layer does.
    void useRenewingAuth() {
        useAuth([](const std::string& secretCode) {
            return HttpClient::shared()
                .load(TestRequest(HttpMethod::post, DefaultRequestRetrier::silentSignInPath,
                                  {{"secretCode", secretCode}}))
                .map([](const Json& data) {
                    Manager::getKeychain().set(data.value("token", ""), "userToken");
                    return true;
                });
        });
    }
    static void storeSecrets() {
        Manager::getKeychain().set("tok-old", "userToken");
        Manager::getKeychain().set("code-1", "secretCode");
    }
    static bool hasSecretCode() { return Manager::getKeychain().get("secretCode").has_value(); }
    Outcome loadOrders() { return apitest::loadAndWait(TestRequest(HttpMethod::get, "orders")); }

    std::shared_ptr<CountingRetrier> retrier;
    std::shared_ptr<TestAuthLayer> auth;
};

TEST_F(RequestRetrierTest, ExpiredSessionIsRenewedAndTheRequestSentAgainWithFreshHeaders) {
    storeSecrets();
    useRenewingAuth();
    server.onSequence("GET", "/api/orders", {Reply::json("{}", 401), Reply::json(R"({"data": ["second"]})")});
    server.on("POST", "/api/auth/signin/silence", Reply::json(R"({"data": {"token": "tok-new"}})"));

    const Outcome outcome = loadOrders();

    ASSERT_EQ(outcome.values.size(), 1u);
    EXPECT_EQ(outcome.values.front(), Json::parse(R"(["second"])"));
    EXPECT_EQ(outcome.terminals(), 1);
    EXPECT_EQ(auth->calls, 1);
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);  // orders, sign-in, orders again
    EXPECT_EQ(Json::parse(requests[1].body), Json({{"secretCode", "code-1"}}));
    EXPECT_EQ(requests[0].header("Authorization"), basicAuthorization("tok-old"));
    EXPECT_EQ(requests[2].header("Authorization"), basicAuthorization("tok-new"));
}

// Concurrent requests: one met the expired session and renewed it; another left before that
// ended and meets its 401 afterwards. It is sent again at once, with no second silent sign-in
// (which would have thrown the first renewal's session away). A 401 for a request sent after
// the renewal still renews.
TEST_F(RequestRetrierTest, ALateExpiredAnswerAfterARenewalIsSentAgainWithoutRenewing) {
    storeSecrets();
    useRenewingAuth();
    server.on("POST", "/api/auth/signin/silence", Reply::json(R"({"data": {"token": "tok-new"}})"));
    const auto uptime = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    const net::Request request(HttpMethod::get, "http://backend.invalid/api/orders");
    const auto expiredAnswerTo = [](double sentAt) {
        net::Response response;
        response.statusCode = 401;
        response.metrics.lastAttemptStartUptime = sentAt;
        return response;
    };
    // Answers may come from the network thread.
    std::atomic<int> decided{-1};
    const auto record = [&](net::RetryDecision answer) { decided = static_cast<int>(answer.kind); };
    constexpr int retried = static_cast<int>(net::RetryDecision::Kind::retry);

    const double beforeRenewal = uptime();
    retrier->inner.retry(request, expiredAnswerTo(beforeRenewal), 1, record);
    ASSERT_TRUE(runUntil([&] { return decided.load() != -1; }, 10));
    EXPECT_EQ(decided.load(), retried);
    EXPECT_EQ(auth->calls, 1);

    decided = -1;
    retrier->inner.retry(request, expiredAnswerTo(beforeRenewal), 1, record);
    EXPECT_EQ(decided.load(), retried) << "answered at once";
    EXPECT_EQ(auth->calls, 1) << "no second renewal";

    decided = -1;
    retrier->inner.retry(request, expiredAnswerTo(uptime()), 1, record);
    ASSERT_TRUE(runUntil([&] { return decided.load() != -1; }, 10));
    EXPECT_EQ(decided.load(), retried);
    EXPECT_EQ(auth->calls, 2) << "sent on the renewed session: renewed again";
}

/// The real retrier, with a step of the test's own run as it reads the stored secrets.
class SteppedRetrier : public DefaultRequestRetrier {
public:
    mutable std::function<void()> whileReadingSecrets;

protected:
    Secrets storedSecrets() const override {
        if (whileReadingSecrets) std::exchange(whileReadingSecrets, nullptr)();
        return DefaultRequestRetrier::storedSecrets();
    }
};

// The renewal ends just as a second 401 (sent before it ended) is being checked: the request is
// sent again on the renewed session, and no second silent sign-in starts (one would throw the
// first renewal's session away and leave this request waiting for a renewal no one answers).
TEST_F(RequestRetrierTest, A401CheckedAsTheRenewalEndsJoinsNoSecondRenewal) {
    storeSecrets();
    std::vector<rx::Observer<bool, KovaError>> pending;  // this thread only
    useAuth([&](const std::string&) {
        return SignIn([&](const rx::Observer<bool, KovaError>& out, const rx::Lifetime&) { pending.push_back(out); });
    });
    const net::Request request(HttpMethod::get, "http://backend.invalid/api/orders");
    net::Response expired;
    expired.statusCode = 401;
    expired.metrics.lastAttemptStartUptime =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::vector<int> decisions(2, -1);
    const auto record = [&decisions](std::size_t request) {
        return [&decisions, request](net::RetryDecision answer) { decisions[request] = static_cast<int>(answer.kind); };
    };
    constexpr int retried = static_cast<int>(net::RetryDecision::Kind::retry);

    SteppedRetrier retrier;
    retrier.retry(request, expired, 1, record(0));
    ASSERT_EQ(pending.size(), 1u);
    retrier.whileReadingSecrets = [&] {
        pending.front().sendValue(true);
        pending.front().sendCompleted();
    };
    retrier.retry(request, expired, 1, record(1));

    EXPECT_EQ(decisions[0], retried);
    EXPECT_EQ(decisions[1], retried) << "sent again on the renewed session";
    EXPECT_EQ(auth->calls, 1) << "no second renewal";
    EXPECT_EQ(pending.size(), 1u);
}

TEST_F(RequestRetrierTest, ARequestIsSentAgainAtMostOnce) {
    storeSecrets();
    useRenewingAuth();
    server.on("GET", "/api/orders", Reply::json("{}", 401));
    server.on("POST", "/api/auth/signin/silence", Reply::json(R"({"data": {"token": "tok-new"}})"));

    const Outcome outcome = loadOrders();

    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, 401);
    EXPECT_EQ(outcome.terminals(), 1);
    EXPECT_EQ(server.count("/api/orders"), 2u);
    EXPECT_EQ(auth->calls, 1);
}

struct FailedRenewal {
    const char* name;
    std::function<SignIn()> signIn;  // null: no auth layer at all
};

class RequestRetrierFailedRenewal : public RequestRetrierTest, public ::testing::WithParamInterface<FailedRenewal> {};

TEST_P(RequestRetrierFailedRenewal, CallerGetsThe401ExactlyOnce) {
    storeSecrets();
    if (const auto& signIn = GetParam().signIn) useAuth([signIn](const std::string&) { return signIn(); });
    server.onSequence("GET", "/api/orders", {Reply::json("{}", 401), Reply::json(R"({"data": 1})")});

    const Outcome outcome = loadOrders();

    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, 401);
    EXPECT_EQ(outcome.terminals(), 1);
    EXPECT_TRUE(outcome.values.empty());
    EXPECT_EQ(server.count("/api/orders"), 1u);
    drain();
    EXPECT_EQ(layer->profile->logouts, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestRetrierFailedRenewal,
                         ::testing::Values(FailedRenewal{"fails",
                                                         [] {
                                                             return SignIn::error(KovaError{std::nullopt, "no", 500});
                                                         }},
                                           FailedRenewal{"yieldsFalse", [] { return SignIn::value(false); }},
                                           FailedRenewal{"completesWithoutValue", [] { return SignIn::empty(); }},
                                           FailedRenewal{"interrupted",
                                                         [] {
                                                             return SignIn(
                                                                 [](const rx::Observer<bool, KovaError>& out,
                                                                    const rx::Lifetime&) { out.sendInterrupted(); });
                                                         }},
                                           FailedRenewal{"noAuthLayer", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestRetrierTest, Concurrent401sShareOneSilentSignIn) {
    constexpr int requests = 5;
    storeSecrets();
    // The renewal answers only when the test says so, after every request has had its 401.
    std::mutex mutex;
    std::vector<rx::Observer<bool, KovaError>> pending;
    useAuth([&](const std::string&) {
        return SignIn([&](const rx::Observer<bool, KovaError>& out, const rx::Lifetime&) {
            std::lock_guard lock(mutex);
            pending.push_back(out);
        });
    });
    std::atomic<bool> renewed{false};
    server.on("GET", "/api/orders", [&](const test::RecordedRequest&) {
        return renewed ? Reply::json(R"({"data": "ok"})") : Reply::json("{}", 401);
    });

    std::vector<std::unique_ptr<Recorder>> recorders;
    for (int i = 0; i < requests; ++i) {
        recorders.push_back(
            std::make_unique<Recorder>(HttpClient::shared().load(TestRequest(HttpMethod::get, "orders"))));
    }
    ASSERT_TRUE(waitFor([&] { return retrier->asked == requests; }));
    EXPECT_EQ(auth->calls, 1);

    renewed = true;
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(pending.size(), 1u);
        pending.front().sendValue(true);
        pending.front().sendCompleted();
    }
    for (auto& recorder : recorders) {
        const Outcome outcome = recorder->wait();
        ASSERT_EQ(outcome.values.size(), 1u);
        EXPECT_EQ(outcome.values.front(), "ok");
        EXPECT_EQ(outcome.terminals(), 1);
    }
    EXPECT_EQ(auth->calls, 1);
    EXPECT_EQ(server.count("/api/orders"), 2u * requests);

    // A later expiry starts a new renewal.
    renewed = false;
    Recorder later(HttpClient::shared().load(TestRequest(HttpMethod::get, "orders")));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard lock(mutex);
        return pending.size() == 2;
    }));
    EXPECT_EQ(auth->calls, 2);
    renewed = true;
    {
        std::lock_guard lock(mutex);
        pending.back().sendValue(true);
        pending.back().sendCompleted();
    }
    EXPECT_EQ(later.wait().values.size(), 1u);
}

TEST_F(RequestRetrierTest, A401OnTheSilentSignInEndsTheSessionInsteadOfRecursing) {
    storeSecrets();
    useRenewingAuth();
    server.on("GET", "/api/orders", Reply::json("{}", 401));
    server.on("POST", "/api/auth/signin/silence", Reply::json("{}", 401));

    const Outcome outcome = loadOrders();

    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, 401);
    EXPECT_EQ(auth->calls, 1);
    EXPECT_EQ(server.count("/api/auth/signin/silence"), 1u);
    EXPECT_FALSE(hasSecretCode());
    drain();
    EXPECT_EQ(layer->loginViews->shown, std::vector<SessionType>{SessionType::externalSession});
}

struct MissingSecret {
    const char* name;
    bool token;
    bool secretCode;
};

class RequestRetrierMissingSecret : public RequestRetrierTest, public ::testing::WithParamInterface<MissingSecret> {};

TEST_P(RequestRetrierMissingSecret, A401WithoutBothSecretsSignsOut) {
    const auto& c = GetParam();
    if (c.token) Manager::getKeychain().set("tok", "userToken");
    if (c.secretCode) Manager::getKeychain().set("code", "secretCode");
    useRenewingAuth();
    server.on("GET", "/api/orders", Reply::json("{}", 401));

    const Outcome outcome = loadOrders();

    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, 401);
    EXPECT_EQ(auth->calls, 0);
    EXPECT_FALSE(hasSecretCode());
    drain();
    EXPECT_EQ(layer->profile->logouts, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestRetrierMissingSecret,
                         ::testing::Values(MissingSecret{"tokenOnly", true, false},
                                           MissingSecret{"codeOnly", false, true},
                                           MissingSecret{"neither", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A request of a session the app has ended meanwhile (its token deleted while the request was
// on its way) is refused without signing out a second time.
TEST_F(RequestRetrierTest, A401ForASessionEndedMeanwhileDoesNotSignOutAgain) {
    storeSecrets();
    useRenewingAuth();
    server.on("GET", "/api/orders", [](const test::RecordedRequest&) {
        Manager::getKeychain().remove("userToken");
        return Reply::json("{}", 401);
    });

    const Outcome outcome = loadOrders();

    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, 401);
    EXPECT_EQ(auth->calls, 0) << "no renewal for a session that is over";
    drain();
    EXPECT_EQ(layer->profile->logouts, 0);
}

// A refusal read while the session is still stored, whose sign-out reaches the main queue only
// after the session was ended there (the shopper's own sign-out was running, its requests still
// on their way) or replaced by a new sign-in: only the refused session is ended, so the shopper
// who signed out is signed out once and a new session stays.
struct RefusedMeanwhile {
    const char* name;
    int status;
    std::optional<std::string> tokenOnTheMainQueue;  // what the main queue did first
    int logouts;
};

class RequestRetrierRefusedMeanwhile : public RequestRetrierTest,
                                       public ::testing::WithParamInterface<RefusedMeanwhile> {};

TEST_P(RequestRetrierRefusedMeanwhile, EndsOnlyTheSessionThatWasRefused) {
    const auto& c = GetParam();
    Manager::getKeychain().set("tok", "userToken");
    useRenewingAuth();
    server.on("GET", "/api/orders", Reply::json("{}", c.status));

    // The answer is read and the retrier has decided; the main queue has not had its turn.
    const Outcome outcome = loadOrders();
    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, c.status);

    if (c.tokenOnTheMainQueue) {
        Manager::getKeychain().set(*c.tokenOnTheMainQueue, "userToken");
    } else {
        layer->profile->logout();  // the shopper's sign-out, which deletes the token
        Manager::getKeychain().remove("userToken");
    }
    drain();
    EXPECT_EQ(layer->profile->logouts, c.logouts);
    EXPECT_EQ(Manager::getKeychain().get("userToken"), c.tokenOnTheMainQueue) << "nothing more deleted";
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestRetrierRefusedMeanwhile,
                         ::testing::Values(RefusedMeanwhile{"expiredAsTheShopperSignsOut", 401, std::nullopt, 1},
                                           RefusedMeanwhile{"revokedAsTheShopperSignsOut", 403, std::nullopt, 1},
                                           RefusedMeanwhile{"expiredBeforeANewSignIn", 401, "tok-2", 0},
                                           RefusedMeanwhile{"stillTheRefusedSession", 401, "tok", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OtherStatus {
    const char* name;
    int status;
    bool token;
    bool secretCode;
    int logouts;
    std::vector<SessionType> shown;
    bool secretCodeKept;
};

class RequestRetrierOtherStatus : public RequestRetrierTest, public ::testing::WithParamInterface<OtherStatus> {};

TEST_P(RequestRetrierOtherStatus, IsPassedBackWithItsReaction) {
    const auto& c = GetParam();
    if (c.token) Manager::getKeychain().set("tok", "userToken");
    if (c.secretCode) Manager::getKeychain().set("code", "secretCode");
    useRenewingAuth();
    server.on("GET", "/api/orders", Reply::json("{}", c.status));

    const Outcome outcome = loadOrders();

    ASSERT_TRUE(outcome.error.has_value());
    EXPECT_EQ(outcome.error->code, c.status);
    EXPECT_EQ(outcome.terminals(), 1);
    EXPECT_EQ(server.count("/api/orders"), 1u);
    EXPECT_EQ(auth->calls, 0);
    EXPECT_EQ(hasSecretCode(), c.secretCodeKept);
    EXPECT_EQ(Manager::getKeychain().get("userToken").has_value(), c.token);  // never deleted here
    drain();
    EXPECT_EQ(layer->profile->logouts, c.logouts);
    EXPECT_EQ(layer->loginViews->shown, c.shown);
}

const auto external = std::vector<SessionType>{SessionType::externalSession};

INSTANTIATE_TEST_SUITE_P(Cases, RequestRetrierOtherStatus,
                         ::testing::Values(OtherStatus{"forbiddenWithNothingStored", 403, false, false, 0, {}, false},
                                           OtherStatus{"forbiddenWithToken", 403, true, false, 1, {}, false},
                                           OtherStatus{"forbiddenWithBoth", 403, true, true, 1, {}, false},
                                           OtherStatus{"revokedSession", 493, true, true, 0, external, false},
                                           OtherStatus{"serverError", 500, true, true, 0, {}, true},
                                           OtherStatus{"notFound", 404, true, true, 0, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RequestRetrierTest, NoAnswerAtAllIsNotRetried) {
    storeSecrets();
    useRenewingAuth();
    server.stop();

    EXPECT_EQ(loadOrders().interrupted, 1);
    EXPECT_EQ(auth->calls, 0);
    EXPECT_TRUE(hasSecretCode());
}

}  // namespace
}  // namespace kartova
