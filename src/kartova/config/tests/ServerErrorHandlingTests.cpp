#include "ServerErrorTest.hpp"

#include "kartova/config/ManagerServerErrors.hpp"
#include "ui/controllers/WindowRoot.hpp"

namespace kartova::test {
namespace {

using Maintenance = Platform::Data::Maintenance;
using Overload = Platform::Data::Overload;

class HandleErrorTest : public ServerErrorTest {};

TEST_F(HandleErrorTest, MaintenanceStoresTheMessageAfterStartingTheProbe) {
    Manager::handle(errorWith(503, {{"data", {{"message", "Back at noon"}}}}));

    EXPECT_EQ(storedPlatform(Maintenance::enabled), Json(true));
    EXPECT_EQ(storedPlatform(Maintenance::message), Json("Back at noon"));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(probeRunningAtPost, std::vector<bool>{true});
    EXPECT_TRUE(Manager::isMaintenanceProbeRunning());
    awaitProbes(1);
    EXPECT_TRUE(storedPlatform(Overload::enabled).is_null());
}

TEST_F(HandleErrorTest, MaintenanceMessageIsAbsentWithoutDataAndEmptyWithoutText) {
    struct Case {
        const char* name;
        Json body;
        Json message;
    };
    // Each case runs against the stored value of the one before: absent must be written, not kept.
    const std::vector<Case> cases = {
        {"text", {{"data", {{"message", "Closed"}}}}, "Closed"},
        {"no data", {{"other", 1}}, nullptr},
        {"message not text", {{"data", {{"message", Json::array()}}}}, ""},
        {"numeric message", {{"data", {{"message", 42}}}}, "42"},
        {"body not an object", Json::array({1, 2}), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Manager::handle(errorWith(503, c.body));
        EXPECT_EQ(storedPlatform(Maintenance::enabled), Json(true));
        EXPECT_EQ(storedPlatform(Maintenance::message), c.message);
    }
}

TEST_F(HandleErrorTest, OverloadStoresTheTopLevelRetryTime) {
    struct Case {
        const char* name;
        Json body;
        Json storedRetry;
        Json message;
    };
    const std::vector<Case> cases = {
        {"top level", {{"retry_after", 120}, {"data", {{"message", "Busy"}}}}, 120, "Busy"},
        {"only inside data", {{"data", {{"message", "Full"}, {"retry_after", 300}}}}, 60, "Full"},
        {"numeric text, no data", {{"retry_after", "90"}}, 90, nullptr},
        {"fraction truncated", {{"retry_after", 12.9}, {"data", {{"message", 1}}}}, 12, "1"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.name);
        Manager::handle(errorWith(531, c.body));
        EXPECT_EQ(storedPlatform(Overload::retryAfter), c.storedRetry);
        EXPECT_EQ(storedPlatform(Overload::message), c.message);
        EXPECT_EQ(storedPlatform(Overload::enabled), Json(true));
        EXPECT_EQ(posts, static_cast<int>(i) + 1);
    }
    EXPECT_TRUE(storedPlatform(Maintenance::enabled).is_null());
}

struct OverloadWait {
    const char* name;
    Json body;
    double firstWait;

    friend void PrintTo(const OverloadWait& wait, std::ostream* out) { *out << wait.name; }
};

class OverloadWaitTest : public ServerErrorTest, public ::testing::WithParamInterface<OverloadWait> {};

TEST_P(OverloadWaitTest, ProbesAgainAfterTheTopLevelRetryTime) {
    server.on("POST", kProbePath, Reply::text("", 503));
    Manager::handle(errorWith(531, GetParam().body));
    EXPECT_EQ(probeRunningAtPost, std::vector<bool>{false});  // the probe starts after the post
    awaitProbes(1);
    advance(GetParam().firstWait - 1);
    EXPECT_EQ(probes(), 1u);
    advance(1);
    awaitProbes(2);
}

INSTANTIATE_TEST_SUITE_P(RetryTimes, OverloadWaitTest,
                         ::testing::Values(OverloadWait{"top", {{"retry_after", 120}}, 120},
                                           OverloadWait{"insideData", {{"data", {{"retry_after", 300}}}}, 60},
                                           OverloadWait{"absent", Json::object(), 60}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleErrorTest, RepeatedServerStateErrorsShareOneProbeChain) {
    server.on("POST", kProbePath, Reply::text("", 503));
    Manager::handle(errorWith(531, {{"retry_after", 120}}));
    awaitProbes(1);
    Manager::handle(errorWith(531, {{"retry_after", 45}}));
    Manager::handle(errorWith(503, {{"data", {{"message", "Closed"}}}}));

    // Every error still stores its values and tells the screens...
    EXPECT_EQ(storedPlatform(Overload::retryAfter), Json(45));
    EXPECT_EQ(storedPlatform(Maintenance::enabled), Json(true));
    EXPECT_EQ(posts, 3);
    // ...but the running chain keeps its own timeline.
    advance(119);
    EXPECT_EQ(probes(), 1u);
    advance(1);
    awaitProbes(2);
    EXPECT_EQ(probes(), 2u);
}

TEST_F(HandleErrorTest, OtherCodesOnlyWriteTheConsoleLine) {
    for (const std::int64_t code : {403, 500, -1, 401}) {
        SCOPED_TRACE(code);
        Manager::handle(errorWith(code, {{"data", {{"message", "x"}}}, {"retry_after", 5}}));
        EXPECT_TRUE(logged("Failure with code: " + std::to_string(code)));
    }
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(Manager::isMaintenanceProbeRunning());
    EXPECT_TRUE(storedPlatform(Maintenance::enabled).is_null());
    EXPECT_TRUE(storedPlatform(Overload::enabled).is_null());
    EXPECT_EQ(probes(), 0u);
}

class OfflineBannerTest : public ServerErrorTest {
protected:
    void SetUp() override {
        ServerErrorTest::SetUp();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
        root = ui::ViewController::make<ui::ViewController>();
        ui::setRootViewController(*window, root);
        ServerErrorHooks::setWindowProvider([this] { return window; });
        base = std::make_unique<BaseScreens>();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::unique_ptr<BaseScreens> base;  // installed after the fixture reset the hooks
};

TEST_F(OfflineBannerTest, ShowsAWarningOverTheTopMostScreenForTwoSeconds) {
    auto presented = ui::ViewController::make<ui::ViewController>();
    root->present(presented, false);
    advance(1);
    base->screens = {presented.get()};

    Manager::handle(errorWith(-1009));

    const auto* banner = ui::InAppBanner::current();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->text(), "Offline mode");
    EXPECT_EQ(banner->style(), ui::InAppBanner::Style::warning);
    EXPECT_EQ(banner->window().windowLevel(), ui::InAppBanner::kStatusBarWindowLevel);
    EXPECT_FALSE(banner->window().isHidden());
    advance(1.9);
    EXPECT_NE(ui::InAppBanner::current(), nullptr);
    advance(0.1);
    EXPECT_EQ(ui::InAppBanner::current(), nullptr);
    EXPECT_EQ(posts, 0);
    EXPECT_FALSE(logged("Failure with code"));
}

TEST_F(OfflineBannerTest, NothingShowsOverOtherScreensOrWithoutWindow) {
    auto presented = ui::ViewController::make<ui::ViewController>();
    root->present(presented, false);
    advance(1);
    base->screens = {root.get()};  // the top-most screen is not one of the SDK's
    Manager::handle(errorWith(-1009));
    EXPECT_EQ(ui::InAppBanner::current(), nullptr);

    base->screens = {presented.get()};
    ServerErrorHooks::setWindowProvider(nullptr);
    Manager::handle(errorWith(-1009));
    EXPECT_EQ(ui::InAppBanner::current(), nullptr);
}

}  // namespace
}  // namespace kartova::test
