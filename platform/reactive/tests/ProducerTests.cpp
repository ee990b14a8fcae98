#include "Recorder.hpp"

#include <gtest/gtest.h>

namespace kartova::rx {
namespace {

using namespace testing;

TEST(ProducerTest, EachStartRunsTheHandlerAnew) {
    int starts = 0;
    IntProducer counting([&starts](const Observer<int, Err>& out, const Lifetime&) {
        out.sendValue(++starts);
        out.sendCompleted();
    });
    auto mapped = counting.map([](int x) { return x * 100; });
    EXPECT_EQ(starts, 0) << "building a chain starts nothing";
    auto first = std::make_shared<Log>();
    auto second = std::make_shared<Log>();
    mapped.start(recordInto<int, Err>(first));
    mapped.start(recordInto<int, Err>(second));
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(first->entries(), (Strings{"100", "completed"}));
    EXPECT_EQ(second->entries(), (Strings{"200", "completed"}));
}

TEST(ProducerTest, BasicProducers) {
    struct Case {
        const char* name;
        IntProducer producer;
        Strings expected;
    };
    const Case cases[] = {
        {"value", IntProducer::value(3), {"3", "completed"}},
        {"error", IntProducer::error("bad"), {"failed:bad"}},
        {"empty", IntProducer::empty(), {"completed"}},
        {"never", IntProducer::never(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<Log>();
        auto run = c.producer.start(recordInto<int, Err>(log));
        EXPECT_EQ(log->entries(), c.expected);
        run->dispose();
    }
}

TEST(ProducerTest, DisposingInterruptsAndEndsTheLifetimeOnce) {
    int ended = 0;
    std::optional<Observer<int, Err>> kept;
    IntProducer producer([&](const Observer<int, Err>& out, const Lifetime& lifetime) {
        kept = out;
        lifetime.observeEnded([&ended] { ++ended; });
        lifetime += ActionDisposable::make([&ended] { ++ended; });
        out.sendValue(1);
    });
    auto log = std::make_shared<Log>();
    auto run = producer.start(recordInto<int, Err>(log));
    EXPECT_EQ(ended, 0);
    run->dispose();
    run->dispose();
    kept->sendValue(2);
    kept->sendCompleted();
    EXPECT_EQ(log->entries(), (Strings{"1", "interrupted"}));
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(run->isDisposed());
}

TEST(ProducerTest, TerminatingByItselfEndsTheLifetimeOnceAndDisposeIsThenHarmless) {
    for (const char* how : {"completed", "failed"}) {
        SCOPED_TRACE(how);
        int ended = 0;
        IntProducer producer([&](const Observer<int, Err>& out, const Lifetime& lifetime) {
            lifetime.observeEnded([&ended] { ++ended; });
            std::string(how) == "failed" ? out.sendFailed("x") : out.sendCompleted();
        });
        auto log = std::make_shared<Log>();
        auto run = producer.start(recordInto<int, Err>(log));
        run->dispose();
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(log->size(), 1u);
    }
}

TEST(ProducerTest, HandlerThatDropsItsObserverInterruptsWhenTheRunIsReleased) {
    auto log = std::make_shared<Log>();
    IntProducer::never().start(recordInto<int, Err>(log));  // result ignored: nobody can send now
    EXPECT_EQ(log->entries(), (Strings{"interrupted"}));
}

TEST(ProducerTest, StartWithVariantsReportTheirEvents) {
    auto log = std::make_shared<Log>();
    auto twoThenFail = IntProducer([](const Observer<int, Err>& out, const Lifetime&) {
        out.sendValue(1);
        out.sendValue(2);
        out.sendFailed("x");
    });
    twoThenFail.startWithResult([log](const Result<int, Err>& result) {
        log->add(result.isSuccess() ? "ok " + std::to_string(result.value()) : "error " + result.error());
    });
    twoThenFail.startWithValues([log](const int& x) { log->add("value " + std::to_string(x)); });
    twoThenFail.startWithFailed([log](const Err& e) { log->add("failed " + e); });
    IntProducer::empty().startWithCompleted([log] { log->add("completed"); });
    IntProducer::never().startWithInterrupted([log] { log->add("interrupted"); });
    EXPECT_EQ(log->entries(), (Strings{"ok 1", "ok 2", "error x", "value 1", "value 2", "failed x", "completed",
                                       "interrupted"}));
}

TEST(ProducerTest, ProducerFromSignalObservesItPerStart) {
    auto [signal, input] = Signal<int, Err>::pipe();
    IntProducer producer(signal);
    auto first = std::make_shared<Log>();
    auto second = std::make_shared<Log>();
    auto run = producer.start(recordInto<int, Err>(first));
    input.sendValue(1);
    producer.start(recordInto<int, Err>(second));
    run->dispose();
    input.sendValue(2);
    input.sendCompleted();
    EXPECT_EQ(first->entries(), (Strings{"1", "interrupted"}));
    EXPECT_EQ(second->entries(), (Strings{"2", "completed"}));
}

TEST(ProducerTest, DisposingADownstreamRunInterruptsTheUpstreamRun) {
    auto upstream = std::make_shared<Log>();
    auto [signal, input] = Signal<int, Err>::pipe();
    auto run = IntProducer(signal)
                   .on({.interrupted = [upstream] { upstream->add("upstream interrupted"); }})
                   .map([](int x) { return x + 1; })
                   .filter([](int) { return true; })
                   .start();
    run->dispose();
    EXPECT_EQ(upstream->entries(), (Strings{"upstream interrupted"}));
}

TEST(ProducerTest, ThenRunsTheReplacementAfterCompletionOnly) {
    struct Case {
        const char* name;
        IntProducer first;
        Strings expected;
    };
    const Case cases[] = {
        {"completes", IntProducer::value(1), {"start replacement", "7", "completed"}},
        {"fails", IntProducer::error("x"), {"failed:x"}},
        {"interrupted",
         IntProducer([](const Observer<int, Err>& out, const Lifetime&) { out.sendInterrupted(); }),
         {"interrupted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<Log>();
        SignalProducer<std::string, Err> replacement([log](const Observer<std::string, Err>& out, const Lifetime&) {
            log->add("start replacement");
            out.sendValue("7");
            out.sendCompleted();
        });
        c.first.then(replacement).start(recordInto<std::string, Err>(log));
        EXPECT_EQ(log->entries(), c.expected);
    }
}

TEST(ProducerTest, RetryStartsAgainUpToTheGivenCount) {
    struct Case {
        std::size_t retries;
        int failuresBeforeSuccess;
        int expectedAttempts;
        Strings expected;
    };
    const Case cases[] = {
        {0, 1, 1, {"failed:attempt 1"}},
        {2, 2, 3, {"3", "completed"}},
        {2, 3, 3, {"failed:attempt 3"}},
        {5, 0, 1, {"1", "completed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "retries " << c.retries << " failures " << c.failuresBeforeSuccess);
        int attempts = 0;
        IntProducer flaky([&](const Observer<int, Err>& out, const Lifetime&) {
            ++attempts;
            if (attempts <= c.failuresBeforeSuccess) {
                out.sendFailed("attempt " + std::to_string(attempts));
            } else {
                out.sendValue(attempts);
                out.sendCompleted();
            }
        });
        auto log = std::make_shared<Log>();
        flaky.retry(c.retries).start(recordInto<int, Err>(log));
        EXPECT_EQ(attempts, c.expectedAttempts);
        EXPECT_EQ(log->entries(), c.expected);
    }
}

TEST(ProducerTest, FlatMapErrorSwitchesToTheReplacement) {
    auto log = std::make_shared<Log>();
    IntProducer([](const Observer<int, Err>& out, const Lifetime&) {
        out.sendValue(1);
        out.sendFailed("bad");
    })
        .flatMapError([](const Err& e) { return SignalProducer<int, int>::value(static_cast<int>(e.size())); })
        .start(recordInto<int, int>(log));
    EXPECT_EQ(log->entries(), (Strings{"1", "3", "completed"}));
}

TEST(ProducerTest, DisposingDuringFlatMapErrorReplacementInterruptsIt) {
    auto replacement = std::make_shared<Log>();
    auto run = IntProducer::error("x")
                   .flatMapError([replacement](const Err&) {
                       return IntProducer::never().on({.interrupted = [replacement] { replacement->add("interrupted"); }});
                   })
                   .start();
    run->dispose();
    EXPECT_EQ(replacement->entries(), (Strings{"interrupted"}));
}

}  // namespace
}  // namespace kartova::rx
