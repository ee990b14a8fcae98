#include "kartova/user/LocalSessionManager.hpp"

#include "ui/app/Application.hpp"
#include "foundation/Date.hpp"
#include "foundation/Device.hpp"
#include "foundation/SharedInstances.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/PlistValue.hpp"

#include <nlohmann/json.hpp>

#include <optional>

namespace kartova {

namespace {

constexpr const char* kSessionStartDate = "localSessionStartDate";
constexpr const char* kInactiveStartDate = "inactiveSessionStartDate";
constexpr const char* kStoredSessionID = "localSessionID";
constexpr double kExpiryInterval = 30 * 60;
constexpr double kBounceInterval = 10;

std::optional<foundation::Date> storedDate(const char* key) {
    const auto value = Manager::defaultsGetAny(key, DataStorageIdentificators::data);
    if (!value) return std::nullopt;
    const auto seconds = plist::dateValue(*value);
    if (!seconds) return std::nullopt;
    return foundation::Date{*seconds};
}

void storeDate(const char* key, foundation::Date date) {
    Manager::defaultsSave(plist::makeDate(date.secondsSince1970), key, DataStorageIdentificators::data);
}

bool isExpiredSession() {
    const auto inactive = storedDate(kInactiveStartDate);
    return inactive && foundation::Date::now() > inactive->addingTimeInterval(kExpiryInterval);
}

std::string storedSessionID() {
    const auto value = Manager::defaultsGetAny(kStoredSessionID, DataStorageIdentificators::data);
    if (value && value->is_string()) return value->get<std::string>();
    return foundation::Device::makeUUID();
}

}  // namespace

LocalSessionManager::LocalSessionManager() {
    info_.id = storedSessionID();
    info_.isEngaged = isEngagedSession();
    info_.isBounced = isInBouncedSession();
    backgroundObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::Application::didEnterBackgroundNotification,
        [this](const foundation::Notification&) { applicationDidEnterBackground(); });
}

std::shared_ptr<LocalSessionManager> LocalSessionManager::shared() {
    struct Holder {
        std::mutex mutex;
        std::shared_ptr<LocalSessionManager> manager;
    };
    static Holder* holder = [] {
        auto* made = new Holder;
        foundation::registerSharedInstanceReset("kartova.LocalSessionManager", [made] {
            std::lock_guard lock(made->mutex);
            made->manager.reset();
        });
        return made;
    }();
    std::lock_guard lock(holder->mutex);
    if (!holder->manager) holder->manager = std::make_shared<LocalSessionManager>();
    return holder->manager;
}

bool LocalSessionManager::isEngagedSession() {
    const auto start = storedDate(kSessionStartDate);
    const auto inactive = storedDate(kInactiveStartDate);
    return start && inactive && isExpiredSession() && *start < *inactive;
}

bool LocalSessionManager::isInBouncedSession() {
    const auto start = storedDate(kSessionStartDate);
    return !start || foundation::Date::now() < start->addingTimeInterval(kBounceInterval);
}

LocalSessionManager::LocalSessionInfo LocalSessionManager::getLocalSessionInfo() {
    // One lock around check and update, so two threads never both open a session.
    std::lock_guard lock(mutex_);
    if (isEngagedSession()) {
        storeDate(kSessionStartDate, foundation::Date::now());
        info_.id = foundation::Device::makeUUID();
        info_.isEngaged = true;
    } else if (!storedDate(kSessionStartDate)) {
        storeDate(kSessionStartDate, foundation::Date::now());
        info_.isEngaged = true;
    } else {
        info_.isEngaged = false;
    }
    info_.isBounced = isInBouncedSession();
    return info_;
}

void LocalSessionManager::applicationDidEnterBackground() {
    storeDate(kInactiveStartDate, foundation::Date::now());
}

}  // namespace kartova
