#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

namespace kartova::foundation {

/// The application's well-known folders. By default they live under one root
/// ($KARTOVA_HOME, else $XDG_DATA_HOME/kartova, else ~/.local/share/kartova):
///   <root>/Documents, <root>/Library, <root>/Library/Caches, <root>/tmp,
/// and the bundle's resource folder next to the executable ("<exe dir>/Resources").
/// A test sets a fresh root once per process before anything reads a folder.
/// Folders are created on first use.
class FileLocations {
public:
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path caches();
    static std::filesystem::path temporary();
    static std::filesystem::path bundleResources();

    /// Moves every folder under a new root (tests: a fresh temporary tree per process).
    static void setRoot(const std::filesystem::path& root);
    static void setBundleResources(const std::filesystem::path& folder);
    static std::filesystem::path root();
};

/// Writes `bytes` to `path` through a temporary file in the same folder and a rename, so a
/// reader sees the old content or the new, never a mix. The temporary file gets `mode`
/// permissions before any byte is written. Creates missing parent folders.
std::error_code writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                    std::filesystem::perms mode = std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_write |
                                                                  std::filesystem::perms::group_read |
                                                                  std::filesystem::perms::others_read);

}  // namespace kartova::foundation
