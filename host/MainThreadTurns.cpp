#include "MainThreadTurns.hpp"

#include <algorithm>
#include <ctime>
#include <time.h>
#include <utility>

namespace kartova::host {

namespace {

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

MainThreadTurns::MainThreadTurns(CpuClock cpu) : cpu_(cpu ? std::move(cpu) : CpuClock(threadCpuSeconds)) {}

MainThreadTurns::~MainThreadTurns() {
    if (watching_) dispatch::MainQueue::shared().removeTurnObserver(id_);
}

void MainThreadTurns::start() {
    if (watching_) dispatch::MainQueue::shared().removeTurnObserver(id_);
    longest_ = 0;
    launchLongest_ = 0;
    own_ = 0;
    held_ = 0;
    paused_ = 0;
    last_ = cpu_();
    watching_ = true;
    id_ = dispatch::MainQueue::shared().addTurnObserver([this] { longest_ = std::max(longest_, turnEnded()); });
}

void MainThreadTurns::pause() {
    if (paused_++ > 0) return;
    pausedAt_ = cpu_();
    held_ += pausedAt_ - last_;
}

void MainThreadTurns::resume() {
    if (paused_ == 0 || --paused_ > 0) return;
    last_ = cpu_();
    own_ += last_ - pausedAt_;
}

void MainThreadTurns::rewatch() {
    if (!watching_) return;
    dispatch::MainQueue::shared().removeTurnObserver(id_);
    id_ = dispatch::MainQueue::shared().addTurnObserver([this] { longest_ = std::max(longest_, turnEnded()); });
}

void MainThreadTurns::endLaunchTurn() { launchLongest_ = std::max(launchLongest_, turnEnded()); }

double MainThreadTurns::stopMs() {
    longest_ = std::max(longest_, turnEnded());
    if (watching_) dispatch::MainQueue::shared().removeTurnObserver(id_);
    watching_ = false;
    return longest_ * 1000;
}

double MainThreadTurns::turnEnded() {
    const double now = cpu_();
    const double turn = held_ + (paused_ > 0 ? 0 : now - last_);
    held_ = 0;
    last_ = now;
    return turn;
}

}  // namespace kartova::host
