#pragma once

#include "kartova/backend/KovaError.hpp"
#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/PlatformDataBaseFileType.hpp"

#include "objectdb/Object.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"
#include "reactive/SignalProducer.hpp"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kartova::dispatch {
class DispatchQueue;
}
namespace kartova::db {
class Database;
class KeyedRowWriter;
class ResultsCore;
}

namespace kartova {

class DefaultDataBaseManager;

/// Applies catalogue delta files (CSV, one per table, plus one per list property) to the catalogue
/// database and writes store inventory files into it. One shared object carries the state of an
/// update from the table pass through the link passes.
///
/// Updates run one at a time on the manager's own serial queue, each in a single write
/// transaction: until its final commit nothing of an update is visible, and an update that
/// fails or is interrupted leaves the previous catalogue as it was.
class UpdateManager : public std::enable_shared_from_this<UpdateManager> {
public:
    using Row = std::vector<std::string>;
    /// A row as the file's text holds it: its cells views of the text.
    using Cells = std::span<const std::string_view>;
    using ProgressBlock = std::function<void(std::optional<float>)>;
    using SuccessBlock = std::function<void(bool, std::optional<KovaError>)>;
    /// Base name (file name without extension) to file location.
    using CSVFiles = std::map<std::string, std::filesystem::path>;
    using CSVFileSource = std::function<CSVFiles(const PlatformDataBaseFileType&)>;
    /// Table class name -> record key text -> link cells (column name -> linked key text).
    using OneToOneConnections = std::map<std::string, std::map<std::string, std::map<std::string, std::string>>>;

    /// Made on first use; replaced by a fresh one when shared instances are reset.
    static UpdateManager& shared();

    UpdateManager();
    virtual ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    /// Where the passes find the CSV files of a file type: by default the folders of a
    /// DefaultDataBaseManager; a retailer's manager with other folders installs its own listing.
    void setCSVFileSource(CSVFileSource source);
    CSVFiles getCSVFiles(const PlatformDataBaseFileType& type) const;

    /// A connection to the catalogue (the object database's default configuration), or nullptr
    /// after logging why. On the manager's queue while a hold is on, the held one.
    virtual std::shared_ptr<db::Database> makeSilenceConnection();

    /// Opens the catalogue's connection of the manager's queue and keeps it open for the passes
    /// queued after this (the marking, inventory files, the reset) until releaseConnection():
    /// they share it, where each opened its own and closed it, and its close (as the file's
    /// last, the log folded into the file and the search files stamped again) comes once, at
    /// the end. `opened` (optional) runs on the main queue once it is open (or failed to open).
    void holdConnection(std::function<void()> opened = nullptr);
    /// Ends a hold once the passes queued before it are done; `done` (optional) runs on the main
    /// queue after the last hold's connection is closed.
    void releaseConnection(std::function<void()> done = nullptr);

    /// A key cell read as the table's primary-key kind (integer, text, float, double); none for a
    /// table without primary key, another kind, no text or text that does not read. Untrimmed.
    virtual std::optional<db::Value> getRightObjectPrimaryKeyValue(const db::ObjectSchema& schema,
                                                                   std::optional<std::string_view> value) const;

    /// Applies the catalogue delta of `type`'s folder: table files, then list-link files, then
    /// single links, then one commit. Returns at once. `progres` is called on the main queue
    /// with each pass's fraction; `successBlock` once, on the main queue, when the update ended.
    void updateCatalog(const PlatformDataBaseFileType& type, ProgressBlock progres, SuccessBlock successBlock);

    // --- Store inventory files ------------------------------------------------------------------
    using CompletionBlock = std::function<void(bool)>;

    /// Writes the store's full inventory file (folder of `inventory(storeID)`) into the
    /// catalogue. Returns at once; `completionBlock` is called once on the main queue: true when
    /// the file (or the absence of one) was committed.
    void insertInventory(const std::string& storeId, CompletionBlock completionBlock);
    /// The same for the store's inventory update file (folder of `inventoryUpdate(storeID)`),
    /// whose last column is the row's action.
    void updateInventoryStore(const std::string& storeId, CompletionBlock completionBlock);
    /// Whether the catalogue holds any inventory of the store.
    bool isInventoryExist(const std::string& storeId);

    // --- Store values of the product variants ---------------------------------------------------

