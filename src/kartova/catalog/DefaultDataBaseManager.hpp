#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/catalog/PlatformDataBaseFileType.hpp"
#include "kartova/catalog/ZipArchive.hpp"

#include "net/SessionTask.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kartova::dispatch {
class Timer;
}
namespace kartova::db {
class Database;
}

namespace kartova {

/// Outcome of a catalogue or inventory version decision.
enum class PlatfromDataBaseUpdateType { fullDataBase = 0, deltaUpdate = 1, noUpdate = 2, sameVersion = 3 };

/// The catalogue database manager: decides at each saved platform configuration and each
/// catalogue-update push whether to install the shipped catalogue, download a full snapshot,
/// apply a delta or only bring the shopper's store inventory up to date; runs that as a state
/// machine and reports progress and readiness by notifications. It also holds the catalogue
/// settings and download links, and the files on disk.
///
/// The update flow lives on the main queue (calls from other threads hop there) and needs a
/// manager owned by a shared_ptr, as the customization layer keeps it. One update runs at a
/// time: a start that arrives while one runs is kept and run once the running one has ended.
class DefaultDataBaseManager : public std::enable_shared_from_this<DefaultDataBaseManager> {
public:
    /// State of the catalogue; `prepared` only when it may be queried.
    enum class DataBaseState : std::uint8_t {
        inited = 0,
        loadingDB = 1,
        dbLoaded = 2,
        preparingDB = 3,
        insertDelta = 4,
        downloadingInventory = 5,
        insertInventory = 6,
        switchInventory = 7,
        prepared = 8,
        failed = 9,
    };
    using CompletionBlock = std::function<void(bool, std::optional<KovaError>)>;

    static constexpr const char* DataBaseProgressUpdated = "DataBaseProgressUpdated";
    static constexpr const char* DataBaseDownloadFinished = "DataBaseDownloadFinished";
    static constexpr const char* DataBaseDidStartUpdate = "DataBaseDidStartUpdate";
    static constexpr const char* DataBaseDidBeginWriting = "DataBaseDidBeginWriting";

    using Files = std::map<std::string, std::filesystem::path>;
    struct RealmFile {
        std::string fileName;
        std::filesystem::path filePath;
    };
    struct Presence {
        bool exist = false;
        std::optional<std::filesystem::path> path;
    };

    DefaultDataBaseManager();
    virtual ~DefaultDataBaseManager();
    DefaultDataBaseManager(const DefaultDataBaseManager&) = delete;
    DefaultDataBaseManager& operator=(const DefaultDataBaseManager&) = delete;

    // --- Fields ----------------------------------------------------------------------------------
    /// At start, install the shipped catalogue when the stored base version is not on disk.
    bool needPreinstallDataBase = false;
    /// With the above: only prepare the local catalogue, never download.
    bool needUseOnlyPreinstallDataBase = false;
    float previousProgress = 0;
    bool isNeedToLoadAvailabilityFile = false;
    std::string availabilityFileURL;
    /// Failures of the download paths since the last success (-1: none yet).
    int retryCount = -1;
    /// Catalogue version being installed.
    std::string featureDBVersion;
    /// Inventory version being installed.
    std::string featureInventoryVersion;
    /// True once a catalogue load has finished; read and cleared by the store switch.
    bool isDataBaseUpdated = false;
    /// Largest inventory update archive, in bytes, fetched as an update.
    std::int64_t inventoryUpdateLimit = 100000;
    bool isSubscribeToTopic = false;
    std::chrono::steady_clock::time_point performanceStart;
    /// Written by the download's threads, read on the main thread.
    std::atomic<DataBaseState> dbState{DataBaseState::inited};

    // --- Update flow -------------------------------------------------------------------------------
    /// Starts an update (after a saved platform configuration).
    virtual void startUpdate();
    /// A catalogue-update push: stores the version when it is a plausible step forward, then
    /// starts an update; anything else is logged and ignored.
    virtual void updateDataBase(const std::string& toVersion);
    /// Makes the catalogue of the stored base version the catalogue database; `failed` (and the
    /// shipped catalogue) when it is not on disk.
    virtual void prepareDataBase();
    /// Ends every load: `prepared`, then "DataBaseDownloadFinished" (deferred while the
    /// application is not active).
    virtual void loadingFinished();
    /// A hook for retailer builds; nothing calls it.
    virtual void postProccessing(db::Database& realm, CompletionBlock successBlock,
                                 std::function<void(std::optional<float>)> progres);
    virtual void subscribeToUpdateTopic();

