// The catalogue database manager's state machine: start, version decision, prepare, finish,
// readiness hand-over, progress and the update topic.
#include "kartova/catalog/DefaultDataBaseManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/catalog/ManagerLoadStageTwo.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/CatalogFilesRemover.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"
#include "kartova/storage/CatalogueSearchFile.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "dispatch/Timer.hpp"
#include "foundation/NotificationCenter.hpp"
#include "services/PushMessagingClient.hpp"
#include "ui/app/Application.hpp"

#include <stdexcept>

namespace kartova {

const char* toString(DefaultDataBaseManager::DataBaseState state) {
    using S = DefaultDataBaseManager::DataBaseState;
    switch (state) {
    case S::inited: return "inited";
    case S::loadingDB: return "loadingDB";
    case S::dbLoaded: return "dbLoaded";
    case S::preparingDB: return "preparingDB";
    case S::insertDelta: return "insertDelta";
    case S::downloadingInventory: return "downloadingInventory";
    case S::insertInventory: return "insertInventory";
    case S::switchInventory: return "switchInventory";
    case S::prepared: return "prepared";
    case S::failed: return "failed";
    }
    return "unknown";
}

DefaultDataBaseManager::DefaultDataBaseManager() : performanceStart(std::chrono::steady_clock::now()) {
    // Clearing the stored platform data with the database information removes the catalogue
    // files through the active layer's manager.
    setCatalogFilesRemover([] {
        if (auto manager = ActiveSlots::dataBaseManager()) manager->deleteAllCatalogFiles();
    });
}

DefaultDataBaseManager::~DefaultDataBaseManager() { stopSimulatedProgress(); }

std::string DefaultDataBaseManager::storedVersion(const std::string& suffix) const {
    return Manager::defaultsGetString(std::to_string(applicationId()) + suffix, DataStorageIdentificators::downloaded,
                                      true);
}

void DefaultDataBaseManager::startUpdate() {
    if (!dispatch::isMainThread()) {
        dispatch::DispatchQueue::main().async([self = shared_from_this()] { self->startUpdate(); });
        return;
    }
    if (running_) {
        // The running update owns the fields; this start runs once it has ended.
        pendingStart_ = true;
        Utilities::print("startUpdate: an update is under way, the new one follows it");
        return;
    }
    running_ = true;
    runUpdate();
}

void DefaultDataBaseManager::endRun() {
    running_ = false;
    if (pendingStart_) {
        pendingStart_ = false;
        running_ = true;
        runUpdate();
    }
}

void DefaultDataBaseManager::runUpdate() {
    isDataBaseUpdated = false;
    performanceStart = std::chrono::steady_clock::now();
    subscribeToUpdateTopic();
    if (needPreinstallDataBase) {
        if (!platformDataBasePresent("").exist) {
            copyPreinstalledDB(true);
            isDataBaseUpdated = true;
        }
        if (needUseOnlyPreinstallDataBase) {
            prepareAndFinish();
            return;
        }
    }
    dbState = DataBaseState::inited;
    switch (checkIfNeedUpdatedForCatalog()) {
    case PlatfromDataBaseUpdateType::deltaUpdate:
        // A delta needs the catalogue it patches; without one only a snapshot helps.
        if (!platformDataBasePresent("").exist) {
            downloadFullCatalog();
            return;
        }
        prepareDataBase();
        updateCatalog();
        return;
    case PlatfromDataBaseUpdateType::noUpdate: endRun(); return;
    case PlatfromDataBaseUpdateType::sameVersion:
        if (platformDataBasePresent("").exist) {
            prepareDataBase();
            runStorePass(PlatformUserStoreID(), true, nullptr);
            return;
        }
        downloadFullCatalog();
        return;
    case PlatfromDataBaseUpdateType::fullDataBase: downloadFullCatalog(); return;
    }
}

void DefaultDataBaseManager::updateDataBase(const std::string& toVersion) {
    if (storePushedVersion(toVersion)) startUpdate();
}

bool DefaultDataBaseManager::openBaseCatalogue() {
    dbState = DataBaseState::preparingDB;
    const Presence presence = platformDataBasePresent("");
    if (presence.exist && presence.path) {
        Manager::platformRealmConfigurator(*presence.path);
        // The first search after a launch reads the search file beside it, kept current from here.
        CatalogueSearchFile::keepCurrent(*presence.path);
        if (auto layer = ActiveSlots::dataCustomizationLayer()) layer->getRealmConfig(true);
        return true;
    }
    dbState = DataBaseState::failed;
    Utilities::print("prepareDataBase: Prepare with error!!!!!");
    return false;
}

void DefaultDataBaseManager::prepareDataBase() {
    if (!openBaseCatalogue()) copyPreinstalledDB(false);
}

void DefaultDataBaseManager::prepareAndFinish() {
    if (openBaseCatalogue()) {
        loadingFinished();
    } else {
        copyPreinstalledDB(false);
    }
}

void DefaultDataBaseManager::loadingFinished() {
    std::weak_ptr<DefaultDataBaseManager> weak = weak_from_this();
    Manager::loadStageTwoUnlessCurrent([weak] {
        dispatch::DispatchQueue::main().async([weak] {
            auto self = weak.lock();
            if (!self) return;
            self->isDataBaseUpdated = true;
            self->dbState = DataBaseState::prepared;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - self->performanceStart).count();
            Utilities::print("Download/Update/Launch catalog done in: " + std::to_string(seconds));
            self->setDatabaseWasUpdated(true);
            self->endRun();
        });
    });
}

