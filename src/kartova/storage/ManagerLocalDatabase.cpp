#include "kartova/storage/ManagerLocalDatabase.hpp"

#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "foundation/SharedInstances.hpp"

#include <mutex>

namespace kartova {
namespace {

constexpr const char* kOpenFailureMessage = "func connectToLocalDB(:Bool) at class Manager+AppRealmStorageCore";
constexpr const char* kWriteFailureMessage = "\n in func RealmWrite(:()) at class Manager+AppRealmStorageCore";

struct State {
    // The configuration may be asked for from any thread (the price engine's, for one).
    std::mutex configMutex;
    std::optional<db::Configuration> localRealmConfig;
    // Main thread only.
    std::shared_ptr<db::Database> realmLocal;
    std::vector<std::shared_ptr<ProductMetaData>> metaData;
};

State& state() {
    static State* instance = [] {
        auto* made = new State;
        foundation::registerSharedInstanceReset("kartova.Manager.localRealm", [made] {
            {
                std::lock_guard lock(made->configMutex);
                made->localRealmConfig.reset();
            }
            made->realmLocal.reset();
            made->metaData.clear();
        });
        return made;
    }();
    return *instance;
}

std::shared_ptr<DataCustomizationLayerProtocol> dataLayer() { return ActiveSlots::dataCustomizationLayer(); }

}  // namespace

namespace Manager {

std::vector<const db::ObjectSchema*> localRealmClasses() {
    const auto layer = dataLayer();
    auto types = layer->allowedRealmLocalClasses();
    types.push_back(&layer->getUserType());
    return types;
}

std::optional<db::Configuration> realmLocalConfigurator(bool reconfig) {
    auto& s = state();
    std::lock_guard lock(s.configMutex);
    if (!s.localRealmConfig || reconfig) {
        db::Configuration configuration;
        configuration.file = foundation::FileLocations::documents() / "local.kdb";
        configuration.schemaVersion = kLocalRealmSchemaVersion;
        configuration.deleteIfMigrationNeeded = true;
        configuration.objectTypes = localRealmClasses();
        s.localRealmConfig = std::move(configuration);
    }
    return s.localRealmConfig;
}

std::shared_ptr<db::Database> getLocalDB(bool reconnect) {
    const auto configuration = dataLayer()->getRealmConfig(false);
    if (!dispatch::isMainThread()) {
        // Each call opens; a connection made here belongs to this thread alone.
        return configuration ? db::Database::open(*configuration) : nullptr;
    }
    auto& s = state();
    if (!s.realmLocal || reconnect) {
        std::string error = "The user database has no configuration";
        auto opened = configuration ? db::Database::open(*configuration, &error) : nullptr;
        if (!opened) {
            Utilities::printError(error, Json::object(), kOpenFailureMessage);
            return nullptr;
        }
        s.realmLocal = std::move(opened);
    }
    return s.realmLocal;
}

std::shared_ptr<db::Database> realmLocal() { return state().realmLocal; }

void clearLocalRealm() {
    // Held so that the writer below works on this same connection.
    const auto database = getLocalDB(false);
    if (!database) return;
    const auto& userType = dataLayer()->getUserType();
    localRealmWriterWithRealm([&](db::Database& connection) {
        connection.deleteAll(userType.className());
        connection.deleteAll();
    });
    if (dispatch::isMainThread()) state().realmLocal.reset();
}

std::vector<std::shared_ptr<ProductMetaData>>& metaData() { return state().metaData; }

}  // namespace Manager

bool localRealmWriterWithRealm(const std::vector<db::NotificationToken>& withoutNotifying,
                               const std::function<void(db::Database&)>& closure) {
    const auto database = Manager::getLocalDB(false);
    if (!database) {
        Utilities::print("Error RealmWriter Realm = nil");
        return false;
    }
    if (database->isInWriteTransaction()) {
        // Joins the open transaction; whoever opened it commits (or rolls back on a throw).
        closure(*database);
        return true;
    }
    const auto error = database->write([&] { closure(*database); }, withoutNotifying);
    if (error) {
        Utilities::printError(*error, Json::object(), kWriteFailureMessage);
        return false;
    }
    return true;
}

bool localRealmWriterWithRealm(const std::function<void(db::Database&)>& closure) {
    return localRealmWriterWithRealm({}, closure);
}

bool localRealmWriter(const std::vector<db::NotificationToken>& withoutNotifying, const std::function<void()>& closure) {
    return localRealmWriterWithRealm(withoutNotifying, [&](db::Database&) { closure(); });
}

bool localRealmWriter(const std::function<void()>& closure) { return localRealmWriter({}, closure); }

}  // namespace kartova
