#include "ShelfScreenTest.hpp"

#include "kartova/analytics/EventCustomizationLayer.hpp"
#include "kartova/analytics/KovaEventManager.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/widgets/EmojiRatingView.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/analytics/ReviewAppManager.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "foundation/Date.hpp"
#include "recorders/EventStore.hpp"
#include "support/LoopbackServer.hpp"
#include "ui/controllers/AlertController.hpp"
#include "ui/controls/Button.hpp"
#include "ui/testkit/TouchDriver.hpp"
#include "ui/text/TextField.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace kartova::test {
namespace {

// Counts the prompt's analytics hook.
class PromptEvents : public KovaEventManager {
public:
    void ratePopupAppeard() override { ++shown; }
    int shown = 0;
};

class PromptEventsLayer : public apitest::TestCustomizationLayer {
public:
    class Events : public EventCustomizationLayerProtocol {
    public:
        explicit Events(std::shared_ptr<PromptEvents> manager) : manager_(std::move(manager)) {}
        std::string getPrefixForUserId() const override { return {}; }
        std::shared_ptr<KovaEventManager> getCustomEventManager() const override { return manager_; }

    private:
        std::shared_ptr<PromptEvents> manager_;
    };
    std::shared_ptr<EventCustomizationLayerProtocol> eventMangerCustomizationLayer() const override { return events_; }
    std::shared_ptr<PromptEvents> events = std::make_shared<PromptEvents>();

private:
    std::shared_ptr<Events> events_ = std::make_shared<Events>(events);
};

// The shelf over a loopback backend that takes review feedback, with the review switch on.
class ShelfReviewPrompt : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        server.on("POST", "/api/report/feedback", [this](const RecordedRequest& request) {
            ++feedbacks;
            lastFeedback = request.body;
            return Reply::json(R"({"responseType":"success","code":200,"data":{}})", 200);
        });
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
        reviewSwitch(true);
    }
    void TearDown() override {
        shelf.reset();
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        ShelfScreenTest::TearDown();
    }
    static void reviewSwitch(bool on) {
        Manager::defaultsSave(Json(on), ReviewAppManager::featureSwitchKey, DataStorageIdentificators::platform);
    }
    static void purchases(int count) {
        for (int i = 0; i < count; ++i) ReviewAppManager::addToSuccessfulPurchases("order-" + std::to_string(i));
    }
    static std::int64_t attempts() {
        // A missing counter reads as a negative marker.
        return std::max<std::int64_t>(
            0, Manager::defaultsGetInt(ReviewAppManager::numberOfReviewAttemptsKey, ReviewAppManager::informationStorange));
    }
    /// The shelf comes on screen; its first check runs on the clock from here.
    void showTheShelf() {
        shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category,
                                                                  std::vector<std::string>{"100001", "100002"}), false);
        show(shelf);
    }
    bool cardShows() const { return shelf->mainView && shelf->mainView->superview() && shelf->rateView->superview(); }
    bool dimmed() const { return shelf->mainView && shelf->mainView->superview(); }
    /// The shopper picks a rating on the card's row.
    void rate(int stars) {
        ASSERT_TRUE(cardShows());
        touch().tap(*shelf->starsView->ratingButtons().at(stars - 1));
        settle(0.5);
    }

    LoopbackServer server;
    std::shared_ptr<PromptEventsLayer> layer = std::make_shared<PromptEventsLayer>();
    std::shared_ptr<ShelfViewController> shelf;
    std::atomic<int> feedbacks{0};
    std::string lastFeedback;
};

