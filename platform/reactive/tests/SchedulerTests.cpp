#include "Recorder.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Sync.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace kartova::rx {
namespace {

using dispatch::DispatchQueue;
using namespace testing;

// Main-queue time is a ManualClock; the test moves it with advance().
class MainQueueSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DispatchQueue::main().bindToCurrentThread();
        DispatchQueue::main().setClock(clock);
    }
    void TearDown() override { DispatchQueue::main().reset(); }

    std::shared_ptr<dispatch::ManualClock> clock = std::make_shared<dispatch::ManualClock>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

TEST_F(MainQueueSchedulerTest, ObserveOnMainQueueDeliversLaterInOrder) {
    auto [signal, input] = Signal<int, Err>::pipe();
    signal.observeOn(QueueScheduler::main()).observe(recordInto<int, Err>(log));
    input.sendValue(1);
    input.sendValue(2);
    input.sendCompleted();
    EXPECT_EQ(log->size(), 0u) << "queue scheduler never runs inline";
    DispatchQueue::main().drain();
    EXPECT_EQ(log->entries(), (Strings{"1", "2", "completed"}));
}

TEST_F(MainQueueSchedulerTest, ObserveOnMainQueueFromAnotherThread) {
    auto [signal, input] = Signal<int, Err>::pipe();
    std::thread::id deliveredOn;
    signal.observeOn(QueueScheduler::main()).observe([&](const Event<int, Err>& event) {
        deliveredOn = std::this_thread::get_id();
        log->add(testing::describe(event));
    });
    std::thread sender([in = input] {
        in.sendValue(5);
        in.sendCompleted();
    });
    sender.join();
    EXPECT_TRUE(DispatchQueue::main().runUntil([&] { return log->size() == 2; }));
    EXPECT_EQ(log->entries(), (Strings{"5", "completed"}));
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
}

TEST_F(MainQueueSchedulerTest, DelayHoldsValuesAndCompletionButNotFailure) {
    auto [signal, input] = Signal<int, Err>::pipe();
    signal.delay(2.0, QueueScheduler::main()).observe(recordInto<int, Err>(log));
    input.sendValue(1);
    DispatchQueue::main().advance(1.0);
    input.sendValue(2);
    DispatchQueue::main().advance(0.999);
    EXPECT_EQ(log->size(), 0u);
    DispatchQueue::main().advance(0.001);
    EXPECT_EQ(log->entries(), (Strings{"1"}));
    input.sendFailed("x");
    DispatchQueue::main().drain();
    EXPECT_EQ(log->entries(), (Strings{"1", "failed:x"})) << "failure overtakes the delayed value 2";
    DispatchQueue::main().advance(5.0);
    EXPECT_EQ(log->entries(), (Strings{"1", "failed:x"}));
}

TEST_F(MainQueueSchedulerTest, TimerTicksOnTheMainClockUntilDisposed) {
    auto ticks = std::make_shared<std::vector<TimeInterval>>();
    const auto start = DispatchQueue::main().now();
    auto run = SignalProducer<TimeInterval, NoError>::timer(1.5, QueueScheduler::main()).startWithValues([ticks](const TimeInterval& t) {
        ticks->push_back(t);
    });
    DispatchQueue::main().advance(1.4);
    EXPECT_TRUE(ticks->empty());
    DispatchQueue::main().advance(3.2);  // to 4.6: ticks at 1.5, 3.0, 4.5
    ASSERT_EQ(ticks->size(), 3u);
    for (std::size_t i = 0; i < ticks->size(); ++i) EXPECT_NEAR((*ticks)[i] - start, 1.5 * static_cast<double>(i + 1), 1e-9);
    run->dispose();
    DispatchQueue::main().advance(10);
    EXPECT_EQ(ticks->size(), 3u);
}

