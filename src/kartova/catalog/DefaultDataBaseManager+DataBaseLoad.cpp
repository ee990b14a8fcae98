// Catalogue files on disk: folders per file kind, listings, unzipping and removal.
#include "kartova/catalog/DefaultDataBaseManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace kartova {

namespace {

constexpr const char* kEmptyStringID = "-999";

/// One folder name from outside input: no separators, not "." or "..", not empty.
bool isSafeComponent(std::string_view text) {
    return !text.empty() && text != "." && text != ".." && text.find_first_of("/\\") == std::string_view::npos &&
           text.find('\0') == std::string_view::npos;
}

void logFileError(const std::error_code& error, std::string_view message) {
    if (error) Utilities::printError(error, message);
}

}  // namespace

std::filesystem::path DefaultDataBaseManager::getCatalogFolder() const {
    return foundation::FileLocations::documents() / std::to_string(applicationId()) / "Catalog" / "";
}

std::optional<std::filesystem::path> DefaultDataBaseManager::getPath(const PlatformDataBaseFileType& type) const {
    using Kind = PlatformDataBaseFileType::Kind;
    const std::filesystem::path catalog = getCatalogFolder();
    const auto folder = [&](const std::string& name) -> std::optional<std::filesystem::path> {
        if (!isSafeComponent(name)) return std::nullopt;
        return catalog / name;
    };
    switch (type.kind) {
    case Kind::catalog: {
        auto base = folder(dbFolder());
        if (!base) return std::nullopt;
        const bool usable = !cell::isBlank(type.payload) && type.payload != kEmptyStringID;
        if (usable && !isSafeComponent(type.payload)) return std::nullopt;
        return *base / (usable ? type.payload : std::string("errorVersion")) / "";
    }
    case Kind::inventory:
    case Kind::inventoryUpdate: {
        auto base = folder(storesFolder());
        if (!base || !isSafeComponent(type.payload)) return std::nullopt;
        if (type.kind == Kind::inventory) return *base / type.payload / "";
        auto update = updateFolder();
        if (!isSafeComponent(update)) return std::nullopt;
        return *base / type.payload / update / "";
    }
    case Kind::root: return folder(dbFolder());
    case Kind::catalogUpdate: {
        auto base = folder(updateFolder());
        if (!base) return std::nullopt;
        return *base / "";
    }
    }
    return std::nullopt;
}

DefaultDataBaseManager::Files DefaultDataBaseManager::getCSVFiles(const PlatformDataBaseFileType& type) const {
    const auto path = getPath(type);
    std::error_code error;
    if (!path || !std::filesystem::is_directory(*path, error)) return {};
    return Utilities::listOfFiles(*path, "csv");
}

DefaultDataBaseManager::Files DefaultDataBaseManager::getZipFiles(const PlatformDataBaseFileType& type) const {
    const auto path = getPath(type);
    std::error_code error;
    if (!path || !std::filesystem::is_directory(*path, error)) return {};
    return Utilities::listOfFiles(*path, "zip");
}

std::optional<DefaultDataBaseManager::RealmFile> DefaultDataBaseManager::getRealmFile(
    const PlatformDataBaseFileType& type) const {
    const auto path = getPath(type);
    std::error_code error;
    if (!path || !std::filesystem::is_directory(*path, error)) return std::nullopt;
    const Files files = Utilities::listOfFiles(*path, "realm");
    if (files.empty()) return std::nullopt;
    return RealmFile{files.begin()->first, files.begin()->second};
}

DefaultDataBaseManager::Presence DefaultDataBaseManager::platformDataBasePresent(const std::string& dbVersion) const {
    std::string version = dbVersion;
    if (cell::isBlank(version)) {
        const std::string key = std::to_string(applicationId()) + "dbBasedVersion";
        version = Manager::defaultsGetString(key, DataStorageIdentificators::downloaded, true);
    }
    if (auto file = getRealmFile(PlatformDataBaseFileType::catalog(version))) return {true, file->filePath};
    Utilities::print("Data base with version " + version + " is not AVAILABLE");
    return {};
}

net::DownloadDestination DefaultDataBaseManager::destinationZipDirectory(const PlatformDataBaseFileType& type) const {
    const auto folder = getPath(type);
    return [folder](const net::Response&) -> std::filesystem::path {
        // The server's suggested name is never used: it could point anywhere.
        const std::filesystem::path base = folder ? *folder : std::filesystem::temp_directory_path() / "kartova-refused";
        std::error_code error;
        std::filesystem::create_directories(base, error);
        logFileError(error, "Create folder for download");
        const std::filesystem::path destination = base / kDownloadFileName;
        if (std::filesystem::exists(destination, error)) {
            std::filesystem::remove(destination, error);
            logFileError(error, "Create folder for download");
        }
        return destination;
    };
}

bool DefaultDataBaseManager::unzipPlatformFile(const PlatformDataBaseFileType& type,
                                               const std::function<void(double)>& progress) const {
    const Files archives = getZipFiles(type);
    const auto folder = getPath(type);
    if (archives.empty() || !folder) {
        deleteZipFiles(type);
        return false;
    }
    return unzipFolder(*folder, type.description(), progress);
}

bool unzipFolder(const std::filesystem::path& folder, const std::string& description,
                 const std::function<void(double)>& progress) {
    const auto archives = Utilities::listOfFiles(folder, "zip");
    if (archives.empty()) return false;
    try {
        unzipArchive(archives.begin()->second, folder, progress);
    } catch (const std::exception& error) {
        Utilities::printError(error, "func unzipPlatformFile for type " + description);
        return false;
    }
    for (const auto& [name, path] : archives) {
        std::error_code error;
        std::filesystem::remove(path, error);
        logFileError(error, "func removeZipFiles for type: " + description);
    }
    return true;
}

void DefaultDataBaseManager::deleteZipFiles(const PlatformDataBaseFileType& type) const {
    for (const auto& [name, path] : getZipFiles(type)) {
        std::error_code error;
        std::filesystem::remove(path, error);
        logFileError(error, "func removeZipFiles for type: " + type.description());
    }
}

void DefaultDataBaseManager::deleteFiles(const PlatformDataBaseFileType& type) const {
    const auto path = getPath(type);
    std::error_code error;
    if (!path || !std::filesystem::exists(*path, error)) return;
    std::filesystem::remove_all(*path, error);
    logFileError(error, {});
}

void DefaultDataBaseManager::deleteAllCatalogFiles() const {
    const auto path = getCatalogFolder();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return;
    std::filesystem::remove_all(path, error);
    logFileError(error, "func deleteAllCatalogFiles at class Utilities(DataBase)");
}

}  // namespace kartova
