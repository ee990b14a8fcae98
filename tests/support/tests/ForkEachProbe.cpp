// Cases for the test main's own checks (tests/support/CMakeLists.txt): run with
// --kartova_fork_each, each case must see a fresh process and a failing case must fail its share.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

int casesSeenByThisProcess = 0;

}  // namespace

TEST(Isolation, First) { EXPECT_EQ(++casesSeenByThisProcess, 1); }
TEST(Isolation, Second) { EXPECT_EQ(++casesSeenByThisProcess, 1); }
TEST(Isolation, Third) { EXPECT_EQ(++casesSeenByThisProcess, 1); }

TEST(Failing, Fails) { EXPECT_EQ(1 + 1, 3); }
TEST(Failing, Crashes) { std::abort(); }
TEST(Failing, Passes) { SUCCEED(); }
