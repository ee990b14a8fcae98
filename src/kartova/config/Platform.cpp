#include "kartova/config/Platform.hpp"

#include "kartova/common/Constants.hpp"
#include "kartova/config/ConfigValueKinds.hpp"
#include "kartova/config/PlatformFields.hpp"
#include "kartova/config/PlatformHooks.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/NotificationCenter.hpp"
#include "foundation/SharedInstances.hpp"

#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>

namespace kartova {
namespace {

constexpr auto kPlatformStore = DataStorageIdentificators::platform;
constexpr dispatch::TimeInterval kMetaDataHandOffDelay = 0.5;

void store(Json value, std::string_view key) { Manager::defaultsSave(std::move(value), key, kPlatformStore); }

struct LastDbVersionKey {
    std::mutex mutex;
    std::optional<std::string> key;
};

LastDbVersionKey& lastDbVersionKey() {
    static LastDbVersionKey* instance = [] {
        auto* made = new LastDbVersionKey;
        foundation::registerSharedInstanceReset("kartova.Platform.Realm.K_last_db_version", [made] {
            std::lock_guard lock(made->mutex);
            made->key.reset();
        });
        return made;
    }();
    return *instance;
}

}  // namespace

std::string Platform::Realm::K_last_db_version() {
    auto& holder = lastDbVersionKey();
    {
        std::lock_guard lock(holder.mutex);
        if (holder.key) return *holder.key;
    }
    // Asked outside the lock: the provider belongs to another subsystem.
    std::string made = "realm." + PlatformHooks::currentRemoteRealmVersion();
    std::lock_guard lock(holder.mutex);
    if (!holder.key) holder.key = std::move(made);  // the first answer wins
    return *holder.key;
}

void Platform::saveToPlist(const Json& document) {
    {
        // A configuration load may finish on any delivery thread; two saves never interleave
        // their sections (the cache and the lists guard themselves).
        static std::mutex saving;
        std::lock_guard lock(saving);

        parseLanguage(document);
        parseSubscriptions(document, "subscriptions");
        parseSubscriptions(document, "supportedStoreTypes");
        parsePlatformRootData(document);
        parseSubscriptions(document, "settingsData");

        store(parsePlatformData(document), "platformData");
        store(parseMandatoryUpdate(document), "mandatory");
        store(parseModules(document), "modules");
        store(parseImages(document), "images");
        store(parseConfig(document), "config");
        store(parseRealmConfig(document), "realm");
        store(parseAnalyticsConfig(document), "analytics_ios");
        store(parseProductPanoramaConfig(document), "product_panorama");
        store(parseEditProfileConfig(document), "edit_profile_config");

        // No reader may keep a value cached from the previous configuration.
        Manager::precachedData().removeAll();
    }

    auto metaData = config::objectListValue(config::lookup(document, Data::K_META_DATA)).value_or(Json::array());
    dispatch::DispatchQueue::main().async([metaData = std::move(metaData)]() mutable {
        auto& center = foundation::NotificationCenter::defaultCenter();
        center.post(std::string(versionServiceCheck));
        center.post(std::string(PlatformConfigUpdated));
        // The delay runs on the main queue's clock; the hand-off itself on "calculate_queue".
        dispatch::DispatchQueue::main().asyncAfter(kMetaDataHandOffDelay, [metaData = std::move(metaData)]() mutable {
            Constants::calculateQueue().async(
                [metaData = std::move(metaData)] { PlatformHooks::handleMetaData(metaData); });
        });
    });
}

void Platform::parseLanguage(const Json& dict) {
    for (const char* member : {"languages", "additionalLanguages"}) {
        store(config::textValue(config::lookup(dict, member)).value_or(std::string()), member);
    }
}

void Platform::parsePlatformRootData(const Json& dict) {
    store(config::textValue(config::lookup(dict, "platformName")).value_or(std::string()), "platformName");
}

void Platform::parseSubscriptions(const Json& dict, std::string_view member) {
    store(config::listValue(config::lookup(dict, member)).value_or(Json::array()), member);
}

}  // namespace kartova