    /// True when a load has just finished; false delivers a readiness deferred while the
    /// application was not active.
    void setDatabaseWasUpdated(bool updated);
    /// Posts the overall progress for `state` with its own work at `stateProgress`.
    void calculateProgress(DataBaseState state, float stateProgress);
    void updateLastVersion();
    void updateBasedVersion();

    // --- Shipped catalogue and full snapshot ------------------------------------------------------
    /// Installs the catalogue archive shipped with the SDK when the stored base version is not
    /// on disk; unless `copyOnly`, also opens it.
    void copyPreinstalledDB(bool copyOnly);
    void downloadFullCatalog();
    /// Downloads the catalogue update archive and applies it.
    void updateCatalog();

    // --- Store inventory ----------------------------------------------------------------------------
    /// Brings the store's inventory up to date (nothing, a switch between loaded stores, an
    /// update or the full inventory) and ends in loadingFinished(). `completionBlock` may be
    /// called twice when the manager had failed (see the failure values).
    void updateStoresIfNeed(const std::string& storeId, bool fullFallback, CompletionBlock completionBlock);
    void downloadInventory(const std::string& storeId, bool fullFallback, CompletionBlock completionBlock);
    void downloadInventoryUpdate(const std::string& storeId, bool fullFallback, CompletionBlock completionBlock);
    void updateInventoryLastVersion(const std::string& storeId);

    /// Whether an update started by startUpdate() or a store pass is under way.
    bool isUpdateRunning() const { return running_; }

    // --- Settings ("realm" section of the platform configuration; read on every call) -------
    /// Largest version distance applied as a delta; -999 when not set.
    virtual std::int64_t updateLimit() const;
    virtual std::int64_t retailerID() const;
    /// Newest catalogue version on the server; -999 when not set.
    virtual std::int64_t lastDBVersion() const;
    virtual std::string dbFolder() const;
    virtual std::string storesFolder() const;
    virtual std::string updateFolder() const;
    virtual std::string realmLink() const;
    virtual std::string baseURL() const;
    virtual std::string inventoryLink() const;
    virtual std::string inventoryUpdateLink() const;
    virtual std::string updateLink() const;
    virtual std::string updateTopic() const;
    /// Structure version of the catalogue files this build reads.
    virtual std::string currentRemoteRealmVersion() const { return "v3"; }
    /// Version of the catalogue archive shipped with the SDK.
    virtual std::string preInstalledDBVersion() const { return "261"; }
    virtual std::string currentLanguage() const;
    /// "<language>_261.realm", or "<language>_261.realm.zip" for the archive.
    std::string preInstalledDatabaseName(bool archive) const;

    // --- Version decision ---------------------------------------------------------------------
    /// Full snapshot, delta or nothing, from the stored last version and the server's newest:
    /// a delta only when the server is ahead by at most `updateLimit`.
    PlatfromDataBaseUpdateType checkIfNeedUpdatedForCatalog() const;
    /// The same for a store's inventory; a store without inventories in the catalogue, or whose
    /// stored inventory is newer than the server's, takes the full inventory.
    PlatfromDataBaseUpdateType checkIfNeedUpdatedForInventory(const std::string& storeId) const;

    /// The version text of a catalogue-update push, stored as the server's newest version when
    /// it is a whole number newer than every version known here and at most
    /// kMaxPushedVersionJump ahead of them; anything else is logged and ignored. True when
    /// stored: the caller then starts an update.
    bool storePushedVersion(const std::string& version) const;
    static constexpr std::int64_t kMaxPushedVersionJump = 100000;

    // --- Download links ---------------------------------------------------------------------
    virtual std::string generateFullDataBaseLink() const;
    /// The update template, then "<stored last version>_<lastDBVersion>.zip".
    virtual std::string generateUpdateDataBaseLink() const;
    virtual std::string generateFullInventoryLink(const std::string& storeId) const;
    /// The inventory update template, then "<stored store inventory version>_<lastDBVersion>.zip".
    virtual std::string generateUpdateInventoryLink(const std::string& storeId) const;

    /// The application id in catalogue keys and folders: the build's platform, else the stored
    /// platform id (-999 when none).
    static std::int64_t applicationId();

