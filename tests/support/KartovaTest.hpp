#pragma once

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace kartova::test {

/// The fixture most tests derive from. Each test gets:
///  - the main queue bound to the test thread, emptied, and driven by a ManualClock;
///  - its own application root (documents, library, caches) in a fresh folder;
///  - freshly reset shared instances (every singleton that registered a reset).
/// TearDown drains the main queue, cancels network tasks and waits for background work to end
/// (see foundation::finishBackgroundWork), then resets everything again, so nothing leaks into
/// the next test even when several run in one process.
class KartovaTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    dispatch::ManualClock& clock() { return *clock_; }
    dispatch::MainQueue& mainQueue();

    /// Moves the manual clock, running what comes due (see MainQueue::advance).
    void advance(dispatch::TimeInterval seconds);
    /// Runs every ready main-queue task.
    std::size_t drain();
    /// Pumps the main queue until the predicate holds or `wallTimeout` real seconds (stretched by
    /// wallTime()) pass.
    bool runUntil(const std::function<bool()>& predicate, dispatch::TimeInterval wallTimeout = 5.0);

    /// The application root of this test.
    const std::filesystem::path& root() const { return root_; }
    /// A new empty folder under this test's root.
    std::filesystem::path makeTempDir(std::string_view name);

private:
    std::shared_ptr<dispatch::ManualClock> clock_;
    std::filesystem::path root_;
};

}  // namespace kartova::test
