#include "notifications/UserNotificationCenter.hpp"

#include "dispatch/MainQueue.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kartova::notifications {
namespace {

/// Handles responses the way a screen may, right or wrong, by action.
class Handler final : public UserNotificationCenterDelegate {
public:
    void userNotificationCenterDidReceive(UserNotificationCenter&, const NotificationResponse& response,
                                          std::function<void()> completion) override {
        seen.push_back(response.actionIdentifier);
        onMain = onMain && dispatch::isMainThread();
        cartIds.push_back(response.notification.request.userInfo.value("cart", ""));
        if (response.actionIdentifier == "allowInvite") {
            later = std::move(completion);  // completes when the server answers
        } else if (response.actionIdentifier == "twice") {
            completion();
            completion();
        } else if (response.actionIdentifier != "forgotten") {
            completion();
        }
    }
    std::vector<std::string> seen;
    std::vector<std::string> cartIds;
    std::function<void()> later;
    bool onMain = true;
};

class NotificationResponseTest : public test::KartovaTest {
protected:
    static NotificationResponse response(std::string action, std::string cart = "c-1") {
        NotificationResponse r;
        r.notification.request.identifier = "push-1";
        r.notification.request.userInfo = Json{{"cart", cart}};
        r.actionIdentifier = std::move(action);
        return r;
    }
    UserNotificationCenter& center = UserNotificationCenter::current();
    std::shared_ptr<Handler> handler = std::make_shared<Handler>();
};

TEST_F(NotificationResponseTest, ResponsesReachTheDelegateOnTheMainQueueAndCompleteOnce) {
    center.setDelegate(handler);
    const int tap = center.deliverResponse(response(NotificationResponse::defaultActionIdentifier));
    const int allow = center.deliverResponse(response("allowInvite", "c-7"));
    EXPECT_TRUE(handler->seen.empty()) << "delivered later, on the main queue";
    drain();
    EXPECT_EQ(handler->seen, (std::vector<std::string>{NotificationResponse::defaultActionIdentifier, "allowInvite"}));
    EXPECT_EQ(handler->cartIds, (std::vector<std::string>{"c-1", "c-7"}));
    EXPECT_TRUE(handler->onMain);
    EXPECT_TRUE(center.isResponseCompleted(tap));
    EXPECT_FALSE(center.isResponseCompleted(allow));

    // The handler may complete from another thread once its work is done.
    std::thread([completion = std::move(handler->later)] { completion(); }).join();
    EXPECT_TRUE(center.isResponseCompleted(allow));
    EXPECT_EQ(center.extraCompletionCalls(), 0);
    EXPECT_EQ(center.droppedCompletions(), 0);
}

TEST_F(NotificationResponseTest, CompletingTwiceOrNeverIsCounted) {
    center.setDelegate(handler);
    const int twice = center.deliverResponse(response("twice"));
    const int forgotten = center.deliverResponse(response("forgotten"));
    drain();
    EXPECT_TRUE(center.isResponseCompleted(twice));
    EXPECT_FALSE(center.isResponseCompleted(forgotten));
    EXPECT_EQ(center.extraCompletionCalls(), 1);
    EXPECT_EQ(center.droppedCompletions(), 1);
}

TEST_F(NotificationResponseTest, WithoutADelegateTheSystemCompletesItself) {
    const int alone = center.deliverResponse(response("allowInvite"));
    drain();
    EXPECT_TRUE(center.isResponseCompleted(alone));
    EXPECT_TRUE(handler->seen.empty());

    center.setDelegate(handler);
    handler.reset();  // held weakly
    const int gone = center.deliverResponse(response("allowInvite"));
    drain();
    EXPECT_TRUE(center.isResponseCompleted(gone));
    EXPECT_FALSE(center.isResponseCompleted(99));
}

}  // namespace
}  // namespace kartova::notifications
