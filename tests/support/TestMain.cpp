// Every test process gets its own application root under the system's temporary folder, so
// test cases run in parallel without sharing documents, settings or keychain files.
//
// With --kartova_fork_each=K/N the program runs its share K of N of the cases (the cases are dealt
// out in turn), each in a child forked from this process: a case still starts with a fresh
// process (no shared instance, file or leak report carries over), but the program is loaded,
// relocated and initialised once per share instead of once per case. With a sanitized SDK library
// of several hundred megabytes, loading is most of what a short case costs. The cases of a share
// also share one folder (kartova::test::shareFolder) for what several of them make alike.
#include "support/BeforeCases.hpp"
#include "support/ShareFolder.hpp"
#include "support/WallTime.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fnmatch.h>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>
#include <sys/resource.h>
#include <sys/wait.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

class IsolatedRoot final : public ::testing::Environment {
public:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kartova-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        root_ = pattern;
        ::setenv("KARTOVA_HOME", root_.c_str(), 1);
    }

    void TearDown() override {
        if (std::getenv("KARTOVA_KEEP_TEST_FILES") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }

private:
    std::filesystem::path root_;
};

// A case that runs longer than this is stopped and counted as failed, as ctest's own time-out
// does for a case run on its own. A program of end-to-end walks sets its own with
// --kartova_case_timeout=S. Like every ceiling of real time in the tests it is stretched by
// kartova::test::wallTime: a case that works rather than waits (a 4,000-product shelf took 17 s
// of CPU) needs several times its calm wall time on a loaded machine.
unsigned caseTimeoutSeconds = 120;

unsigned stoppedAfter() { return static_cast<unsigned>(kartova::test::wallTime(caseTimeoutSeconds)); }

struct Share {
    int index = 0;
    int count = 1;
};

std::optional<Share> parseShare(std::string_view text) {
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    try {
        std::size_t used = 0;
        const std::string first(text.substr(0, slash));
        const std::string second(text.substr(slash + 1));
        Share share{std::stoi(first, &used), 0};
        if (used != first.size()) return std::nullopt;
        share.count = std::stoi(second, &used);
        if (used != second.size() || share.count < 1 || share.index < 0 || share.index >= share.count) {
            return std::nullopt;
        }
        return share;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// gtest's filter syntax: positive patterns, then optionally '-' and negative ones, ':'-separated.
bool matchesAny(const std::string& name, std::string_view patterns) {
    while (true) {
        const auto end = patterns.find(':');
        const std::string pattern(patterns.substr(0, end));
        if (!pattern.empty() && ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0) return true;
        if (end == std::string_view::npos) return false;
        patterns.remove_prefix(end + 1);
    }
}

bool matchesFilter(const std::string& name, std::string_view filter) {
    const auto dash = filter.find('-');
    const auto positive = filter.substr(0, dash);
    if (!matchesAny(name, positive.empty() ? std::string_view("*") : positive)) return false;
    return dash == std::string_view::npos || !matchesAny(name, filter.substr(dash + 1));
}

std::vector<std::string> casesOfShare(Share share) {
    const std::string filter = ::testing::GTEST_FLAG(filter);
    const bool alsoDisabled = ::testing::GTEST_FLAG(also_run_disabled_tests);
    std::vector<std::string> cases;
    int position = 0;
    const auto& unit = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const auto& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const auto& info = *suite.GetTestInfo(t);
            std::string name = std::string(suite.name()) + "." + info.name();
            const bool disabled = std::string_view(suite.name()).starts_with("DISABLED_") ||
                                  std::string_view(info.name()).starts_with("DISABLED_");
            if ((disabled && !alsoDisabled) || !matchesFilter(name, filter)) continue;
            if (position++ % share.count == share.index) cases.push_back(std::move(name));
        }
    }
    return cases;
}

// The folder the cases of this process share (kartova::test::shareFolder), made before the first
// case is forked and removed after the last: a case keeps there what the cases after it would
// otherwise make again (a camera-sized photo, a written catalogue).
class ShareFolder {
public:
    ShareFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kartova-share-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        folder_ = pattern;
        ::setenv(kartova::test::kShareFolderVariable, folder_.c_str(), 1);
    }
    ShareFolder(const ShareFolder&) = delete;
    ShareFolder& operator=(const ShareFolder&) = delete;
    ~ShareFolder() {
        if (std::getenv("KARTOVA_KEEP_TEST_FILES") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }

private:
    std::filesystem::path folder_;
};

