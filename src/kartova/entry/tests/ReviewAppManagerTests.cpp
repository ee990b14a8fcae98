#include "kartova/analytics/ReviewAppManager.hpp"
#include "kartova/config/ManagerCore.hpp"
#include "kartova/customization/tests/RecordingEventsTest.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "foundation/Date.hpp"

#include <gtest/gtest.h>

namespace kartova {
namespace {

constexpr auto kData = DataStorageIdentificators::data;
constexpr double kDay = 24 * 60 * 60;

class ReviewAppManagerTest : public test::RecordingEventsTest {
protected:
    void SetUp() override {
        RecordingEventsTest::SetUp();
        switchOn(true);
    }
    static void switchOn(bool on) {
        Manager::defaultsSave(Json(on), ReviewAppManager::featureSwitchKey, DataStorageIdentificators::platform);
    }
    // What the shelf screen does when it asks.
    static void recordRequest() {
        Manager::defaultsSave(Json(foundation::Date::now().secondsSince1970),
                              ReviewAppManager::lastReviewRequestTimestampKey, kData);
        ReviewAppManager::addOneToAttemps();
    }
};

TEST_F(ReviewAppManagerTest, CountersStartAtZeroAndCount) {
    EXPECT_EQ(ReviewAppManager::numberOfLaunches(), 0);
    ReviewAppManager::addOneToLaunches();
    ReviewAppManager::addOneToLaunches();
    EXPECT_EQ(ReviewAppManager::numberOfLaunches(), 2);
    EXPECT_EQ(Manager::defaultsGetInt("numberOfLaunches", kData), 2);
    // The launch counter plays no part in the decision.
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());
    ReviewAppManager::addOneToAttemps();
    ReviewAppManager::addOneToAttemps();
    EXPECT_EQ(Manager::defaultsGetInt("numberOfReviewAttempts", kData), 2);
}

TEST_F(ReviewAppManagerTest, AnOrderCountsOnceAndReportsThePaymentOnce) {
    ReviewAppManager::addToSuccessfulPurchases("order-1");
    ReviewAppManager::addToSuccessfulPurchases("order-1");
    EXPECT_EQ(ReviewAppManager::getNumberOfSuccessfulPurchases(), 1);
    EXPECT_EQ(events().paymentSuccesses, 1);
    ReviewAppManager::addToSuccessfulPurchases("order-2");
    EXPECT_EQ(ReviewAppManager::getNumberOfSuccessfulPurchases(), 2);
    EXPECT_EQ(events().paymentSuccesses, 2);
    // Something other than a list of texts reads as no purchase.
    Manager::defaultsSave(Json::array({1, 2}), "idsOfSuccessfulPurchases", kData);
    EXPECT_EQ(ReviewAppManager::getNumberOfSuccessfulPurchases(), 0);
}

TEST_F(ReviewAppManagerTest, FirstRequestAfterExactlyOnePurchase) {
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());  // no purchase yet
    ReviewAppManager::addToSuccessfulPurchases("a");
    EXPECT_TRUE(ReviewAppManager::shouldShowRequest());
    switchOn(false);
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());
    Manager::defaultsRemove(ReviewAppManager::featureSwitchKey, DataStorageIdentificators::platform);
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());
}

TEST_F(ReviewAppManagerTest, ThreePurchasesWithoutARequestAskNothing) {
    for (const char* id : {"a", "b", "c"}) ReviewAppManager::addToSuccessfulPurchases(id);
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());
}

TEST_F(ReviewAppManagerTest, SecondRequestNeedsTwoPurchasesAndFourteenDays) {
    ReviewAppManager::addToSuccessfulPurchases("a");
    recordRequest();
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());
    ReviewAppManager::addToSuccessfulPurchases("b");
    clock().setWallTime(foundation::Date::now().secondsSince1970 + 13.99 * kDay);
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());
    clock().setWallTime(foundation::Date::now().secondsSince1970 + 0.01 * kDay);  // exactly 14.0 days
    EXPECT_TRUE(ReviewAppManager::shouldShowRequest());
    recordRequest();
    clock().setWallTime(foundation::Date::now().secondsSince1970 + 100 * kDay);
    EXPECT_FALSE(ReviewAppManager::shouldShowRequest());  // two requests is the end
}

TEST_F(ReviewAppManagerTest, SecondRequestWithoutAStoredTimeIsDue) {
    ReviewAppManager::addToSuccessfulPurchases("a");
    ReviewAppManager::addOneToAttemps();
    EXPECT_TRUE(ReviewAppManager::shouldShowRequest());
    Manager::defaultsSave(Json("yesterday"), ReviewAppManager::lastReviewRequestTimestampKey, kData);
    EXPECT_TRUE(ReviewAppManager::shouldShowRequest());
}

TEST_F(ReviewAppManagerTest, ClearingTheCacheStartsTheCountersAgain) {
    ReviewAppManager::addOneToLaunches();
    ReviewAppManager::addToSuccessfulPurchases("a");
    recordRequest();
    Manager::clearAppCache(false);
    EXPECT_EQ(ReviewAppManager::numberOfLaunches(), 0);
    EXPECT_EQ(ReviewAppManager::getNumberOfSuccessfulPurchases(), 0);
    ReviewAppManager::addToSuccessfulPurchases("b");
    EXPECT_TRUE(ReviewAppManager::shouldShowRequest());
}

}  // namespace
}  // namespace kartova