// The card shows about a second after the shelf comes on screen, only after exactly one
// purchase with the switch on; it counts one attempt and stores when it asked.
TEST_F(ShelfReviewPrompt, TheCardShowsASecondAfterTheFirstPurchaseOnly) {
    struct Case {
        const char* name;
        bool switchOn;
        int purchases;
        bool shows;
    };
    for (const auto& c : {Case{"one purchase", true, 1, true}, Case{"two purchases, never asked", true, 2, false},
                          Case{"no purchase", true, 0, false}, Case{"switch off", false, 1, false}}) {
        SCOPED_TRACE(c.name);
        for (const char* key : {ReviewAppManager::idsOfSuccessfulPurchasesKey, ReviewAppManager::numberOfReviewAttemptsKey,
                                ReviewAppManager::lastReviewRequestTimestampKey}) {
            Manager::defaultsRemove(key, ReviewAppManager::informationStorange);
        }
        reviewSwitch(c.switchOn);
        purchases(c.purchases);
        // The view loads as the shelf is shown; the ask comes a second later.
        const double loaded = foundation::Date::now().secondsSince1970;
        showTheShelf();
        settle(2);
        EXPECT_EQ(cardShows(), c.shows);
        EXPECT_EQ(attempts(), c.shows ? 1 : 0) << "the load and the appearance ask once between them";
        EXPECT_EQ(layer->events->shown, c.shows ? 1 : 0);
        layer->events->shown = 0;
        const auto stamp = Manager::defaultsGetAny(ReviewAppManager::lastReviewRequestTimestampKey,
                                                ReviewAppManager::informationStorange);
        if (c.shows) {
            ASSERT_TRUE(stamp && stamp->is_number());
            EXPECT_NEAR(stamp->template get<double>(), loaded + 1.0, 0.05);
            png("shelf-review-card");
        } else {
            EXPECT_FALSE(stamp && !stamp->is_null());
        }
        if (shelf->mainView) shelf->mainView->removeFromSuperview();
    }
}

// "Not now" closes the prompt; the attempt was counted, so the shelf coming on screen again
// asks nothing.
TEST_F(ShelfReviewPrompt, NotNowClosesAndTheShelfDoesNotAskAgain) {
    purchases(1);
    showTheShelf();
    settle(2);
    ASSERT_TRUE(cardShows());
    touch().tap(find<ui::Button>("ShelfViewController_notNowButton"));
    settle(0.5);
    EXPECT_FALSE(dimmed());
    shelf->viewDidAppear(false);
    settle(3);
    EXPECT_FALSE(dimmed());
    EXPECT_EQ(attempts(), 1);
}

// A low rating asks what went wrong: send stays off until there is text, and the text goes
// to the report service with the rating.
TEST_F(ShelfReviewPrompt, ALowRatingSendsWhatTheShopperWrote) {
    purchases(1);
    showTheShelf();
    settle(2);
    rate(3);
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().title(), "What went wrong?");
    EXPECT_FALSE(shelf->rateView->superview()) << "the card goes";
    EXPECT_TRUE(dimmed()) << "the dimming stays until the answer";
    EXPECT_FALSE(alerts().isEnabled("Send"));
    ASSERT_TRUE(alerts().type(0, "S"));
    EXPECT_TRUE(alerts().isEnabled("Send"));
    ASSERT_TRUE(keyboard().deleteBackward());
    EXPECT_FALSE(alerts().isEnabled("Send")) << "empty again";
    ASSERT_TRUE(keyboard().type("Slow delivery"));
    png("shelf-review-feedback");
    ASSERT_TRUE(alerts().tap("Send"));
    ASSERT_TRUE(runUntil([&] {
        settle(0.05);
        return feedbacks.load() == 1;
    }, 10));
    EXPECT_EQ(Json::parse(lastFeedback), (Json{{"text", "Slow delivery"}, {"rate", 3}}));
    EXPECT_EQ(shelf->userMessage, "Slow delivery");
    EXPECT_FALSE(dimmed());
}

// A good rating offers the store's review; "Sure" asks the system for it, "No" does not.
TEST_F(ShelfReviewPrompt, AGoodRatingOffersTheStoresReview) {
    struct Case {
        const char* answer;
        int requests;
    };
    for (const auto& c : {Case{"No", 0}, Case{"Sure", 1}}) {
        SCOPED_TRACE(c.answer);
        Manager::defaultsRemove(ReviewAppManager::numberOfReviewAttemptsKey, ReviewAppManager::informationStorange);
        Manager::defaultsRemove(ReviewAppManager::idsOfSuccessfulPurchasesKey, ReviewAppManager::informationStorange);
        purchases(1);
        showTheShelf();
        settle(2);
        const int before = recorders::StoreReviewController::requestCount();
        rate(4);
        ASSERT_TRUE(alerts().isShowing());
        EXPECT_EQ(alerts().buttonTitles(), (std::vector<std::string>{"No", "Sure"}));
        EXPECT_TRUE(dimmed());
        ASSERT_TRUE(alerts().tap(c.answer));
        settle(0.5);
        EXPECT_EQ(recorders::StoreReviewController::requestCount() - before, c.requests);
        EXPECT_FALSE(dimmed());
        EXPECT_EQ(feedbacks.load(), 0);
    }
}

}  // namespace
}  // namespace kartova::test
