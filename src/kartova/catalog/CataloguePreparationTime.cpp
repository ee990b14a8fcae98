#include "kartova/catalog/CataloguePreparationTime.hpp"

#include <pthread.h>
#include <time.h>

#include <map>
#include <mutex>

namespace kartova::Manager {
namespace {

double secondsOf(clockid_t clock) {
    timespec now{};
    if (clock_gettime(clock, &now) != 0) return 0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct Running {
    clockid_t clock;
    double start;
    CataloguePreparation kind;
};

// What finished scopes used, and the threads inside one now with their clocks: a long run is
// counted as it goes, not only once it ends.
struct Meter {
    std::mutex mutex;
    double finished = 0;
    double switchesFinished = 0;  // of `finished`
    std::map<pthread_t, Running> running;
};

Meter& meter() {
    // Never destroyed: pool threads may end a scope while the process exits.
    static Meter* instance = new Meter;
    return *instance;
}

thread_local int depth = 0;

}  // namespace

double cataloguePreparationCpuSeconds() {
    auto& m = meter();
    std::lock_guard lock(m.mutex);
    double total = m.finished;
    for (const auto& [thread, run] : m.running) total += secondsOf(run.clock) - run.start;
    return total;
}

double storeSwitchCpuSeconds() {
    auto& m = meter();
    std::lock_guard lock(m.mutex);
    double total = m.switchesFinished;
    for (const auto& [thread, run] : m.running) {
        if (run.kind == CataloguePreparation::storeSwitch) total += secondsOf(run.clock) - run.start;
    }
    return total;
}

CataloguePreparationScope::CataloguePreparationScope(CataloguePreparation kind) {
    if (depth++ > 0) return;
    clockid_t clock{};
    if (pthread_getcpuclockid(pthread_self(), &clock) != 0) return;
    outermost_ = true;
    auto& m = meter();
    std::lock_guard lock(m.mutex);
    m.running[pthread_self()] = Running{clock, secondsOf(clock), kind};
}

CataloguePreparationScope::~CataloguePreparationScope() {
    --depth;
    if (!outermost_) return;
    auto& m = meter();
    std::lock_guard lock(m.mutex);
    const auto found = m.running.find(pthread_self());
    if (found == m.running.end()) return;
    const double used = secondsOf(found->second.clock) - found->second.start;
    m.finished += used;
    if (found->second.kind == CataloguePreparation::storeSwitch) m.switchesFinished += used;
    m.running.erase(found);
}

}  // namespace kartova::Manager
