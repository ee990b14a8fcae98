#pragma once

#include "dispatch/Clock.hpp"

#include <functional>
#include <string>

namespace kartova::foundation {

/// Singletons of every layer register how to return to a fresh state, so tests can run isolated
/// in one process. Registering a name again replaces its reset. Thread-safe.
void registerSharedInstanceReset(std::string name, std::function<void()> reset);

/// Runs every registered reset, in registration order. Resets run without the registry lock, so
/// a reset may register others (they run from the next call on).
void resetSharedInstances();

/// Owners of background work (network sessions and the like) register how to stop it: cancel
/// what is in flight and return once its completions are queued. Registering a name again
/// replaces its stop. Thread-safe.
void registerBackgroundWorkStop(std::string name, std::function<void()> stop);

/// Ends the process's background work before what it uses is torn down (a test's teardown,
/// the application's exit): runs every registered stop, then waits until the shared worker
/// pool and every serial queue are idle while running what becomes ready on the main queue
/// (when called on the main thread), since deliveries hop between them. False when work was still running after
/// `timeout` real seconds. Never call it from a task of the worker pool.
bool finishBackgroundWork(dispatch::TimeInterval timeout);

}  // namespace kartova::foundation
