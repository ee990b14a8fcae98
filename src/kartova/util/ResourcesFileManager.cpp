#include "kartova/util/ResourcesFileManager.hpp"

#include "kartova/util/FileContents.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"

#include <nlohmann/json.hpp>

#include <string>

namespace kartova {

namespace fs = std::filesystem;

std::string_view ResourcesFileManager::toString(ResourceListsDirecoties kind) {
    switch (kind) {
        case ResourceListsDirecoties::themes: return "Themes";
        case ResourceListsDirecoties::languages: return "Languages";
        case ResourceListsDirecoties::platforms: return "Platforms";
        case ResourceListsDirecoties::other: return "Other";
    }
    return "Other";
}

std::optional<ResourcesFileManager::ResourceListsDirecoties> ResourcesFileManager::fromString(std::string_view text) {
    for (auto kind : {ResourceListsDirecoties::themes, ResourceListsDirecoties::languages,
                      ResourceListsDirecoties::platforms, ResourceListsDirecoties::other}) {
        if (toString(kind) == text) return kind;
    }
    return std::nullopt;
}

void ResourcesFileManager::createDirectory(std::string_view name) const {
    const fs::path folder = pathForDirectory(savedToDirictory) / fs::path(name);
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder, error))) return;
    fs::create_directory(folder, error);
    if (error) {
        Utilities::printError(error, "Could not create directory " + std::string(toString(direcotyName)));
    }
}

std::optional<fs::path> ResourcesFileManager::destinationForFile(std::string_view name, std::string_view format,
                                                                 bool makeFolder) const {
    if (!isPlainFileName(name)) {
        Utilities::print(std::string(name) + " refused: a file name may not hold \"/\" or \"..\".");
        return std::nullopt;
    }
    const std::string_view folder = toString(direcotyName);
    if (makeFolder) createDirectory(folder);
    std::string fileName(name);
    fileName.append(".").append(format);
    return pathForDirectory(savedToDirictory) / folder / fileName;
}

std::optional<fs::path> ResourcesFileManager::destinationPathForPlist(std::string_view name) const {
    return destinationForFile(name, "plist");
}

std::optional<fs::path> ResourcesFileManager::existingPathForPlist(std::string_view name) const {
    return destinationForFile(name, "plist", false);
}

std::optional<fs::path> ResourcesFileManager::destinationPathForJson(std::string_view name) const {
    return destinationForFile(name, "json");
}

std::optional<fs::path> ResourcesFileManager::filePath(std::string_view jsonName) const {
    auto destination = destinationForFile(jsonName, "json");
    std::error_code error;
    if (destination && fs::exists(*destination, error)) return destination;
    if (destination) {
        const std::string name(jsonName);
        Utilities::print(name + " registering Error: The " + name +
                         ".json could not be finded because file doesn't exist at destination path.");
    }
    return std::nullopt;
}

std::optional<fs::path> ResourcesFileManager::copyPlistToStorage(std::string_view plistName,
                                                                 const std::optional<fs::path>& inBundle) const {
    const std::string name(plistName);
    const std::string beginning = name + " theme registered with error: The " + name;
    if (!isPlainFileName(name)) {
        Utilities::print(name + " refused: a file name may not hold \"/\" or \"..\".");
        return std::nullopt;
    }
    std::error_code error;
    const fs::path source = inBundle ? *inBundle / (name + ".plist") : fs::path();
    if (!inBundle || !fs::is_regular_file(source, error)) {
        Utilities::print(beginning + ".plist could not be initialized because it does not exist in the main bundle.");
        return std::nullopt;
    }
    auto destination = destinationForFile(name, "plist");
    if (!destination) {
        Utilities::print(beginning + ".plist could not be initialized because can't generate destination path.");
        return std::nullopt;
    }
    if (fs::exists(*destination, error)) return destination;

    // Through a temporary file and a rename: a half-copied list would otherwise stay forever.
    std::string bytes;
    error = readFileContents(source, bytes);
    if (!error) error = foundation::writeFileAtomically(*destination, bytes);
    if (error) {
        Utilities::printError(error, "Copy " + name + " theme");
        return std::nullopt;
    }
    return destination;
}

}  // namespace kartova
