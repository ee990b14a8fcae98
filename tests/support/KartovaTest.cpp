#include "support/KartovaTest.hpp"

#include "support/WallTime.hpp"

#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"

#include <atomic>
#include <string>

namespace kartova::test {

namespace {

// A folder named after the running test, under the process's own root ($KARTOVA_HOME is already
// private to this process, see TestMain.cpp).
std::filesystem::path freshRoot() {
    static const std::filesystem::path processRoot = foundation::FileLocations::root();
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name) {
        if (c == '/' || c == '\\') c = '_';
    }
    auto root = processRoot / "cases" / (name + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}

}  // namespace

void KartovaTest::SetUp() {
    auto& queue = mainQueue();
    queue.bindToCurrentThread();
    queue.reset();
    clock_ = std::make_shared<dispatch::ManualClock>();
    queue.setClock(clock_);

    root_ = freshRoot();
    foundation::FileLocations::setRoot(root_);
    foundation::resetSharedInstances();
}

void KartovaTest::TearDown() {
    auto& queue = mainQueue();
    queue.drain();
    // Answers and queued work still in flight would otherwise run against the instances reset
    // below, or against statics the process frees as it exits.
    EXPECT_TRUE(foundation::finishBackgroundWork(60)) << "background work still running at the end of the test";
    foundation::resetSharedInstances();
    queue.reset();
}

dispatch::MainQueue& KartovaTest::mainQueue() { return dispatch::MainQueue::shared(); }

void KartovaTest::advance(dispatch::TimeInterval seconds) { mainQueue().advance(seconds); }

std::size_t KartovaTest::drain() { return mainQueue().drain(); }

bool KartovaTest::runUntil(const std::function<bool()>& predicate, dispatch::TimeInterval wallTimeout) {
    return mainQueue().runUntil(predicate, wallTime(wallTimeout));
}

std::filesystem::path KartovaTest::makeTempDir(std::string_view name) {
    static std::atomic<int> counter{0};
    auto dir = root_ / "tmp-dirs" / (std::string(name) + "-" + std::to_string(counter.fetch_add(1)));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace kartova::test
