#include "kartova/customization/tests/RecordingEventsTest.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/carts/tests/MockCartAPILayer.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/UserDefaults.hpp"
#include "kartova/api/DefaultAddressAPILayer.hpp"
#include "kartova/api/DefaultAuthAPILayer.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/api/DefaultProfileAPILayer.hpp"
#include "kartova/api/DefaultRatingAPILayer.hpp"
#include "kartova/carts/AvatarImageService.hpp"
#include "kartova/carts/DefaultCartsManager.hpp"
#include "kartova/carts/ReportingUtility.hpp"
#include "kartova/carts/TopicManager.hpp"
#include "kartova/carts/UserFeedback.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/productinfo/MetadataManager.hpp"
#include "kartova/customization/DefaultAuthManager.hpp"
#include "kartova/customization/DefaultLaunchManager.hpp"
#include "kartova/slots/LoginViewsCustomizationProtocol.hpp"
#include "kartova/entry/KartovaSDK.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/util/Reachability.hpp"
#include "net/Reachability.hpp"
#include "reactive/Property.hpp"
#include "objectdb/Database.hpp"
#include "security/Keychain.hpp"
#include "services/PushMessagingClient.hpp"
#include "ui/app/Window.hpp"
#include "ui/images/Image.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <mutex>

namespace kartova {
namespace {

using ::testing::NiceMock;
using Journal = std::vector<std::string>;

/// The host application: what the SDK told it, in order (any thread).
class RecordingHost : public KVDelegate {
public:
    void userRegistered(const KVUser& user) override { add("registered " + user.sessionToken); }
    void userLoggedIn(const KVUser& user) override { add("loggedIn " + user.sessionToken); }
    void userLoggedOut() override { add("loggedOut"); }
    void flowFinished() override { add("flowFinished"); }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    void add(std::string call) {
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

PlatformError failure(std::int64_t code, std::string description) {
    PlatformError error;
    error.domain = "kartova.net";
    error.code = code;
    error.localizedDescription = std::move(description);
    return error;
}

/// A handler answer of a scripted layer.
struct Answer {
    bool success = true;
    std::optional<PlatformError> error;
    std::optional<int> status;
};

/// Handler answers come on a later main-queue turn, as the real layers deliver them.
void later(std::function<void()> work) { dispatch::DispatchQueue::main().async(std::move(work)); }

/// A producer that writes `name` into the journal when started, then fails or sends `value`
/// (when given) and completes.
template <class V>
rx::SignalProducer<V, KovaError> scripted(Journal& journal, std::string name, std::optional<KovaError> failure,
                                          std::optional<V> value = std::nullopt) {
    return rx::SignalProducer<V, KovaError>(
        [&journal, name, failure, value](const rx::Observer<V, KovaError>& out, const rx::Lifetime&) {
            journal.push_back(name);
            if (failure) return out.sendFailed(*failure);
            if (value) out.sendValue(*value);
            out.sendCompleted();
        });
}

class ScriptedAuthLayer : public DefaultAuthAPILayer {
public:
    explicit ScriptedAuthLayer(Journal& journal) : journal_(journal) {}

    using DefaultAuthAPILayer::signin;
    void signin(const std::string& username, const std::string& password, SignInHandler handler) override {
        journal_.push_back("signin " + username + " " + password);
        later([answer = signinAnswer, handler] { handler(answer.success, answer.error, answer.status); });
    }
    void signup(const Json& parameters, Handler handler) override {
        journal_.push_back("signup");
        signups.push_back(parameters);
        later([answer = signupAnswer, handler] { handler(answer.success, answer.error); });
    }
    rx::SignalProducer<rx::Unit, KovaError> retrieveToken(bool withPhoneNumber) override {
        return scripted<rx::Unit>(journal_, withPhoneNumber ? "token with phone" : "token", tokenFailure);
    }
    rx::SignalProducer<bool, KovaError> signinSilently(const std::string& secretCode) override {
        return scripted<bool>(journal_, "silent " + secretCode, silentFailure, true);
    }
    rx::SignalProducer<bool, KovaError> signInWithFacebook(const Json&) override {
        return scripted<bool>(journal_, "facebook", facebookFailure, true);
    }
    rx::SignalProducer<rx::Unit, KovaError> signout() override {
        return scripted<rx::Unit>(journal_, "signout", signoutFailure);
    }

    Answer signinAnswer;
    Answer signupAnswer;
    std::optional<KovaError> tokenFailure;
    std::optional<KovaError> silentFailure;
    std::optional<KovaError> facebookFailure;
    std::optional<KovaError> signoutFailure;
    std::vector<Json> signups;

private:
    Journal& journal_;
};

class ScriptedProfileLayer : public DefaultProfileAPILayer {
public:
    explicit ScriptedProfileLayer(Journal& journal) : journal_(journal) {}

    void getUser(Handler handler) override {
        journal_.push_back("getUser");
        later([answer = userAnswer, handler] { handler(answer.success, std::nullopt, answer.error); });
    }
    void getFullProfile(std::vector<std::string> dataRequired, Handler handler) override {
        journal_.push_back("getFullProfile");
        fullProfileSections.push_back(std::move(dataRequired));
        later([answer = fullAnswer, handler] { handler(answer.success, std::nullopt, answer.error); });
    }

    Answer userAnswer;
    Answer fullAnswer;
    std::vector<std::vector<std::string>> fullProfileSections;

private:
    Journal& journal_;
};

class ScriptedRatingLayer : public DefaultRatingAPILayer {
public:
    explicit ScriptedRatingLayer(Journal& journal) : journal_(journal) {}
    rx::SignalProducer<rx::Unit, KovaError> getAllRatings() override {
        return scripted<rx::Unit>(journal_, "ratings", std::nullopt);
    }

private:
    Journal& journal_;
};

class ScriptedAddressLayer : public DefaultAddressAPILayer {
public:
    explicit ScriptedAddressLayer(Journal& journal) : journal_(journal) {}
    rx::SignalProducer<rx::Unit, KovaError> fetchAllAddresses() override {
        return scripted<rx::Unit>(journal_, "addresses", std::nullopt);
    }

private:
    Journal& journal_;
};

class ScriptedOrdersLayer : public DefaultOrdersAPILayer {
public:
    explicit ScriptedOrdersLayer(Journal& journal) : journal_(journal) {}
    rx::SignalProducer<rx::Unit, KovaError> history() override {
        return scripted<rx::Unit>(journal_, "orders", std::nullopt);
    }

private:
    Journal& journal_;
};

/// What one call with a (success, error) handler answered.
struct Outcome {
    bool called = false;
    bool success = false;
    std::optional<KovaError> error;
};

Json emptyForm() { return Json{{"subscription", Json::object()}, {"profile", Json::object()}}; }

/// The default auth manager over scripted API layers and the real carts manager; the host's
/// delegate records what it hears, and the network reads as offline until a test says so.
class AuthManagerTest : public test::RecordingEventsTest {
protected:
    void SetUp() override {
        RecordingEventsTest::SetUp();
        Constants::setURL_API("http://127.0.0.1:9/api/");
        reachability = net::Reachability::create("127.0.0.1", {.port = 9, .probeInterval = 3600});
        reachability->forceStatus(net::Reachability::Status::notReachable);
        Reachability::useManager(reachability);
        Reachability::isReachable();  // starts listening

        const auto api = layer->apiCustomizationLayer();
        api->setAuthAPILayer(auth);
        api->setProfileAPILayer(profile);
        api->setRatingAPILayer(std::make_shared<ScriptedRatingLayer>(journal));
        api->setAddressAPILayer(std::make_shared<ScriptedAddressLayer>(journal));
        api->setOrderAPILayer(std::make_shared<ScriptedOrdersLayer>(journal));
        // The server's basket list, asked for by the real carts manager: the journal tells whose.
        ON_CALL(*cartsAPI, getCarts).WillByDefault([this] {
            const auto user = carts->user();
            journal.push_back(user ? "carts of user " + std::to_string(user->userID()) : "carts of no user");
            return rx::SignalProducer<std::vector<Json>, KovaError>(
                [](const rx::Observer<std::vector<Json>, KovaError>& out, const rx::Lifetime&) {
                    out.sendValue({serverBasket()});
                    out.sendCompleted();
                });
        });
        layer->setCartsManager(carts);

        SDKConsumerSession::shared().setDelegate(host);
        manager = std::dynamic_pointer_cast<DefaultAuthManager>(layer->authManager());
        ASSERT_TRUE(manager);
        drain();
    }

    static void storeToken(const std::string& token) {
        Manager::getKeychain().set(token, "userToken", security::Accessibility::whenUnlockedThisDeviceOnly);
    }
    static KartovaUser storeUser(std::int64_t id, bool anonymous) {
        std::optional<KartovaUser> user;
        localRealmWriterWithRealm([&](db::Database& database) {
            user = KartovaUser(database.create(
                "KartovaUser", Json{{"userID", id}, {"anonymous", anonymous}, {"active", Json::object()}},
                db::UpdatePolicy::all));
        });
        return *user;
    }
    /// Waits for a (success, error) handler.
    Outcome waitFor(const std::function<void(AuthManagerProtocol::Handler)>& call) {
        Outcome outcome;
        call([&outcome](bool success, std::optional<KovaError> error) {
            EXPECT_FALSE(outcome.called) << "handler called twice";
            outcome = {true, success, std::move(error)};
        });
        EXPECT_TRUE(runUntil([&] { return outcome.called; }));
        return outcome;
    }

    Journal journal;
    std::shared_ptr<ScriptedAuthLayer> auth = std::make_shared<ScriptedAuthLayer>(journal);
    std::shared_ptr<ScriptedProfileLayer> profile = std::make_shared<ScriptedProfileLayer>(journal);
    static Json serverBasket() {
        return Json{{"cartId", 812},
                    {"name", "Party"},
                    {"topic", "server-topic"},
                    {"users", {{{"userId", 77}, {"permissionId", "owner"}, {"createdAt", "2026-01-01T00:00:00.000Z"},
                                {"updatedAt", "2026-01-03T10:00:00.000Z"}}}}};
    }
    /// The names of the baskets the shopper's basket list shows.
    std::vector<std::string> basketNames() const {
        std::vector<std::string> names;
        if (const auto list = carts->fetchCarts(false)) {
            for (const auto& cart : *list) names.push_back(cart.name().value_or(""));
        }
        return names;
    }

    std::shared_ptr<NiceMock<test::MockCartAPILayer>> cartsAPI = std::make_shared<NiceMock<test::MockCartAPILayer>>();
    std::shared_ptr<DefaultCartsManager> carts =
        std::make_shared<DefaultCartsManager>(MetadataManager::productKinds(), std::nullopt, cartsAPI);
    std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    std::shared_ptr<net::Reachability> reachability;
    std::shared_ptr<DefaultAuthManager> manager;
};

TEST_F(AuthManagerTest, TheDefaultLayerHandsOutOneDefaultAuthManagerSharedWithTheLaunchManager) {
    EXPECT_EQ(layer->authManager(), layer->authManager());
    const auto launch = std::dynamic_pointer_cast<DefaultLaunchManager>(layer->launchManager());
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->authManager(), layer->authManager());
    EXPECT_EQ(manager->registrationData(), emptyForm());
    EXPECT_EQ(manager->localDict(), Json::object());
    EXPECT_FALSE(manager->tryLoginLegacyUser());
}

// A sign-in is complete once the account's own token is stored: only then do the host and the
// page hear of it, and a refused token is a failed sign-in for both.
TEST_F(AuthManagerTest, LoginTellsTheHostOnlyOnceTheAccountsTokenIsStored) {
    struct Case {
        const char* name;
        Answer answer;
        std::optional<KovaError> tokenFailure;
        std::optional<std::string> token;
        bool success;
        std::optional<std::int64_t> errorCode;
        std::vector<std::string> hostCalls;
        Journal calls;
    };
    const std::vector<Case> cases = {
        {"signed in with a token", {}, std::nullopt, "tok-1", true, std::nullopt, {"loggedIn tok-1"},
         {"signin ann@example.com pw-1", "token"}},
        {"signed in without a token", {}, std::nullopt, std::nullopt, true, std::nullopt, {},
         {"signin ann@example.com pw-1", "token"}},
        {"signed in, token refused", {}, KovaError(std::nullopt, "Unavailable", 503), "tok-1", false, 503, {},
         {"signin ann@example.com pw-1", "token"}},
        {"refused", {false, failure(404, "Not found"), 404}, std::nullopt, "tok-1", false, 404, {},
         {"signin ann@example.com pw-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        journal.clear();
        Manager::getKeychain().remove("userToken");
        if (c.token) storeToken(*c.token);
        auth->signinAnswer = c.answer;
        auth->tokenFailure = c.tokenFailure;
        manager->setAccountUsername("ann@example.com", "pw-typed-for-a-sign-up");

        bool called = false;
        bool success = false;
        std::optional<KovaError> error;
        std::optional<int> code;
        manager->login("ann@example.com", "pw-1", [&](bool s, std::optional<KovaError> e, std::optional<int> status) {
            called = true;
            success = s;
            error = std::move(e);
            code = status;
            // The host hears of the sign-in before the screen does.
            EXPECT_EQ(host->calls(), c.hostCalls);
        });
        ASSERT_TRUE(runUntil([&] { return called; }));
        EXPECT_EQ(journal, c.calls);
        EXPECT_EQ(success, c.success);
        EXPECT_EQ(code, c.answer.status);
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, c.errorCode);
        if (c.answer.error) {
            EXPECT_EQ(error->message, "Not found");
        }
        EXPECT_EQ(host->calls(), c.hostCalls);
        // Signed in another way, the registration the password was typed for is over.
        EXPECT_EQ(manager->registrationData()["account"].contains("password"), !c.success);
    }
    auth->tokenFailure.reset();
}

TEST_F(AuthManagerTest, SocialLoginTellsTheHostOnceItCompletes) {
    storeToken("tok-2");
    manager->setAccountUsername("ann@example.com", "pw-typed-for-a-sign-up");
    const auto producer = manager->loginWithFacebook(Json{{"email", "ann@example.com"}});
    EXPECT_TRUE(journal.empty());  // nothing before it is started
    auto run = apitest::runAndWait(producer);
    EXPECT_EQ(run.values, std::vector<bool>{true});
    EXPECT_EQ(host->calls(), std::vector<std::string>{"loggedIn tok-2"});
    EXPECT_EQ(manager->registrationData()["account"], (Json{{"username", "ann@example.com"}}))
        << "signed in another way, the registration's password goes";

    host->clear();
    auth->facebookFailure = KovaError(std::nullopt, "refused", 400);
    run = apitest::runAndWait(manager->loginWithFacebook(Json::object()));
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->code, 400);
    EXPECT_TRUE(host->calls().empty());
}

// Once the backend accepted the sign-up the account exists: a token or profile that does not
// load is reported beside a registration, never as a failed one, and the host hears of the new
// account when its own token is stored (at once, or when a later load fetches it).
TEST_F(AuthManagerTest, RegistrationOutcomesAndTheFormAfterwards) {
    struct Case {
        const char* name;
        Answer signup;
        Answer full;
        std::optional<KovaError> tokenFailure;
        std::optional<std::string> token;
        bool success;
        std::optional<std::int64_t> errorCode;
        std::vector<std::string> hostCalls;
        Journal calls;
    };
    const Journal loaded{"signup", "token", "getFullProfile"};
    const std::vector<Case> cases = {
        {"signed up and loaded", {}, {}, std::nullopt, "tok-3", true, std::nullopt, {"registered tok-3"}, loaded},
        {"signed up without a token", {}, {}, std::nullopt, std::nullopt, true, std::nullopt, {}, loaded},
        {"full user answered with an error", {}, {true, failure(500, "Server error")}, std::nullopt, "tok-3", true, 500,
         {"registered tok-3"}, loaded},
        {"full user not loaded", {}, {false, failure(401, "Unauthorized")}, std::nullopt, "tok-3", true, 401,
         {"registered tok-3"}, loaded},
        {"token refused", {}, {}, KovaError(std::nullopt, "Unavailable", 503), "tok-old", true, 503, {},
         {"signup", "token"}},
        {"sign-up refused", {false, failure(409, "Taken")}, {}, std::nullopt, "tok-3", false, 409, {}, {"signup"}},
        {"sign-up without a secret code", {false, std::nullopt}, {}, std::nullopt, "tok-3", false, std::nullopt, {},
         {"signup"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        journal.clear();
        profile->fullProfileSections.clear();
        Manager::getKeychain().remove("userToken");
        if (c.token) storeToken(*c.token);
        auth->signupAnswer = c.signup;
        auth->tokenFailure = c.tokenFailure;
        profile->fullAnswer = c.full;

        manager->setRegistrationData(emptyForm());
        manager->setEmail("dana@example.com");
        manager->setPhoneNumber("+972501234567");
        manager->setUsername("dana", "pw-top");
        manager->setPassword("pw-account", "Dana", "Levi", "123456782");
        const Json sent = manager->registrationData();

        const auto outcome = waitFor([&](auto handler) { manager->registerUser(sent, handler); });
        EXPECT_EQ(auth->signups.back(), sent);
        EXPECT_EQ(outcome.success, c.success);
        EXPECT_EQ(outcome.error ? std::optional(outcome.error->code) : std::nullopt, c.errorCode);
        EXPECT_EQ(host->calls(), c.hostCalls);
        // The host hears of the new user before the full profile is asked for, which loads
        // with the new account's own token.
        EXPECT_EQ(journal, c.calls);
        if (c.calls == loaded) {
            EXPECT_EQ(profile->fullProfileSections,
                      (std::vector<std::vector<std::string>>{{"profile", "active", "creditCards", "addresses"}}));
        }
        EXPECT_EQ(manager->registeredAccountWithoutToken(),
                  c.tokenFailure ? std::optional<std::string>("dana@example.com") : std::nullopt);

        const auto& form = manager->registrationData();
        if (c.signup.success) {
            EXPECT_EQ(form, emptyForm());
        } else {
            // A refused sign-up keeps what the shopper typed, except the passwords.
            EXPECT_EQ(form.dump().find("pw-"), std::string::npos) << form.dump();
            EXPECT_EQ(form["account"], (Json{{"username", "dana@example.com"}}));
            EXPECT_EQ(form["profile"]["firstName"], "Dana");
            EXPECT_EQ(form["username"], "dana");
        }
        if (!c.tokenFailure) continue;
        // The next load of the registered user fetches the token first; the host then hears
        // of the new account with it.
        auth->tokenFailure.reset();
        storeToken("tok-new");
        journal.clear();
        const auto load = waitFor([&](auto handler) { manager->loadRegisteredUserData(handler); });
        EXPECT_TRUE(load.success);
        ASSERT_GE(journal.size(), 2u);
        EXPECT_EQ(Journal(journal.begin(), journal.begin() + 2), (Journal{"token", "getUser"}));
        EXPECT_EQ(host->calls(), std::vector<std::string>{"registered tok-new"});
        EXPECT_FALSE(manager->registeredAccountWithoutToken());
    }
}

TEST_F(AuthManagerTest, TheSignInWalkThroughRegistersWithTheFormWithoutItsPicture) {
    const auto views = layer->loginViewsCustomizationLayer();
    ASSERT_TRUE(views);
    manager->setEmail("dana@example.com");
    manager->setPassword("pw-account", "Dana", "Levi", "");
    manager->registrationData()["image"] = "base64-picture";
    Json expected = manager->registrationData();
    expected.erase("image");

    auto run = apitest::Run<bool>{};
    views->registerUser().start(rx::Observer<bool, KovaError>({
        .value = [&](const bool& value) { run.values.push_back(value); },
        .failed = [&](const KovaError& error) { run.error = error; },
        .completed = [&] { ++run.completed; },
    }));
    ASSERT_TRUE(runUntil([&] { return run.terminals() > 0; }));
    EXPECT_EQ(run.values, std::vector<bool>{true});
    ASSERT_EQ(auth->signups.size(), 1u);
    EXPECT_EQ(auth->signups[0], expected);
    EXPECT_EQ(manager->registrationData(), emptyForm());

    // A refused sign-up reaches the walk-through as its registration error.
    auth->signupAnswer = {false, failure(409, "Taken")};
    run = {};
    views->registerUser().start(rx::Observer<bool, KovaError>({
        .value = [&](const bool& value) { run.values.push_back(value); },
        .failed = [&](const KovaError& error) { run.error = error; },
        .completed = [&] { ++run.completed; },
    }));
    ASSERT_TRUE(runUntil([&] { return run.terminals() > 0; }));
    ASSERT_TRUE(run.error);
    EXPECT_EQ(run.error->title, "Register User Error");
    EXPECT_EQ(run.error->message, "Taken");
    EXPECT_EQ(run.error->code, 26);
}

TEST_F(AuthManagerTest, FetchingTheTokenMarksTheLaunchOnlyOnSuccess) {
    struct Case {
        const char* name;
        bool withPhoneNumber;
        std::optional<KovaError> failure;
    };
    const std::vector<Case> cases = {
        {"refused", false, KovaError(std::nullopt, "No sign-in for this client", 400)},
        {"with the phone number", true, std::nullopt},
        {"plain", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Manager::defaultsRemove("LaunchedBefore", DataStorageIdentificators::staticData);
        auth->tokenFailure = c.failure;
        const auto outcome = waitFor([&](auto handler) { manager->fetchKartovaToken(c.withPhoneNumber, handler); });
        EXPECT_EQ(journal, Journal{c.withPhoneNumber ? "token with phone" : "token"});
        EXPECT_EQ(outcome.success, !c.failure);
        EXPECT_EQ(outcome.error, c.failure);
        const auto launched = Manager::defaultsGetAny("LaunchedBefore", DataStorageIdentificators::staticData);
        if (c.failure) {
            EXPECT_FALSE(launched);
        } else {
            EXPECT_EQ(launched, Json(true));
        }
    }
}

TEST_F(AuthManagerTest, LoadingARegisteredUserRunsItsStepsInOrder) {
    storeUser(5, false);
    storeToken("tok-4");
    Journal atPost;
    std::vector<std::string> pushAtPost;
    bool reportsFollowReachability = false;
    auto loaded = foundation::NotificationCenter::defaultCenter().addObserver("UserDataLoaded", [&](const auto& note) {
        journal.push_back("UserDataLoaded");
        EXPECT_EQ(note.object(), nullptr);
        pushAtPost = services::PushMessagingClient::shared()->subscribeRequests();
        // Until its first configuration the report queue reads as reachable; offline it is not.
        reportsFollowReachability = !ReportingUtility::isNetworkReachable();
    });

    const auto outcome = waitFor([&](auto completion) {
        manager->loadRegisteredUserData([&journal = journal, completion](bool success, std::optional<KovaError> error) {
            journal.push_back("completion");
            completion(success, std::move(error));
        });
    });
    EXPECT_TRUE(outcome.success);
    EXPECT_FALSE(outcome.error);
    EXPECT_EQ(journal, (Journal{"getUser", "ratings", "carts of user 5", "addresses", "orders",
                                "UserDataLoaded", "completion"}));
    EXPECT_EQ(pushAtPost, std::vector<std::string>{"token_tok-4"});
    EXPECT_TRUE(reportsFollowReachability);

    // The subscription is recorded outside the settings files, and the server's basket is listed.
    drain();
    EXPECT_EQ(basketNames(), std::vector<std::string>{"Party"});
    EXPECT_TRUE(services::PushMessagingClient::shared()->subscribedTopics().contains("token_tok-4"));
    EXPECT_TRUE(TopicManager::isSubscribed("token_tok-4", TopicManager::Record::keychain));
    EXPECT_FALSE(Manager::defaultsGetAny("Topics.token_tok-4", DataStorageIdentificators::data));
}

TEST_F(AuthManagerTest, LoadingAUserWithoutATokenOrWithARefusedProfile) {
    test::PostCounter loaded("UserDataLoaded");

    // No token: no topic and no host call, but the data is loaded and announced.
    auto outcome = waitFor([&](auto completion) { manager->loadRegisteredUserData(completion); });
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(loaded.count(), 1u);
    drain();
    EXPECT_TRUE(services::PushMessagingClient::shared()->calls().empty());
    EXPECT_TRUE(host->calls().empty());

    // A refused user stops at once with the error.
    storeToken("tok-5");
    journal.clear();
    profile->userAnswer = {false, failure(401, "Unauthorized")};
    outcome = waitFor([&](auto completion) { manager->loadRegisteredUserData(completion); });
    EXPECT_FALSE(outcome.success);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->code, 401);
    drain();
    EXPECT_EQ(journal, Journal{"getUser"});
    EXPECT_EQ(loaded.count(), 1u);
    EXPECT_TRUE(services::PushMessagingClient::shared()->calls().empty());

    // The baskets alone.
    journal.clear();
    manager->loadUserBaskets();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].rfind("carts of user ", 0), 0u) << journal[0];  // made when missing
    drain();
    EXPECT_EQ(basketNames(), std::vector<std::string>{"Party"});
}

TEST_F(AuthManagerTest, LaunchLoadRecordsTheOfflineStatusAndLoadsOnlyARegisteredUserOnline) {
    struct Case {
        const char* name;
        bool online;
        std::optional<bool> anonymousUser;  // none: no user stored
        bool loads;
    };
    const std::vector<Case> cases = {
        {"offline with a registered user", false, false, false},
        {"online without a user", true, std::nullopt, false},
        {"online with the anonymous user", true, true, false},
        {"online with a registered user", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        events().statusChanges.clear();
        Manager::clearLocalRealm();
        if (c.anonymousUser) storeUser(8, *c.anonymousUser);
        reachability->forceStatus(c.online ? net::Reachability::Status::reachable
                                           : net::Reachability::Status::notReachable);
        drain();
        Manager::setLastOfflineStatus(c.online);  // the opposite, so the load has to change it
        events().statusChanges.clear();

        manager->loadUserData();
        EXPECT_EQ(Manager::lastOfflineStatus(), !c.online);
        drain();
        ASSERT_EQ(events().statusChanges.size(), 1u);
        EXPECT_EQ(events().statusChanges[0]["online"], c.online);
        EXPECT_EQ(!journal.empty() && journal.front() == "getUser", c.loads);
        EXPECT_EQ(journal.empty(), !c.loads);
    }
}

/// Records the store the catalogue is sent to, and what was already done by then.
class StoreRecordingAuthManager : public DefaultAuthManager {
public:
    std::vector<std::string> stores;
    std::function<void()> onStoreSwitch;

protected:
    void updateCatalogueStore(const std::string& storeId) override {
        stores.push_back(storeId);
        if (onStoreSwitch) onStoreSwitch();
    }
};

TEST_F(AuthManagerTest, SwitchingToTheAnonymousUserClearsTheUserThenMovesToTheDefaultStore) {
    storeUser(5, false);
    localRealmWriterWithRealm([](db::Database& database) {
        database.create(UserReport::schema().className(), Json{{"id", "r-1"}, {"text", "Broken shelf"}, {"email", "a@b.c"}});
    });
    const auto picture = ui::Image::filled({4, 4}, ui::Color::redColor());
    (void)AvatarImageService().updateUserAvatarImage(picture);
    ASSERT_EQ(AvatarImageService().fetchUserAvatarImage(), picture);
    foundation::UserDefaults::standard().setBool("hapticEnabled", false);
    Manager::defaultsSave(std::string("store-7"), Platform::Realm::K_default_store_id,
                          DataStorageIdentificators::platform);

    auto anonymous = std::make_shared<StoreRecordingAuthManager>();
    bool doneBefore = false;
    anonymous->onStoreSwitch = [&] {
        const auto database = Manager::getLocalDB(true);
        doneBefore = database && database->objects("KartovaUser").size() == 0 &&
                     database->objects<UserReport>().size() == 0 &&
                     AvatarImageService().fetchUserAvatarImage() == nullptr &&
                     foundation::UserDefaults::standard().boolForKey("hapticEnabled") && events().resets == 1;
    };
    anonymous->loginAsAnonymous();
    EXPECT_EQ(anonymous->stores, std::vector<std::string>{"store-7"});
    EXPECT_TRUE(doneBefore);
    EXPECT_TRUE(journal.empty());  // no backend call
    // The form is the walk-through's: switching users leaves it.
    EXPECT_EQ(anonymous->registrationData(), emptyForm());
}

TEST_F(AuthManagerTest, SignOutTellsTheHostAndEmptiesTheForm) {
    manager->setEmail("dana@example.com");
    manager->setAccountUsername("dana@example.com", "pw-1");
    manager->setCheckState(true);
    const Json filled = manager->registrationData();

    auth->signoutFailure = KovaError(std::nullopt, "offline", -1009);
    const auto producer = manager->logout();
    EXPECT_TRUE(journal.empty());  // not started
    auto run = apitest::runAndWait(producer);
    ASSERT_TRUE(run.error);
    drain();
    EXPECT_TRUE(host->calls().empty());
    EXPECT_EQ(manager->registrationData(), filled);

    auth->signoutFailure.reset();
    run = apitest::runAndWait(manager->logout());
    EXPECT_EQ(run.completed, 1);
    drain();
    EXPECT_EQ(host->calls(), std::vector<std::string>{"loggedOut"});
    EXPECT_EQ(manager->registrationData(), emptyForm());
    EXPECT_EQ(journal, (Journal{"signout", "signout"}));
}

TEST_F(AuthManagerTest, FormSetters) {
    struct Case {
        const char* name;
        std::function<void(AuthManagerProtocol&)> fill;
        Json form;
        Json local = Json::object();
    };
    const Json base = emptyForm();
    const std::vector<Case> cases = {
        {"names", [](auto& m) { m.setFirstName("Dana", "Levi"); },
         {{"subscription", Json::object()}, {"profile", {{"firstName", "Dana"}, {"lastName", "Levi"}}}}},
        {"names without a profile",
         [](auto& m) {
             m.setProfile(std::nullopt);
             m.setFirstName("Dana", "Levi");
         },
         {{"subscription", Json::object()}}},
        {"address", [](auto& m) { m.setAddress({{"city", "Haifa"}}); },
         {{"subscription", Json::object()}, {"profile", Json::object()}, {"address", {{"city", "Haifa"}}}}},
        {"check state", [](auto& m) { m.setCheckState(true); }, emptyForm(), {{"checkState", true}}},
        {"user name", [](auto& m) { m.setUsername("dana", "pw"); },
         {{"subscription", Json::object()}, {"profile", Json::object()}, {"username", "dana"}, {"password", "pw"}}},
        {"phone and e-mail",
         [](auto& m) {
             m.setPhoneNumber("+1");
             m.setPhoneNumber("+972501234567");
             m.setEmail("d@x.io");
         },
         {{"subscription", Json::object()},
          {"profile", Json::object()},
          {"phoneNumber", "+972501234567"},
          {"email", "d@x.io"}}},
        {"account replaced",
         [](auto& m) {
             m.setAccountUsername("old", "pw-old");
             m.setAccountUsername("new", "pw-new");
         },
         {{"subscription", Json::object()},
          {"profile", Json::object()},
          {"account", {{"username", "new"}, {"password", "pw-new"}}}}},
        {"last step without an e-mail",
         [](auto& m) {
             m.setAccountUsername("old", "pw-old");
             m.setPassword("pw", "Dana", "Levi", "123456782");
         },
         {{"subscription", Json::object()},
          // The identity number goes with the sign-up.
          {"profile", {{"firstName", "Dana"}, {"lastName", "Levi"}, {"membership", "123456782"}}},
          {"account", {{"password", "pw"}}}}},
        {"last step with phone and e-mail",
         [](auto& m) {
             m.setPhoneNumber("+972501234567");
             m.setEmail("d@x.io");
             m.setPassword("pw", "Dana", "Levi", "123456782");
         },
         {{"subscription", Json::object()},
          {"profile",
           {{"firstName", "Dana"}, {"lastName", "Levi"}, {"phoneNumber", "+972501234567"}, {"email", "d@x.io"},
            {"membership", "123456782"}}},
          {"phoneNumber", "+972501234567"},
          {"email", "d@x.io"},
          {"account", {{"username", "d@x.io"}, {"password", "pw"}}}}},
        {"last step without a profile",
         [](auto& m) {
             m.setProfile(Json("not an object"));
             m.setPassword("pw", "Dana", "Levi", "");
         },
         {{"subscription", Json::object()}, {"profile", "not an object"}}},
        {"stored subscriptions merged, stored entries winning",
         [](auto& m) {
             Manager::defaultsSave(Json{{"news", true}, {"sms", false}}, "subscriptions",
                                   DataStorageIdentificators::platform);
             m.setSubscriptions(Json{{"sms", true}, {"mail", true}});
             m.setSubscriptions();
         },
         {{"subscription", Json::object()},
          {"profile", {{"subscription", {{"sms", false}, {"mail", true}, {"news", true}}}}}}},
        {"stored subscriptions as a list",
         [](auto& m) {
             Manager::defaultsSave(Json::array({"news"}), "subscriptions", DataStorageIdentificators::platform);
             m.setSubscriptions(Json::object());
             m.setSubscriptions();
         },
         {{"subscription", Json::object()}, {"profile", {{"subscription", Json::object()}}}}},
        {"stored subscriptions without the profile's",
         [](auto& m) {
             Manager::defaultsSave(Json{{"news", true}}, "subscriptions", DataStorageIdentificators::platform);
             m.setSubscriptions();
         },
         emptyForm()},
        {"subscriptions removed",
         [](auto& m) {
             m.setSubscriptions(Json{{"news", true}});
             m.setSubscriptions(std::nullopt);
         },
         emptyForm()},
        {"subscriptions without a profile",
         [](auto& m) {
             m.setProfile(std::nullopt);
             m.setSubscriptions(Json{{"news", true}});
         },
         {{"subscription", Json::object()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manager::defaultsRemove("subscriptions", DataStorageIdentificators::platform);
        const auto fresh = std::make_shared<DefaultAuthManager>();
        c.fill(*fresh);
        EXPECT_EQ(fresh->registrationData(), c.form) << fresh->registrationData().dump();
        EXPECT_EQ(fresh->localDict(), c.local);
        EXPECT_EQ(fresh->profile(), c.form.contains("profile") && c.form["profile"].is_object()
                                        ? std::optional(c.form["profile"])
                                        : std::nullopt);
    }
}

TEST_F(AuthManagerTest, AHostUserIsAdoptedThroughAFreshTokenAndASilentSignIn) {
    struct Case {
        const char* name;
        std::optional<KovaError> tokenFailure;
        std::optional<KovaError> silentFailure;
        Journal calls;
        bool adopted;
    };
    const KovaError refused(std::nullopt, "refused", 401);
    const Journal loaded = {"token", "silent host-1", "getUser", "ratings", "carts of user 1", "addresses",
                            "orders"};
    const std::vector<Case> cases = {
        {"silent sign-in refused", std::nullopt, refused, {"token", "silent host-1"}, false},
        {"token refused: the silent sign-in goes on", refused, std::nullopt, loaded, true},
        {"adopted", std::nullopt, std::nullopt, loaded, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        SDKConsumerSession::shared().setUserSessionToken(std::nullopt);
        auth->tokenFailure = c.tokenFailure;
        auth->silentFailure = c.silentFailure;
        KartovaSDK::shared().startKartovaFlow(std::make_shared<ui::Window>(), host, KVUser("host-1"), std::nullopt);
        drain();
        EXPECT_EQ(journal, c.calls);
        EXPECT_EQ(SDKConsumerSession::shared().userSessionToken(),
                  c.adopted ? std::optional<std::string>("host-1") : std::nullopt);
    }
    // The same host user again is not adopted twice.
    journal.clear();
    KartovaSDK::shared().startKartovaFlow(std::make_shared<ui::Window>(), host, KVUser("host-1"), std::nullopt);
    drain();
    EXPECT_TRUE(journal.empty());
}

/// The default layers against the demo backend.
class AuthManagerBackendTest : public apitest::DemoBackendTest {};

TEST_F(AuthManagerBackendTest, ASignedInSessionEndToEndNeverLogsItsSecrets) {
    const auto user = *backend->state().createUser("ann@example.com", "pw-secret-1");
    auto host = std::make_shared<RecordingHost>();
    SDKConsumerSession::shared().setDelegate(host);
    const auto manager = layer->authManager();
    apitest::LogCapture log;
    test::PostCounter loaded("UserDataLoaded");

    std::optional<bool> signedIn;
    manager->login("ann@example.com", "pw-secret-1",
                   [&](bool success, std::optional<KovaError>, std::optional<int>) { signedIn = success; });
    ASSERT_TRUE(runUntil([&] { return signedIn.has_value(); }, 10));
    EXPECT_TRUE(*signedIn);
    // Complete only with the account's own token, which the host hears of.
    ASSERT_TRUE(backend->state().tokenOf(user));
    EXPECT_EQ(Manager::getKeychain().get("userToken"), backend->state().tokenOf(user));
    EXPECT_EQ(host->calls(), std::vector<std::string>{"loggedIn " + *backend->state().tokenOf(user)});
    host->clear();

    std::optional<bool> fetched;
    manager->fetchKartovaToken(false, [&](bool success, std::optional<KovaError>) { fetched = success; });
    ASSERT_TRUE(runUntil([&] { return fetched.has_value(); }, 10));
    EXPECT_TRUE(*fetched);
    const auto token = Manager::getKeychain().get("userToken");
    ASSERT_TRUE(token);
    EXPECT_EQ(token, backend->state().tokenOf(user));
    EXPECT_TRUE(Manager::defaultsGetBool("LaunchedBefore", DataStorageIdentificators::staticData, false));

    std::optional<bool> userLoaded;
    manager->loadRegisteredUserData([&](bool success, std::optional<KovaError>) { userLoaded = success; });
    ASSERT_TRUE(runUntil([&] { return userLoaded.has_value(); }, 10));
    EXPECT_TRUE(*userLoaded);
    EXPECT_EQ(loaded.count(), 1u);
    const auto topic = "token_" + *token;
    ASSERT_TRUE(runUntil(
        [&] {
            return services::PushMessagingClient::shared()->subscribedTopics().contains(topic) &&
                   !backend->requests("/api/products/rate").empty() && !backend->requests("/api/addresses").empty() &&
                   !backend->requests("/api/orders").empty();
        },
        10));

    const auto out = apitest::runAndWait(manager->logout());
    EXPECT_EQ(out.completed, 1);
    drain();
    EXPECT_EQ(host->calls(), std::vector<std::string>{"loggedOut"});
    EXPECT_FALSE(Manager::getKeychain().get("userToken"));

    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(*token), std::string::npos) << line;
        EXPECT_EQ(line.find("pw-secret-1"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace kartova
