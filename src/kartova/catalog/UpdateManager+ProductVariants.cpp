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
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/List.hpp"
#include "objectdb/ObjectValues.hpp"
#include "objectdb/Results.hpp"
#include "objectdb/Schema.hpp"
#include "objectdb/Value.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kartova {

namespace {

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

// What a variant takes from its stores' inventories; an empty field keeps the stored value. Kept
// small: a large catalogue holds one for each of its variants.
struct StoreValues {
    bool priced = false;  // the price is written: `price`, or none
    std::optional<double> price;
    std::optional<bool> available;
    std::optional<std::int64_t> promotionCount;
    std::optional<std::vector<std::int64_t>> promotions;

    std::vector<std::optional<db::Value>> cells() const {
        std::optional<db::Value> priceCell;
        if (priced) priceCell = price ? db::Value(*price) : db::Value();
        std::optional<db::Value> availableCell;
        if (available) availableCell = db::Value(*available);
        std::optional<db::Value> countCell;
        if (promotionCount) countCell = db::Value(*promotionCount);
        return {std::move(priceCell), std::move(availableCell), std::move(countCell)};
    }
};

// Indexes of properties of a type the catalogue must have.
std::vector<int> propertyIndexes(db::Database& realm, std::string_view className,
                                 std::initializer_list<std::string_view> names) {
    const db::ObjectSchema* schema = realm.schemaFor(className);
    if (!schema) throw db::Error("the catalogue has no " + std::string(className) + " table");
    std::vector<int> indexes;
    for (const std::string_view name : names) {
        const int index = schema->indexOf(name);
        if (index < 0) throw db::Error(std::string(className) + " has no " + std::string(name));
        indexes.push_back(index);
    }
    return indexes;
}

// The inventories a store holds of the variants to do, with their variants, in the store's order.
struct StoreInventories {
    std::vector<std::int64_t> inventories;
    std::vector<std::int64_t> variants;
};
StoreInventories storeInventories(db::Database& realm, const std::string& store,
                                  const std::unordered_set<std::int64_t>& toDo) {
    const auto all = db::rowIds(realm.objects("Inventory").filter(kStoreInventories, store));
    const auto linked = db::linkRowIds(realm, "Inventory", all, "inventoryProductVariant");
    StoreInventories held;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (!toDo.count(linked[i])) continue;
        held.inventories.push_back(all[i]);
        held.variants.push_back(linked[i]);
    }
    return held;
}

// Each variant's new store values, marked done; only what differs from the stored values is
// written. In row order: the writes walk the table once.
void writeStoreValues(db::Database& realm, const std::unordered_map<std::int64_t, StoreValues>& filled) {
    std::vector<std::int64_t> rows;
    rows.reserve(filled.size());
    for (const auto& entry : filled) rows.push_back(entry.first);
    std::sort(rows.begin(), rows.end());
    const auto heldPromotions = db::listRowIds(realm, "ProductVariant", rows, "productVariantInventoryPromotions");
    db::setValueOfRows(realm, "ProductVariant", rows, "productVariantIsUpdated", db::Value(true));
    db::KeyedRowWriter writer(realm, "ProductVariant",
                              propertyIndexes(realm, "ProductVariant",
                                              {"productVariantInventoryPrice", "productVariantInventoryAvailable",
                                               "productVariantInventoryPromotionCount"}));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const StoreValues& values = filled.at(rows[i]);
        writer.writeRow(rows[i], values.cells());
        if (!values.promotions || *values.promotions == heldPromotions[i]) continue;
        const db::ListCore list =
            db::objectWithRowId(realm, "ProductVariant", rows[i]).listCore("productVariantInventoryPromotions");
        list.removeAll();
        for (const std::int64_t promotion : *values.promotions) list.append(db::objectWithRowId(realm, "Promotion", promotion));
    }
}

