#pragma once

#include <functional>

// The multi-shelf screen's precompute, run when a catalogue load finishes.
namespace kartova::Manager {

/// The multi-shelf screen installs its precompute of product rows here (nullptr removes it).
void setStageTwoLoader(std::function<void()> loader);

/// On a background queue (user-initiated): runs the installed precompute, logs
/// "time to load stage2 in: " with the seconds taken, then calls `completion` on that queue.
void loadStageTwo(std::function<void()> completion);

}  // namespace kartova::Manager