    /// Copies the store values (price, availability, promotions) of the shopper's store, with the
    /// default store as fallback, from the inventories into the variants still marked
    /// (`productVariantIsUpdated` false), resets the variants no inventory covers, recomputes
    /// their products' aggregates and, once committed, marks the shopper's store as selected.
    /// Returns at once; `progress` (optional) and then `completionBlock` run on the main queue.
    void resetProductsAndVariants(CompletionBlock completionBlock, ProgressBlock progress = nullptr);
    /// The id of the store the catalogue reflects; the default store id when none is marked.
    std::string selectedStore();
    /// Moves the selection mark to the store `storeId` (nothing when no such store exists).
    void setSelected(const std::string& storeId);

    // --- Store switch ----------------------------------------------------------------------------

    /// Moves the catalogue to the store `storeId`: marks the previous store's variants, saves the
    /// new store as the shopper's and runs the manager's store pass. Cold: each start runs the
    /// whole switch. Completes when the catalogue reflects the new store; fails with "Database
    /// Update Failed" (-2) otherwise, after restoring the saved store and turning back to it.
    /// Needs the manager `prepared`. The store the catalogue reflects is read on a background
    /// queue, not the main one; events arrive on the main queue.
    rx::SignalProducer<std::monostate, KovaError> updateTo(std::string storeId, bool fullFallback);
    /// What the catalogue's passes run for now: a store switch while one is under way.
    Manager::CataloguePreparation preparationKind() const {
        return storeSwitchRunning_ ? Manager::CataloguePreparation::storeSwitch : Manager::CataloguePreparation::load;
    }
    /// Switches the catalogue to the store of the current user's active address (`updateTo` with
    /// `fullFallback`, nobody observing), read on a user-initiated background queue. Returns at
    /// once; does nothing without a user database, a current user, an active address or its store.
    void downloadInventories();
    /// Clears `productVariantIsUpdated` of every variant with an inventory in the store, on the
    /// manager's queue (after the passes queued before it); `completionBlock` runs there.
    void setProductVariantNotUpdated(const std::string& storeId, CompletionBlock completionBlock);

    // --- Inventory rows (the caller holds a write transaction) ---------------------------------

    /// The stored inventory `inventoryId` (or a new, unstored one) filled from one row: the key
    /// column of a stored record, missing cells and "#" cells are skipped. Its variant is
    /// marked for the variant reset, or its row put in `marks` for the caller to mark with the
    /// others of its file. The record is not stored here.
    db::Object updateInventory(const Row& data, const Row& headers, db::Database& realm, const std::string& inventoryId,
                               std::vector<std::int64_t>* marks = nullptr);

    /// Writes one inventory cell into `object`'s field `key` (conversions, links and lists by
    /// primary key, "@" copies the default store's inventory). Returns the product id when the
    /// cell linked a Product.
    std::optional<std::string> setV(const std::string& value, const std::string& key, db::Object& object,
                                    db::Database& realm);

    // --- State of the update under way (read by tests and the passes) -------------------------
    std::int64_t classesUpdated() const { return classesUpdated_; }
    std::int64_t classesTotal() const { return classesTotal_; }
    const std::vector<std::string>& updated() const { return updated_; }
    const OneToOneConnections& oneToOneConnections() const { return oneToOneConnections_; }
    const std::set<std::string>& oneToManyConnections() const { return oneToManyConnections_; }

private:
    using Clock = std::chrono::steady_clock;
    struct UpsertResult {
        std::map<std::string, std::string> links;
    };
    struct FileColumns;

    void runCatalogUpdate(const PlatformDataBaseFileType& type, const ProgressBlock& progres,
                          const SuccessBlock& successBlock);
    void abandonUpdate(db::Database& realm, const std::exception& error);

    // Table pass.
    void updateTableFile(const std::optional<std::filesystem::path>& filePath, const db::ObjectSchema& schema,
                         db::Database& realm);
    void deleteRows(const std::vector<Row>& rows, const db::ObjectSchema& schema, db::Database& realm);
    void inventoryUpdate(const std::vector<Row>& rows, const Row& headers, db::Database& realm);
    // The row's key as its type's primary key takes it (none, logged, when it does not read).
    std::optional<db::Value> rowKey(Cells row, const FileColumns& columns) const;
    // The row's scalar cells into columns.cells (a text property's as a view of the file's
    // text, no copy made), its link cells into the result.
    static UpsertResult readCells(Cells row, const FileColumns& columns);