TEST_F(MainQueueSchedulerTest, TimerWithTakeFirstStopsItself) {
    SignalProducer<TimeInterval, NoError>::timer(1, QueueScheduler::main())
        .takeFirst(2)
        .map([](TimeInterval) { return 1; })
        .start(recordInto<int, NoError>(log));
    DispatchQueue::main().advance(5);
    EXPECT_EQ(log->entries(), (Strings{"1", "1", "completed"}));
}

TEST_F(MainQueueSchedulerTest, DisposingBeforeADelayedActionRunsCancelsIt) {
    int runs = 0;
    auto pending = QueueScheduler::main()->scheduleAfter(1.0, [&runs] { ++runs; });
    pending->dispose();
    DispatchQueue::main().advance(2.0);
    EXPECT_EQ(runs, 0);
    QueueScheduler::main()->scheduleAfter(1.0, [&runs] { ++runs; });
    DispatchQueue::main().advance(2.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(MainQueueSchedulerTest, StartOnRunsTheHandlerOnTheQueueUnlessDisposedFirst) {
    int starts = 0;
    IntProducer counting([&starts](const Observer<int, Err>& out, const Lifetime&) {
        ++starts;
        out.sendValue(starts);
        out.sendCompleted();
    });
    counting.startOn(QueueScheduler::main()).start(recordInto<int, Err>(log));
    EXPECT_EQ(starts, 0);
    DispatchQueue::main().drain();
    EXPECT_EQ(log->entries(), (Strings{"1", "completed"}));

    auto cancelled = counting.startOn(QueueScheduler::main()).start();
    cancelled->dispose();
    DispatchQueue::main().drain();
    EXPECT_EQ(starts, 1);
}

TEST_F(MainQueueSchedulerTest, UISchedulerRunsInlineOnTheMainThreadOnlyWhenNothingOfItsOwnWaits) {
    auto order = std::make_shared<Log>();
    UIScheduler::shared()->schedule([order] { order->add("inline"); });
    EXPECT_EQ(order->entries(), (Strings{"inline"}));

    std::thread other([order] { UIScheduler::shared()->schedule([order] { order->add("from other thread"); }); });
    other.join();
    // The first action waits on the main queue, so this one must queue behind it to keep order.
    UIScheduler::shared()->schedule([order] { order->add("after it"); });
    EXPECT_EQ(order->size(), 1u);
    DispatchQueue::main().drain();
    EXPECT_EQ(order->entries(), (Strings{"inline", "from other thread", "after it"}));
    UIScheduler::shared()->schedule([order] { order->add("inline again"); });
    EXPECT_EQ(order->size(), 4u);
}

TEST(SchedulerTest, QueueSchedulerRunsOnItsSerialQueueInOrder) {
    auto queue = DispatchQueue::create("rx.test");
    auto scheduler = std::make_shared<QueueScheduler>(queue);
    auto log = std::make_shared<Log>();
    dispatch::DispatchSemaphore done(0);
    std::atomic<bool> onQueue{true};
    auto [signal, input] = Signal<int, Err>::pipe();
    signal.observeOn(scheduler).observe([&, log](const Event<int, Err>& event) {
        if (!queue->isCurrent()) onQueue = false;
        log->add(testing::describe(event));
        if (event.isTerminating()) done.signal();
    });
    for (int i = 0; i < 100; ++i) input.sendValue(i);
    input.sendCompleted();
    ASSERT_TRUE(done.wait(5.0));
    auto entries = log->entries();
    ASSERT_EQ(entries.size(), 101u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(entries[static_cast<std::size_t>(i)], std::to_string(i));
    EXPECT_TRUE(onQueue);
}

TEST(SchedulerTest, ImmediateSchedulerRunsInlineAndRefusesToWait) {
    int runs = 0;
    ImmediateScheduler::shared()->schedule([&runs] { ++runs; });
    ImmediateScheduler::shared()->scheduleAfter(0, [&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_THROW(ImmediateScheduler::shared()->scheduleAfter(0.5, [] {}), std::logic_error);
}

}  // namespace
}  // namespace kartova::rx
