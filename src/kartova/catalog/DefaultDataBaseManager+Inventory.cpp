// The shopper's store inventory after every catalogue load: nothing, a switch between loaded
// stores, an inventory update or the full inventory, each ending in loadingFinished().
#include "kartova/catalog/DefaultDataBaseManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/catalog/UpdateManager.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"

namespace kartova {

namespace {

KovaError notReady() { return KovaError("Database Not Ready", "Database is not Ready to make the update", -1); }
KovaError updateFailed() { return KovaError("Database Update Failed", "Database failed to update", -2); }
KovaError inventoryFailed() {
    return KovaError("Failed to download Inventory",
                     "Error while trying to get the full inventory for the specific store", 404);
}
KovaError inventoryUpdateFailedError() {
    return KovaError("Failed to download Inventory Update",
                     "Error while trying to get the update of inventory for the specific store", 404);
}

void post(const char* name) { foundation::NotificationCenter::defaultCenter().post(name); }

}  // namespace

void DefaultDataBaseManager::updateStoresIfNeed(const std::string& storeId, bool fullFallback,
                                                CompletionBlock completionBlock) {
    if (!dispatch::isMainThread()) {
        dispatch::DispatchQueue::main().async([self = shared_from_this(), storeId, fullFallback, completionBlock] {
            self->updateStoresIfNeed(storeId, fullFallback, completionBlock);
        });
        return;
    }
    if (running_) {
        // One update at a time: the one under way owns the state and the folders.
        if (completionBlock) completionBlock(false, notReady());
        return;
    }
    running_ = true;
    runStorePass(storeId, fullFallback, std::move(completionBlock));
}

void DefaultDataBaseManager::runStorePass(const std::string& storeId, bool fullFallback,
                                          CompletionBlock completionBlock) {
    post(DataBaseDidBeginWriting);
    isDataBaseUpdated = false;
    auto self = shared_from_this();
    const std::string defaultStore =
        Manager::defaultsGetString(Platform::Realm::K_default_store_id, DataStorageIdentificators::platform, false);
    if (storeId == defaultStore) {
        UpdateManager::shared().resetProductsAndVariants([self, completionBlock](bool success) {
            self->loadingFinished();
            if (completionBlock) completionBlock(success, std::nullopt);
        });
        return;
    }
    switch (dbState) {
    case DataBaseState::inited:
    case DataBaseState::loadingDB:
    case DataBaseState::downloadingInventory:
    case DataBaseState::insertInventory:
        if (completionBlock) completionBlock(false, notReady());
        endRun();
        return;
    case DataBaseState::failed:
        // Reported, and the pass still runs: the caller hears again with its outcome.
        if (completionBlock) completionBlock(false, updateFailed());
        break;
    default: retryCount = 0; break;
    }
    // The decision reads the catalogue: off the main thread, which the shopper may be waiting on.
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([self, storeId, fullFallback,
                                                                         completionBlock] {
        const auto decision = self->checkIfNeedUpdatedForInventory(storeId);
        const bool selected =
            decision == PlatfromDataBaseUpdateType::sameVersion && UpdateManager::shared().selectedStore() == storeId;
        dispatch::DispatchQueue::main().async([self, storeId, fullFallback, completionBlock, decision, selected] {
            self->continueStorePass(storeId, fullFallback, completionBlock, decision, selected);
        });
    });
}

void DefaultDataBaseManager::continueStorePass(const std::string& storeId, bool fullFallback,
                                               CompletionBlock completionBlock, PlatfromDataBaseUpdateType decision,
                                               bool selected) {
    featureInventoryVersion = std::to_string(lastDBVersion());
    switch (decision) {
    case PlatfromDataBaseUpdateType::deltaUpdate:
        post(DataBaseDidStartUpdate);
        downloadInventoryUpdate(storeId, fullFallback, std::move(completionBlock));
        return;
    case PlatfromDataBaseUpdateType::noUpdate:
        if (completionBlock) completionBlock(false, updateFailed());
        endRun();
        return;
    case PlatfromDataBaseUpdateType::sameVersion:
        if (selected) {
            if (completionBlock) completionBlock(true, std::nullopt);
            loadingFinished();
        } else {
            switchLoadedStore(storeId, std::move(completionBlock));
        }
        return;
    case PlatfromDataBaseUpdateType::fullDataBase:
        post(DataBaseDidStartUpdate);
        dbState = DataBaseState::downloadingInventory;
        downloadInventory(storeId, fullFallback, std::move(completionBlock));
        return;
    }
}

void DefaultDataBaseManager::switchLoadedStore(const std::string& storeId, CompletionBlock completionBlock) {
    (void)storeId;
    dispatch::DispatchQueue::main().async([] { post(DataBaseDidStartUpdate); });
    featureInventoryVersion.clear();
    dbState = DataBaseState::insertInventory;
    updateProgress(0.4f);
    startSimulatedProgress(0.95f);
    auto self = shared_from_this();
    UpdateManager::shared().resetProductsAndVariants([self, completionBlock](bool success) {
        self->stopSimulatedProgress();
        if (completionBlock) completionBlock(success, std::nullopt);
        self->loadingFinished();
    });
}

void DefaultDataBaseManager::downloadInventory(const std::string& storeId, bool fullFallback,
                                               CompletionBlock completionBlock) {
    auto self = shared_from_this();
    downloadFile(generateFullInventoryLink(storeId), PlatformDataBaseFileType::inventory(storeId),
                 [self, storeId, fullFallback, completionBlock](bool success, std::optional<KovaError>) {
                     if (!success) return self->fullInventoryFailed(storeId, fullFallback, completionBlock);
                     self->dbState = DataBaseState::insertInventory;
                     self->updateProgress(0.4f);
                     self->startSimulatedProgress(0.95f);
                     UpdateManager::shared().insertInventory(storeId, [self, storeId, fullFallback,
                                                                       completionBlock](bool inserted) {
                         if (!inserted) return self->fullInventoryFailed(storeId, fullFallback, completionBlock);
                         self->dbState = DataBaseState::switchInventory;
                         UpdateManager::shared().resetProductsAndVariants([self, storeId,
                                                                           completionBlock](bool reset) {
                             self->stopSimulatedProgress();
                             self->calculateProgress(self->dbState, 1.0f);
                             self->updateInventoryLastVersion(storeId);
                             self->deleteFiles(PlatformDataBaseFileType::inventory(storeId));
                             if (completionBlock) completionBlock(reset, std::nullopt);
                             self->loadingFinished();
                         });
                     });
                 });
}

void DefaultDataBaseManager::fullInventoryFailed(const std::string& storeId, bool fullFallback,
                                                 CompletionBlock completionBlock) {
    stopSimulatedProgress();
    ++retryCount;
    if (retryCount < 3 && fullFallback) {
        deleteFiles(PlatformDataBaseFileType::inventory(storeId));
        dbState = DataBaseState::downloadingInventory;
        downloadInventory(storeId, true, std::move(completionBlock));
        return;
    }
    if (completionBlock) completionBlock(false, inventoryFailed());
    loadingFinished();
}

void DefaultDataBaseManager::downloadInventoryUpdate(const std::string& storeId, bool fullFallback,
                                                     CompletionBlock completionBlock) {
    const std::string url = generateUpdateInventoryLink(storeId);
    auto self = shared_from_this();
    getFileSize(url, [self, url, storeId, fullFallback, completionBlock](std::optional<std::int64_t> size) {
        if (!size) {
            if (!fullFallback) {
                if (completionBlock) completionBlock(false, inventoryUpdateFailedError());
                self->loadingFinished();
            } else {
                self->deleteFiles(PlatformDataBaseFileType::catalogUpdate());
                self->downloadFullCatalog();
            }
            return;
        }
        self->dbState = DataBaseState::downloadingInventory;
        if (*size > self->inventoryUpdateLimit) {
            self->downloadInventory(storeId, true, completionBlock);
            return;
        }
        self->downloadFile(url, PlatformDataBaseFileType::inventoryUpdate(storeId), [self, storeId, fullFallback,
                                                                                    completionBlock](
                                                                                       bool success,
                                                                                       std::optional<KovaError>) {
            if (!success) return self->inventoryUpdateFailed(storeId, fullFallback, completionBlock);
            self->dbState = DataBaseState::insertInventory;
            UpdateManager::shared().updateInventoryStore(storeId, [self, storeId, fullFallback,
                                                                   completionBlock](bool updated) {
                if (!updated) return self->inventoryUpdateFailed(storeId, fullFallback, completionBlock);
                self->dbState = DataBaseState::switchInventory;
                std::weak_ptr<DefaultDataBaseManager> weak = self;
                UpdateManager::shared().resetProductsAndVariants(
                    [self, storeId, fullFallback, completionBlock](bool reset) {
                        if (!reset) return self->inventoryUpdateFailed(storeId, fullFallback, completionBlock);
                        self->updateInventoryLastVersion(storeId);
                        self->deleteFiles(PlatformDataBaseFileType::inventory(storeId));
                        if (completionBlock) completionBlock(true, std::nullopt);
                        self->loadingFinished();
                    },
                    [weak](std::optional<float> progress) {
                        auto manager = weak.lock();
                        if (manager && progress) manager->calculateProgress(manager->dbState, *progress);
                    });
            });
        });
    });
}

void DefaultDataBaseManager::inventoryUpdateFailed(const std::string& storeId, bool fullFallback,
                                                   CompletionBlock completionBlock) {
    ++retryCount;
    if (fullFallback) {
        // A failed update is not retried as such: the full inventory replaces it.
        retryCount = 0;
        deleteFiles(PlatformDataBaseFileType::inventoryUpdate(storeId));
        dbState = DataBaseState::downloadingInventory;
        downloadInventory(storeId, true, std::move(completionBlock));
        return;
    }
    if (completionBlock) completionBlock(false, inventoryUpdateFailedError());
    loadingFinished();
}

void DefaultDataBaseManager::updateInventoryLastVersion(const std::string& storeId) {
    if (cell::isBlank(featureInventoryVersion)) return;
    Manager::defaultsSave(Json(featureInventoryVersion),
                          std::to_string(applicationId()) + "inventoryLastVersion_" + storeId,
                          DataStorageIdentificators::downloaded);
}

}  // namespace kartova
