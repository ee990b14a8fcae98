#include "foundation/FileLocations.hpp"

#include "TestFolder.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace kartova::foundation {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Files in `folder` other than `keep`: temporaries an atomic write must never leave behind.
std::vector<std::string> strayFiles(const fs::path& folder, const std::string& keep) {
    std::vector<std::string> stray;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != keep) stray.push_back(entry.path().filename().string());
    }
    return stray;
}

TEST(FileLocations, DefaultRootIsTheProcessHome) {
    // Only meaningful before anything in the process set a root (CTest runs each case alone).
    if (::testing::UnitTest::GetInstance()->test_to_run_count() != 1) GTEST_SKIP() << "needs its own process";
    const char* home = std::getenv("KARTOVA_HOME");
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(FileLocations::root(), fs::path(home));
}

TEST(FileLocations, FoldersLiveUnderTheRootAndAreCreatedOnFirstUse) {
    const fs::path root = freshTestFolder() / "fresh-root";
    FileLocations::setRoot(root);
    ASSERT_FALSE(fs::exists(root));

    struct Case {
        const char* name;
        fs::path (*folder)();
        fs::path expected;
    };
    const Case cases[] = {
        {"documents", &FileLocations::documents, root / "Documents"},
        {"library", &FileLocations::library, root / "Library"},
        {"caches", &FileLocations::caches, root / "Library" / "Caches"},
        {"temporary", &FileLocations::temporary, root / "tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.folder(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST(FileLocations, SetRootMovesFoldersAgainAndRecreatesThem) {
    const fs::path home = freshTestFolder();
    FileLocations::setRoot(home / "first");
    ASSERT_TRUE(fs::is_directory(FileLocations::documents()));

    FileLocations::setRoot(home / "second");
    EXPECT_EQ(FileLocations::documents(), home / "second" / "Documents");
    EXPECT_TRUE(fs::is_directory(home / "second" / "Documents"));

    // Going back to a root whose folder was deleted in between makes it again.
    fs::remove_all(home / "first");
    FileLocations::setRoot(home / "first");
    EXPECT_TRUE(fs::is_directory(FileLocations::documents()));
}

TEST(FileLocations, BundleResourcesDefaultsNextToTheExecutableAndIsSettable) {
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(FileLocations::bundleResources(), exe.parent_path() / "Resources");

    FileLocations::setBundleResources("/some/bundle");
    EXPECT_EQ(FileLocations::bundleResources(), fs::path("/some/bundle"));
}

class AtomicWrite : public ::testing::Test {
protected:
    fs::path folder = freshTestFolder() / "atomic" / "nested";
    fs::path file = folder / "settings.json";
};

TEST_F(AtomicWrite, CreatesParentsReplacesContentAndAppliesMode) {
    ASSERT_FALSE(writeFileAtomically(file, "first"));
    EXPECT_EQ(readFile(file), "first");

    ASSERT_FALSE(writeFileAtomically(file, "second, longer", fs::perms::owner_read | fs::perms::owner_write));
    EXPECT_EQ(readFile(file), "second, longer");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(strayFiles(folder, "settings.json").empty());
}

TEST_F(AtomicWrite, EmptyContentGivesAnEmptyFile) {
    ASSERT_FALSE(writeFileAtomically(file, "old"));
    ASSERT_FALSE(writeFileAtomically(file, ""));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(AtomicWrite, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    ASSERT_FALSE(writeFileAtomically(file, "old content"));

    // A file-size limit makes write() fail part way (EFBIG) even for root.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    tight.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);

    const std::error_code error = writeFileAtomically(file, std::string(4096, 'x'));

    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(error);
    EXPECT_EQ(readFile(file), "old content");
    EXPECT_TRUE(strayFiles(folder, "settings.json").empty());
}

TEST_F(AtomicWrite, FailedRenameReportsAndCleansUp) {
    // The target is a non-empty folder: the rename cannot replace it.
    fs::create_directories(file / "inside");
    const std::error_code error = writeFileAtomically(file, "data");
    EXPECT_TRUE(error);
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_TRUE(strayFiles(folder, "settings.json").empty());
}

}  // namespace
}  // namespace kartova::foundation