// The products' aggregates (any variant available, the promotions of all) from every variant
// they list, as the transaction now holds them.
void writeProductAggregates(db::Database& realm, const std::vector<std::int64_t>& products) {
    const auto lists = db::listRowIds(realm, "Product", products, "productVariants");
    std::vector<std::int64_t> listed;
    for (const auto& list : lists) listed.insert(listed.end(), list.begin(), list.end());
    const auto values = db::rowValues(realm, "ProductVariant", listed,
                                      {"productVariantInventoryAvailable", "productVariantInventoryPromotionCount"});
    db::KeyedRowWriter writer(realm, "Product",
                              propertyIndexes(realm, "Product", {"productInventoryAvailable", "productInventoryPromotionCount"}));
    std::size_t at = 0;
    for (std::size_t p = 0; p < products.size(); ++p) {
        bool available = false;
        std::int64_t promotions = 0;
        for (std::size_t k = 0; k < lists[p].size(); ++k, ++at) {
            available = available || values[at][0].asBool();
            promotions += values[at][1].asInt().value_or(0);
        }
        writer.writeRow(products[p], {db::Value(available), db::Value(promotions)});
    }
}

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

    if (realm->objects("ProductVariant").filter("productVariantIsUpdated == false").count() == 0) {
        // Every variant already holds its store values (each launch on the default store comes
        // here): the inventory joins below would scan the whole catalogue for nothing.
        total = 0;
        setSelected(userStore);
        Utilities::print("⚡ DELTAS: done reset for prds count 0 time in: ",
                         std::chrono::duration<double>(Clock::now() - begin).count());
        return true;
    }

    // Read and written by rows, a few statements for the whole catalogue: record by record, a
    // store switch of a large catalogue took minutes.
    try {
        if (!realm->isInWriteTransaction()) realm->beginWrite();
        const std::vector<std::int64_t> toDo =
            db::rowIds(realm->objects("ProductVariant").filter("productVariantIsUpdated == false"));
        std::set<std::int64_t> products;
        for (const auto& owners : db::listOwnerRowIds(*realm, "Product", "productVariants", toDo)) {
            products.insert(owners.begin(), owners.end());
        }

        // The default store's values first, then the shopper's store's over them.
        const std::unordered_set<std::int64_t> toDoSet(toDo.begin(), toDo.end());
        std::vector<StoreInventories> passes;
        for (const std::string& store : twoStores ? std::vector{defaultStore, userStore} : std::vector{defaultStore}) {
            passes.push_back(storeInventories(*realm, store, toDoSet));
        }
        total = 0;
        for (const auto& pass : passes) total += static_cast<std::int64_t>(pass.inventories.size());

        std::unordered_map<std::int64_t, StoreValues> filled;
        if (total > 0) {
            Utilities::print("⚡ DELTAS: Updating " + std::to_string(total) + " Inventories");
            ProgressPoster poster(progress);
            std::int64_t done = 0;
            for (const auto& [inventories, variants] : passes) {
                const auto values = db::rowValues(*realm, "Inventory", inventories,
                                                  {"inventoryPrice", "inventoryIsAvailable", "inventoryPromotionCount"});
                auto promotions = db::listRowIds(*realm, "Inventory", inventories, "inventoryPromotions");
                for (std::size_t i = 0; i < inventories.size(); ++i, ++done) {
                    poster.post(static_cast<float>(done) / static_cast<float>(total));
                    StoreValues& variant = filled[variants[i]];
                    // A store without a price for the variant has none: never keep another
                    // store's price.
                    variant.priced = true;
                    variant.price = values[i][0].asDouble();
                    if (!values[i][1].isNull()) variant.available = values[i][1].asBool();
                    if (!values[i][2].isNull()) variant.promotionCount = values[i][2].asInt();
                    variant.promotions = std::move(promotions[i]);
                }
            }
            Utilities::print("⚡ DELTAS: Updating " + std::to_string(filled.size()) +
                             " ProductVariants with their Inventory");
        }

        // Variants that no inventory of either store covers lose their store values.
        std::size_t resting = 0;
        for (const std::int64_t variant : toDo) {
            if (filled.count(variant)) continue;
            filled[variant] = StoreValues{true, std::nullopt, false, 0, std::vector<std::int64_t>()};
            ++resting;
        }
        if (resting > 0) {
            Utilities::print("⚡ DELTAS: Batch updating " + std::to_string(resting) +
                             " products that doesnt have Inventory");
        }

        writeStoreValues(*realm, filled);
        writeProductAggregates(*realm, std::vector<std::int64_t>(products.begin(), products.end()));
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
