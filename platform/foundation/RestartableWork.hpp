#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace kartova::foundation {

/// A background-work stop (see finishBackgroundWork) for work that what the finish runs may
/// start again, such as a delivery drained on the main queue that starts a new transfer. The
/// stop returns how many pieces of work it stopped; finishBackgroundWork runs it once with the
/// other stops and again whenever the pool and the main queue are quiet, and finishes only once
/// it stopped none. Registering a name again replaces its stop. Thread-safe.
void registerRestartableWorkStop(std::string name, std::function<std::size_t()> stop);

}  // namespace kartova::foundation
