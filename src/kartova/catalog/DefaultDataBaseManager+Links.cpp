// Catalogue settings of the platform configuration and the download links built from them.
#include "kartova/catalog/DefaultDataBaseManager.hpp"

#include "kartova/common/ExtractedLogic.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "kartova/catalog/CellText.hpp"
#include "kartova/catalog/UpdateManager.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace kartova {

namespace {

using Tokens = std::vector<std::pair<std::string_view, std::string>>;

std::string text(std::string_view key) {
    return Manager::defaultsGetString(key, DataStorageIdentificators::platform, true);
}

std::int64_t integer(std::string_view key) {
    return Manager::defaultsGetInt(key, DataStorageIdentificators::platform);
}

/// Replaces every occurrence of each token, as it stands, without escaping the value.
std::string substitute(std::string address, const Tokens& tokens) {
    for (const auto& [token, value] : tokens) {
        for (std::size_t at = address.find(token); at != std::string::npos; at = address.find(token, at + value.size())) {
            address.replace(at, token.size(), value);
        }
    }
    return address;
}

}  // namespace

std::int64_t DefaultDataBaseManager::applicationId() {
    if (ExtractedLogic::platformID() != PlatformId::unknown) return rawValue(ExtractedLogic::platformID());
    return Manager::defaultsGetInt(Platform::Data::K_Platform_ID, DataStorageIdentificators::platform);
}

std::int64_t DefaultDataBaseManager::updateLimit() const { return integer(Platform::Realm::K_limit); }
std::int64_t DefaultDataBaseManager::retailerID() const { return integer(Platform::Realm::K_retailer_id); }
std::int64_t DefaultDataBaseManager::lastDBVersion() const { return integer(Platform::Realm::K_last_db_version()); }
std::string DefaultDataBaseManager::dbFolder() const { return text(Platform::Realm::K_db_folder); }
std::string DefaultDataBaseManager::storesFolder() const { return text(Platform::Realm::K_stores_folder); }
std::string DefaultDataBaseManager::updateFolder() const { return text(Platform::Realm::K_updates_folder); }
std::string DefaultDataBaseManager::realmLink() const { return text(Platform::Realm::K_realm_link); }
std::string DefaultDataBaseManager::baseURL() const { return text(Platform::Realm::K_base_url); }
std::string DefaultDataBaseManager::inventoryLink() const { return text(Platform::Realm::K_inventory_link); }
std::string DefaultDataBaseManager::inventoryUpdateLink() const {
    return text(Platform::Realm::K_inventory_update_link);
}
std::string DefaultDataBaseManager::updateLink() const { return text(Platform::Realm::K_update_link); }
std::string DefaultDataBaseManager::updateTopic() const { return text(Platform::Realm::K_DB_topic); }
std::string DefaultDataBaseManager::currentLanguage() const { return PlatformActiveDBLanguageCode(); }

std::string DefaultDataBaseManager::preInstalledDatabaseName(bool archive) const {
    return currentLanguage() + "_" + preInstalledDBVersion() + (archive ? ".realm.zip" : ".realm");
}

PlatfromDataBaseUpdateType DefaultDataBaseManager::checkIfNeedUpdatedForCatalog() const {
    const auto stored = cell::parseInteger(Manager::defaultsGetString(
        std::to_string(applicationId()) + "_dbLastVersion", DataStorageIdentificators::downloaded, true));
    if (!stored) return PlatfromDataBaseUpdateType::fullDataBase;
    const std::int64_t remote = lastDBVersion();
    if (remote == *stored) return PlatfromDataBaseUpdateType::sameVersion;
    const std::int64_t limit = updateLimit();
    if (remote < *stored || limit < 1) return PlatfromDataBaseUpdateType::fullDataBase;
    return remote - *stored <= limit ? PlatfromDataBaseUpdateType::deltaUpdate
                                     : PlatfromDataBaseUpdateType::fullDataBase;
}

