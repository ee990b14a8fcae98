// Store switch: the catalogue moves to the shopper's new store, or turns back to the previous one.
#include "kartova/catalog/UpdateManager.hpp"

#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/storage/CatalogueSearchFile.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/Results.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace kartova {

namespace {

KovaError switchFailed() { return KovaError("Database Update Failed", "Database failed to update", -2); }

void saveUserStore(const std::string& storeId) {
    Manager::defaultsSave(Json(storeId), Platform::InventoryStores::K_user_store_id,
                          DataStorageIdentificators::downloaded);
}

}  // namespace

rx::SignalProducer<std::monostate, KovaError> UpdateManager::updateTo(std::string storeId, bool fullFallback) {
    std::weak_ptr<UpdateManager> weak = weak_from_this();
    using Observer = rx::Observer<std::monostate, KovaError>;
    return rx::SignalProducer<std::monostate, KovaError>([weak, storeId, fullFallback](const Observer& out,
                                                                                     const rx::Lifetime&) {
        // The manager's state lives on the main queue; the catalogue is read off it.
        auto start = [weak, storeId, fullFallback, out] {
            auto self = weak.lock();
            auto manager = ActiveSlots::dataBaseManager();
            if (!self || !manager) {
                out.sendFailed(switchFailed());
                return;
            }
            // The catalogue already on the store: nothing to do.
            const auto stayed = [manager, out] {
                if (manager->isDataBaseUpdated) manager->loadingFinished();
                out.sendCompleted();
            };
            if (self->storeSwitchRunning_) {
                // One switch at a time: a second one racing the first could turn the catalogue
                // back to the previous store after the first one succeeded. Until the first has
                // moved it, the catalogue stays on the store it comes from.
                if (self->switchingFrom_ == storeId) {
                    stayed();
                } else {
                    out.sendFailed(switchFailed());
                }
                return;
            }
            const bool ready = manager->dbState == DefaultDataBaseManager::DataBaseState::prepared &&
                               !manager->isUpdateRunning();
            if (ready) self->storeSwitchRunning_ = true;
            dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([weak, manager, storeId, fullFallback,
                                                                                 out, ready, stayed] {
                auto self = weak.lock();
                const std::string previous = self ? self->selectedStore() : std::string();
                dispatch::DispatchQueue::main().async([weak, manager, storeId, fullFallback, out, ready, stayed,
                                                       previous] {
                    auto self = weak.lock();
                    if (!self) {
                        out.sendFailed(switchFailed());
                        return;
                    }
                    if (previous == storeId) {
                        if (ready) self->storeSwitchRunning_ = false;
                        stayed();
                        return;
                    }
                    if (!ready) {
                        out.sendFailed(switchFailed());
                        return;
                    }
                    self->switchingFrom_ = previous;
                    self->switchFrom(previous, storeId, fullFallback, manager, out);
                });
            });
        };
        if (dispatch::isMainThread()) {
            start();
        } else {
            dispatch::DispatchQueue::main().async(std::move(start));
        }
    });
}

void UpdateManager::switchFrom(const std::string& previous, const std::string& storeId, bool fullFallback,
                               const std::shared_ptr<DefaultDataBaseManager>& manager,
                               const rx::Observer<std::monostate, KovaError>& out) {
    std::weak_ptr<UpdateManager> weak = weak_from_this();
    // The switch's passes share one connection, closed once they are all done: the switch ends
    // (and is heard of) after that close.
    const auto finished = [weak](std::function<void()> then) {
        const auto ended = [weak, then = std::move(then)] {
            if (auto updater = weak.lock()) {
                updater->switchingFrom_.reset();
                updater->storeSwitchRunning_ = false;
            }
            then();
        };
        if (auto updater = weak.lock()) {
            updater->releaseConnection(ended);
        } else {
            ended();
        }
    };
    manager->isDataBaseUpdated = false;
    holdConnection();
    setProductVariantNotUpdated(previous, [weak, manager, storeId, previous, fullFallback, out, finished](bool marked) {
        dispatch::DispatchQueue::main().async([weak, manager, storeId, previous, fullFallback, out, marked, finished] {
            if (!marked) {
                finished([out] { out.sendFailed(switchFailed()); });
                return;
            }
            saveUserStore(storeId);
            auto answered = std::make_shared<bool>(false);
            manager->updateStoresIfNeed(
                storeId, fullFallback, [weak, previous, out, answered, finished](bool success, std::optional<KovaError> error) {
                    // A failed manager answers twice: the first answer decides.
                    if (std::exchange(*answered, true)) return;
                    if (success && !error) {
                        finished([out] { out.sendCompleted(); });
                        return;
                    }
                    // The shopper's store goes back with the catalogue.
                    saveUserStore(previous);
                    finished([weak, previous, out] {
                        if (auto updater = weak.lock()) updater->updateTo(previous, true).start();
                        out.sendFailed(switchFailed());
                    });
                });
        });
    });
}

void UpdateManager::downloadInventories() {
    dispatch::DispatchQueue::global(dispatch::QoS::userInitiated).async([] {
        // This thread's own connection to the user database.
        const auto database = Manager::getLocalDB(false);
        if (!database) return;
        const auto user = Manager::DBGetCurrentUser(false, database.get());
        if (!user) return;
        const auto address = user->getActiveAddress();
        const auto storeId = address ? address->storeId() : std::nullopt;
        if (!storeId || storeId->empty()) return;
        UpdateManager::shared().updateTo(*storeId, true).start();
    });
}

void UpdateManager::setProductVariantNotUpdated(const std::string& storeId, CompletionBlock completionBlock) {
    // On the queue of the switch's other passes, whose connection it shares while one is held.
    queue_->async([self = shared_from_this(), storeId, completionBlock = std::move(completionBlock)] {
        const Manager::CataloguePreparationScope preparing(Manager::CataloguePreparation::storeSwitch);
        const auto begin = std::chrono::steady_clock::now();
        auto realm = self->makeSilenceConnection();
        if (!realm) {
            if (completionBlock) completionBlock(false);
            return;
        }
        std::size_t count = 0;
        try {
            realm->refresh();
            if (!realm->isInWriteTransaction()) realm->beginWrite();
            count = markVariantsForReset(realm->objects("Inventory").filter("inventoryStore.storeId == %@", storeId));
            realm->commitWrite();
            CatalogueSearchFile::catalogueWritten();
        } catch (const std::exception& error) {
            if (realm->isInWriteTransaction()) realm->cancelWrite();
            Utilities::printError(error);
            Utilities::print("⚡ DELTAS: Error setting not updated to all product variants of previous inventory");
            if (completionBlock) completionBlock(false);
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        Utilities::print("⚡ DELTAS: Setting not updated to Previous Inventory Store " + storeId + " ProductVariants " +
                             std::to_string(count) + " on:",
                         seconds);
        if (completionBlock) completionBlock(true);
    });
}

}  // namespace kartova
