#pragma once

#include <cstdlib>
#include <filesystem>

namespace kartova::test {

/// The variable the shared test main names the folder in (TestMain.cpp).
inline constexpr const char* kShareFolderVariable = "KARTOVA_TEST_SHARE_FOLDER";

/// A folder the cases of this test process share, forked ones included, for what several cases
/// make alike and none changes (made by the first case that needs it): each case still starts
/// with a fresh root of its own. Put a file or folder there only once it is whole (written
/// beside it, then renamed), so a case that fails halfway leaves nothing half-made. Empty when
/// the program runs without the shared test main.
inline std::filesystem::path shareFolder() {
    const char* folder = std::getenv(kShareFolderVariable);
    return folder ? std::filesystem::path(folder) : std::filesystem::path();
}

}  // namespace kartova::test
