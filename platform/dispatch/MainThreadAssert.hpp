#pragma once

// KARTOVA_ASSERT_MAIN_THREAD(): in debug builds, aborts with the caller's location when called
// off the main thread. Before any thread has been bound as the main thread it passes, so code
// running during start-up is not flagged.

namespace kartova::dispatch::detail {
void assertMainThread(const char* file, int line, const char* function);
}  // namespace kartova::dispatch::detail

#ifdef NDEBUG
#define KARTOVA_ASSERT_MAIN_THREAD() ((void)0)
#else
#define KARTOVA_ASSERT_MAIN_THREAD() ::kartova::dispatch::detail::assertMainThread(__FILE__, __LINE__, __func__)
#endif
