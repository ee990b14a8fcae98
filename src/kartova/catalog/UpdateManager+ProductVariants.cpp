// Store values of the product variants: copied from the inventories of the shopper's store
// (default store as fallback) and the selection mark of the store the catalogue reflects.
#include "kartova/catalog/UpdateManager.hpp"

#include "kartova/catalog/CataloguePreparationTime.hpp"
#include "kartova/config/Platform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/DataStorageIdentificators.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"
#include "kartova/util/Utilities.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/List.hpp"
#include "objectdb/Results.hpp"

#include <set>

namespace kartova {

namespace {

constexpr const char* kStoreInventories =
    "inventoryStore.storeId == %@ AND inventoryProductVariant.productVariantIsUpdated == false";

std::string defaultStoreId() {
    return Manager::defaultsGetString(Platform::Realm::K_default_store_id, DataStorageIdentificators::platform, true);
}

void replaceList(const db::ListCore& to, const db::ListCore& from) {
    to.removeAll();
    for (std::size_t i = 0, n = from.count(); i < n; ++i) to.append(from.objectAt(i));
}

}  // namespace

void UpdateManager::resetProductsAndVariants(CompletionBlock completionBlock, ProgressBlock progress) {
    queue_->async([self = shared_from_this(), completionBlock = std::move(completionBlock),
                   progress = std::move(progress)] {
        const Manager::CataloguePreparationScope preparing;
        std::int64_t total = 0;
        const bool success = self->runReset(progress, total);
        if (total == 0) Utilities::print("⚡ DELTAS: No products to update");
        dispatch::DispatchQueue::main().async([completionBlock, success] {
            if (completionBlock) completionBlock(success);
        });
    });
}

bool UpdateManager::runReset(const ProgressBlock& progress, std::int64_t& total) {
    const auto begin = Clock::now();
    auto realm = makeSilenceConnection();
    if (!realm) return false;
    realm->refresh();
    const std::string userStore = PlatformUserStoreID();
    const std::string defaultStore = defaultStoreId();
    const bool twoStores = userStore != defaultStore;

    // The products whose variants are still to do, fixed before anything is written.
    std::vector<db::Object> products;
    {
        std::set<std::string> seen;
        const auto toDo = realm->objects("ProductVariant").filter("productVariantIsUpdated == false");
        const std::size_t n = toDo.count();
        if (n == 0) {
            // Every variant already holds its store values (each launch on the default store
            // comes here): the inventory joins below would scan the whole catalogue for nothing.
            total = 0;
            setSelected(userStore);
            Utilities::print("⚡ DELTAS: done reset for prds count 0 time in: ",
                             std::chrono::duration<double>(Clock::now() - begin).count());
            return true;
        }
        for (std::size_t i = 0; i < n; ++i) {
            db::Object product = toDo.at(i).backlinksCore("product").first();
            if (!product.isNull() && seen.insert(product.value("productId").asString()).second) {
                products.push_back(std::move(product));
            }
        }
    }

    const auto userSet = realm->objects("Inventory").filter(kStoreInventories, userStore);
    const auto defaultSet = realm->objects("Inventory").filter(kStoreInventories, defaultStore);
    total = static_cast<std::int64_t>(userSet.count() + (twoStores ? defaultSet.count() : 0));

    try {
        if (!realm->isInWriteTransaction()) realm->beginWrite();
        if (total > 0) {
            Utilities::print("⚡ DELTAS: Updating " + std::to_string(total) + " Inventories");
            std::vector<db::Object> filled;
            const auto fillVariants = [&](const db::ResultsCore& inventories) {
                for (std::size_t i = 0, n = inventories.count(); i < n; ++i) {
                    const db::Object inventory = inventories.at(i);
                    db::Object variant = inventory.linkedObject("inventoryProductVariant");
                    if (variant.isNull()) continue;
                    filled.push_back(variant);
                    // A store without a price for the variant has none: never keep another
                    // store's price.
                    variant.setValue("productVariantInventoryPrice", inventory.value("inventoryPrice"));
                    if (auto available = inventory.value("inventoryIsAvailable"); !available.isNull()) {
                        variant.setValue("productVariantInventoryAvailable", available);
                    }
                    if (auto count = inventory.value("inventoryPromotionCount"); !count.isNull()) {
                        variant.setValue("productVariantInventoryPromotionCount", count);
                    }
                    replaceList(variant.listCore("productVariantInventoryPromotions"),
                                inventory.listCore("inventoryPromotions"));
                    if (progress) {
                        const float fraction = static_cast<float>(i) / static_cast<float>(total);
                        dispatch::DispatchQueue::main().async([progress, fraction] { progress(fraction); });
                    }
                }
            };
            fillVariants(defaultSet);
            if (twoStores) fillVariants(userSet);
            std::set<std::string> distinct;
            for (db::Object& variant : filled) {
                variant.setValue("productVariantIsUpdated", db::Value(true));
                distinct.insert(variant.value("productVariantId").asString());
            }
            Utilities::print("⚡ DELTAS: Updating " + std::to_string(distinct.size()) +
                             " ProductVariants with their Inventory");
        }

        // Variants that no inventory of either store covers. A new query: it sees the flags
        // written above in this transaction.
        const auto resting = realm->objects("ProductVariant").filter("productVariantIsUpdated == false");
        if (const std::size_t count = resting.count(); count > 0) {
            Utilities::print("⚡ DELTAS: Batch updating " + std::to_string(count) +
                             " products that doesnt have Inventory");
            for (std::size_t i = 0; i < count; ++i) resting.at(i).listCore("productVariantInventoryPromotions").removeAll();
            resting.setValue("productVariantInventoryAvailable", db::Value(false));
            resting.setValue("productVariantInventoryPrice", db::Value());
            resting.setValue("productVariantInventoryPromotionCount", db::Value(0));
            resting.setValue("productVariantIsUpdated", db::Value(true));
        }

        for (db::Object& product : products) {
            const db::ListCore variants = product.listCore("productVariants");
            bool available = false;
            std::int64_t promotions = 0;
            for (std::size_t i = 0, n = variants.count(); i < n; ++i) {
                const db::Object variant = variants.objectAt(i);
                available = available || variant.value("productVariantInventoryAvailable").asBool();
                promotions += variant.value("productVariantInventoryPromotionCount").asInt().value_or(0);
            }
            product.setValue("productInventoryAvailable", db::Value(available));
            product.setValue("productInventoryPromotionCount", db::Value(promotions));
        }
        realm->commitWrite();
        Manager::catalogueChanged();
    } catch (const std::exception& error) {
        if (realm->isInWriteTransaction()) realm->cancelWrite();
        Utilities::print("⚡ DELTAS: error in reset for prds count " + std::to_string(total) + " time " + error.what(),
                         std::chrono::duration<double>(Clock::now() - begin).count());
        return false;  // the selected store stays as it was
    }
    setSelected(userStore);
    Utilities::print("⚡ DELTAS: done reset for prds count " + std::to_string(total) + " time in: ",
                     std::chrono::duration<double>(Clock::now() - begin).count());
    return true;
}

std::string UpdateManager::selectedStore() {
    auto realm = makeSilenceConnection();
    if (!realm) return defaultStoreId();
    realm->refresh();
    db::Object store = realm->objects("Store").filter("storeIsSelected == true").first();
    return store.isNull() ? defaultStoreId() : store.value("storeId").asString();
}

void UpdateManager::setSelected(const std::string& storeId) {
    auto realm = makeSilenceConnection();
    if (!realm) return;
    realm->refresh();
    db::Object store = realm->object("Store", db::Value(storeId));
    if (store.isNull()) return;
    db::Object previous = realm->objects("Store").filter("storeIsSelected == true").first();
    if (!previous.isNull() && previous.value("storeId").asString() == storeId) return;
    const auto failure = realm->write([&] {
        store.setValue("storeIsSelected", db::Value(true));
        if (!previous.isNull()) previous.setValue("storeIsSelected", db::Value(false));
    });
    if (failure) Utilities::print("⚡ DELTAS: Error while saving new selected store");
}

}  // namespace kartova
