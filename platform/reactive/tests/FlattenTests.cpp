#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <map>

namespace kartova::rx {
namespace {

using namespace testing;

// Outer values are names of inner pipes; the test drives outer and inner pipes by hand, so the
// order in which each strategy starts, forwards and finishes is visible.
class FlattenTest : public ::testing::TestWithParam<FlattenStrategy> {
protected:
    void SetUp() override {
        for (const char* name : {"a", "b", "c"}) {
            auto pipe = Signal<int, Err>::pipe();
            inners.emplace(name, pipe);
        }
        auto starts = startLog;
        auto pipes = inners;
        result = SignalProducer<std::string, Err>(outer.output).flatMap(GetParam(), [starts, pipes](const std::string& name) {
            return IntProducer([starts, pipes, name](const Observer<int, Err>& out, const Lifetime& lifetime) {
                starts->add("start " + name);
                lifetime += pipes.at(name).output.observe(out);
            });
        });
    }

    void send(const std::string& name, int value) { inners.at(name).input.sendValue(value); }
    void complete(const std::string& name) { inners.at(name).input.sendCompleted(); }

    Signal<std::string, Err>::Pipe outer = Signal<std::string, Err>::pipe();
    std::map<std::string, Signal<int, Err>::Pipe> inners;
    std::shared_ptr<Log> startLog = std::make_shared<Log>();
    std::shared_ptr<Log> log = std::make_shared<Log>();
    std::optional<SignalProducer<int, Err>> result;
};

TEST_P(FlattenTest, OrdersInnerEventsByStrategy) {
    result->start(recordInto<int, Err>(log));
    outer.input.sendValue("a");
    send("a", 1);
    outer.input.sendValue("b");
    send("a", 2);
    send("b", 10);
    complete("a");
    send("b", 11);
    outer.input.sendCompleted();
    complete("b");

    switch (GetParam()) {
    case FlattenStrategy::merge:
        EXPECT_EQ(startLog->entries(), (Strings{"start a", "start b"}));
        EXPECT_EQ(log->entries(), (Strings{"1", "2", "10", "11", "completed"}));
        break;
    case FlattenStrategy::concat:
        // b starts only when a completes, so b's values sent before that are missed (hot pipe).
        EXPECT_EQ(startLog->entries(), (Strings{"start a", "start b"}));
        EXPECT_EQ(log->entries(), (Strings{"1", "2", "11", "completed"}));
        break;
    case FlattenStrategy::latest:
        // b replaces a: a's later values are dropped.
        EXPECT_EQ(startLog->entries(), (Strings{"start a", "start b"}));
        EXPECT_EQ(log->entries(), (Strings{"1", "10", "11", "completed"}));
        break;
    }
}

TEST_P(FlattenTest, CompletesOnlyAfterOuterAndActiveInnerComplete) {
    result->start(recordInto<int, Err>(log));
    outer.input.sendValue("a");
    outer.input.sendCompleted();
    EXPECT_EQ(log->size(), 0u);
    complete("a");
    EXPECT_EQ(log->entries(), (Strings{"completed"}));
}

TEST_P(FlattenTest, InnerFailureFailsTheResultAndStopsTheOthers) {
    result->start(recordInto<int, Err>(log));
    outer.input.sendValue("a");
    outer.input.sendValue("b");
    inners.at("b").input.sendFailed("inner");
    if (GetParam() == FlattenStrategy::concat) {
        // b is still queued behind a; it fails once it runs.
        EXPECT_EQ(log->size(), 0u);
        complete("a");
        inners.at("b").input.sendFailed("too late: b's pipe already failed");
        EXPECT_EQ(log->entries(), (Strings{"failed:inner"}));
        return;
    }
    send("a", 1);
    EXPECT_EQ(log->entries(), (Strings{"failed:inner"}));
}

TEST_P(FlattenTest, OuterFailureFailsAtOnce) {
    result->start(recordInto<int, Err>(log));
    outer.input.sendValue("a");
    outer.input.sendFailed("outer");
    send("a", 1);
    EXPECT_EQ(log->entries(), (Strings{"failed:outer"}));
}

TEST_P(FlattenTest, DisposingInterruptsEveryRunningInner) {
    auto interrupted = std::make_shared<Log>();
    auto run = SignalProducer<int, Err>::value(2)
                   .flatMap(GetParam(), [interrupted](int count) {
                       std::vector<IntProducer> never;
                       for (int i = 0; i < count; ++i) {
                           never.push_back(IntProducer::never().on({.interrupted = [interrupted, i] {
                               interrupted->add("inner " + std::to_string(i));
                           }}));
                       }
                       return IntProducer::merge(never);
                   })
                   .start(recordInto<int, Err>(log));
    run->dispose();
    EXPECT_EQ(log->entries(), (Strings{"interrupted"}));
    EXPECT_EQ(interrupted->entries(), (Strings{"inner 0", "inner 1"}));
}

INSTANTIATE_TEST_SUITE_P(Strategies, FlattenTest,
                         ::testing::Values(FlattenStrategy::merge, FlattenStrategy::concat, FlattenStrategy::latest),
                         [](const auto& info) {
                             switch (info.param) {
                             case FlattenStrategy::merge:
                                 return "merge";
                             case FlattenStrategy::concat:
                                 return "concat";
                             case FlattenStrategy::latest:
                                 return "latest";
                             }
                             return "unknown";
                         });

TEST(FlatMapTest, SynchronousInnersByStrategy) {
    struct Case {
        FlattenStrategy strategy;
        Strings expected;
    };
    const Case cases[] = {
        {FlattenStrategy::merge, {"1", "10", "2", "20", "completed"}},
        {FlattenStrategy::concat, {"1", "10", "2", "20", "completed"}},
        {FlattenStrategy::latest, {"1", "10", "2", "20", "completed"}},
    };
    for (const auto& c : cases) {
        auto log = std::make_shared<Log>();
        IntProducer::merge({IntProducer::value(1), IntProducer::value(2)})
            .flatMap(c.strategy, [](int x) { return IntProducer::merge({IntProducer::value(x), IntProducer::value(x * 10)}); })
            .start(recordInto<int, Err>(log));
        EXPECT_EQ(log->entries(), c.expected);
    }
}

TEST(FlatMapTest, ConcatOfManySynchronousInnersDoesNotNest) {
    constexpr int count = 20000;  // would overflow the stack if each inner started inside the last
    SignalProducer<int, Err> numbers([](const Observer<int, Err>& out, const Lifetime&) {
        for (int i = 0; i < count; ++i) out.sendValue(i);
        out.sendCompleted();
    });
    long long sum = 0;
    int completions = 0;
    numbers.flatMap(FlattenStrategy::concat, [](int x) { return IntProducer::value(x); })
        .start(Observer<int, Err>({.value = [&sum](const int& x) { sum += x; }, .completed = [&completions] { ++completions; }}));
    EXPECT_EQ(sum, static_cast<long long>(count) * (count - 1) / 2);
    EXPECT_EQ(completions, 1);
}

TEST(FlatMapTest, NoErrorOuterTakesTheInnerErrorType) {
    auto log = std::make_shared<Log>();
    SignalProducer<bool, NoError>::value(true)
        .flatMap(FlattenStrategy::latest, [](bool valid) {
            return valid ? SignalProducer<int, Err>::error("expired") : SignalProducer<int, Err>::value(1);
        })
        .start(recordInto<int, Err>(log));
    EXPECT_EQ(log->entries(), (Strings{"failed:expired"}));
}

}  // namespace
}  // namespace kartova::rx
