#include "support/KartovaTest.hpp"

#include "dispatch/Timer.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"
#include "foundation/UserDefaults.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace kartova::test {
namespace {

using dispatch::DispatchQueue;

class KartovaTestFixture : public KartovaTest {};

TEST_F(KartovaTestFixture, MainQueueRunsOnTheManualClock) {
    const double start = mainQueue().now();
    std::vector<double> firedAt;
    DispatchQueue::main().asyncAfter(0.5, [&] { firedAt.push_back(mainQueue().now() - start); });
    auto timer = dispatch::Timer::scheduled(0.3, true, [&](dispatch::Timer&) {
        firedAt.push_back(mainQueue().now() - start);
    });

    drain();
    EXPECT_TRUE(firedAt.empty()) << "nothing is due before the clock moves";

    advance(0.65);
    ASSERT_EQ(firedAt.size(), 3u);
    EXPECT_NEAR(firedAt[0], 0.3, 1e-9);
    EXPECT_NEAR(firedAt[1], 0.5, 1e-9);
    EXPECT_NEAR(firedAt[2], 0.6, 1e-9);
    timer->invalidate();
}

TEST_F(KartovaTestFixture, RunUntilSeesWorkPostedFromAnotherThread) {
    bool done = false;
    auto queue = DispatchQueue::create("fixture.worker");
    queue->async([&] { DispatchQueue::main().async([&] { done = true; }); });
    EXPECT_TRUE(runUntil([&] { return done; }));
}

// Two cases in one process must not see each other's files or settings.
class FreshState : public KartovaTest {
protected:
    static inline std::filesystem::path previousRoot;
};

TEST_F(FreshState, FirstCaseWritesState) {
    EXPECT_EQ(foundation::FileLocations::root(), root());
    std::ofstream(foundation::FileLocations::documents() / "marker") << "x";
    foundation::UserDefaults::standard().setString("value", "fixture.key");
    previousRoot = root();
}

TEST_F(FreshState, SecondCaseStartsClean) {
    EXPECT_NE(root(), previousRoot);
    EXPECT_FALSE(std::filesystem::exists(foundation::FileLocations::documents() / "marker"));
    EXPECT_FALSE(foundation::UserDefaults::standard().contains("fixture.key"));
}

TEST_F(KartovaTestFixture, SharedInstancesAreResetBetweenCases) {
    static int resets = 0;
    foundation::registerSharedInstanceReset("fixture.counter", [] { ++resets; });
    const int before = resets;
    TearDown();
    SetUp();
    EXPECT_GE(resets, before + 2) << "TearDown and SetUp both reset shared instances";
}

TEST_F(KartovaTestFixture, TempDirsAreNewAndInsideTheRoot) {
    auto a = makeTempDir("work");
    auto b = makeTempDir("work");
    EXPECT_NE(a, b);
    EXPECT_TRUE(std::filesystem::is_directory(a));
    EXPECT_EQ(a.string().rfind(root().string(), 0), 0u);
}

}  // namespace
}  // namespace kartova::test
