#include "notifications/UserNotificationCenter.hpp"

#include "foundation/SharedInstances.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace kartova::notifications {
namespace {

class UserNotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { foundation::resetSharedInstances(); }
    void TearDown() override { foundation::resetSharedInstances(); }
    UserNotificationCenter& center = UserNotificationCenter::current();
};

TEST_F(UserNotificationCenterTest, CategoriesAreReplacedAndReportedOffTheCallersThread) {
    center.setNotificationCategories({{.identifier = "old"}});
    center.setNotificationCategories({{.identifier = "a"}, {.identifier = "b"}});
    EXPECT_EQ(center.setCategoriesCount(), 2);

    std::vector<NotificationCategory> seen;
    std::thread::id thread;
    center.getNotificationCategories([&](std::vector<NotificationCategory> categories) {
        seen = std::move(categories);
        thread = std::this_thread::get_id();
    });
    center.flush();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].identifier, "a");
    EXPECT_EQ(seen[1].identifier, "b");
    EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(UserNotificationCenterTest, AuthorisationFollowsTheScriptedAnswer) {
    EXPECT_EQ(center.authorizationStatus(), UserNotificationCenter::AuthorizationStatus::notDetermined);
    center.setAuthorizationAnswer(false);
    std::atomic<int> answer{-1};
    center.requestAuthorization(UserNotificationCenter::alert, [&](bool granted) { answer = granted ? 1 : 0; });
    center.flush();
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(center.authorizationStatus(), UserNotificationCenter::AuthorizationStatus::denied);
}

TEST_F(UserNotificationCenterTest, ResetForgetsEverything) {
    center.setNotificationCategories({{.identifier = "a"}});
    center.add({.identifier = "r"});
    center.setSystemMajorVersion(11);
    foundation::resetSharedInstances();
    EXPECT_TRUE(center.notificationCategories().empty());
    EXPECT_TRUE(center.pendingRequests().empty());
    EXPECT_EQ(center.systemMajorVersion(), 17);
    EXPECT_EQ(center.setCategoriesCount(), 0);
}

}  // namespace
}  // namespace kartova::notifications
