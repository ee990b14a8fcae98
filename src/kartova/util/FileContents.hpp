#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace kartova {

/// Reads a whole file into `bytes`; the error when it cannot be opened or read.
std::error_code readFileContents(const std::filesystem::path& path, std::string& bytes);

}  // namespace kartova
