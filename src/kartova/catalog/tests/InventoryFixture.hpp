#pragma once

#include "DeltaFixture.hpp"

#include "kartova/config/Platform.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/ManagerUserDefaultsCore.hpp"

namespace kartova::test {

/// The real catalogue records: product p1 with variants v1 and v2, stores s0 (the default store)
/// and s1, promotions P1 and P2, and the default store's inventory of v1, "p1_s0".
class InventoryTest : public DeltaTest {
protected:
    void SetUp() override {
        DeltaTest::SetUp();
        useEmptySettingsStores();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        Manager::defaultsSave(Json("s0"), Platform::Realm::K_default_store_id, DataStorageIdentificators::platform);
        seed([](db::Database& d) {
            d.create("ProductVariant", {{"productVariantId", "v1"}, {"productVariantIsUpdated", true}});
            d.create("ProductVariant", {{"productVariantId", "v2"}, {"productVariantIsUpdated", true}});
            d.create("Product", {{"productId", "p1"}, {"productVariants", Json::array({{{"productVariantId", "v1"}},
                                                                                      {{"productVariantId", "v2"}}})}},
                     db::UpdatePolicy::all);
            d.create("Store", {{"storeId", "s0"}});
            d.create("Store", {{"storeId", "s1"}});
            d.create("Promotion", {{"promotionId", "P1"}});
            d.create("Promotion", {{"promotionId", "P2"}});
            d.create("Inventory",
                     {{"inventoryId", "p1_s0"},
                      {"inventoryProductVariant", {{"productVariantId", "v1"}}},
                      {"inventoryStore", {{"storeId", "s0"}}},
                      {"inventoryPrice", 9.5},
                      {"inventoryIsAvailable", true},
                      {"inventoryPromotionCount", 1},
                      {"inventoryPromotions", Json::array({{{"promotionId", "P1"}}})}},
                     db::UpdatePolicy::all);
        });
    }

    db::Object inventory(const std::string& id) { return realm().object("Inventory", db::Value(id)); }
    db::Object variant(const std::string& id) { return realm().object("ProductVariant", db::Value(id)); }
};

}  // namespace kartova::test
