#pragma once

#include <filesystem>
#include <string_view>

namespace kartova {

/// The application directories files are kept under.
enum class SearchPathDirectory { documentDirectory, libraryDirectory, cachesDirectory };

/// The folder of the user domain for `directory` (created on first use).
std::filesystem::path pathForDirectory(SearchPathDirectory directory);

/// True for a name that stays inside the folder it is joined to: not empty, and without "/",
/// ".." or NUL. Names of themes, languages and lists come from the backend and must not
/// escape their folder.
bool isPlainFileName(std::string_view name);

}  // namespace kartova
