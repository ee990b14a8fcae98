#include "Recorder.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace kartova::rx {
namespace {

using testing::Log;
using testing::recordInto;
using testing::Strings;

TEST(PropertyTest, ProducerSendsTheCurrentValueThenEachChange) {
    MutableProperty<int> property(1);
    auto producerLog = std::make_shared<Log>();
    auto signalLog = std::make_shared<Log>();
    property.setValue(2);
    property.producer().start(recordInto<int, NoError>(producerLog));
    property.signal().observe(recordInto<int, NoError>(signalLog));
    property.setValue(3);
    property.modify([](int& v) { v *= 10; });
    EXPECT_EQ(property.value(), 30);
    EXPECT_EQ(producerLog->entries(), (Strings{"2", "3", "30"}));
    EXPECT_EQ(signalLog->entries(), (Strings{"3", "30"}));
}

TEST(PropertyTest, DestroyingTheMutablePropertyCompletesAndViewsKeepTheLastValue) {
    auto log = std::make_shared<Log>();
    auto property = std::make_unique<MutableProperty<std::string>>("a");
    Property<std::string> view(*property);
    view.producer().start(recordInto<std::string, NoError>(log));
    property->setValue("b");
    property.reset();
    EXPECT_EQ(log->entries(), (Strings{"a", "b", "completed"}));
    EXPECT_EQ(view.value(), "b");
    auto late = std::make_shared<Log>();
    view.producer().start(recordInto<std::string, NoError>(late));
    EXPECT_EQ(late->entries(), (Strings{"b", "completed"}));
}

TEST(PropertyTest, ModifyReturnsWhatTheActionReturns) {
    MutableProperty<std::vector<int>> list({1, 2});
    const auto sizeBefore = list.modify([](std::vector<int>& v) {
        const auto size = v.size();
        v.push_back(3);
        return size;
    });
    EXPECT_EQ(sizeBefore, 2u);
    EXPECT_EQ(list.value(), (std::vector<int>{1, 2, 3}));
}

TEST(PropertyTest, ConstantAndDerivedProperties) {
    Property<int> constant(7);
    auto log = std::make_shared<Log>();
    constant.producer().start(recordInto<int, NoError>(log));
    EXPECT_EQ(log->entries(), (Strings{"7", "completed"}));

    auto [signal, input] = Signal<int, NoError>::pipe();
    Property<int> following(0, SignalProducer<int, NoError>(signal));
    auto changes = std::make_shared<Log>();
    following.producer().start(recordInto<int, NoError>(changes));
    input.sendValue(4);
    EXPECT_EQ(following.value(), 4);
    input.sendCompleted();
    EXPECT_EQ(changes->entries(), (Strings{"0", "4", "completed"}));
}

TEST(PropertyTest, ObserverMayChangeThePropertyItObserves) {
    MutableProperty<int> property(0);
    auto log = std::make_shared<Log>();
    property.signal().observeValues([&property](const int& v) {
        if (v < 3) property.setValue(v + 1);
    });
    property.signal().observe(recordInto<int, NoError>(log));
    property.setValue(1);
    EXPECT_EQ(property.value(), 3);
    EXPECT_EQ(log->entries(), (Strings{"1", "2", "3"}));
}

TEST(PropertyTest, ConcurrentModifyLosesNoUpdateAndObserversSeeEveryStepInOrder) {
    MutableProperty<int> counter(0);
    std::vector<int> seen;  // observers are serialized, so no lock is needed here
    counter.producer().startWithValues([&seen](const int& v) { seen.push_back(v); });
    constexpr int threads = 6;
    constexpr int increments = 500;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&counter] {
            for (int i = 0; i < increments; ++i) counter.modify([](int& v) { ++v; });
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(counter.value(), threads * increments);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(threads * increments + 1));
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], static_cast<int>(i));
}

}  // namespace
}  // namespace kartova::rx
