#include "ServerErrorTest.hpp"

#include "dispatch/MainQueue.hpp"
#include "kartova/config/ManagerRelogin.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "net/Session.hpp"
#include "net/SessionTask.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/testkit/AlertDriver.hpp"

namespace kartova::test {
namespace {

class ReloginTest : public ServerErrorTest {
protected:
    void SetUp() override {
        ServerErrorTest::SetUp();
        PlatformHooks::setLocalizedTextProvider([](std::string_view keyPath) -> std::string {
            if (keyPath == "Login.Relogin.Tittle") return "Session ended";
            if (keyPath == "Login.Relogin.Message") return "Please sign in again";
            return "";
        });
        ServerErrorHooks::setSignOutHandler([this] { ++signOuts; });
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        root = ui::ViewController::make<ui::ViewController>();
        ui::setRootViewController(*window, root);
        alerts = std::make_unique<ui::AlertDriver>(window);
    }

    void TearDown() override {
        PlatformHooks::setLocalizedTextProvider(nullptr);
        ServerErrorTest::TearDown();
    }

    /// A download on the default session that stays in flight until the server stops.
    std::shared_ptr<net::DataTask> slowDownload(std::optional<net::Response>& outcome) {
        server.on("GET", "/catalog.zip", [](const RecordedRequest&) {
            Reply reply = Reply::text("zip");
            reply.delay = 30;
            return reply;
        });
        auto task = net::Session::shared().dataTask(
            net::Request(net::HttpMethod::get, server.url("/catalog.zip")),
            [&outcome](const net::Response& response) { outcome = response; }, dispatch::DispatchQueue::main());
        EXPECT_TRUE(server.waitForCount("/catalog.zip", 1));
        return task;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::unique_ptr<ui::AlertDriver> alerts;
    int signOuts = 0;
};

TEST_F(ReloginTest, TheAlertAsksToSignInAgainAndCancelsNothingUntilConfirmed) {
    ServerErrorHooks::setWindowProvider([this] { return window; });
    std::optional<net::Response> download;
    const auto task = slowDownload(download);

    const auto alert = Manager::showAlertWithRelogin();
    advance(ui::AlertController::kFadeDuration);
    ASSERT_TRUE(alerts->isShowing());
    EXPECT_EQ(alerts->title(), "Session ended");
    EXPECT_EQ(alerts->message(), "Please sign in again");
    EXPECT_EQ(alerts->buttonTitles(), std::vector<std::string>{"Verder te gaan"});
    EXPECT_EQ(alert->actions().front()->style(), ui::AlertAction::Style::cancel);

    drain();
    EXPECT_FALSE(download.has_value());
    EXPECT_EQ(net::Session::shared().tasks().size(), 1u);
    EXPECT_EQ(signOuts, 0);

    ASSERT_TRUE(alerts->tap("Verder te gaan"));
    EXPECT_EQ(signOuts, 1);
    ASSERT_TRUE(runUntil([&] { return download.has_value(); }));
    ASSERT_TRUE(download->error);
    EXPECT_EQ(download->error->code, net::NetErrorCode::cancelled);
    EXPECT_FALSE(alerts->isShowing());
}

TEST_F(ReloginTest, WithoutAWindowNothingShowsAndNothingIsCancelled) {
    std::optional<net::Response> download;
    const auto task = slowDownload(download);
    Manager::showAlertWithRelogin();
    advance(1);
    EXPECT_FALSE(alerts->isShowing());
    EXPECT_EQ(signOuts, 0);
    EXPECT_EQ(net::Session::shared().tasks().size(), 1u);
    net::Session::shared().cancelAllTasks();
    ASSERT_TRUE(runUntil([&] { return download.has_value(); }));
}

class LoginCrashRecordTest : public ServerErrorTest {
protected:
    static Json inner(const Json& record) { return Json::parse(record.at("text").get<std::string>()); }
};

TEST_F(LoginCrashRecordTest, CarriesTheEventValuesAndTheApplicationId) {
    const auto record = Manager::loginCrashRecord();
    EXPECT_EQ(record, (Json{{"app_id", 10042},
                            {"event_type", "666"},
                            {"context_type", "1"},
                            {"context_id", 0},
                            {"action_type", 0},
                            {"product_id", "-999"},
                            {"stay_time", 0},
                            {"text", record.at("text")}}));
    EXPECT_EQ(inner(record)["userID"], Json(-999));
}

TEST_F(LoginCrashRecordTest, TellsWhichValuesAreStoredWithoutWritingThem) {
    struct Case {
        const char* name;
        std::optional<std::string> additionalKey;  // the data layer's token key; default "not use"
        bool signedIn;
        std::string kvToken;
        std::string secretCode;
        std::string pushToken;
    };
    const std::string mask(Manager::kStoredValueMask);
    const std::vector<Case> cases = {
        {"signed out", std::nullopt, false, "-999", "-999", "-999"},
        {"signed in, default layer", std::nullopt, true, mask, "-999", mask},
        {"signed in, token is the additional key", "userToken", true, mask, mask, mask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& keychain = Manager::getKeychain();
        if (c.signedIn) {
            ASSERT_TRUE(keychain.set("tok-SECRET-123", "userToken"));
            ServerErrorHooks::setPushTokenProvider([] { return std::string("push-SECRET-456"); });
            ServerErrorHooks::setCurrentUserIdProvider([] { return std::int64_t{77}; });
        }
        ServerErrorHooks::AdditionalToken token;
        if (c.additionalKey) token.tokenKey = *c.additionalKey;
        ServerErrorHooks::setAdditionalToken(token);

        Manager::sendLoginCrashEvent();
        const auto record = Manager::loginCrashRecord();
        const auto values = inner(record);
        EXPECT_EQ(values["kv_token"], Json(c.kvToken));
        EXPECT_EQ(values["secretCode"], Json(c.secretCode));
        EXPECT_EQ(values["pushToken"], Json(c.pushToken));
        EXPECT_EQ(values["userID"], Json(c.signedIn ? 77 : -999));
        EXPECT_EQ(values["udid"], Json(Utilities::getDeviceID().empty() ? "-999" : mask));
    }
    EXPECT_TRUE(logged("Login crash event"));
    for (const auto& line : lines) {
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        if (!Utilities::getDeviceID().empty()) {
            EXPECT_EQ(line.find(Utilities::getDeviceID()), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace kartova::test
