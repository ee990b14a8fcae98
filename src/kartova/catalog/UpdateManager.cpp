#include "kartova/catalog/UpdateManager.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/catalog/DefaultDataBaseManager.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/SharedInstances.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace kartova {

namespace {

std::mutex sharedMutex;
std::shared_ptr<UpdateManager> sharedInstance;

}  // namespace

UpdateManager& UpdateManager::shared() {
    std::lock_guard lock(sharedMutex);
    if (!sharedInstance) {
        sharedInstance = std::make_shared<UpdateManager>();
        foundation::registerSharedInstanceReset("UpdateManager", [] {
            std::lock_guard resetLock(sharedMutex);
            sharedInstance.reset();
        });
    }
    return *sharedInstance;
}

UpdateManager::UpdateManager()
    : queue_(dispatch::DispatchQueue::create("UpdateManager", dispatch::DispatchQueue::Kind::serial,
                                             dispatch::QoS::userInitiated)) {}

UpdateManager::~UpdateManager() {
    // The held connection belongs to the queue's thread, where it is closed after what is queued.
    if (heldConnection_) queue_->async([held = std::move(heldConnection_)] {});
}

void UpdateManager::setCSVFileSource(CSVFileSource source) {
    std::lock_guard lock(sourceMutex_);
    csvFileSource_ = std::move(source);
}

UpdateManager::CSVFiles UpdateManager::getCSVFiles(const PlatformDataBaseFileType& type) const {
    CSVFileSource source;
    {
        std::lock_guard lock(sourceMutex_);
        source = csvFileSource_;
    }
    if (source) return source(type);
    // The folders of the active layer's manager: a retailer's manager may place them elsewhere.
    if (auto manager = ActiveSlots::dataBaseManager()) return manager->getCSVFiles(type);
    return DefaultDataBaseManager().getCSVFiles(type);
}

std::shared_ptr<db::Database> UpdateManager::makeSilenceConnection() {
    const bool held = queue_->isCurrent() && connectionHolds_ > 0;
    // A file made anew at the path since (a catalogue downloaded again) is read by a new connection.
    if (held && heldConnection_ && db::fileMoved(*heldConnection_)) heldConnection_.reset();
    std::string error;
    auto database = db::Database::open(&error);
    if (!database) Utilities::printError(std::runtime_error(error), "makeSilinceConntection for update");
    if (held && database) heldConnection_ = database;
    return database;
}

void UpdateManager::holdConnection(std::function<void()> opened) {
    queue_->async([self = shared_from_this(), opened = std::move(opened)] {
        ++self->connectionHolds_;
        self->makeSilenceConnection();
        if (opened) dispatch::DispatchQueue::main().async(opened);
    });
}

void UpdateManager::releaseConnection(std::function<void()> done) {
    queue_->async([self = shared_from_this(), done = std::move(done)] {
        if (self->connectionHolds_ > 0 && --self->connectionHolds_ == 0) self->heldConnection_.reset();
        if (done) dispatch::DispatchQueue::main().async(done);
    });
}

std::optional<db::Value> UpdateManager::getRightObjectPrimaryKeyValue(const db::ObjectSchema& schema,
                                                                      std::optional<std::string_view> value) const {
    const db::Property* key = schema.primaryKey();
    if (!key || !value) return std::nullopt;
    switch (key->type) {
    case db::PropertyType::integer:
        if (auto number = cell::parseInteger(*value)) return db::Value(*number);
        return std::nullopt;
    case db::PropertyType::string: return db::Value(*value);
    case db::PropertyType::floating:
        if (auto number = cell::parseDouble(*value)) return db::Value(static_cast<float>(*number));
        return std::nullopt;
    case db::PropertyType::doubleValue:
        if (auto number = cell::parseDouble(*value)) return db::Value(*number);
        return std::nullopt;
    default: return std::nullopt;
    }
}

void UpdateManager::updateCatalog(const PlatformDataBaseFileType& type, ProgressBlock progres,
                                  SuccessBlock successBlock) {
    // One serial queue: a second start waits for the update under way instead of writing into
    // its transaction and its unguarded state.
    queue_->async([self = shared_from_this(), type, progres = std::move(progres),
                   successBlock = std::move(successBlock)] { self->runCatalogUpdate(type, progres, successBlock); });
}

void UpdateManager::abandonUpdate(db::Database& realm, const std::exception& error) {
    if (realm.isInWriteTransaction()) realm.cancelWrite();
    Utilities::printError(error, "⚡ DELTAS: update abandoned, catalogue left as it was");
    classesUpdated_ = 0;
    classesTotal_ = 0;
    updated_.clear();
    oneToOneConnections_.clear();
    recordOutcome(false);
}

std::vector<const db::Property*> getOneToManyConnections(const db::ObjectSchema& schema) {
    std::vector<const db::Property*> properties;
    for (const auto& property : schema.properties()) {
        if (property.type == db::PropertyType::linkList) properties.push_back(&property);
    }
    return properties;
}

std::string catalogFileBaseName(std::string_view className) {
    return className == "Categories" ? std::string("Category") : std::string(className);
}

}  // namespace kartova
