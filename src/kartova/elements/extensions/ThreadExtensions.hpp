#pragma once

#include <functional>

namespace kartova {

/// Hops of a piece of work to the main thread.
namespace ThreadExtensions {

/// On the main thread: runs `work` now. Elsewhere: queues it on the main queue and waits until it
/// has run, so the caller must hold nothing the main thread waits for.
void syncOnMain(const std::function<void()>& work);
/// On the main thread: runs `work` now, before returning. Elsewhere: queues it and returns.
void asyncOnMain(std::function<void()> work);

}  // namespace ThreadExtensions

}  // namespace kartova
