// How the catalogue database file reaches the device: the shipped archive, the full snapshot
// and the catalogue update archive handed to the delta updater.
#include "kartova/catalog/DefaultDataBaseManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/util/Utilities.hpp"

#include "foundation/FileLocations.hpp"

#include <stdexcept>
#include <system_error>

namespace kartova {

void DefaultDataBaseManager::downloadFile(const std::string& url, const PlatformDataBaseFileType& fileType,
                                          CompletionBlock successBlock) {
    std::weak_ptr<DefaultDataBaseManager> weak = weak_from_this();
    serverDownloadCatalogFile(
        url, fileType,
        [weak](std::optional<float> progress) {
            auto self = weak.lock();
            if (self && progress) self->calculateProgress(self->dbState, *progress);
        },
        [fileType, successBlock = std::move(successBlock)](bool success, std::optional<KovaError> error) {
            if (success) {
                if (successBlock) successBlock(true, std::nullopt);
                return;
            }
            if (successBlock) successBlock(false, error);
            if (error) {
                Utilities::printError(std::runtime_error(error->message), "downloadFile " + fileType.description());
            } else {
                Utilities::print("downloadFile " + fileType.description() + " with error");
            }
        });
}

void DefaultDataBaseManager::copyPreinstalledDB(bool copyOnly) {
    if (platformDataBasePresent("").exist) {
        Utilities::print("DataBase installed");
        if (!copyOnly) prepareAndFinish();
        return;
    }
    const std::filesystem::path resource = foundation::FileLocations::bundleResources() / preInstalledDatabaseName(true);
    std::error_code error;
    std::string version = storedVersion("dbBasedVersion");
    if (!std::filesystem::is_regular_file(resource, error)) {
        Utilities::print("copyPreinstalledDB with error can't get database", preInstalledDatabaseName(false));
    } else if (copyDBZipAndUnzip(resource)) {
        featureDBVersion = preInstalledDBVersion();
        updateLastVersion();
        updateBasedVersion();
        version = preInstalledDBVersion();
    }
    const bool present = platformDataBasePresent(version).exist;
    if (copyOnly) return;
    if (!present) {
        dbState = DataBaseState::failed;
        Utilities::print("DataBase didnt exist!!!");
        endRun();
        return;
    }
    dbState = DataBaseState::dbLoaded;
    Utilities::print("DataBase copyed!!!");
    // The shipped catalogue is usable: open it and finish, so the app leaves the splash.
    prepareAndFinish();
}

bool DefaultDataBaseManager::copyDBZipAndUnzip(const std::filesystem::path& archive) {
    const auto type = PlatformDataBaseFileType::catalog(preInstalledDBVersion());
    const auto folder = getPath(type);
    if (!folder) return false;
    std::error_code error;
    if (!std::filesystem::exists(*folder, error)) {
        std::filesystem::create_directories(*folder, error);
        if (error) {
            Utilities::printError(error, "Create folder for download");
            return false;
        }
    }
    const std::filesystem::path target = *folder / preInstalledDatabaseName(true);
    if (!std::filesystem::exists(target, error)) {
        std::filesystem::copy_file(archive, target, error);
        if (error) {
            Utilities::printError(error, "Copy data base");
            return false;
        }
    }
    const bool unzipped = unzipPlatformFile(type, [&type](double fraction) {
        Utilities::print("Unzip preinstall " + type.description() + " db progress: " + std::to_string(fraction));
    });
    if (!unzipped) return false;
    deleteZipFiles(type);
    return true;
}

void DefaultDataBaseManager::fallBackToLocalCatalogue() {
    if (platformDataBasePresent("").exist) {
        prepareAndFinish();
    } else {
        copyPreinstalledDB(false);
    }
}

void DefaultDataBaseManager::downloadFullCatalog() {
    const std::string url = generateFullDataBaseLink();
    if (cell::isBlank(url)) {
        Utilities::print("Platform " + std::to_string(applicationId()) + " didn't support new db struckure");
        fallBackToLocalCatalogue();
        return;
    }
    featureDBVersion = std::to_string(lastDBVersion());
    dbState = DataBaseState::loadingDB;
    auto self = shared_from_this();
    downloadFile(url, PlatformDataBaseFileType::catalog(featureDBVersion),
                 [self](bool success, std::optional<KovaError>) {
                     // An archive without a catalogue database in it is a failed download too.
                     if (success && self->platformDataBasePresent(self->featureDBVersion).exist) {
                         const std::string base = self->storedVersion("dbBasedVersion");
                         if (self->featureDBVersion != base) {
                             self->deleteFiles(PlatformDataBaseFileType::catalog(base));
                         }
                         self->calculateProgress(self->dbState, 1.0f);
                         self->updateLastVersion();
                         self->updateBasedVersion();
                         self->featureDBVersion.clear();
                         self->retryCount = -1;
                         self->prepareDataBase();
                         self->runStorePass(PlatformUserStoreID(), true, nullptr);
                         return;
                     }
                     ++self->retryCount;
                     if (self->retryCount >= 3) {
                         self->deleteFiles(PlatformDataBaseFileType::catalog(self->featureDBVersion));
                         // Given up: a catalogue still on disk is used, so the app is not stuck.
                         self->fallBackToLocalCatalogue();
                     } else {
                         self->downloadFullCatalog();
                     }
                 });
}

void DefaultDataBaseManager::updateCatalog() {
    const std::string url = generateUpdateDataBaseLink();
    featureDBVersion = std::to_string(lastDBVersion());
    deleteFiles(PlatformDataBaseFileType::catalogUpdate());
    dbState = DataBaseState::loadingDB;
    auto self = shared_from_this();
    downloadFile(url, PlatformDataBaseFileType::catalogUpdate(), [self](bool success, std::optional<KovaError>) {
        if (!success) {
            self->deltaFailed();
            return;
        }
        self->dbState = DataBaseState::insertDelta;
        self->startSimulatedProgress(1.0f);
        std::weak_ptr<DefaultDataBaseManager> weak = self;
        UpdateManager::shared().updateCatalog(
            PlatformDataBaseFileType::catalogUpdate(),
            [weak](std::optional<float> progress) {
                auto manager = weak.lock();
                if (manager && progress) manager->calculateProgress(manager->dbState, *progress);
            },
            [self](bool updated, std::optional<KovaError>) {
                if (!updated) {
                    self->deltaFailed();
                    return;
                }
                self->stopSimulatedProgress();
                self->calculateProgress(self->dbState, 1.0f);
                self->deleteFiles(PlatformDataBaseFileType::catalogUpdate());
                self->updateLastVersion();
                self->retryCount = -1;
                self->runStorePass(PlatformUserStoreID(), true, nullptr);
            });
    });
}

void DefaultDataBaseManager::deltaFailed() {
    stopSimulatedProgress();
    ++retryCount;
    if (retryCount > 2) {
        retryCount = 0;
        deleteFiles(PlatformDataBaseFileType::catalogUpdate());
        downloadFullCatalog();
    } else {
        updateCatalog();
    }
}

}  // namespace kartova
