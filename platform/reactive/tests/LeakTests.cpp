#include "Recorder.hpp"

#include "dispatch/MainQueue.hpp"

#include <gtest/gtest.h>

namespace kartova::rx {
namespace {

using testing::Err;
using testing::IntProducer;

// A token captured by every closure under test: once it expires, those closures are gone.
struct Tracked {
    std::shared_ptr<int> token = std::make_shared<int>(0);
    std::weak_ptr<int> weak = token;
    std::shared_ptr<int> take() { return std::move(token); }
    bool released() const { return weak.expired(); }
};

class LeakTest : public ::testing::Test {
protected:
    void SetUp() override {
        dispatch::DispatchQueue::main().bindToCurrentThread();
        dispatch::DispatchQueue::main().setClock(std::make_shared<dispatch::ManualClock>());
    }
    void TearDown() override { dispatch::DispatchQueue::main().reset(); }
};

TEST_F(LeakTest, CompletedChainReleasesObserversAndOperatorClosures) {
    Tracked observer;
    Tracked op;
    {
        auto [signal, input] = Signal<int, Err>::pipe();
        auto run = IntProducer(signal)
                       .map([t = op.take()](int x) { return x + *t; })
                       .flatMap(FlattenStrategy::latest, [](int x) { return IntProducer::value(x); })
                       .startWithValues([t = observer.take()](const int&) {});
        input.sendValue(1);
        input.sendCompleted();
        EXPECT_TRUE(observer.released());
        // The chain's producer value still holds the map closure until it goes out of scope.
    }
    EXPECT_TRUE(op.released());
}

TEST_F(LeakTest, DisposedRunReleasesEverythingEvenWhenTheSourceLivesOn) {
    Tracked observer;
    Tracked inner;
    auto [signal, input] = Signal<int, Err>::pipe();
    auto run = IntProducer(signal)
                   .flatMap(FlattenStrategy::merge,
                            [t = inner.take()](int) {
                                return IntProducer::never().on({.value = [t](const int&) {}});
                            })
                   .startWithValues([t = observer.take()](const int&) {});
    input.sendValue(1);
    run->dispose();
    EXPECT_TRUE(observer.released());
    input.sendValue(2);  // the source lives on; nothing of the disposed run may be left in it
    run.reset();
    EXPECT_TRUE(inner.released());
}

TEST_F(LeakTest, TimerAndDelayReleaseTheirClosuresWhenDisposed) {
    Tracked timer;
    Tracked delayed;
    auto timerRun = SignalProducer<TimeInterval, NoError>::timer(60, QueueScheduler::main())
                        .startWithValues([t = timer.take()](const TimeInterval&) {});
    auto [signal, input] = Signal<int, Err>::pipe();
    auto delayRun = IntProducer(signal).delay(120, QueueScheduler::main()).startWithValues([t = delayed.take()](const int&) {});
    input.sendValue(1);
    timerRun->dispose();
    delayRun->dispose();
    EXPECT_TRUE(timer.released());
    EXPECT_TRUE(delayed.released());
}

TEST_F(LeakTest, ObserveOnMainQueueReleasesAfterDeliveryOrReset) {
    Tracked delivered;
    Tracked dropped;
    IntProducer::value(1).observeOn(QueueScheduler::main()).startWithValues([t = delivered.take()](const int&) {});
    dispatch::DispatchQueue::main().drain();
    EXPECT_TRUE(delivered.released());
    IntProducer::value(1).observeOn(QueueScheduler::main()).startWithValues([t = dropped.take()](const int&) {});
    EXPECT_FALSE(dropped.released());
    dispatch::DispatchQueue::main().reset();
    EXPECT_TRUE(dropped.released());
}

TEST_F(LeakTest, TakeDuringReleasesWhenTheLifetimeEnds) {
    Tracked observer;
    auto token = std::make_unique<Lifetime::Token>();
    MutableProperty<int> property(0);
    property.producer().takeDuring(Lifetime(*token)).startWithValues([t = observer.take()](const int&) {});
    EXPECT_FALSE(observer.released());
    token.reset();
    EXPECT_TRUE(observer.released());
}

TEST_F(LeakTest, PipeObserversAreReleasedWhenThePipeGoesAway) {
    Tracked observer;
    {
        auto pipe = Signal<int, NoError>::pipe();
        pipe.output.map([](int x) { return x; }).observeValues([t = observer.take()](const int&) {});
        pipe.input.sendValue(1);
    }
    EXPECT_TRUE(observer.released());
}

TEST_F(LeakTest, RetryReleasesEveryAttempt) {
    Tracked handler;
    {
        IntProducer failing([t = handler.take()](const Observer<int, Err>& out, const Lifetime&) { out.sendFailed("x"); });
        failing.retry(3).start();
    }
    EXPECT_TRUE(handler.released());
}

}  // namespace
}  // namespace kartova::rx
