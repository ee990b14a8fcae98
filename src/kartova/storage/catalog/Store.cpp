#include "kartova/storage/catalog/Store.hpp"

#include "kartova/util/JsonParser.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

const db::ObjectSchema& Store::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Store")
                                          .string("storeId").primaryKey()
                                          .string("storeName")
                                          .doubleValue("storeLatitude")
                                          .doubleValue("storeLongitude")
                                          .string("storeAddress")
                                          .string("storeOpeningHours")
                                          .string("storePhone")
                                          .string("storeFax")
                                          .integer("storeType")
                                          .boolean("storeIsActive").defaultValue(true)
                                          .boolean("storeIsSelected")
                                          .optionalString("storeData")
                                          .stringList("storeProperties")
                                          .backlinks("storeRetailer", "Retailer", "retailerStores")
                                          .build();
    return s;
}

db::Results<Retailer> Store::storeRetailer() const { return backlinks<Retailer>("storeRetailer"); }

std::optional<std::string> Store::serviceNotes() const {
    const auto data = storeData();
    if (!data) return std::nullopt;
    const auto json = JsonParser::parse(*data);
    if (!json || !json->is_object()) return std::nullopt;
    const auto it = json->find("serviceNotes");
    if (it == json->end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

const db::ObjectSchema& Retailer::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Retailer")
                                          .integer("retailerId").primaryKey()
                                          .string("retailerName")
                                          .string("retailerCurrency")
                                          .string("retailerTopLogo")
                                          .string("retailerClubLogo")
                                          .string("retailerData")
                                          .link("retailerOnlineStore", "Store")
                                          .linkList("retailerStores", "Store")
                                          .build();
    return s;
}

const db::ObjectSchema& Inventory::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Inventory")
                                          .string("inventoryId").primaryKey()
                                          .optionalString("inventoryData")
                                          .link("inventoryProductVariant", "ProductVariant")
                                          .link("inventoryStore", "Store")
                                          .optionalBoolean("inventoryIsAvailable")
                                          .optionalInteger("inventoryType")
                                          .optionalInteger("inventoryPromotionCount")
                                          .optionalDouble("inventoryPrice")
                                          .linkList("inventoryPromotions", "Promotion")
                                          .build();
    return s;
}

std::optional<ProductVariant> Inventory::inventoryProductVariant() const {
    return link<ProductVariant>("inventoryProductVariant");
}

db::List<Promotion> Inventory::inventoryPromotions() const { return list<Promotion>("inventoryPromotions"); }

const db::ObjectSchema& SaleAttributes::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("SaleAttributes")
                                          .doubleValue("saleStep")
                                          .doubleValue("minimumSale")
                                          .doubleValue("maximumSale")
                                          .integer("saleType")
                                          .build();
    return s;
}

}  // namespace kartova
