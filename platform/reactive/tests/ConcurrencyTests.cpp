#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kartova::rx {
namespace {

using testing::Err;

/// Fails the test if two events ever overlap, or if anything follows a terminal event.
class GrammarChecker {
public:
    template <class V, class E>
    Observer<V, E> observer() {
        return Observer<V, E>([this](const Event<V, E>& event) {
            if (inside_.exchange(true)) overlapped_ = true;
            if (terminated_) afterTerminal_ = true;
            if (event.isValue()) ++values_;
            if (event.isTerminating()) {
                terminated_ = true;
                ++terminals_;
            }
            inside_ = false;
        });
    }
    void expectSound(int expectedValues) const {
        EXPECT_FALSE(overlapped_) << "events were delivered concurrently";
        EXPECT_FALSE(afterTerminal_) << "an event followed the terminal event";
        if (expectedValues >= 0) {
            EXPECT_EQ(values_.load(), expectedValues);
        }
        EXPECT_EQ(terminals_.load(), 1);
    }

private:
    std::atomic<bool> inside_{false};
    std::atomic<bool> overlapped_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> afterTerminal_{false};
    std::atomic<int> values_{0};
    std::atomic<int> terminals_{0};
};

constexpr int kThreads = 6;
constexpr int kPerThread = 2000;

template <class F>
void onThreads(int count, F body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) threads.emplace_back([&body, t] { body(t); });
    for (auto& thread : threads) thread.join();
}

TEST(ConcurrencyTest, SendsFromManyThreadsAreSerializedThroughAChain) {
    GrammarChecker direct;
    GrammarChecker chained;
    auto [signal, input] = Signal<int, Err>::pipe();
    signal.observe(direct.observer<int, Err>());
    signal.map([](int x) { return x * 2; }).filter([](int x) { return x % 4 == 0; }).observe(chained.observer<int, Err>());
    onThreads(kThreads, [&input](int) {
        for (int i = 0; i < kPerThread; ++i) input.sendValue(i);
    });
    input.sendCompleted();
    direct.expectSound(kThreads * kPerThread);
    chained.expectSound(kThreads * kPerThread / 2);
}

TEST(ConcurrencyTest, TerminationRacingWithSendsEndsTheStreamOnce) {
    for (int round = 0; round < 20; ++round) {
        GrammarChecker checker;
        auto [signal, input] = Signal<int, Err>::pipe();
        signal.observe(checker.observer<int, Err>());
        onThreads(kThreads, [&input](int t) {
            for (int i = 0; i < 200; ++i) {
                if (t == 0 && i == 100) input.sendFailed("x");
                if (t == 1 && i == 150) input.sendCompleted();
                input.sendValue(i);
            }
        });
        checker.expectSound(-1);
    }
}

TEST(ConcurrencyTest, DisposingWhileOtherThreadsSendInterruptsOnce) {
    GrammarChecker checker;
    auto [signal, input] = Signal<int, Err>::pipe();
    auto run = SignalProducer<int, Err>(signal).map([](int x) { return x + 1; }).start(checker.observer<int, Err>());
    onThreads(kThreads, [&](int t) {
        for (int i = 0; i < 500; ++i) {
            if (t == 0 && i == 250) run->dispose();
            input.sendValue(i);
        }
    });
    checker.expectSound(-1);
}

TEST(ConcurrencyTest, CombineLatestAndMergeFlattenFedFromSeveralThreads) {
    GrammarChecker combined;
    GrammarChecker flattened;
    auto a = Signal<int, Err>::pipe();
    auto b = Signal<int, Err>::pipe();
    combineLatest(a.output, b.output).observe(combined.observer<std::tuple<int, int>, Err>());
    auto source = Signal<int, Err>::pipe();
    SignalProducer<int, Err>(source.output)
        .flatMap(FlattenStrategy::merge, [](int x) { return SignalProducer<int, Err>::merge({SignalProducer<int, Err>::value(x), SignalProducer<int, Err>::value(x)}); })
        .start(flattened.observer<int, Err>());
    a.input.sendValue(0);
    b.input.sendValue(0);
    onThreads(kThreads, [&](int t) {
        const auto& in = t % 2 ? a.input : b.input;
        for (int i = 0; i < kPerThread; ++i) {
            in.sendValue(i);
            source.input.sendValue(i);
        }
    });
    a.input.sendCompleted();
    b.input.sendCompleted();
    source.input.sendCompleted();
    combined.expectSound(1 + kThreads * kPerThread);
    flattened.expectSound(2 * kThreads * kPerThread);
}

TEST(ConcurrencyTest, DownstreamEndingWhileUpstreamsSendFromOtherThreadsDoesNotDeadlock) {
    // Ending the run interrupts both upstream runs from whichever thread ended it, while the
    // other thread is in the middle of sending through its upstream.
    for (int round = 0; round < 30; ++round) {
        GrammarChecker checker;
        auto a = Signal<int, Err>::pipe();
        auto b = Signal<int, Err>::pipe();
        combineLatest(SignalProducer<int, Err>(a.output), SignalProducer<int, Err>(b.output))
            .takeFirst(100)
            .start(checker.observer<std::tuple<int, int>, Err>());
        onThreads(2, [&](int t) {
            const auto& in = t == 0 ? a.input : b.input;
            for (int i = 0; i < 1000; ++i) in.sendValue(i);
        });
        checker.expectSound(100);
    }
}

TEST(ConcurrencyTest, FlatMapLatestWithInnersCompletingOnOtherThreads) {
    GrammarChecker checker;
    auto source = Signal<int, Err>::pipe();
    std::vector<std::thread> workers;
    std::mutex workersMutex;
    SignalProducer<int, Err>(source.output)
        .flatMap(FlattenStrategy::latest,
                 [&](int x) {
                     return SignalProducer<int, Err>([&, x](const Observer<int, Err>& out, const Lifetime&) {
                         std::lock_guard lock(workersMutex);
                         workers.emplace_back([out, x] {
                             out.sendValue(x);
                             out.sendCompleted();
                         });
                     });
                 })
        .start(checker.observer<int, Err>());
    for (int i = 0; i < 200; ++i) source.input.sendValue(i);
    source.input.sendCompleted();
    for (auto& worker : workers) worker.join();
    checker.expectSound(-1);
}

}  // namespace
}  // namespace kartova::rx
