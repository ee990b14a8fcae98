#include "kartova/storage/catalog/ProductVariant.hpp"

#include "kartova/storage/catalog/CatalogRecords.hpp"

namespace kartova {

const db::ObjectSchema& ProductVariant::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ProductVariant")
                                          .string("productVariantId").primaryKey().defaultValue("-999")
                                          .optionalString("productVariantName")
                                          // The barcode reader's look-up of a scanned code.
                                          .string("productVariantBarcode").indexed()
                                          .string("productVariantImages")
                                          .boolean("productVariantHasImage")
                                          .boolean("productVariantHas360")
                                          .boolean("productVariantIsUpdated")
                                          .linkList("productVariantAttributes", "ProductAttribute")
                                          .optionalDouble("productVariantInventoryPrice")
                                          .boolean("productVariantInventoryAvailable").defaultValue(true)
                                          .integer("productVariantInventoryPromotionCount")
                                          .linkList("productVariantInventoryPromotions", "Promotion")
                                          .backlinks("inventory", "Inventory", "inventoryProductVariant")
                                          .backlinks("product", "Product", "productVariants")
                                          .build();
    return s;
}

db::List<ProductAttribute> ProductVariant::productVariantAttributes() const {
    return list<ProductAttribute>("productVariantAttributes");
}

db::List<Promotion> ProductVariant::productVariantInventoryPromotions() const {
    return list<Promotion>("productVariantInventoryPromotions");
}

db::Results<Inventory> ProductVariant::inventory() const { return backlinks<Inventory>("inventory"); }

db::Results<Product> ProductVariant::product() const { return backlinks<Product>("product"); }

const db::ObjectSchema& ProductAttribute::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("ProductAttribute")
                                          .integer("productAttributeId").primaryKey().defaultValue(-999)
                                          .link("productAttribute", "Attribute")
                                          .string("productAttributeValue")
                                          .string("productAttributeValueData")
                                          .build();
    return s;
}

std::optional<Attribute> ProductAttribute::productAttribute() const { return link<Attribute>("productAttribute"); }

const db::ObjectSchema& Attribute::schema() {
    static const db::ObjectSchema s = db::ObjectSchema::Builder("Attribute")
                                          .string("attributeId").primaryKey()
                                          .string("attributeName")
                                          .integer("attributeType")
                                          .string("attributeSection")
                                          .string("attributeAliasName")
                                          .integer("attributeFilterType")
                                          .string("attributeData")
                                          .string("attributeDataType")
                                          .string("attributeValueType")
                                          .ignored("attributeDataTypeEnum")
                                          .build();
    return s;
}

}  // namespace kartova
