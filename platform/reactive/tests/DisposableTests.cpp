#include "reactive/Disposable.hpp"
#include "reactive/Lifetime.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartova::rx {
namespace {

TEST(DisposableTest, ActionRunsOnceAndIsReleased) {
    int runs = 0;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> weak = captured;
    auto disposable = ActionDisposable::make([&runs, captured] { ++runs; });
    captured.reset();
    EXPECT_FALSE(disposable->isDisposed());
    disposable->dispose();
    disposable->dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(disposable->isDisposed());
    EXPECT_TRUE(weak.expired());
}

TEST(DisposableTest, CompositeDisposesAllInOrderAndLateAdditionsAtOnce) {
    std::vector<std::string> order;
    auto composite = CompositeDisposable::make();
    composite->add([&order] { order.push_back("a"); });
    const auto removed = composite->add([&order] { order.push_back("removed"); });
    *composite += ActionDisposable::make([&order] { order.push_back("b"); });
    composite->remove(removed);
    composite->dispose();
    composite->dispose();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(composite->add([&order] { order.push_back("late"); }), 0u);
    EXPECT_EQ(order.back(), "late");
}

TEST(DisposableTest, CompositeEntryMayTouchTheCompositeWhileDisposing) {
    auto composite = CompositeDisposable::make();
    bool nestedRan = false;
    composite->add([composite, &nestedRan] { composite->add([&nestedRan] { nestedRan = true; }); });
    composite->dispose();
    EXPECT_TRUE(nestedRan);
}

TEST(DisposableTest, SerialDisposesThePreviousInnerAndLaterOnesAfterDisposal) {
    std::vector<std::string> order;
    auto serial = SerialDisposable::make();
    serial->setInner(ActionDisposable::make([&order] { order.push_back("first"); }));
    serial->setInner(ActionDisposable::make([&order] { order.push_back("second"); }));
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    serial->dispose();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    serial->setInner(ActionDisposable::make([&order] { order.push_back("third"); }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(serial->inner(), nullptr);
}

TEST(LifetimeTest, EndsWhenTheTokenGoesAway) {
    std::vector<std::string> order;
    auto token = std::make_unique<Lifetime::Token>();
    Lifetime lifetime(*token);
    lifetime.observeEnded([&order] { order.push_back("observer"); });
    auto detached = lifetime.observeEnded([&order] { order.push_back("detached"); });
    lifetime += ActionDisposable::make([&order] { order.push_back("disposable"); });
    detached->dispose();
    EXPECT_FALSE(lifetime.hasEnded());
    token.reset();
    EXPECT_TRUE(lifetime.hasEnded());
    EXPECT_EQ(order, (std::vector<std::string>{"observer", "disposable"}));
    lifetime.observeEnded([&order] { order.push_back("late"); });
    EXPECT_EQ(order.back(), "late");
}

TEST(LifetimeTest, MovedTokenKeepsTheLifetimeGoingAndAssignmentEndsTheOld) {
    bool firstEnded = false;
    Lifetime::Token first;
    first.lifetime().observeEnded([&firstEnded] { firstEnded = true; });
    Lifetime::Token moved(std::move(first));
    EXPECT_FALSE(firstEnded);
    moved = Lifetime::Token();
    EXPECT_TRUE(firstEnded);
    EXPECT_TRUE(Lifetime::ended().hasEnded());
}

}  // namespace
}  // namespace kartova::rx
