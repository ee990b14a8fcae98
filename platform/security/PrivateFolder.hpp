#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Owner-only storage shared by the keychain and the cloud store: a 0700 folder holding 0600 files
// that are replaced atomically.
namespace kartova::security::detail {

/// Creates `folder` as 0700 (never briefly wider), or tightens an existing one to 0700. Fails when
/// the path is a symbolic link, not a folder, or owned by another user.
std::error_code ensurePrivateFolder(const std::filesystem::path& folder);

struct FileContents {
    std::optional<std::string> bytes;  // empty when the file does not exist or could not be read
    std::error_code error;             // set when the file exists but could not be read
};

/// Reads a whole file, tightening it to 0600 when it was left wider. Symbolic links are refused.
FileContents readPrivateFile(const std::filesystem::path& path);

/// Replaces `path` atomically with `bytes` as a 0600 file inside a private folder.
std::error_code writePrivateFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kartova::security::detail