PlatfromDataBaseUpdateType DefaultDataBaseManager::checkIfNeedUpdatedForInventory(const std::string& storeId) const {
    const auto stored = cell::parseInteger(
        Manager::defaultsGetString(std::to_string(applicationId()) + "inventoryLastVersion_" + storeId,
                                   DataStorageIdentificators::downloaded, true));
    if (!stored || !UpdateManager::shared().isInventoryExist(storeId)) return PlatfromDataBaseUpdateType::fullDataBase;
    const std::int64_t remote = lastDBVersion();
    if (remote == *stored) return PlatfromDataBaseUpdateType::sameVersion;
    // A stored inventory ahead of the server cannot be patched forward: take the whole file.
    const std::int64_t limit = updateLimit();
    if (remote < *stored || limit < 1) return PlatfromDataBaseUpdateType::fullDataBase;
    return remote - *stored <= limit ? PlatfromDataBaseUpdateType::deltaUpdate
                                     : PlatfromDataBaseUpdateType::fullDataBase;
}

bool DefaultDataBaseManager::storePushedVersion(const std::string& version) const {
    const auto pushed = cell::parseInteger(version);
    if (!pushed) {
        Utilities::print("updateDataBase with error can't cast string version " + version + " to int");
        return false;
    }
    // A push may arrive late, twice or forged: only a plausible step forward restarts the update.
    const auto stored = cell::parseInteger(Manager::defaultsGetString(
        std::to_string(applicationId()) + "_dbLastVersion", DataStorageIdentificators::downloaded, true));
    const std::int64_t known = std::max(stored.value_or(0), std::max<std::int64_t>(lastDBVersion(), 0));
    if (*pushed <= known || *pushed - known > kMaxPushedVersionJump) {
        Utilities::print("updateDataBase ignores version " + version + ", known version " + std::to_string(known));
        return false;
    }
    Manager::defaultsSave(Json(*pushed), Platform::Realm::K_last_db_version(), DataStorageIdentificators::platform);
    return true;
}

std::string DefaultDataBaseManager::generateFullDataBaseLink() const {
    return substitute(realmLink(), {{"{base_url}", baseURL()},
                                    {"{db_folder}", dbFolder()},
                                    {"{realm_version}", currentRemoteRealmVersion()},
                                    {"{application_id}", std::to_string(applicationId())},
                                    {"{languagd}", currentLanguage()},
                                    {"{last_db_version}", std::to_string(lastDBVersion())}});
}

std::string DefaultDataBaseManager::generateUpdateDataBaseLink() const {
    const std::string storedVersion = Manager::defaultsGetString(std::to_string(applicationId()) + "_dbLastVersion",
                                                                 DataStorageIdentificators::downloaded, true);
    return substitute(updateLink(), {{"{base_url}", baseURL()},
                                     {"{db_folder}", dbFolder()},
                                     {"{application_id}", std::to_string(applicationId())},
                                     {"{realm_version}", currentRemoteRealmVersion()},
                                     {"{updates_folder}", updateFolder()},
                                     {"{languagd}", currentLanguage()}}) +
           storedVersion + "_" + std::to_string(lastDBVersion()) + ".zip";
}

std::string DefaultDataBaseManager::generateFullInventoryLink(const std::string& storeId) const {
    return substitute(inventoryLink(), {{"{base_url}", baseURL()},
                                        {"{db_folder}", dbFolder()},
                                        {"{realm_version}", currentRemoteRealmVersion()},
                                        {"{application_id}", std::to_string(applicationId())},
                                        {"{stores_folder}", storesFolder()},
                                        {"{retailer_id}", std::to_string(retailerID())},
                                        {"{store_id}", storeId},
                                        {"{languagd}", currentLanguage()},
                                        {"{last_db_version}", std::to_string(lastDBVersion())}});
}

std::string DefaultDataBaseManager::generateUpdateInventoryLink(const std::string& storeId) const {
    const std::string storedVersion =
        Manager::defaultsGetString(std::to_string(applicationId()) + "inventoryLastVersion_" + storeId,
                                   DataStorageIdentificators::downloaded, true);
    return substitute(inventoryUpdateLink(), {{"{base_url}", baseURL()},
                                              {"{db_folder}", dbFolder()},
                                              {"{realm_version}", currentRemoteRealmVersion()},
                                              {"{application_id}", std::to_string(applicationId())},
                                              {"{stores_folder}", storesFolder()},
                                              {"{retailer_id}", std::to_string(retailerID())},
                                              {"{store_id}", storeId},
                                              {"{languagd}", currentLanguage()},
                                              {"{updates_folder}", updateFolder()}}) +
           storedVersion + "_" + std::to_string(lastDBVersion()) + ".zip";
}

}  // namespace kartova
