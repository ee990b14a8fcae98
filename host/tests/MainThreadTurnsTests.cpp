// The walk's measure of the main thread's turns, on a CPU clock the test moves: each task of the
// main queue is one turn, and a new launch (which resets the queue) neither hides the turns after
// it nor makes one turn of everything that follows.
#include "MainThreadTurns.hpp"

#include "dispatch/MainQueue.hpp"
#include "support/KartovaTest.hpp"

#include <gtest/gtest.h>

namespace kartova::host {
namespace {

class MainThreadTurnsTest : public test::KartovaTest {
protected:
    /// A task of the main queue that uses `ms` of the main thread's CPU time.
    void post(double ms) {
        mainQueue().async([this, ms] { cpu_ += ms / 1000; });
    }

    double cpu_ = 100;
    MainThreadTurns turns_{[this] { return cpu_; }};
};

TEST_F(MainThreadTurnsTest, EachTaskIsATurnAndTheWorkBetweenTasksIsOneToo) {
    turns_.start();
    post(5);
    post(9);
    post(3);
    drain();
    EXPECT_NEAR(turns_.stopMs(), 9, 1e-6);

    turns_.start();
    post(4);
    drain();
    cpu_ += 0.012;  // a tap handled between two tasks
    post(2);
    drain();
    EXPECT_NEAR(turns_.stopMs(), 12 + 2, 1e-6) << "the tap runs until the next task ends";
}

TEST_F(MainThreadTurnsTest, TheWalksOwnWorkIsLeftOutOfTheTurnItFallsIn) {
    turns_.start();
    cpu_ += 0.004;
    turns_.pause();
    cpu_ += 0.200;  // drawing a picture
    turns_.resume();
    cpu_ += 0.003;
    post(1);
    drain();
    turns_.pause();
    turns_.pause();  // nested: one stretch of the walk's own work
    cpu_ += 0.050;
    turns_.resume();
    cpu_ += 0.010;
    turns_.resume();
    EXPECT_NEAR(turns_.stopMs(), 4 + 3 + 1, 1e-6);
    EXPECT_NEAR(turns_.ownSeconds(), 0.260, 1e-9) << "what the step's CPU leaves out";
}

TEST_F(MainThreadTurnsTest, ANewLaunchKeepsItsTurnApartAndTheTurnsAfterItAreWatched) {
    turns_.start();
    post(6);
    drain();
    // The process ends (the walk's own work) and the queue drops its observers.
    turns_.pause();
    cpu_ += 0.300;
    mainQueue().reset();
    mainQueue().setClock(std::make_shared<dispatch::ManualClock>());
    turns_.rewatch();
    turns_.resume();
    cpu_ += 0.040;  // the new process's launch
    turns_.endLaunchTurn();
    for (const double ms : {7.0, 5.0, 8.0, 2.0}) post(ms);
    drain();
    EXPECT_NEAR(turns_.stopMs(), 8, 1e-6);
    EXPECT_NEAR(turns_.launchMs(), 40, 1e-6);
}

TEST_F(MainThreadTurnsTest, StartingAgainForgetsTheLastStretchsTurns) {
    turns_.start();
    cpu_ += 0.030;
    turns_.endLaunchTurn();
    post(20);
    drain();
    EXPECT_NEAR(turns_.stopMs(), 20, 1e-6);
    turns_.start();
    post(1);
    drain();
    EXPECT_NEAR(turns_.stopMs(), 1, 1e-6);
    EXPECT_NEAR(turns_.launchMs(), 0, 1e-6);
}

}  // namespace
}  // namespace kartova::host
