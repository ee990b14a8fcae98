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
#include "kartova/storage/CatalogueSearchFile.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/List.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/Results.hpp"
#include "objectdb/Value.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace kartova {

namespace {

// A store's inventories; the copy takes those of the variants still to do.
constexpr const char* kStoreInventories = "inventoryStore.storeId == %@";

std::string defaultStoreId() {
    return Manager::defaultsGetString(Platform::Realm::K_default_store_id, DataStorageIdentificators::platform, true);
}

}  // namespace

void UpdateManager::resetProductsAndVariants(CompletionBlock completionBlock, ProgressBlock progress) {
    queue_->async([self = shared_from_this(), completionBlock = std::move(completionBlock),
                   progress = std::move(progress)] {
        const Manager::CataloguePreparationScope preparing(self->preparationKind());
        std::int64_t total = 0;
        const bool success = self->runReset(progress, total);
        if (total == 0) Utilities::print("⚡ DELTAS: No products to update");
        dispatch::DispatchQueue::main().async([completionBlock, success] {
            if (completionBlock) completionBlock(success);
        });
    });
}

namespace {

// Posts the fraction to the main queue each time it passes another hundredth: one post per
// inventory would queue a million closures for a large catalogue.
class ProgressPoster {
public:
    explicit ProgressPoster(const UpdateManager::ProgressBlock& progress) : progress_(progress) {}
    void post(float fraction) {
        if (!progress_) return;
        const int hundredth = static_cast<int>(fraction * 100);
        if (hundredth <= posted_) return;
        posted_ = hundredth;
        dispatch::DispatchQueue::main().async([progress = progress_, fraction] { progress(fraction); });
    }

private:
    const UpdateManager::ProgressBlock& progress_;
    int posted_ = -1;
};

}  // namespace

bool UpdateManager::runReset(const ProgressBlock& progress, std::int64_t& total) {
    const auto begin = Clock::now();
    auto realm = makeSilenceConnection();
    if (!realm) return false;
    realm->refresh();
    const std::string userStore = PlatformUserStoreID();
    const std::string defaultStore = defaultStoreId();
    const bool twoStores = userStore != defaultStore;

    // Set by set, a few statements for the whole catalogue: record by record, a store switch of
    // a large catalogue took minutes, and row by row still most of its time.
    const db::ResultsCore toDoResult = realm->objects("ProductVariant").filter("productVariantIsUpdated == false");
    std::vector<std::int64_t> toDo;
    bool allDone = false;
    try {
        if (!realm->isInWriteTransaction()) realm->beginWrite();
        // Read once, in the write: a count first read every variant a second time.
        toDo = db::rowIds(toDoResult);
        if (toDo.empty()) {
            // Every variant already holds its store values (each launch on the default store
            // comes here): the inventory joins below would scan the whole catalogue for nothing.
            realm->cancelWrite();
            allDone = true;
        }
    } catch (const std::exception& error) {
        if (realm->isInWriteTransaction()) realm->cancelWrite();
        Utilities::print(std::string("⚡ DELTAS: error in reset reading the variants to do ") + error.what(),
                         std::chrono::duration<double>(Clock::now() - begin).count());
        return false;
    }
    if (allDone) {
        total = 0;
        setSelected(userStore);
        Utilities::print("⚡ DELTAS: done reset for prds count 0 time in: ",
                         std::chrono::duration<double>(Clock::now() - begin).count());
        return true;
    }
    try {
        std::sort(toDo.begin(), toDo.end());

        // The default store's values first, then the shopper's store's over them, copied in a
        // few statements for the whole catalogue.
        std::vector<db::ResultsCore> passes;
        for (const std::string& store : twoStores ? std::vector{defaultStore, userStore} : std::vector{defaultStore}) {
            passes.push_back(realm->objects("Inventory").filter(kStoreInventories, store));
        }
        // A store without a price for the variant has none: never keep another store's price.
        // The variants still to do are found once for both stores, where a condition on each
        // inventory's variant read the variant again for every inventory.
        const auto copy = db::copyToLinkedRecords(
            passes, "inventoryProductVariant",
            {{"inventoryPrice", "productVariantInventoryPrice", false},
             {"inventoryIsAvailable", "productVariantInventoryAvailable", true},
             {"inventoryPromotionCount", "productVariantInventoryPromotionCount", true},
             {"inventoryPromotions", "productVariantInventoryPromotions", false}},
            &toDoResult);
        total = 0;
        for (const std::size_t linking : copy.linking) total += static_cast<std::int64_t>(linking);
        const std::vector<std::int64_t>& covered = copy.covered;
        if (total > 0) {
            Utilities::print("⚡ DELTAS: Updating " + std::to_string(total) + " Inventories");
            // The inventories' positions, now that they are copied.
            ProgressPoster poster(progress);
            for (std::int64_t done = 0; done < total; ++done) {
                poster.post(static_cast<float>(done) / static_cast<float>(total));
            }
            Utilities::print("⚡ DELTAS: Updating " + std::to_string(covered.size()) +
                             " ProductVariants with their Inventory");
        }

        // Variants that no inventory of either store covers lose their store values.
        std::vector<std::int64_t> resting;
        std::set_difference(toDo.begin(), toDo.end(), covered.begin(), covered.end(), std::back_inserter(resting));
        if (!resting.empty()) {
            Utilities::print("⚡ DELTAS: Batch updating " + std::to_string(resting.size()) +
                             " products that doesnt have Inventory");
            db::setValueOfRows(*realm, "ProductVariant", resting, "productVariantInventoryAvailable", db::Value(false));
            db::setValueOfRows(*realm, "ProductVariant", resting, "productVariantInventoryPrice", db::Value());
            db::setValueOfRows(*realm, "ProductVariant", resting, "productVariantInventoryPromotionCount", db::Value(0));
            const auto lengths = db::listLengths(*realm, "ProductVariant", resting, "productVariantInventoryPromotions");
            for (std::size_t i = 0; i < resting.size(); ++i) {
                if (lengths[i] == 0) continue;
                db::objectWithRowId(*realm, "ProductVariant", resting[i]).listCore("productVariantInventoryPromotions").removeAll();
            }
        }
        // The products of the variants still to do take their aggregates from every variant
        // they list, as the transaction now holds them; then the variants are done. The rows
        // still to do are those the copy started from: nothing above writes the flag.
        db::setListAggregates(toDoResult, "Product", "productVariants",
                              {{"productInventoryAvailable", db::ListAggregate::Kind::any, "productVariantInventoryAvailable"},
                               {"productInventoryPromotionCount", db::ListAggregate::Kind::sum,
                                "productVariantInventoryPromotionCount"}});
        db::setValueOfResultRows(toDoResult, "productVariantIsUpdated", db::Value(true));
        realm->commitWrite();
        Manager::catalogueChanged();
        CatalogueSearchFile::catalogueWritten();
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
    if (failure) {
        Utilities::print("⚡ DELTAS: Error while saving new selected store");
    } else {
        // The catalogue's file moved on: its search file's stamps follow.
        CatalogueSearchFile::catalogueWritten();
    }
}

}  // namespace kartova
