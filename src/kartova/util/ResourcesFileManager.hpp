#pragma once

#include "kartova/util/SearchPathDirectory.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace kartova {

/// The folders of the SDK's resource files under an application directory (always the
/// documents directory): Themes/<name>.json, Languages/<name>.json, Other/<name>.plist.
/// Callers make one per task. Failures are logged and give none.
class ResourcesFileManager {
public:
    enum class ResourceListsDirecoties : std::uint8_t { themes, languages, platforms, other };

    static std::string_view toString(ResourceListsDirecoties kind);
    /// Exactly "Themes", "Languages", "Platforms" or "Other".
    static std::optional<ResourceListsDirecoties> fromString(std::string_view text);

    ResourcesFileManager(SearchPathDirectory savedTo, ResourceListsDirecoties kind)
        : savedToDirictory(savedTo), direcotyName(kind) {}

    SearchPathDirectory savedToDirictory;
    ResourceListsDirecoties direcotyName;

    /// Creates the folder `name` (relative, intermediate folders not made) unless something is
    /// already there.
    void createDirectory(std::string_view name) const;
    /// The path of <folder>/<jsonName>.json when that file exists.
    std::optional<std::filesystem::path> filePath(std::string_view jsonName) const;
    /// Copies <bundle>/<plistName>.plist into the folder unless a copy is already there (an
    /// existing copy is never replaced); gives the destination path.
    std::optional<std::filesystem::path> copyPlistToStorage(
        std::string_view plistName, const std::optional<std::filesystem::path>& inBundle) const;
    std::optional<std::filesystem::path> destinationPathForPlist(std::string_view name) const;
    /// Where destinationPathForPlist() puts the list, without making the folder: for reads.
    std::optional<std::filesystem::path> existingPathForPlist(std::string_view name) const;
    std::optional<std::filesystem::path> destinationPathForJson(std::string_view name) const;

private:
    /// <folder>/<name>.<format>, creating the folder. Language files lie directly in
    /// "Languages" (there are no per-language subfolders). Names holding "/" or ".." give none.
    std::optional<std::filesystem::path> destinationForFile(std::string_view name, std::string_view format,
                                                            bool makeFolder = true) const;
};

}  // namespace kartova
