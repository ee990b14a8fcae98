#include "ServerErrorTest.hpp"

#include "kartova/config/ManagerServerErrors.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "security/Keychain.hpp"
#include "ui/controllers/WindowRoot.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/testkit/AlertDriver.hpp"

namespace kartova::test {
namespace {

using Maintenance = Platform::Data::Maintenance;
using Overload = Platform::Data::Overload;

/// What the check told the caller.
struct Told {
    bool success;
    std::optional<PlatformError> error;
};

class EnvelopeCheckTest : public ServerErrorTest {
protected:
    void SetUp() override {
        ServerErrorTest::SetUp();
        server.on("POST", kProbePath, Reply::text("", 503));
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        root = ui::ViewController::make<ui::ViewController>();
        ui::setRootViewController(*window, root);
        ServerErrorHooks::setWindowProvider([this] { return window; });
        alerts = std::make_unique<ui::AlertDriver>(window);
    }

    bool check(const Json& envelope, bool isRepeat = false) {
        return Manager::handleErrors(
            envelope, [this](bool success, std::optional<PlatformError> error) { told.push_back({success, error}); },
            isRepeat);
    }

    bool reloginShown() {
        advance(ui::AlertController::kFadeDuration);
        return alerts->isShowing() && alerts->buttonTitles() == std::vector<std::string>{"Verder te gaan"};
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::unique_ptr<ui::AlertDriver> alerts;
    std::vector<Told> told;
};

TEST_F(EnvelopeCheckTest, ReportsEveryFailureOnceWithItsCodeAndDomain) {
    struct Case {
        const char* name;
        Json envelope;
        bool handled;
        std::int64_t code;
        std::string domain;
    };
    const std::vector<Case> cases = {
        {"success wins over code", {{"responseType", "success"}, {"code", 503}}, false, 0, ""},
        {"empty envelope", Json::object(), true, 0, ""},
        {"success is case-sensitive", {{"responseType", "Success"}, {"status", 500}}, true, 500, ""},
        {"text code falls back to status", {{"code", "503"}, {"status", 500}, {"data", "Oops"}}, true, 500, "Oops"},
        {"numeric code", {{"code", 409}, {"status", 500}, {"data", 7}}, true, 409, "7"},
        {"status as numeric text", {{"status", "418"}, {"data", {{"a", 1}}}}, true, 418, ""},
        {"boolean code", {{"code", true}}, true, 1, ""},
        {"not an object", Json::array({1}), true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        EXPECT_EQ(check(c.envelope), c.handled);
        if (!c.handled) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_FALSE(told[0].success);
        ASSERT_TRUE(told[0].error);
        EXPECT_EQ(told[0].error->code, c.code);
        EXPECT_EQ(told[0].error->domain, c.domain);
        EXPECT_EQ(told[0].error->userInfo, Json({{"data", c.envelope}}));
    }
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(Manager::isMaintenanceProbeRunning());
}

TEST_F(EnvelopeCheckTest, MaintenanceStoresPostsProbesThenReports) {
    const Json envelope = {{"responseType", "error"}, {"code", 503}, {"data", {{"message", "Closed today"}}}};
    EXPECT_TRUE(check(envelope));
    EXPECT_EQ(storedPlatform(Maintenance::enabled), Json(true));
    EXPECT_EQ(storedPlatform(Maintenance::message), Json("Closed today"));
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(Manager::isMaintenanceProbeRunning());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].error->code, 503);
    EXPECT_EQ(told[0].error->userInfo["data"], envelope);

