// Catalogue files on disk: folders per file kind, listings, unzipping and removal.
#include "kartova/catalog/DefaultDataBaseManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"

#include <minizip/unzip.h>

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

/// A zip entry name that stays inside the folder it is extracted to.
bool isSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find('\0') != std::string_view::npos) {
        return false;
    }
    if (name.size() > 1 && name[1] == ':') return false;  // a drive letter
    std::size_t begin = 0;
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", begin), name.size());
        if (name.substr(begin, end - begin) == "..") return false;
        begin = end + 1;
    }
    return true;
}

struct ZipCloser {
    void operator()(void* file) const { unzClose(static_cast<unzFile>(file)); }
};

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

void unzipArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                  const std::function<void(double)>& progress) {
    std::unique_ptr<void, ZipCloser> zip(unzOpen64(archive.c_str()));
    if (!zip) throw std::runtime_error("cannot open archive " + archive.filename().string());
    unzFile file = zip.get();

    // Every name is checked before anything is written: a bad entry fails the whole archive.
    std::vector<std::string> names;
    for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file)) {
        char name[4096];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(file, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            throw std::runtime_error("unreadable archive entry");
        }
        if (info.size_filename >= sizeof name || !isSafeEntryName(name)) {
            throw std::runtime_error("archive entry outside the target folder: " + std::string(name));
        }
        names.emplace_back(name);
    }

    // Extract into a staging folder and move into place only when every entry read whole, so a
    // truncated archive leaves the folder's previous files as they were.
    const std::filesystem::path staging = folder / ".unzipping";
    std::error_code error;
    std::filesystem::remove_all(staging, error);
    std::filesystem::create_directories(staging);
    try {
        std::vector<char> buffer(64 * 1024);
        std::size_t index = 0;
        for (int status = unzGoToFirstFile(file); status == UNZ_OK; status = unzGoToNextFile(file), ++index) {
            const std::string& name = names.at(index);
            const std::filesystem::path target = staging / name;
            if (name.back() == '/' || name.back() == '\\') {
                std::filesystem::create_directories(target);
                continue;
            }
            std::filesystem::create_directories(target.parent_path());
            if (unzOpenCurrentFile(file) != UNZ_OK) throw std::runtime_error("cannot read entry " + name);
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            int read = 0;
            while ((read = unzReadCurrentFile(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
                out.write(buffer.data(), read);
            }
            const int closed = unzCloseCurrentFile(file);
            if (read < 0 || closed != UNZ_OK || !out) throw std::runtime_error("damaged archive entry " + name);
            if (progress) progress(static_cast<double>(index + 1) / static_cast<double>(names.size()));
        }
        for (const auto& entry : std::filesystem::directory_iterator(staging)) {
            const std::filesystem::path destination = folder / entry.path().filename();
            std::filesystem::remove_all(destination);
            std::filesystem::rename(entry.path(), destination);
        }
    } catch (...) {
        std::filesystem::remove_all(staging, error);
        throw;
    }
    std::filesystem::remove_all(staging, error);
}

}  // namespace kartova
