#include "foundation/NotificationCenter.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kartova::foundation {
namespace {

using dispatch::DispatchQueue;

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& main = DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
    }
    void TearDown() override { DispatchQueue::main().reset(); }

    // An observer that appends its label to `calls`.
    NotificationObserver record(const std::string& name, std::string label, const void* object = nullptr,
                                DispatchQueue* queue = nullptr) {
        return center.addObserver(name, object, queue, [this, label = std::move(label)](const Notification&) {
            std::lock_guard lock(mutex);
            calls.push_back(label);
        });
    }

    std::vector<std::string> takeCalls() {
        std::lock_guard lock(mutex);
        return std::exchange(calls, {});
    }

    NotificationCenter center;
    std::mutex mutex;
    std::vector<std::string> calls;
};

TEST_F(NotificationCenterTest, DeliversByNameInRegistrationOrder) {
    auto first = record("A", "1");
    auto other = record("B", "b");
    auto second = record("A", "2");
    auto third = record("A", "3");

    center.post("A");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"1", "2", "3"}));
    center.post("B");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"b"}));
    center.post("nobody listens");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(NotificationCenterTest, SenderFilter) {
    const int senderX = 0;
    const int senderY = 0;
    auto any = record("N", "any");
    auto onlyX = record("N", "x", &senderX);

    struct Case {
        const char* name;
        const void* sender;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no sender", nullptr, {"any"}},
        {"sender x", &senderX, {"any", "x"}},
        {"sender y", &senderY, {"any"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        center.post("N", c.sender);
        EXPECT_EQ(takeCalls(), c.expected);
    }
}

TEST_F(NotificationCenterTest, CarriesNameSenderUserInfoAndPayload) {
    const int sender = 0;
    std::optional<Notification> seen;
    auto token = center.addObserver("N", [&](const Notification& note) { seen = note; });

    center.post("N", &sender, Json{{"key", "value"}});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->name(), "N");
    EXPECT_EQ(seen->object(), &sender);
    EXPECT_EQ(seen->userInfo(), (Json{{"key", "value"}}));
    EXPECT_FALSE(seen->payload().has_value());

    center.post(Notification("N", nullptr, Json(), std::any(42)));
    EXPECT_TRUE(seen->userInfo().is_object());
    EXPECT_TRUE(seen->userInfo().empty());
    EXPECT_EQ(std::any_cast<int>(seen->payload()), 42);
}

TEST_F(NotificationCenterTest, TokenLifetimeControlsRegistration) {
    {
        auto scoped = record("N", "scoped");
        center.post("N");
    }
    center.post("N");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"scoped"}));

    auto original = record("N", "moved");
    NotificationObserver moved = std::move(original);
    EXPECT_FALSE(original.isActive());
    original.remove();  // inert: must not remove the moved observer
    center.post("N");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"moved"}));

    moved = record("N", "replacement");  // move-assigning removes the previous observer
    center.post("N");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"replacement"}));

    moved.remove();
    center.post("N");
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(NotificationCenterTest, ChangesFromInsideABlock) {
    NotificationObserver second;
    NotificationObserver self;
    NotificationObserver added;
    auto first = center.addObserver("N", [&](const Notification&) {
        calls.push_back("first");
        second.remove();  // removed during the post: not called in it
        if (!added.isActive()) added = record("N", "added");  // added during the post: next post only
    });
    second = record("N", "second");
    self = center.addObserver("N", [&](const Notification&) {
        calls.push_back("self");
        self.remove();
    });

    center.post("N");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"first", "self"}));
    center.post("N");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"first", "added"}));
}

TEST_F(NotificationCenterTest, PostingFromInsideABlock) {
    auto outer = center.addObserver("outer", [&](const Notification&) {
        calls.push_back("outer");
        center.post("inner");
    });
    auto inner = record("inner", "inner");
    center.post("outer");
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(NotificationCenterTest, QueueDeliveryRunsOnTheQueueInOrder) {
    auto& main = DispatchQueue::main();
    std::vector<bool> onMain;
    auto direct = record("N", "direct");
    auto first = center.addObserver("N", nullptr, &main, [&](const Notification& note) {
        onMain.push_back(dispatch::isMainThread());
        calls.push_back("main1:" + note.userInfo().value("n", std::string()));
    });
    auto second = record("N", "main2", nullptr, &main);

    std::thread poster([&] { center.post("N", nullptr, Json{{"n", "x"}}); });
    poster.join();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"direct"}));  // queued ones wait for the queue

    main.drain();
    EXPECT_EQ(takeCalls(), (std::vector<std::string>{"main1:x", "main2"}));
    EXPECT_EQ(onMain, std::vector<bool>{true});
}

TEST_F(NotificationCenterTest, RemovedBeforeQueuedDeliveryRunsIsNotCalled) {
    auto& main = DispatchQueue::main();
    auto queued = record("N", "queued", nullptr, &main);
    center.post("N");
    queued.remove();
    main.drain();
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(NotificationCenterTest, PostsAndRegistrationsFromManyThreads) {
    std::atomic<int> stable{0};
    auto token = center.addObserver("N", [&](const Notification&) { stable.fetch_add(1); });

    std::atomic<bool> stop{false};
    std::thread churn([&] {
        while (!stop.load()) {
            auto temporary = center.addObserver("N", [](const Notification&) {});
        }
    });
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&] {
            for (int i = 0; i < 250; ++i) center.post("N");
        });
    }
    for (auto& poster : posters) poster.join();
    stop.store(true);
    churn.join();

    EXPECT_EQ(stable.load(), 1000);
}

TEST_F(NotificationCenterTest, TokenMayOutliveItsCentre) {
    NotificationObserver token;
    {
        NotificationCenter shortLived;
        token = shortLived.addObserver("N", [](const Notification&) {});
    }
    token.remove();
    EXPECT_FALSE(token.isActive());
}

TEST(DefaultNotificationCenter, ResetRemovesEveryObserver) {
    auto& center = NotificationCenter::defaultCenter();
    EXPECT_EQ(&center, &NotificationCenter::defaultCenter());
    int calls = 0;
    auto token = center.addObserver("N", [&](const Notification&) { ++calls; });
    center.post("N");
    resetSharedInstances();
    center.post("N");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kartova::foundation