    // A text "data" has no message.
    check({{"code", 503}, {"data", "Closed"}});
    EXPECT_TRUE(storedPlatform(Maintenance::message).is_null());
}

TEST_F(EnvelopeCheckTest, OverloadIsTakenOnceWhileTheFlagIsOn) {
    EXPECT_TRUE(check({{"code", 531}, {"data", {{"message", "Busy"}, {"retry_after", 200}}}}));
    EXPECT_EQ(storedPlatform(Overload::retryAfter), Json(200));
    EXPECT_EQ(storedPlatform(Overload::message), Json("Busy"));
    EXPECT_EQ(storedPlatform(Overload::enabled), Json(true));
    EXPECT_EQ(posts, 1);
    awaitProbes(1);

    EXPECT_TRUE(check({{"code", 531}, {"data", {{"message", "Later"}, {"retry_after", 10}}}}));
    EXPECT_EQ(storedPlatform(Overload::message), Json("Busy"));
    EXPECT_EQ(posts, 1);
    // The caller hears of both failures.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[1].error->code, 531);
    // The probe waits the envelope's own retry time.
    advance(199);
    EXPECT_EQ(probes(), 1u);
    advance(1);
    awaitProbes(2);
}

TEST_F(EnvelopeCheckTest, OverloadWithoutRetryTimeStoresSixty) {
    check({{"code", 531}, {"retry_after", 5}});
    EXPECT_EQ(storedPlatform(Overload::retryAfter), Json(60));
    EXPECT_TRUE(storedPlatform(Overload::message).is_null());
}

TEST_F(EnvelopeCheckTest, OfflineReportsFirstThenShowsTheBanner) {
    BaseScreens base;
    base.screens = {root.get()};
    int reports = 0;
    Manager::handleErrors({{"code", -1009}}, [&](bool, std::optional<PlatformError> error) {
        ++reports;
        EXPECT_EQ(error->code, -1009);
        EXPECT_EQ(ui::InAppBanner::current(), nullptr);  // not yet
    });
    EXPECT_EQ(reports, 1);
    ASSERT_NE(ui::InAppBanner::current(), nullptr);
    EXPECT_EQ(ui::InAppBanner::current()->text(), "Offline mode");
}

TEST_F(EnvelopeCheckTest, ForbiddenShowsTheReloginAndStillReportsOnce) {
    const Json envelope = {{"code", 403}, {"data", "Forbidden"}};
    EXPECT_TRUE(check(envelope));
    EXPECT_TRUE(logged("Relogin: "));
    EXPECT_TRUE(reloginShown());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].success);
    EXPECT_EQ(told[0].error->code, 403);
    EXPECT_FALSE(logged("Login crash event"));
}

TEST_F(EnvelopeCheckTest, ForbiddenWithAnotherDataOnlyReports) {
    EXPECT_TRUE(check({{"code", 403}, {"data", "Something else"}}));
    EXPECT_FALSE(reloginShown());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].error->domain, "Something else");
}

TEST_F(EnvelopeCheckTest, RejectedAdditionalTokenWithoutStoredTokenSignsOut) {
    EXPECT_TRUE(check({{"code", 403}, {"data", "not use"}}));
    EXPECT_TRUE(reloginShown());
    EXPECT_TRUE(logged("Login crash event"));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].success);
}

TEST_F(EnvelopeCheckTest, RefreshedAdditionalTokenRepeatsTheCallOnlyOnce) {
    ASSERT_TRUE(Manager::getKeychain().set("stored", "not use"));
    const Json envelope = {{"code", 403}, {"data", "not use"}};

    EXPECT_TRUE(check(envelope));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].success);
    EXPECT_FALSE(told[0].error);

    // The repeated call is rejected again: it fails instead of repeating for ever.
    EXPECT_TRUE(check(envelope, /*isRepeat=*/true));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1].success);
    EXPECT_EQ(told[1].error->code, 403);
    EXPECT_FALSE(reloginShown());
}

class TokenRefreshTest : public EnvelopeCheckTest {
protected:
    void SetUp() override {
        EnvelopeCheckTest::SetUp();
        ASSERT_TRUE(Manager::getKeychain().set("token", "extra"));
        ServerErrorHooks::AdditionalToken token;
        token.forbiddenKey = "extra-rejected";
        token.tokenKey = "extra";
        token.refresh = [this](std::function<void(bool, std::optional<PlatformError>)> done) { pending = done; };
        ServerErrorHooks::setAdditionalToken(token);
    }

    std::function<void(bool, std::optional<PlatformError>)> pending;
};

TEST_F(TokenRefreshTest, AFailedRefreshReportsThenSignsOut) {
    check({{"code", 403}, {"data", "extra-rejected"}});
    ASSERT_TRUE(pending);
    EXPECT_TRUE(told.empty());
    PlatformError refreshError;
    refreshError.code = 401;
    pending(false, refreshError);
    pending(true, std::nullopt);  // a second answer is ignored
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].error->code, 401);
    EXPECT_TRUE(reloginShown());
    EXPECT_TRUE(logged("Login crash event"));
}

TEST_F(TokenRefreshTest, ARefreshThatNeverAnswersFailsTheCallAfterTheTimeout) {
    check({{"code", 403}, {"data", "extra-rejected"}});
    advance(Manager::kTokenRefreshTimeout - 1);
    EXPECT_TRUE(told.empty());
    advance(1);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(told[0].success);
    EXPECT_EQ(told[0].error->code, 403);
    pending(true, std::nullopt);  // too late
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(TokenRefreshTest, AnAnswerInTimeCancelsTheTimeout) {
    check({{"code", 403}, {"data", "extra-rejected"}});
    pending(true, std::nullopt);
    advance(Manager::kTokenRefreshTimeout * 2);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].success);
}

}  // namespace
}  // namespace kartova::test
