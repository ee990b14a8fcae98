#pragma once

#include <functional>
#include <string>

namespace kartova::foundation {

/// Singletons of every layer register how to return to a fresh state, so tests can run isolated
/// in one process. Registering a name again replaces its reset. Thread-safe.
void registerSharedInstanceReset(std::string name, std::function<void()> reset);

/// Runs every registered reset, in registration order. Resets run without the registry lock, so
/// a reset may register others (they run from the next call on).
void resetSharedInstances();

}  // namespace kartova::foundation
