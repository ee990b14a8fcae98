// Cases for the test main's own checks (tests/support/CMakeLists.txt): run with
// --kartova_fork_each, each case must see a fresh process and a failing case must fail its share,
// while the share's folder carries what one case leaves there to the cases after it, and what runs
// before the cases is done once, in the share's process, and copied into each case.
#include "support/BeforeCases.hpp"
#include "support/ShareFolder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

int casesSeenByThisProcess = 0;

int preparedBeforeCases = 0;
pid_t preparedIn = 0;
[[maybe_unused]] const bool preparing = kartova::test::beforeCases([] {
    ++preparedBeforeCases;
    preparedIn = ::getpid();
});

}  // namespace

TEST(Isolation, First) { EXPECT_EQ(++casesSeenByThisProcess, 1); }
TEST(Isolation, Second) { EXPECT_EQ(++casesSeenByThisProcess, 1); }
TEST(Isolation, Third) { EXPECT_EQ(++casesSeenByThisProcess, 1); }

// The share's folder is the same for every case and none of them owns it: not under a case's
// own root, which goes with the case.
TEST(ShareFolder, FirstLeavesAFile) {
    const auto folder = kartova::test::shareFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    const std::string root = std::getenv("KARTOVA_HOME") ? std::getenv("KARTOVA_HOME") : "";
    EXPECT_NE(folder.string().rfind(root, 0), 0u) << folder << " lies in the case's root " << root;
    std::ofstream(folder / "left-by-the-first-case") << "made once";
}
TEST(ShareFolder, NextFindsIt) {
    std::ifstream left(kartova::test::shareFolder() / "left-by-the-first-case");
    std::string text;
    std::getline(left, text);
    EXPECT_EQ(text, "made once");
}

// Done once, by the process that forks the cases; each case changes only its own copy.
TEST(BeforeCases, First) {
    EXPECT_EQ(preparedBeforeCases, 1);
    EXPECT_EQ(preparedIn, ::getppid());
    ++preparedBeforeCases;
}
TEST(BeforeCases, Second) {
    EXPECT_EQ(preparedBeforeCases, 1);
    EXPECT_EQ(preparedIn, ::getppid());
    ++preparedBeforeCases;
}

TEST(Failing, Fails) { EXPECT_EQ(1 + 1, 3); }
TEST(Failing, Crashes) { std::abort(); }
TEST(Failing, Passes) { SUCCEED(); }
