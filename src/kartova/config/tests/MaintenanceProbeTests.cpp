#include "ServerErrorTest.hpp"

#include "kartova/config/ManagerServerErrors.hpp"

namespace kartova::test {
namespace {

using Maintenance = Platform::Data::Maintenance;
using Overload = Platform::Data::Overload;

class MaintenanceProbeTest : public ServerErrorTest {
protected:
    /// Probes are answered in this order; the last answer repeats.
    void answer(std::vector<int> statuses) {
        std::vector<Reply> replies;
        for (const int status : statuses) {
            replies.push_back(Reply::json(R"({"data":{"message":"down"},"retry_after":5})", status));
        }
        server.onSequence("POST", kProbePath, std::move(replies));
    }

    /// The reload stores `maintenanceOn` and answers `ok` (on a background queue, as a
    /// network layer would).
    void reloadAnswers(bool ok, bool maintenanceOn = false) {
        ServerErrorHooks::setConfigurationReloader([this, ok, maintenanceOn](std::int64_t appId,
                                                                            std::function<void(bool)> done) {
            reloads.push_back(appId);
            if (ok) {
                Manager::defaultsSave(maintenanceOn, Maintenance::enabled, DataStorageIdentificators::platform);
                Manager::defaultsSave(false, Overload::enabled, DataStorageIdentificators::platform);
            }
            dispatch::DispatchQueue::global().async([done, ok] { done(ok); });
        });
    }

    /// Expects the next probe exactly `seconds` after now.
    void expectNextProbeAfter(double seconds) {
        const auto seen = probes();
        advance(seconds - 1);
        ASSERT_EQ(probes(), seen) << "probed early";
        advance(1);
        awaitProbes(seen + 1);
    }

    std::vector<std::int64_t> reloads;  // main thread only (the hook runs there)
};

TEST_F(MaintenanceProbeTest, AbnormalAnswersBackOffFromTheRetryTimeToABoundedWait) {
    answer({503});
    Manager::serverGetPlatformCheckForMaintenanceMode(120, 0);
    awaitProbes(1);
    // The server's retry time, then 60 s doubling up to the cap.
    for (const double wait : {120.0, 60.0, 120.0, 240.0, 480.0, Manager::kMaintenanceMaxDelay,
                              Manager::kMaintenanceMaxDelay}) {
        SCOPED_TRACE(wait);
        expectNextProbeAfter(wait);
    }
    // The probe's own failures never reach the error handling.
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(storedPlatform(Maintenance::enabled).is_null());
    EXPECT_TRUE(Manager::isMaintenanceProbeRunning());
}

TEST_F(MaintenanceProbeTest, AnAbnormalAnswerAfterANormalOneWaitsTheFollowUpTime) {
    answer({200, 503});
    Manager::serverGetPlatformCheckForMaintenanceMode(120, 0);
    awaitProbes(1);
    expectNextProbeAfter(30);  // confirming
    expectNextProbeAfter(60);  // not the first error's 120
}

TEST_F(MaintenanceProbeTest, TwoNormalAnswersReloadAndAnnounceBothModesOff) {
    answer({200});
    reloadAnswers(true);
    Manager::serverGetPlatformCheckForMaintenanceMode(60, 0);
    awaitProbes(1);
    expectNextProbeAfter(30);
    advance(29);
    EXPECT_TRUE(reloads.empty());
    advance(1);
    EXPECT_EQ(reloads, std::vector<std::int64_t>{10042});
    ASSERT_TRUE(runUntil([&] { return posts == 1; }));
    EXPECT_FALSE(Manager::isMaintenanceProbeRunning());
    advance(3600);
    EXPECT_EQ(probes(), 2u);
    EXPECT_EQ(posts, 1);
}

TEST_F(MaintenanceProbeTest, AReloadThatStillReportsAModeEndsTheChainSilently) {
    answer({200});
    reloadAnswers(true, /*maintenanceOn=*/true);
    Manager::serverGetPlatformCheckForMaintenanceMode(60, 0);
    awaitProbes(1);
    expectNextProbeAfter(30);
    advance(30);
    ASSERT_TRUE(runUntil([] { return !Manager::isMaintenanceProbeRunning(); }));
    advance(3600);
    EXPECT_EQ(probes(), 2u);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(reloads.size(), 1u);
}

TEST_F(MaintenanceProbeTest, AFailedReloadProbesAgainAtOnce) {
    answer({200, 200, 503});
    reloadAnswers(false);
    Manager::serverGetPlatformCheckForMaintenanceMode(60, 0);
    awaitProbes(1);
    expectNextProbeAfter(30);
    advance(30);
    awaitProbes(3);
    EXPECT_EQ(reloads.size(), 1u);
    EXPECT_EQ(posts, 0);
    expectNextProbeAfter(60);
}

TEST_F(MaintenanceProbeTest, OnlyOneChainRunsAtATime) {
    answer({503});
    Manager::serverGetPlatformCheckForMaintenanceMode(100, 0);
    awaitProbes(1);
    Manager::serverGetPlatformCheckForMaintenanceMode(10, 0);
    Manager::serverGetPlatformCheckForMaintenanceMode(60, 0);
    advance(99);
    EXPECT_EQ(probes(), 1u);
    advance(1);
    awaitProbes(2);
    EXPECT_EQ(probes(), 2u);
}

TEST_F(MaintenanceProbeTest, ASecondTryCountSendsNothing) {
    answer({200});
    Manager::serverGetPlatformCheckForMaintenanceMode(60, 2);
    EXPECT_FALSE(Manager::isMaintenanceProbeRunning());
    advance(120);
    EXPECT_EQ(probes(), 0u);
}

TEST_F(MaintenanceProbeTest, AnUnknownPlatformWithoutStoredIdProbesMinus999) {
    ExtractedLogic::setPlatformID(PlatformId::unknown);
    server.on("POST", "/api/platforms/noauth/-999", Reply::text("", 200));
    Manager::serverGetPlatformCheckForMaintenanceMode(60, 0);
    ASSERT_TRUE(server.waitForCount("/api/platforms/noauth/-999", 1));
    const auto request = server.requests().front();
    EXPECT_EQ(request.method, "POST");
    EXPECT_TRUE(request.body.empty());
}

TEST_F(MaintenanceProbeTest, NoAnswerAtAllKeepsWaiting) {
    server.stop();
    Manager::serverGetPlatformCheckForMaintenanceMode(90, 0);
    ASSERT_TRUE(runUntil([&] { return probeAnswers.load() == 1; }));
    advance(89);
    EXPECT_EQ(probeAnswers.load(), 1);
    advance(1);
    ASSERT_TRUE(runUntil([&] { return probeAnswers.load() == 2; }));
    EXPECT_TRUE(logged("Maintenance probe answered 0"));
}

}  // namespace
}  // namespace kartova::test
