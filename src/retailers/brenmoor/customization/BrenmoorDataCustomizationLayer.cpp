#include "retailers/brenmoor/customization/BrenmoorDataCustomizationLayer.hpp"

#include "retailers/brenmoor/user/BrenmoorUser.hpp"
#include "retailers/brenmoor/user/BrenmoorUserRules.hpp"

#include "foundation/FileLocations.hpp"
#include "kartova/carts/ProgressOrderStatus.hpp"
#include "kartova/storage/ManagerKeychain.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/MigrationObjects.hpp"
#include "security/Keychain.hpp"

#include <array>

namespace kartova {
namespace {

// What version 3 no longer keeps in the user database, in deletion order.
constexpr std::array<const char*, 14> kBrenmoorDataRemovedOnVersion3 = {
    "Inventory", "Categories", "Content", "ContentProduct", "Retailer", "Store", "KartovaUser",
    "DefaultCheckoutProduct", "SliderObject", "ProductVariant", "ContentVideo", "ContentVideoProduct", "Product",
    "Promotion"};

// The integer status an older file kept. Orders kept it under the same name as processing
// records; an order's external id is its number at the retailer, never a status.
constexpr const char* kBrenmoorOldStatusProperty = "orderStatusID";

void brenmoorConvertStatus(db::Migration& migration, const char* className, const char* newProperty) {
    db::enumerateObjects(migration, className, [newProperty](db::MigrationObject& object) {
        const auto old = object.oldValue(kBrenmoorOldStatusProperty);
        if (!old || !old->is<std::int64_t>()) return;
        if (object.newObject.isNull()) return;
        object.newObject.setValue(newProperty,
                                  db::Value(BrenmoorDataCustomizationLayer::statusNameForOldCode(*old->getIf<std::int64_t>())));
    });
}

}  // namespace

std::optional<db::Configuration> BrenmoorDataCustomizationLayer::getRealmConfig(bool reconfig) {
    std::lock_guard lock(configMutex_);
    if (localRealmConfig_ && !reconfig) return localRealmConfig_;
    db::Configuration configuration;
    // The same file as the generic layer's, so a build that changes layers keeps its data.
    configuration.file = foundation::FileLocations::documents() / "local.kdb";
    configuration.schemaVersion = kSchemaVersion;
    configuration.deleteIfMigrationNeeded = false;
    configuration.objectTypes = allowedRealmLocalClasses();
    configuration.objectTypes.push_back(&getUserType());
    configuration.migrationBlock = [](db::Migration& migration, std::uint64_t oldSchemaVersion) {
        migrate(migration, oldSchemaVersion);
    };
    localRealmConfig_ = std::move(configuration);
    return localRealmConfig_;
}

void BrenmoorDataCustomizationLayer::refreshAditionalToken(std::function<void(bool, std::optional<KovaError>)>) {}

void BrenmoorDataCustomizationLayer::migrate(db::Migration& migration, std::uint64_t oldSchemaVersion) {
    if (oldSchemaVersion < 3) deleteNotAllowedRealmObjectsOnVersion3(migration);
    if (oldSchemaVersion < 4) performMigrationToVersion4(migration, oldSchemaVersion);
}

void BrenmoorDataCustomizationLayer::deleteNotAllowedRealmObjectsOnVersion3(db::Migration& migration) {
    std::size_t users = 0;
    db::enumerateObjects(migration, "KartovaUser", [&users](db::MigrationObject&) { ++users; });
    for (const char* className : kBrenmoorDataRemovedOnVersion3) migration.deleteData(className);
    if (users > 0 && Manager::getKeychain().get("userToken")) {
        Manager::getKeychain().remove("userToken");
        Utilities::print("The stored user was dropped with the old user database: signing in again");
    }
}

void BrenmoorDataCustomizationLayer::performMigrationToVersion4(db::Migration& migration, std::uint64_t) {
    brenmoorConvertStatus(migration, "Order", "orderStatusName");
    brenmoorConvertStatus(migration, "ProgressOrder", "status");
}

std::string BrenmoorDataCustomizationLayer::statusNameForOldCode(std::int64_t code) {
    ProgressOrderStatus status = ProgressOrderStatus::undefined;
    switch (code) {
        case 1: status = ProgressOrderStatus::newOrder; break;
        case 2: status = ProgressOrderStatus::inProgress; break;
        case 3: status = ProgressOrderStatus::waitingForProcessing; break;
        case 4: status = ProgressOrderStatus::waitingForDelivery; break;
        case 5: status = ProgressOrderStatus::inDelivery; break;
        case 6: status = ProgressOrderStatus::paymentError; break;
        case 7: status = ProgressOrderStatus::canceled; break;
        case 8: status = ProgressOrderStatus::providedToCustomer; break;
        case 9: status = ProgressOrderStatus::collectionProcess; break;
        default: break;
    }
    return std::string(toString(status));
}

const db::ObjectSchema& BrenmoorDataCustomizationLayer::getUserType() const { return BrenmoorUser::schema(); }

std::shared_ptr<const KartovaUserRules> BrenmoorDataCustomizationLayer::userRules() const {
    return BrenmoorUserRules::shared();
}

std::optional<KartovaUser> BrenmoorDataCustomizationLayer::parseUser(const Json& json) const {
    return BrenmoorUser::parse(json);
}

}  // namespace kartova
