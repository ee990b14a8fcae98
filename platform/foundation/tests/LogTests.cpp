#include "foundation/Log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kartova::foundation {
namespace {

struct Captured {
    LogLevel level;
    std::string message;
};

class LogTest : public ::testing::Test {
protected:
    void TearDown() override { setLogSink(nullptr); }
};

TEST_F(LogTest, SinkReceivesLevelAndMessage) {
    std::vector<Captured> lines;
    setLogSink([&](LogLevel level, std::string_view message) { lines.push_back({level, std::string(message)}); });

    log(LogLevel::warning, "first");
    log(LogLevel::error, "second");

    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::warning);
    EXPECT_EQ(lines[0].message, "first");
    EXPECT_EQ(lines[1].level, LogLevel::error);
    EXPECT_EQ(lines[1].message, "second");
}

TEST_F(LogTest, SetLogSinkReturnsThePreviousSinkAndNullRestoresStderr) {
    int firstCalls = 0;
    EXPECT_FALSE(setLogSink([&](LogLevel, std::string_view) { ++firstCalls; }));

    LogSink previous = setLogSink([](LogLevel, std::string_view) {});
    ASSERT_TRUE(previous);
    previous(LogLevel::info, "through the returned sink");
    EXPECT_EQ(firstCalls, 1);

    setLogSink(nullptr);
    ::testing::internal::CaptureStderr();
    log(LogLevel::info, "to stderr");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("to stderr"), std::string::npos);
    EXPECT_EQ(firstCalls, 1);
}

TEST_F(LogTest, ASinkMayReplaceItselfWhileLogging) {
    std::vector<std::string> second;
    setLogSink([&](LogLevel, std::string_view) {
        setLogSink([&](LogLevel, std::string_view message) { second.emplace_back(message); });
    });
    log(LogLevel::info, "swap");
    log(LogLevel::info, "after");
    EXPECT_EQ(second, std::vector<std::string>{"after"});
}

TEST_F(LogTest, LoggingFromManyThreadsWhileTheSinkChanges) {
    std::mutex mutex;
    std::vector<std::string> seen;
    auto sink = [&](LogLevel, std::string_view message) {
        std::lock_guard lock(mutex);
        seen.emplace_back(message);
    };
    setLogSink(sink);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) log(LogLevel::debug, "line");
        });
    }
    for (int i = 0; i < 100; ++i) setLogSink(sink);
    for (auto& thread : threads) thread.join();

    EXPECT_EQ(seen.size(), 800u);
}

}  // namespace
}  // namespace kartova::foundation
