#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace kartova::rx {
namespace {

using namespace testing;

IntEvent v(int value) { return IntEvent::value(value); }
IntEvent failed(Err error) { return IntEvent::failed(std::move(error)); }
const IntEvent completed = IntEvent::completed();
const IntEvent interrupted = IntEvent::interrupted();

// Each case sends `input` into a pipe, applies one operator and records what comes out.
struct OperatorCase {
    const char* name;
    std::vector<IntEvent> input;
    std::function<void(const IntSignal&, const std::shared_ptr<Log>&)> apply;
    Strings expected;
};

template <class V, class E>
auto into(const std::shared_ptr<Log>& log) {
    return recordInto<V, E>(log);
}

class SignalOperatorTest : public ::testing::TestWithParam<OperatorCase> {};

TEST_P(SignalOperatorTest, TurnsInputEventsIntoExpectedOutput) {
    const auto& c = GetParam();
    auto log = std::make_shared<Log>();
    auto [signal, input] = IntSignal::pipe();
    c.apply(signal, log);
    for (const auto& event : c.input) input.send(event);
    EXPECT_EQ(log->entries(), c.expected);
}

const OperatorCase operatorCases[] = {
    {"map", {v(1), v(2), completed},
     [](const IntSignal& s, const auto& log) { s.map([](int x) { return std::to_string(x * 10); }).observe(into<std::string, Err>(log)); },
     {"10", "20", "completed"}},
    {"mapPassesFailure", {v(1), failed("x"), v(2)},
     [](const IntSignal& s, const auto& log) { s.map([](int x) { return x + 1; }).observe(into<int, Err>(log)); },
     {"2", "failed:x"}},
    {"filter", {v(1), v(2), v(3), v(4), completed},
     [](const IntSignal& s, const auto& log) { s.filter([](int x) { return x % 2 == 0; }).observe(into<int, Err>(log)); },
     {"2", "4", "completed"}},
    {"mapError", {v(1), failed("x")},
     [](const IntSignal& s, const auto& log) {
         s.mapError([](const Err& e) { return static_cast<int>(e.size()) + 40; }).observe(into<int, int>(log));
     },
     {"1", "failed:41"}},
    {"mapErrorKeepsCompletion", {v(1), completed},
     [](const IntSignal& s, const auto& log) {
         s.mapError([](const Err& e) { return static_cast<int>(e.size()); }).observe(into<int, int>(log));
     },
     {"1", "completed"}},
    {"takeFirstTwo", {v(1), v(2), v(3), completed},
     [](const IntSignal& s, const auto& log) { s.takeFirst(2).observe(into<int, Err>(log)); },
     {"1", "2", "completed"}},
    {"takeFirstZeroCompletesAtOnce", {v(1)},
     [](const IntSignal& s, const auto& log) { s.takeFirst(0).observe(into<int, Err>(log)); },
     {"completed"}},
    {"takeFirstMoreThanSent", {v(1), failed("x")},
     [](const IntSignal& s, const auto& log) { s.takeFirst(5).observe(into<int, Err>(log)); },
     {"1", "failed:x"}},
    {"skipRepeats", {v(1), v(1), v(2), v(2), v(1), completed},
     [](const IntSignal& s, const auto& log) { s.skipRepeats().observe(into<int, Err>(log)); },
     {"1", "2", "1", "completed"}},
    {"skipRepeatsWithPredicate", {v(1), v(3), v(2), v(4), v(7)},
     [](const IntSignal& s, const auto& log) {
         s.skipRepeats([](int a, int b) { return a % 2 == b % 2; }).observe(into<int, Err>(log));
     },
     {"1", "2", "7"}},
    {"collect", {v(1), v(2), v(3), completed},
     [](const IntSignal& s, const auto& log) { s.collect().observe(into<std::vector<int>, Err>(log)); },
     {"[1,2,3]", "completed"}},
    {"collectNothing", {completed},
     [](const IntSignal& s, const auto& log) { s.collect().observe(into<std::vector<int>, Err>(log)); },
     {"[]", "completed"}},
    {"collectFailureDropsValues", {v(1), failed("x")},
     [](const IntSignal& s, const auto& log) { s.collect().observe(into<std::vector<int>, Err>(log)); },
     {"failed:x"}},
    {"collectInterrupted", {v(1), interrupted},
     [](const IntSignal& s, const auto& log) { s.collect().observe(into<std::vector<int>, Err>(log)); },
     {"interrupted"}},
    {"observeOnImmediate", {v(1), completed},
     [](const IntSignal& s, const auto& log) { s.observeOn(ImmediateScheduler::shared()).observe(into<int, Err>(log)); },
     {"1", "completed"}},
    {"onHooksRunBeforeForwarding", {v(1), failed("x")},
     [](const IntSignal& s, const auto& log) {
         s.on({.value = [log](const int& x) { log->add("hook value " + std::to_string(x)); },
               .failed = [log](const Err& e) { log->add("hook failed " + e); },
               .terminated = [log] { log->add("hook terminated"); },
               .disposed = [log] { log->add("hook disposed"); }})
             .observe(into<int, Err>(log));
     },
     {"hook value 1", "1", "hook failed x", "hook terminated", "failed:x", "hook disposed"}},
};

INSTANTIATE_TEST_SUITE_P(Operators, SignalOperatorTest, ::testing::ValuesIn(operatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PromoteErrorTest, NoErrorStreamTakesAnyErrorType) {
    auto log = std::make_shared<Log>();
    auto [signal, input] = Signal<int, NoError>::pipe();
    signal.promoteError<Err>().observe(recordInto<int, Err>(log));
    input.sendValue(1);
    input.sendCompleted();
    EXPECT_EQ(log->entries(), (Strings{"1", "completed"}));

    auto plog = std::make_shared<Log>();
    SignalProducer<int, NoError>::value(7).promoteError<Err>().start(recordInto<int, Err>(plog));
    EXPECT_EQ(plog->entries(), (Strings{"7", "completed"}));
}

// Binary operators: events of `a` and `b` interleaved in the order given.
struct BinaryStep {
    char source;  // 'a' or 'b'
    IntEvent event;
};
struct BinaryCase {
    const char* name;
    std::vector<BinaryStep> steps;
    Strings combineLatest;
    Strings zip;
    Strings merge;
};

class BinaryOperatorTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(BinaryOperatorTest, CombineLatestZipAndMerge) {
    const auto& c = GetParam();
    auto latest = std::make_shared<Log>();
    auto zipped = std::make_shared<Log>();
    auto merged = std::make_shared<Log>();
    auto a = IntSignal::pipe();
    auto b = IntSignal::pipe();
    combineLatest(a.output, b.output).observe(recordInto<std::tuple<int, int>, Err>(latest));
    zip(a.output, b.output).observe(recordInto<std::tuple<int, int>, Err>(zipped));
    IntSignal::merge({a.output, b.output}).observe(recordInto<int, Err>(merged));
    for (const auto& step : c.steps) (step.source == 'a' ? a.input : b.input).send(step.event);
    EXPECT_EQ(latest->entries(), c.combineLatest) << "combineLatest";
    EXPECT_EQ(zipped->entries(), c.zip) << "zip";
    EXPECT_EQ(merged->entries(), c.merge) << "merge";
}

const BinaryCase binaryCases[] = {
    {"interleaved",
     {{'a', v(1)}, {'a', v(2)}, {'b', v(10)}, {'a', v(3)}, {'b', v(20)}, {'a', completed}, {'b', v(30)}, {'b', completed}},
     {"(2,10)", "(3,10)", "(3,20)", "(3,30)", "completed"},
     {"(1,10)", "(2,20)", "(3,30)", "completed"},
     {"1", "2", "10", "3", "20", "30", "completed"}},
    {"failureEndsAll",
     {{'a', v(1)}, {'b', v(2)}, {'b', failed("x")}, {'a', v(3)}},
     {"(1,2)", "failed:x"},
     {"(1,2)", "failed:x"},
     {"1", "2", "failed:x"}},
    {"interruptionEndsAll",
     {{'a', v(1)}, {'a', interrupted}, {'b', v(2)}},
     {"interrupted"},
     {"interrupted"},
     {"1", "interrupted"}},
    {"zipCompletesWhenCompletedSideIsUsedUp",
     {{'a', v(1)}, {'a', completed}, {'b', v(10)}, {'b', v(20)}},
     {"(1,10)", "(1,20)"},
     {"(1,10)", "completed"},
     {"1", "10", "20"}},
};

INSTANTIATE_TEST_SUITE_P(Binary, BinaryOperatorTest, ::testing::ValuesIn(binaryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TakeTest, TakeUntilSignalCompletesOnTriggerValueOrCompletion) {
    for (const bool byCompletion : {false, true}) {
        auto log = std::make_shared<Log>();
        auto [signal, input] = IntSignal::pipe();
        auto trigger = Signal<Unit, NoError>::pipe();
        signal.takeUntil(trigger.output).observe(recordInto<int, Err>(log));
        input.sendValue(1);
        if (byCompletion) {
            trigger.input.sendCompleted();
        } else {
            trigger.input.sendValue(Unit{});
        }
        input.sendValue(2);
        EXPECT_EQ(log->entries(), (Strings{"1", "completed"})) << "byCompletion=" << byCompletion;
    }
}

TEST(TakeTest, TakeUntilProducerThatFiresAtStartSendsNothing) {
    int started = 0;
    IntProducer source([&started](const Observer<int, Err>& out, const Lifetime&) {
        ++started;
        out.sendValue(1);
    });
    auto log = std::make_shared<Log>();
    source.takeUntil(SignalProducer<Unit, NoError>::value(Unit{})).start(recordInto<int, Err>(log));
    EXPECT_EQ(log->entries(), (Strings{"completed"}));
    EXPECT_EQ(started, 0);
}

TEST(TakeTest, TakeUntilProducerLetsValuesThroughUntilTriggerFires) {
    auto trigger = Signal<Unit, NoError>::pipe();
    auto source = IntSignal::pipe();
    auto log = std::make_shared<Log>();
    IntProducer(source.output).takeUntil(SignalProducer<Unit, NoError>(trigger.output)).start(recordInto<int, Err>(log));
    source.input.sendValue(1);
    trigger.input.sendValue(Unit{});
    source.input.sendValue(2);
    EXPECT_EQ(log->entries(), (Strings{"1", "completed"}));
}

TEST(TakeTest, TakeDuringCompletesWhenTheLifetimeEnds) {
    auto log = std::make_shared<Log>();
    auto [signal, input] = IntSignal::pipe();
    auto token = std::make_unique<Lifetime::Token>();
    signal.takeDuring(Lifetime(*token)).observe(recordInto<int, Err>(log));
    input.sendValue(1);
    token.reset();
    input.sendValue(2);
    EXPECT_EQ(log->entries(), (Strings{"1", "completed"}));

    auto late = std::make_shared<Log>();
    IntProducer::value(5).takeDuring(Lifetime::ended()).start(recordInto<int, Err>(late));
    EXPECT_EQ(late->entries(), (Strings{"completed"}));
}

TEST(TakeTest, TakeFirstOnProducerInterruptsTheRestOfTheRun) {
    int sentAfterStop = 0;
    bool upstreamEnded = false;
    IntProducer counting([&](const Observer<int, Err>& out, const Lifetime& lifetime) {
        lifetime.observeEnded([&upstreamEnded] { upstreamEnded = true; });
        for (int i = 1; i <= 5; ++i) {
            if (lifetime.hasEnded()) ++sentAfterStop;
            out.sendValue(i);
        }
        out.sendCompleted();
    });
    auto log = std::make_shared<Log>();
    counting.takeFirst(2).start(recordInto<int, Err>(log));
    EXPECT_EQ(log->entries(), (Strings{"1", "2", "completed"}));
    EXPECT_TRUE(upstreamEnded);
    EXPECT_EQ(sentAfterStop, 3);  // the handler could see its lifetime had ended and stop
}

TEST(ProducerOperatorTest, CombineLatestAndZipOfProducersStartBothInOrder) {
    auto order = std::make_shared<Log>();
    auto numbers = [order](std::string name, std::vector<int> values) {
        return IntProducer([=](const Observer<int, Err>& out, const Lifetime&) {
            order->add("start " + name);
            for (int x : values) out.sendValue(x);
            out.sendCompleted();
        });
    };
    auto latest = std::make_shared<Log>();
    combineLatest(numbers("a", {1, 2}), numbers("b", {10, 20})).start(recordInto<std::tuple<int, int>, Err>(latest));
    EXPECT_EQ(latest->entries(), (Strings{"(2,10)", "(2,20)", "completed"}));
    auto zipped = std::make_shared<Log>();
    zip(numbers("a", {1, 2, 3}), numbers("b", {10, 20})).start(recordInto<std::tuple<int, int>, Err>(zipped));
    EXPECT_EQ(zipped->entries(), (Strings{"(1,10)", "(2,20)", "completed"}));
    EXPECT_EQ(order->entries(), (Strings{"start a", "start b", "start a", "start b"}));
}

TEST(ProducerOperatorTest, MergeOfProducers) {
    auto log = std::make_shared<Log>();
    IntProducer::merge({IntProducer::value(1), IntProducer::value(2), IntProducer::empty()}).start(recordInto<int, Err>(log));
    EXPECT_EQ(log->entries(), (Strings{"1", "2", "completed"}));

    auto none = std::make_shared<Log>();
    IntProducer::merge({}).start(recordInto<int, Err>(none));
    EXPECT_EQ(none->entries(), (Strings{"completed"}));

    // A failure stops the producers that have not started yet.
    int laterStarts = 0;
    IntProducer later([&laterStarts](const Observer<int, Err>&, const Lifetime&) { ++laterStarts; });
    auto failing = std::make_shared<Log>();
    IntProducer::merge({IntProducer::error("x"), later}).start(recordInto<int, Err>(failing));
    EXPECT_EQ(failing->entries(), (Strings{"failed:x"}));
    EXPECT_EQ(laterStarts, 0);
}

TEST(ProducerOperatorTest, OnHooksRunPerStartInOrder) {
    auto log = std::make_shared<Log>();
    auto producer = IntProducer::value(1).on({
        .starting = [log] { log->add("starting"); },
        .started = [log] { log->add("started"); },
        .value = [log](const int&) { log->add("value"); },
        .completed = [log] { log->add("completed hook"); },
        .disposed = [log] { log->add("disposed"); },
    });
    producer.start(recordInto<int, Err>(log));
    EXPECT_EQ(log->entries(), (Strings{"starting", "value", "1", "completed hook", "completed", "disposed", "started"}));

    log->clear();
    auto never = IntProducer::never().on({.interrupted = [log] { log->add("interrupted hook"); },
                                          .disposed = [log] { log->add("disposed"); }});
    auto run = never.start(recordInto<int, Err>(log));
    EXPECT_EQ(log->size(), 0u);
    run->dispose();
    run->dispose();
    EXPECT_EQ(log->entries(), (Strings{"interrupted", "interrupted hook", "disposed"}));
}

}  // namespace
}  // namespace kartova::rx