    // Link passes.
    void updateOneToManyConnections(const ProgressBlock& progres, db::Database& realm);
    const db::ObjectSchema* getSchemaByName(std::string_view name, db::Database& realm) const;
    void updateLinkFile(const std::optional<std::filesystem::path>& filePath, const std::string& fileName,
                        const db::ObjectSchema& schema, db::Database& realm);
    void updateLinkRow(bool isDelete, const Row& data, const std::string& fileName, const db::ObjectSchema& schema,
                       db::Database& realm);
    void updateOneToOneConnections(const ProgressBlock& progres, db::Database& realm);
    void updateOneToOneRow(const std::map<std::string, std::string>& data, const std::string& propertyID,
                           const db::ObjectSchema& schema, db::Database& realm);
    /// Commits the update's transaction; a failed commit is rolled back.
    bool commitUpdate(db::Database& realm);
    /// The outcome of the update under way; runCatalogUpdate reports it once all its work,
    /// logging and connection included, is over.
    void recordOutcome(bool success) { outcome_ = success; }

    bool runReset(const ProgressBlock& progress, std::int64_t& total);

    /// Marks the variants of these inventories for the variant reset (they lose their values);
    /// returns how many were marked done until now. The caller holds a write transaction.
    static std::size_t markVariantsForReset(const db::ResultsCore& inventories);
    /// The same for variants by row (0 and repeats are skipped).
    static std::size_t markVariantRowsForReset(std::vector<std::int64_t> variants, db::Database& realm);

    // Inventory files and cells.
    void runInventoryFile(bool fullFile, const std::string& storeId, const CompletionBlock& completionBlock);
    void insertInventoryFile(const std::optional<std::filesystem::path>& filePath, db::Database& realm);
    /// Adds the new inventories of a file's rows, `keys[i]` the key `created[i]` was looked up by
    /// and not found (none when it was not looked up).
    static void addNewInventories(std::vector<db::Object>& created, const std::vector<std::optional<std::string_view>>& keys,
                                  db::Database& realm);
    void updateInventoryFile(const std::optional<std::filesystem::path>& filePath, db::Database& realm);
    /// Fills `inventory` from one row. `keyColumn` is the column of a stored record's key, which
    /// is left alone (as is any `inventoryId` column); none for a new record.
    void fillInventory(db::Object& inventory, const Row& data, const Row& headers, db::Database& realm,
                       std::optional<std::size_t> keyColumn, std::vector<std::int64_t>* marks = nullptr);
    /// An update file's rows (and the catalogue's inventory rows) hold their key first; a full
    /// file's key is wherever its `inventoryId` column is.
    static constexpr std::size_t kUpdateKeyColumn = 0;
    void copyFromDefaultStore(const std::string& key, db::Object& object, db::Database& realm);
    void setInventoryLink(const std::string& value, const db::Property& property, db::Object& object,
                          db::Database& realm, std::optional<std::string>& linkedProductId);
    void setInventoryList(const std::string& value, const db::Property& property, db::Object& object,
                          db::Database& realm);

    std::shared_ptr<dispatch::DispatchQueue> queue_;
    /// The holds on the queue's connection, and the connection they keep; on the queue.
    std::size_t connectionHolds_ = 0;
    std::shared_ptr<db::Database> heldConnection_;
    /// The stores an inventory file's rows link to, looked up once for the file (its rows are
    /// nearly all of one store); set on the queue for the length of one file's pass.
    std::optional<std::map<std::string, db::Object>> fileStores_;
    /// The switch's passes from the store the catalogue reflects (`previous`) to `storeId`.
    void switchFrom(const std::string& previous, const std::string& storeId, bool fullFallback,
                    const std::shared_ptr<DefaultDataBaseManager>& manager,
                    const rx::Observer<std::monostate, KovaError>& out);

    /// A store switch is under way (from its start to its outcome); another one is refused.
    std::atomic<bool> storeSwitchRunning_ = false;
    /// The store the switch under way comes from, once read; on the main queue.
    std::optional<std::string> switchingFrom_;
    mutable std::mutex sourceMutex_;
    CSVFileSource csvFileSource_;

    std::int64_t classesUpdated_ = 0;
    std::int64_t classesTotal_ = 0;
    std::vector<std::string> updated_;
    OneToOneConnections oneToOneConnections_;
    std::optional<Clock::time_point> start_;
    std::set<std::string> oneToManyConnections_;
    std::optional<bool> outcome_;
};

/// The properties of a table that are lists of links to records, in schema order.
std::vector<const db::Property*> getOneToManyConnections(const db::ObjectSchema& schema);

/// The delta file base name of a table: the class name, "Category" for `Categories`.
std::string catalogFileBaseName(std::string_view className);

}  // namespace kartova
