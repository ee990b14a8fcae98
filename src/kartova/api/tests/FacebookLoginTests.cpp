#include "ApiTestSupport.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/api/FacebookLoginService.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "ui/app/Application.hpp"
#include "ui/app/Window.hpp"
#include "ui/controllers/WindowRoot.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace kartova {
namespace {

using apitest::runAndWait;

constexpr const char* kAppId = "123456789012345";

struct LoginRun {
    std::vector<bool> values;
    std::vector<KovaError> errors;
    int interrupted = 0;
};

class FacebookLoginTest : public apitest::DemoBackendTest {
protected:
    void SetUp() override {
        DemoBackendTest::SetUp();
        writeInfo(kAppId);
        auto graphHost = graph.url("/");
        graphHost.pop_back();
        FacebookLoginService::setProviderHosts("https://dialog.example.test", graphHost);
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        screen = ui::ViewController::make<ui::ViewController>();
        ui::setRootViewController(*window, screen);
        service = FacebookLoginService::sharedInstance();
    }

    void writeInfo(const std::optional<std::string>& appId) {
        const auto bundle = foundation::FileLocations::bundleResources();
        std::ofstream(bundle / "Info.plist")
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
            << (appId ? "<key>FacebookAppID</key><string>" + *appId + "</string>" : std::string())
            << "</dict></plist>";
    }

    /// Starts a login and records its events (main thread).
    std::shared_ptr<LoginRun> start() {
        auto run = std::make_shared<LoginRun>();
        disposables.push_back(service->login(screen).start(rx::Observer<bool, KovaError>({
            .value = [run](const bool& ok) { run->values.push_back(ok); },
            .failed = [run](const KovaError& error) { run->errors.push_back(error); },
            .interrupted = [run] { ++run->interrupted; },
        })));
        advance(1);  // the browser's presentation
        return run;
    }
    std::string redirect(const std::string& token, const std::string& state) const {
        return std::string("fb") + kAppId + "://authorize/#access_token=" + token + "&state=" + state +
               "&expires_in=5000";
    }
    void answerProfile(const std::string& body, int status = 200) {
        graph.on("GET", "/me", test::Reply::json(body, status));
    }

    test::LoopbackServer graph;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<FacebookLoginService> service;
    std::vector<rx::DisposablePtr> disposables;
};

TEST_F(FacebookLoginTest, DialogAddressCarriesTheSettingsAndAFreshState) {
    ui::Application::shared().allowScheme("fb");
    auto run = start();
    const auto browser = service->safariVC();
    ASSERT_TRUE(browser);
    EXPECT_EQ(screen->presentedViewController(), browser.get());
    EXPECT_EQ(browser->modalPresentationStyle(), ui::ModalPresentationStyle::overCurrentContext);
    EXPECT_FALSE(browser->configuration().entersReaderIfAvailable);
    const auto state = service->lastState();
    ASSERT_TRUE(state);
    EXPECT_EQ(state->size(), 30u);
    EXPECT_EQ(state->find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
              std::string::npos);
    EXPECT_EQ(browser->url(),
              std::string("https://dialog.example.test/v3.3/dialog/oauth?auth_type=rerequest&client_id=") + kAppId +
                  "&default_audience=friends&display=touch&fbapp_pres=1&redirect_uri=fb" + kAppId +
                  "://authorize/&response_type=token,signed_request&return_scopes=true&scope=email&sdk=ios"
                  "&sdk_version=5.0.2&state=" + *state);

    start();  // a new login replaces the state and drops the first caller without an event
    EXPECT_NE(service->lastState(), state);
    EXPECT_TRUE(run->errors.empty());
}

TEST_F(FacebookLoginTest, RedirectSignsInAtTheBackend) {
    answerProfile(R"({"id":"42","email":"fay@example.com","first_name":"Fay","last_name":"B",
                      "picture":{"data":{"url":"https://img.example/fay.png"}}})");
    auto run = start();
    const auto state = *service->lastState();
    EXPECT_TRUE(service->didReceiveScheme(redirect("tok+/en=", state)));
    advance(1);  // the dismissal's animation
    EXPECT_FALSE(screen->presentedViewController());
    ASSERT_TRUE(runUntil([&] { return !run->values.empty() || !run->errors.empty(); }, 10));
    EXPECT_EQ(run->values, std::vector<bool>{true});
    EXPECT_TRUE(run->errors.empty());

    // The token travelled escaped, to the provider only, without the backend's headers.
    const auto profileRequests = graph.requests();
    ASSERT_EQ(profileRequests.size(), 1u);
    EXPECT_EQ(profileRequests[0].params.find("access_token")->second, "tok+/en=");
    EXPECT_EQ(profileRequests[0].params.find("fields")->second, "id,first_name,last_name,picture,email");
    EXPECT_FALSE(profileRequests[0].hasHeader("Authorization"));
    EXPECT_FALSE(profileRequests[0].hasHeader("Session-Id"));

