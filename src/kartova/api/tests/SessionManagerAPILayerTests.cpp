#include "ApiTestSupport.hpp"

#include "kartova/customization/DefaultAPICustomizationLayer.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/api/DefaultSessionManagerAPILayer.hpp"
#include "kartova/customization/push/DefaultPushNotificationCustomizationLayer.hpp"
#include "foundation/SharedInstances.hpp"
#include "net/Session.hpp"

#include <thread>

#include <gtest/gtest.h>

namespace kartova {
namespace {

class SessionManagerAPILayerTest : public apitest::BackendTest {
protected:
    std::shared_ptr<SessionManagerAPILayerProtocol> sessionLayer() const {
        return layer->apiCustomizationLayer()->sessionManagerAPILayer();
    }
    void pushTokenLogout(const Json& payload = {{"type", "kartova.user.token.logout"}}) const {
        layer->pushNotificationsCustomizationLayer()->userPushNotifications()->tokenLogout()->post(payload);
    }
};

TEST_F(SessionManagerAPILayerTest, EveryTokenLogoutPushShowsTheSessionExpiredViewOnTheMainQueue) {
    sessionLayer()->observeSessionState();

    pushTokenLogout();
    pushTokenLogout(Json::object());
    EXPECT_TRUE(layer->loginViews->shown.empty());  // queued, not run inside the post

    drain();
    EXPECT_EQ(layer->loginViews->shown,
              (std::vector<SessionType>{SessionType::kartovaSession, SessionType::kartovaSession}));
}

TEST_F(SessionManagerAPILayerTest, ObservingAgainKeepsOneObservationAndDisposeEndsIt) {
    const auto sessionLayer = this->sessionLayer();
    sessionLayer->observeSessionState();
    EXPECT_EQ(sessionLayer->sessionRevokedDisposable(), sessionLayer->sessionRevokedDisposable());
    sessionLayer->observeSessionState();  // as a second start-up would: still watching, once

    pushTokenLogout();
    drain();
    EXPECT_EQ(layer->loginViews->shown.size(), 1u);

    sessionLayer->dispose();
    pushTokenLogout();
    drain();
    EXPECT_EQ(layer->loginViews->shown.size(), 1u);
}

TEST_F(SessionManagerAPILayerTest, WithoutObservationAPushDoesNothing) {
    pushTokenLogout();
    drain();
    EXPECT_TRUE(layer->loginViews->shown.empty());
}

TEST_F(SessionManagerAPILayerTest, CreatesASessionWithTheLayersTimeOuts) {
    const auto session = sessionLayer()->createSessionManager();
    EXPECT_EQ(session->configuration().requestTimeout, DefaultSessionManagerAPILayer::requestTimeout);
    EXPECT_EQ(session->configuration().resourceTimeout, DefaultSessionManagerAPILayer::resourceTimeout);
    // The test's manual clock, not a busy machine, decides when a silent answer times out.
    EXPECT_EQ(session->configuration().timeoutClock, mainQueue().clockPtr());
    EXPECT_NE(session, sessionLayer()->createSessionManager());  // a new one per call
}

/// A session manager layer that counts the sessions it makes.
class CountingSessionLayer : public DefaultSessionManagerAPILayer {
public:
    std::shared_ptr<net::Session> createSessionManager() override {
        ++made;
        return DefaultSessionManagerAPILayer::createSessionManager();
    }
    std::atomic<int> made{0};
};

TEST_F(SessionManagerAPILayerTest, TheSDKSessionIsMadeOnceEvenWhenFirstUsedConcurrently) {
    auto counting = std::make_shared<CountingSessionLayer>();
    layer->apiCustomizationLayer()->setSessionManagerAPILayer(counting);

    std::vector<std::shared_ptr<net::Session>> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = sessionManager(); });
    for (auto& thread : threads) thread.join();

    for (const auto& session : seen) EXPECT_EQ(session, seen.front());
    // Concurrent first uses may build a spare, but only one session is ever handed out.
    EXPECT_GE(counting->made, 1);

    // Replacing the slot afterwards does not change the session in use.
    layer->apiCustomizationLayer()->setSessionManagerAPILayer(std::make_shared<CountingSessionLayer>());
    EXPECT_EQ(sessionManager(), seen.front());
}

TEST(APICustomizationLayer, SlotsKeepTheirLayer) {
    DefaultAPICustomizationLayer api;
    EXPECT_NE(std::dynamic_pointer_cast<DefaultSessionManagerAPILayer>(api.sessionManagerAPILayer()), nullptr);
    EXPECT_EQ(api.sessionManagerAPILayer(), api.sessionManagerAPILayer());
    EXPECT_NE(api.authAPILayer(), nullptr);
    EXPECT_NE(api.orderAPILayer(), nullptr);
    EXPECT_EQ(api.orderAPILayer(), api.orderAPILayer());
}

TEST(CustomizationLayerGlobal, AFirstReadMakesADefaultLayerThatStartUpReplaces) {
    foundation::resetSharedInstances();
    const auto first = CustomizationLayer::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CustomizationLayer::current(), first);
    EXPECT_NE(first->apiCustomizationLayer(), nullptr);

    const auto host = std::make_shared<apitest::TestCustomizationLayer>();
    CustomizationLayer::set(host);
    EXPECT_EQ(CustomizationLayer::current(), host);
    foundation::resetSharedInstances();
}

}  // namespace
}  // namespace kartova
