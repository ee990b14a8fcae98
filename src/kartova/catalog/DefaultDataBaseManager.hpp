#pragma once

#include "kartova/api/KovaError.hpp"
#include "kartova/catalog/PlatformDataBaseFileType.hpp"

#include "net/SessionTask.hpp"

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kartova {

/// Outcome of a catalogue or inventory version decision.
enum class PlatfromDataBaseUpdateType { fullDataBase = 0, deltaUpdate = 1, noUpdate = 2, sameVersion = 3 };

/// The catalogue database manager. So far it holds the catalogue settings and download links,
/// and the files on disk: where each kind of catalogue file lives, the listings the update
/// passes read, unzipping downloaded archives, and removal.
class DefaultDataBaseManager {
public:
    using Files = std::map<std::string, std::filesystem::path>;
    struct RealmFile {
        std::string fileName;
        std::filesystem::path filePath;
    };
    struct Presence {
        bool exist = false;
        std::optional<std::filesystem::path> path;
    };

    DefaultDataBaseManager() = default;
    virtual ~DefaultDataBaseManager() = default;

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
};

/// Extracts every entry of the zip archive `archive` into `folder` (existing files are
/// overwritten). Throws std::runtime_error for an unreadable or truncated archive and for an
/// entry whose path is absolute or climbs out of `folder`; entries already written stay.
/// Unzips one archive of `folder` into it and removes the folder's archives; false (logged, the
/// archive kept) when there is none or it does not unzip whole.
bool unzipFolder(const std::filesystem::path& folder, const std::string& description,
                 const std::function<void(double)>& progress);

void unzipArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                  const std::function<void(double)>& progress);

}  // namespace kartova
