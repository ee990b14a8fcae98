#pragma once

#include <filesystem>
#include <string>

namespace kartova::demo {

/// Sets the SDK up with the demo's Brenmoor look, as a first launch against the demo backend
/// would leave it, without a network. `installBrenmoorFiles` makes `bundle` the application bundle
/// (the four empty settings lists and the theme's images), puts the Brenmoor and Kartova themes
/// and both variants' language files into the SDK's resource folders and registers the themes;
/// then `speakBrenmoor` chooses the texts and `activateBrenmoorTheme` the look. `fixtures` is the
/// backend's fixture folder. Main thread; drain the main queue after each step.
void installBrenmoorFiles(const std::filesystem::path& fixtures, const std::filesystem::path& bundle);
/// The application bundle `installBrenmoorFiles` makes, written into `bundle` alone: the SDK only
/// reads its bundle, so one written bundle serves any number of launches. Touches no shared
/// instance.
void writeBrenmoorBundle(const std::filesystem::path& fixtures, const std::filesystem::path& bundle);
/// `installBrenmoorFiles` with a bundle writeBrenmoorBundle wrote already.
void installBrenmoorFilesWithBundle(const std::filesystem::path& fixtures, const std::filesystem::path& bundle);
void activateBrenmoorTheme();

/// Reads and resolves the themes and the English texts `installBrenmoorFiles` and `speakBrenmoor`
/// put in place, in the order they register them, and reads the Hebrew texts, so that this
/// process finds them read already
/// (the resources keep the documents they read, by their bytes). Touches no shared instance and
/// starts no thread: a process may call it before it forks.
void readBrenmoorDocuments(const std::filesystem::path& fixtures);

/// Makes the variant's files of `language` ("en" or "he") the languages, the first one active.
void speakBrenmoor(const std::string& language);

}  // namespace kartova::demo
