#pragma once

#include <vector>

namespace kartova::test {

/// What the shared test main runs once in a share's own process before it forks the share's first
/// case (--kartova_fork_each): every case starts from a copy of the memory it leaves. Only work
/// whose result a case would make alike belongs here, and nothing that starts a thread (a fork
/// keeps only the forking one), opens a case's files or fills a shared instance a case resets.
inline std::vector<void (*)()>& workBeforeCases() {
    static std::vector<void (*)()> work;
    return work;
}

/// Adds `work` to what runs before the cases; answers true, for a namespace-scope registration.
inline bool beforeCases(void (*work)()) {
    workBeforeCases().push_back(work);
    return true;
}

}  // namespace kartova::test
