#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace kartova {

class Inventory;
class Product;
class Promotion;
class Attribute;
class ProductAttribute;

/// A sellable variant of a product, carrying the selected store's price, availability and
/// promotions (copied from that store's inventory row).
class ProductVariant : public db::Record<ProductVariant> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::string productVariantId() const { return get<std::string>("productVariantId"); }
    std::optional<std::string> productVariantName() const {
        return get<std::optional<std::string>>("productVariantName");
    }
    std::string productVariantBarcode() const { return get<std::string>("productVariantBarcode"); }
    std::string productVariantImages() const { return get<std::string>("productVariantImages"); }
    bool productVariantHasImage() const { return get<bool>("productVariantHasImage"); }
    bool productVariantHas360() const { return get<bool>("productVariantHas360"); }
    bool productVariantIsUpdated() const { return get<bool>("productVariantIsUpdated"); }
    db::List<ProductAttribute> productVariantAttributes() const;
    std::optional<double> productVariantInventoryPrice() const {
        return get<std::optional<double>>("productVariantInventoryPrice");
    }
    bool productVariantInventoryAvailable() const { return get<bool>("productVariantInventoryAvailable"); }
    std::int64_t productVariantInventoryPromotionCount() const {
        return get<std::int64_t>("productVariantInventoryPromotionCount");
    }
    db::List<Promotion> productVariantInventoryPromotions() const;

    /// The variant's inventory rows, one per store.
    db::Results<Inventory> inventory() const;
    /// The product whose variant list holds this variant.
    db::Results<Product> product() const;
};

/// One attribute value of a product or variant.
class ProductAttribute : public db::Record<ProductAttribute> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::int64_t productAttributeId() const { return get<std::int64_t>("productAttributeId"); }
    std::optional<Attribute> productAttribute() const;
    std::string productAttributeValue() const { return get<std::string>("productAttributeValue"); }
    std::string productAttributeValueData() const { return get<std::string>("productAttributeValueData"); }
};

/// The definition of an attribute.
class Attribute : public db::Record<Attribute> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    std::string attributeId() const { return get<std::string>("attributeId"); }
    std::string attributeName() const { return get<std::string>("attributeName"); }
    std::int64_t attributeType() const { return get<std::int64_t>("attributeType"); }
    std::string attributeSection() const { return get<std::string>("attributeSection"); }
    std::string attributeAliasName() const { return get<std::string>("attributeAliasName"); }
    std::int64_t attributeFilterType() const { return get<std::int64_t>("attributeFilterType"); }
    std::string attributeData() const { return get<std::string>("attributeData"); }
    std::string attributeDataType() const { return get<std::string>("attributeDataType"); }
    std::string attributeValueType() const { return get<std::string>("attributeValueType"); }
};

}  // namespace kartova