void DefaultDataBaseManager::postProccessing(db::Database&, CompletionBlock, std::function<void(std::optional<float>)>) {
}

void DefaultDataBaseManager::setDatabaseWasUpdated(bool updated) {
    if (updated) {
        if (ui::Application::shared().applicationState() != ui::Application::State::active) {
            Manager::defaultsSave(Json(true), Platform::Realm::K_did_db_update, DataStorageIdentificators::platform);
        } else {
            sendUpdatedNotification();
        }
        return;
    }
    if (Manager::defaultsGetBool(Platform::Realm::K_did_db_update, DataStorageIdentificators::platform, false)) {
        sendUpdatedNotification();
    }
    Manager::defaultsSave(Json(false), Platform::Realm::K_did_db_update, DataStorageIdentificators::platform);
}

void DefaultDataBaseManager::sendUpdatedNotification() {
    dispatch::DispatchQueue::main().async(
        [] { foundation::NotificationCenter::defaultCenter().post(DataBaseDownloadFinished); });
}

void DefaultDataBaseManager::updateLastVersion() {
    if (cell::isBlank(featureDBVersion)) return;
    Manager::defaultsSave(Json(featureDBVersion), std::to_string(applicationId()) + "_dbLastVersion",
                          DataStorageIdentificators::downloaded);
}

void DefaultDataBaseManager::updateBasedVersion() {
    if (cell::isBlank(featureDBVersion)) return;
    Manager::defaultsSave(Json(featureDBVersion), std::to_string(applicationId()) + "dbBasedVersion",
                          DataStorageIdentificators::downloaded);
}

void DefaultDataBaseManager::calculateProgress(DataBaseState state, float stateProgress) {
    float progress = 0;
    switch (state) {
    case DataBaseState::loadingDB: {
        const std::string defaultStore = Manager::defaultsGetString(Platform::Realm::K_default_store_id,
                                                                    DataStorageIdentificators::platform, false);
        // A shopper of the default store needs no inventory: the snapshot is the whole bar.
        progress = PlatformUserStoreID() == defaultStore ? stateProgress : 0.2f * stateProgress;
        break;
    }
    case DataBaseState::insertDelta:
    case DataBaseState::downloadingInventory: progress = 0.2f + 0.2f * stateProgress; break;
    case DataBaseState::insertInventory:
    case DataBaseState::switchInventory: progress = 0.4f + 0.6f * stateProgress; break;
    default: progress = 0; break;
    }
    updateProgress(progress);
}

void DefaultDataBaseManager::updateProgress(float progress) {
    previousProgress = progress;
    foundation::NotificationCenter::defaultCenter().post(DataBaseProgressUpdated, nullptr,
                                                         Json{{"progress", progress}});
}

void DefaultDataBaseManager::subscribeToUpdateTopic() {
    const std::string topic = updateTopic();
    if (cell::isBlank(topic) || isSubscribeToTopic) return;
    std::weak_ptr<DefaultDataBaseManager> weak = weak_from_this();
    services::PushMessagingClient::shared()->subscribe(topic, [weak, topic](std::optional<std::string> error) {
        if (error) {
            Utilities::printError(std::runtime_error(*error), "Subscribing to topic " + topic);
            return;
        }
        if (auto self = weak.lock()) self->isSubscribeToTopic = true;
        Utilities::print("Subscribed to topic " + topic + " with 0 errors");
    });
}

void DefaultDataBaseManager::startSimulatedProgress(float limit) {
    stopSimulatedProgress();
    auto counter = std::make_shared<float>(0.0f);
    std::weak_ptr<DefaultDataBaseManager> weak = weak_from_this();
    progressTimer_ = dispatch::Timer::scheduled(0.25, true, [weak, counter, limit](dispatch::Timer& timer) {
        auto self = weak.lock();
        if (!self || *counter > limit) {
            timer.invalidate();
            return;
        }
        *counter += 0.01f;
        self->calculateProgress(self->dbState, *counter);
    });
}

void DefaultDataBaseManager::stopSimulatedProgress() {
    if (progressTimer_) progressTimer_->invalidate();
    progressTimer_.reset();
}

}  // namespace kartova
