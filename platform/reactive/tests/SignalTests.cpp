#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace kartova::rx {
namespace {

using namespace testing;

TEST(SignalTest, DeliversValuesThenOneTerminalEventAndNothingAfter) {
    struct Case {
        const char* name;
        void (*send)(const Observer<int, Err>&);
        Strings expected;
    };
    const Case cases[] = {
        {"completed", [](const auto& in) { in.sendValue(1); in.sendCompleted(); in.sendValue(2); in.sendFailed("x"); },
         {"1", "completed"}},
        {"failed", [](const auto& in) { in.sendValue(1); in.sendFailed("x"); in.sendCompleted(); in.sendValue(2); },
         {"1", "failed:x"}},
        {"interrupted", [](const auto& in) { in.sendInterrupted(); in.sendValue(1); in.sendCompleted(); },
         {"interrupted"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_shared<Log>();
        auto [signal, input] = IntSignal::pipe();
        signal.observe(recordInto<int, Err>(log));
        c.send(input);
        EXPECT_EQ(log->entries(), c.expected);
        EXPECT_TRUE(signal.hasTerminated());
    }
}

TEST(SignalTest, EveryObserverSeesOnlyEventsSentAfterItStarted) {
    auto early = std::make_shared<Log>();
    auto late = std::make_shared<Log>();
    auto [signal, input] = IntSignal::pipe();
    signal.observe(recordInto<int, Err>(early));
    input.sendValue(1);
    signal.observe(recordInto<int, Err>(late));
    input.sendValue(2);
    input.sendCompleted();
    EXPECT_EQ(early->entries(), (Strings{"1", "2", "completed"}));
    EXPECT_EQ(late->entries(), (Strings{"2", "completed"}));
}

TEST(SignalTest, ObservingATerminatedSignalGivesItsTerminalEventAtOnce) {
    for (const auto& terminal : {Event<int, Err>::completed(), Event<int, Err>::failed("x"), Event<int, Err>::interrupted()}) {
        auto [signal, input] = IntSignal::pipe();
        input.sendValue(1);
        input.send(terminal);
        auto log = std::make_shared<Log>();
        signal.observe(recordInto<int, Err>(log));
        EXPECT_EQ(log->entries(), (Strings{testing::describe(terminal)}));
    }
}

TEST(SignalTest, DisposedObservationGetsNothingMore) {
    auto log = std::make_shared<Log>();
    auto other = std::make_shared<Log>();
    auto [signal, input] = IntSignal::pipe();
    auto observation = signal.observe(recordInto<int, Err>(log));
    signal.observe(recordInto<int, Err>(other));
    input.sendValue(1);
    observation->dispose();
    input.sendValue(2);
    input.sendCompleted();
    EXPECT_EQ(log->entries(), (Strings{"1"}));
    EXPECT_EQ(other->entries(), (Strings{"1", "2", "completed"}));
}

TEST(SignalTest, ObserverMayDisposeItselfWhileReceiving) {
    auto log = std::make_shared<Log>();
    auto [signal, input] = IntSignal::pipe();
    auto self = std::make_shared<DisposablePtr>();
    *self = signal.observe([log, self](const Event<int, Err>& event) {
        log->add(testing::describe(event));
        (*self)->dispose();
    });
    input.sendValue(1);
    input.sendValue(2);
    EXPECT_EQ(log->entries(), (Strings{"1"}));
    self->reset();
}

TEST(SignalTest, SendFromInsideAnObserverIsDeliveredAfterTheCurrentEvent) {
    auto log = std::make_shared<Log>();
    auto [signal, input] = IntSignal::pipe();
    // The first observer reacts to 1 by sending 2; the second must still see 1 before 2.
    signal.observe([in = input](const Event<int, Err>& event) {
        if (event.isValue() && event.value() == 1) in.sendValue(2);
        if (event.isValue() && event.value() == 2) in.sendCompleted();
    });
    signal.observe(recordInto<int, Err>(log));
    input.sendValue(1);
    EXPECT_EQ(log->entries(), (Strings{"1", "2", "completed"}));
}

TEST(SignalTest, ReleasingTheLastInputCopyInterrupts) {
    auto log = std::make_shared<Log>();
    std::optional<IntSignal> signal;
    {
        auto pipe = IntSignal::pipe();
        signal = pipe.output;
        signal->observe(recordInto<int, Err>(log));
        auto copy = pipe.input;
        copy.sendValue(1);
    }
    EXPECT_EQ(log->entries(), (Strings{"1", "interrupted"}));
}

TEST(SignalTest, TerminationDisposableRunsOnceOnTermination) {
    int runs = 0;
    auto [signal, input] = IntSignal::pipe(ActionDisposable::make([&runs] { ++runs; }));
    input.sendValue(1);
    EXPECT_EQ(runs, 0);
    input.sendFailed("x");
    input.sendCompleted();
    EXPECT_EQ(runs, 1);
}

TEST(SignalTest, AnObserverThatThrowsLeavesTheSignalUsable) {
    // The throw reaches the sender; the next event (a value, or the terminal one) is still
    // delivered, and a throw on the terminal event still runs the termination disposable.
    auto log = std::make_shared<Log>();
    int terminations = 0;
    auto [signal, input] = IntSignal::pipe(ActionDisposable::make([&terminations] { ++terminations; }));
    signal.observe([log](const Event<int, Err>& event) {
        log->add(testing::describe(event));
        if (event.isValue() && event.value() == 1) throw std::runtime_error("observer fault");
        if (event.isCompleted()) throw std::runtime_error("observer fault at the end");
    });
    EXPECT_THROW(input.sendValue(1), std::runtime_error);
    input.sendValue(2);
    EXPECT_THROW(input.sendCompleted(), std::runtime_error);
    EXPECT_EQ(log->entries(), (Strings{"1", "2", "completed"}));
    EXPECT_TRUE(signal.hasTerminated());
    EXPECT_EQ(terminations, 1);
}

TEST(SignalTest, ObserverCallbacksGetTheirKindOfEvent) {
    auto log = std::make_shared<Log>();
    auto [signal, input] = IntSignal::pipe();
    signal.observeValues([log](const int& v) { log->add("value " + std::to_string(v)); });
    signal.observeFailed([log](const Err& e) { log->add("failed " + e); });
    signal.observeCompleted([log] { log->add("completed"); });
    input.sendValue(3);
    input.sendFailed("boom");
    EXPECT_EQ(log->entries(), (Strings{"value 3", "failed boom"}));
}

}  // namespace
}  // namespace kartova::rx