    const auto sent = backend->requests("/api/auth/facebook/signin");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Json::parse(sent[0].body), (Json{{"facebookId", "42"},
                                               {"email", "fay@example.com"},
                                               {"firstName", "Fay"},
                                               {"lastName", "B"},
                                               {"avatar", "https://img.example/fay.png"},
                                               {"facebookToken", "tok+/en="}}));
    const auto user = backend->state().findByFacebookId("42");
    ASSERT_TRUE(user);
    EXPECT_EQ(Manager::getKeychain().get("secretCode"), backend->state().secretCodeOf(*user));
}

TEST_F(FacebookLoginTest, ReplayedAndForeignRedirects) {
    answerProfile(R"({"id":"42","email":"fay@example.com"})");
    auto run = start();
    const auto state = *service->lastState();
    ASSERT_TRUE(service->didReceiveScheme(redirect("t1", state)));
    // The same redirect again: the state is spent, nothing more happens.
    EXPECT_FALSE(service->didReceiveScheme(redirect("t1", state)));
    ASSERT_TRUE(runUntil([&] { return !run->values.empty(); }, 10));
    drain();
    EXPECT_EQ(run->values.size(), 1u);
    EXPECT_TRUE(run->errors.empty());
    EXPECT_EQ(graph.count("/me"), 1u);

    auto other = start();
    EXPECT_FALSE(service->didReceiveScheme(redirect("t2", "another-state")));
    ASSERT_EQ(other->errors.size(), 1u);
    EXPECT_EQ(other->errors[0].code, 2);
    EXPECT_EQ(other->errors[0].title, "Security failed");
    advance(1);  // the dismissal's animation
    EXPECT_FALSE(screen->presentedViewController());

    auto third = start();
    EXPECT_FALSE(service->didReceiveScheme(std::string("fb") + kAppId + "://authorize/#state=" + *service->lastState()));
    ASSERT_EQ(third->errors.size(), 1u);
    EXPECT_EQ(third->errors[0].code, 2);
    EXPECT_EQ(graph.count("/me"), 1u);
}

TEST_F(FacebookLoginTest, RedirectWithoutALogin) {
    EXPECT_FALSE(service->didReceiveScheme(redirect("t", "s")));
    EXPECT_EQ(graph.count("/me"), 0u);
}

TEST_F(FacebookLoginTest, ClosingTheDialog) {
    auto run = start();
    const auto state = *service->lastState();
    service->safariVC()->tapDone();
    advance(1);
    ASSERT_EQ(run->errors.size(), 1u);
    EXPECT_EQ(run->errors[0].code, 1);
    EXPECT_EQ(run->errors[0].message, "User closed Facebook Login");
    EXPECT_FALSE(service->didReceiveScheme(redirect("t", state)));
    EXPECT_EQ(run->errors.size(), 1u);
}

TEST_F(FacebookLoginTest, ProfileFailures) {
    struct Case {
        const char* body;
        int status;
        std::int64_t code;
    };
    for (const auto& c : std::vector<Case>{{R"({"id":"1"})", 200, 400},
                                           {R"({"id":"1","email":""})", 200, 400},
                                           {R"({"id":"1","email":"a@b"})", 400, 400},
                                           {R"({"id":"1","email":"a@b"})", 500, 500}}) {
        SCOPED_TRACE(std::string(c.body) + " " + std::to_string(c.status));
        answerProfile(c.body, c.status);
        auto run = start();
        ASSERT_TRUE(service->didReceiveScheme(redirect("t", *service->lastState())));
        ASSERT_TRUE(runUntil([&] { return !run->errors.empty(); }, 10));
        EXPECT_EQ(run->errors[0].code, c.code);
        EXPECT_TRUE(run->values.empty());
    }
    EXPECT_TRUE(backend->requests("/api/auth/facebook/signin").empty());
}

TEST_F(FacebookLoginTest, WithoutAnApplicationIdNothingIsShown) {
    writeInfo(std::nullopt);
    auto run = start();
    ASSERT_EQ(run->errors.size(), 1u);
    EXPECT_EQ(run->errors[0].code, 3);
    EXPECT_EQ(run->errors[0].title, "Cant open Facebook Login");
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_FALSE(service->isLoginRunning());
}

TEST(FacebookRedirect, QueryParameters) {
    using S = FacebookLoginService;
    EXPECT_EQ(S::queryStringParameter("fb1://authorize/#access_token=a%2Bb&state=s", "access_token"), "a+b");
    EXPECT_EQ(S::queryStringParameter("fb1://authorize/?state=s#x", "state"), "s?x");  // the first "#" reads as "?"
    EXPECT_EQ(S::queryStringParameter("fb1://authorize/#state=s", "access_token"), std::nullopt);
    EXPECT_EQ(S::queryStringParameter("fb1://authorize/", "state"), std::nullopt);
    EXPECT_EQ(S::parseParameters(Json{{"id", 5}}, "t").at("facebookId"), "");
}

}  // namespace
}  // namespace kartova