    // --- Files on disk ----------------------------------------------------------------------
    /// "<documents>/<application id>/Catalog/".
    std::filesystem::path getCatalogFolder() const;
    /// The folder of a file type; none when a folder setting or the type's payload would leave
    /// the catalogue folder (a separator, "." or "..").
    std::optional<std::filesystem::path> getPath(const PlatformDataBaseFileType& type) const;
    Files getCSVFiles(const PlatformDataBaseFileType& type) const;
    Files getZipFiles(const PlatformDataBaseFileType& type) const;
    std::optional<RealmFile> getRealmFile(const PlatformDataBaseFileType& type) const;
    /// Whether the catalogue database of `dbVersion` (the stored base version when blank) is on disk.
    Presence platformDataBasePresent(const std::string& dbVersion) const;

    /// Where a finished download of `type` is saved: the type's folder (created) and a fixed
    /// file name, never the name the server suggests.
    net::DownloadDestination destinationZipDirectory(const PlatformDataBaseFileType& type) const;

    /// Unzips one archive of the type's folder into it, then removes the folder's archives.
    /// False when there is no archive or it cannot be unzipped (the archive is kept). Entries
    /// whose path would leave the folder fail the whole archive.
    bool unzipPlatformFile(const PlatformDataBaseFileType& type, const std::function<void(double)>& progress) const;

    void deleteZipFiles(const PlatformDataBaseFileType& type) const;

    // --- Transfer -----------------------------------------------------------------------------
    using TransferResult = std::function<void(bool, std::optional<KovaError>)>;
    /// Removes the type's old archives, downloads `url` into the type's folder, unzips it off
    /// the main queue and reports once on the main queue: true, or false with the transfer's
    /// error (a short body included) or the unzip failure (code 761). Progress fractions
    /// arrive on the main queue.
    void serverDownloadCatalogFile(const std::string& url, const PlatformDataBaseFileType& type,
                                   std::function<void(std::optional<float>)> progres, TransferResult succes) const;
    /// The size of the file at `url` from a HEAD answer ("Content-Length", else
    /// "x-goog-stored-content-length"); none without an answer or a whole number. Main queue.
    void getFileSize(const std::string& url, std::function<void(std::optional<std::int64_t>)> handler) const;
    void deleteFiles(const PlatformDataBaseFileType& type) const;
    void deleteAllCatalogFiles() const;

    /// File name of every downloaded archive.
    static constexpr const char* kDownloadFileName = "download.zip";

private:
    void runUpdate();
    /// The update under way has ended; a start kept meanwhile runs now.
    void endRun();
    void updateProgress(float progress);
    void sendUpdatedNotification();
    void downloadFile(const std::string& url, const PlatformDataBaseFileType& fileType, CompletionBlock successBlock);
    bool copyDBZipAndUnzip(const std::filesystem::path& archive);
    /// Opens the catalogue of the stored base version and finishes the load when that worked,
    /// else installs the shipped catalogue.
    void prepareAndFinish();
    /// The catalogue of the stored base version as the catalogue database; false (`failed`) when
    /// it is not on disk.
    bool openBaseCatalogue();
    /// No download to be had: the catalogue on disk when there is one, else the shipped one.
    void fallBackToLocalCatalogue();
    void deltaFailed();
    void fullInventoryFailed(const std::string& storeId, bool fullFallback, CompletionBlock completionBlock);
    void runStorePass(const std::string& storeId, bool fullFallback, CompletionBlock completionBlock);
    /// The pass on the main thread again, with what it read of the catalogue.
    void continueStorePass(const std::string& storeId, bool fullFallback, CompletionBlock completionBlock,
                           PlatfromDataBaseUpdateType decision, bool selected);
    void switchLoadedStore(const std::string& storeId, CompletionBlock completionBlock);
    void inventoryUpdateFailed(const std::string& storeId, bool fullFallback, CompletionBlock completionBlock);
    void startSimulatedProgress(float limit);
    void stopSimulatedProgress();
    std::string storedVersion(const std::string& suffix) const;

    bool running_ = false;
    bool pendingStart_ = false;
    std::shared_ptr<dispatch::Timer> progressTimer_;
};

const char* toString(DefaultDataBaseManager::DataBaseState state);

/// Unzips one archive of `folder` into it and removes the folder's archives; false (logged, the
/// archive kept) when there is none or it does not unzip whole.
bool unzipFolder(const std::filesystem::path& folder, const std::string& description,
                 const std::function<void(double)>& progress);

}  // namespace kartova
