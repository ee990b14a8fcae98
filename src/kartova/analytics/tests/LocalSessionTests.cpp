#include "AnalyticsTestSupport.hpp"

#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/user/LocalSessionManager.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "support/KartovaTest.hpp"
#include "ui/app/Application.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace kartova {
namespace {

constexpr double kMinute = 60;

class LocalSessionTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        clock().setWallTime(1'700'000'000);
        sessionManager = std::make_unique<LocalSessionManager>();
    }
    void TearDown() override {
        sessionManager.reset();
        AnalyticsTest::TearDown();
    }
    static void goToBackground() {
        foundation::NotificationCenter::defaultCenter().post(ui::Application::didEnterBackgroundNotification);
    }
    std::unique_ptr<LocalSessionManager> sessionManager;
};

TEST_F(LocalSessionTest, FirstCallOpensAnEngagedBouncedSession) {
    auto info = sessionManager->getLocalSessionInfo();
    EXPECT_TRUE(info.isEngaged);
    EXPECT_TRUE(info.isBounced);
    EXPECT_EQ(info.id.size(), 36u);
}

TEST_F(LocalSessionTest, BounceEndsTenSecondsAfterTheStart) {
    const auto id = sessionManager->getLocalSessionInfo().id;
    clock().advance(5);
    auto info = sessionManager->getLocalSessionInfo();
    EXPECT_FALSE(info.isEngaged);
    EXPECT_TRUE(info.isBounced);
    clock().advance(5);
    info = sessionManager->getLocalSessionInfo();
    EXPECT_FALSE(info.isBounced);
    EXPECT_EQ(info.id, id);
}

TEST_F(LocalSessionTest, BackgroundLongerThanThirtyMinutesRenewsTheSession) {
    struct Case {
        const char* label;
        double away;
        bool renewed;
    };
    for (const auto& c : {Case{"20 minutes", 20 * kMinute, false}, Case{"exactly 30 minutes", 30 * kMinute, false},
                          Case{"31 minutes", 31 * kMinute, true}}) {
        foundation::resetSharedInstances();
        Manager::clearPlatformDefaults(false);
        LocalSessionManager fresh;
        const auto first = fresh.getLocalSessionInfo();
        clock().advance(60);
        goToBackground();
        clock().advance(c.away);
        const auto after = fresh.getLocalSessionInfo();
        EXPECT_EQ(after.id != first.id, c.renewed) << c.label;
        EXPECT_EQ(after.isEngaged, c.renewed) << c.label;
        EXPECT_EQ(after.isBounced, c.renewed) << c.label;
    }
}

TEST_F(LocalSessionTest, OnlyABackgroundAfterTheLatestStartEndsIt) {
    sessionManager->getLocalSessionInfo();
    clock().advance(60);
    goToBackground();
    clock().advance(31 * kMinute);
    const auto renewed = sessionManager->getLocalSessionInfo();
    ASSERT_TRUE(renewed.isEngaged);

    clock().advance(60 * kMinute);
    auto later = sessionManager->getLocalSessionInfo();
    EXPECT_FALSE(later.isEngaged) << "the old background began before this session";
    EXPECT_EQ(later.id, renewed.id);

    goToBackground();
    clock().advance(31 * kMinute);
    later = sessionManager->getLocalSessionInfo();
    EXPECT_TRUE(later.isEngaged);
    EXPECT_NE(later.id, renewed.id);
}

TEST_F(LocalSessionTest, StoredIdIsReusedAndTheSessionSurvivesANewProcess) {
    sessionManager->getLocalSessionInfo();
    LocalSessionManager nextProcess;
    auto info = nextProcess.getLocalSessionInfo();
    EXPECT_FALSE(info.isEngaged) << "the stored start continues the session";
    EXPECT_NE(info.id, sessionManager->getLocalSessionInfo().id);

    Manager::defaultsSave("STORED-ID", "localSessionID", DataStorageIdentificators::data);
    EXPECT_EQ(LocalSessionManager().getLocalSessionInfo().id, "STORED-ID");
}

TEST_F(LocalSessionTest, NonDateUnderTheStartKeyCountsAsMissing) {
    Manager::defaultsSave("yesterday", "localSessionStartDate", DataStorageIdentificators::data);
    EXPECT_TRUE(LocalSessionManager::isInBouncedSession());
    EXPECT_TRUE(sessionManager->getLocalSessionInfo().isEngaged);
}

}  // namespace
}  // namespace kartova