int runAll() {
    ::testing::AddGlobalTestEnvironment(new IsolatedRoot);
    return RUN_ALL_TESTS();
}

// Ends a case's child without the process's exit work: unloading a sanitized library of this size
// (unregistering its globals, running its destructors) costs more than most cases. The leak check
// that exit would run comes first, with everything the statics still hold counted as reachable.
[[noreturn]] void endCase(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
    if (__lsan_do_recoverable_leak_check() != 0 && status == 0) status = 1;
#endif
    ::_exit(status);
}

// Runs each case in a child of its own, one after another; answers 0 when every case passed.
int runEachInChild(Share share) {
    const auto cases = casesOfShare(share);
    if (!cases.empty()) {
        for (auto* work : kartova::test::workBeforeCases()) work();
    }
    std::vector<std::string> failed;
    for (const auto& name : cases) {
        std::fflush(stdout);
        std::fflush(stderr);
        const auto started = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        if (child == 0) {
            ::testing::GTEST_FLAG(filter) = name;
            ::alarm(stoppedAfter());
            endCase(runAll());
        }
        int status = 0;
        // The child's own CPU time (and that of any process it waited for), so the run's cost can be
        // read case by case: the wall time alone mostly measures how loaded the machine was.
        struct rusage usage {};
        while (::wait4(child, &status, 0, &usage) < 0) {
            if (errno != EINTR) {
                std::perror("wait4");
                return 1;
            }
        }
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - started).count();
        const auto cpuMs = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::printf("[ CASE OK ] %s (%lld ms, %lld ms CPU)\n", name.c_str(), static_cast<long long>(ms),
                        cpuMs(usage.ru_utime) + cpuMs(usage.ru_stime));
            continue;
        }
        failed.push_back(name);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) {
            std::printf("[ CASE FAILED ] %s: still running after %u s, stopped\n", name.c_str(), stoppedAfter());
        } else if (WIFSIGNALED(status)) {
            std::printf("[ CASE FAILED ] %s: ended by signal %d (%s)\n", name.c_str(), WTERMSIG(status),
                        ::strsignal(WTERMSIG(status)));
        } else {
            std::printf("[ CASE FAILED ] %s: exit status %d\n", name.c_str(), WEXITSTATUS(status));
        }
    }
    std::printf("%zu cases of share %d/%d, %zu failed\n", cases.size(), share.index, share.count, failed.size());
    for (const auto& name : failed) std::printf("  FAILED %s\n", name.c_str());
    std::fflush(stdout);
    return failed.empty() ? 0 : 1;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Undefined behaviour is built to trap (cmake/KartovaBuild.cmake); the trace says where.
extern "C" const char* __asan_default_options() { return "handle_sigill=1"; }
#endif

int main(int argc, char** argv) {
    constexpr std::string_view forkFlag = "--kartova_fork_each=";
    constexpr std::string_view timeoutFlag = "--kartova_case_timeout=";
    std::optional<Share> share;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(timeoutFlag)) {
            const auto text = std::string(argument.substr(timeoutFlag.size()));
            char* end = nullptr;
            const unsigned long seconds = std::strtoul(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || seconds == 0 || seconds > 3600) {
                std::fprintf(stderr, "%s wants seconds between 1 and 3600\n", timeoutFlag.data());
                return 2;
            }
            caseTimeoutSeconds = static_cast<unsigned>(seconds);
            continue;
        }
        if (argument.starts_with(forkFlag)) {
            share = parseShare(argument.substr(forkFlag.size()));
            if (!share) {
                std::fprintf(stderr, "%s wants K/N with 0 <= K < N\n", forkFlag.data());
                return 2;
            }
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;

    ::testing::InitGoogleMock(&argc, argv);
    // A forked case ends with _exit: only this process removes the folder.
    const ShareFolder shareFolder;
    return share ? runEachInChild(*share) : runAll();
}
