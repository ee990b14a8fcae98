#pragma once

// Small record types shaped like the catalogue's, shared by the objectdb tests.

#include "dispatch/Clock.hpp"
#include "dispatch/MainQueue.hpp"
#include "foundation/FileLocations.hpp"
#include "objectdb/Database.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kartova::db::test {

class Promotion : public Record<Promotion> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("Promotion")
                                          .string("promotionId").primaryKey()
                                          .integer("promotionType")
                                          .string("promotionDescription")
                                          .build();
        return s;
    }
};

class ProductVariant : public Record<ProductVariant> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("ProductVariant")
                                          .string("productVariantId").primaryKey().defaultValue("-999")
                                          .string("productVariantBarcode")
                                          .boolean("productVariantInventoryAvailable")
                                          .optionalDouble("productVariantInventoryPrice")
                                          .linkList("productVariantInventoryPromotions", "Promotion")
                                          .build();
        return s;
    }
};

class Product : public Record<Product> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("Product")
                                          .string("productId").primaryKey()
                                          .string("productName").indexed()
                                          .string("productBrand").indexed()
                                          .optionalInteger("productMaxQuantity")
                                          .doubleValue("productSortPrice")
                                          .doubleValue("productRank")
                                          .integer("productAgeRestriction")
                                          .boolean("productIsActive").defaultValue(true)
                                          .optionalString("productRange")
                                          .linkList("productVariants", "ProductVariant")
                                          .linkList("productPromotions", "Promotion")
                                          .stringList("productKeywords")
                                          .link("productMainCategory", "Categories")
                                          .backlinks("productCategories", "Categories", "categoryProducts")
                                          .ignored("currentPrice")
                                          .build();
        return s;
    }
    std::string productId() const { return get<std::string>("productId"); }
    std::string productName() const { return get<std::string>("productName"); }
    List<ProductVariant> productVariants() const { return list<ProductVariant>("productVariants"); }
};

class Categories : public Record<Categories> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("Categories")
                                          .string("categoryId").primaryKey()
                                          .string("categoryName")
                                          .link("categoryParent", "Categories")
                                          .linkList("categoryProducts", "Product")
                                          .build();
        return s;
    }
};

class Store : public Record<Store> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("Store")
                                          .integer("storeId").primaryKey()
                                          .string("storeName")
                                          .floating("storeRating")
                                          .optionalDate("storeOpenedAt")
                                          .optionalData("storeLogo")
                                          .integerList("storeZones")
                                          .build();
        return s;
    }
};

class IntObject : public Record<IntObject> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("IntObject").integer("intValue").defaultValue(-1).build();
        return s;
    }
};

class KartovaUser : public Record<KartovaUser> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("KartovaUser")
                                          .string("userId").primaryKey()
                                          .string("userName")
                                          .build();
        return s;
    }
};

class BrenmoorUser : public Record<BrenmoorUser> {
public:
    using Record::Record;
    static const ObjectSchema& schema() {
        static const ObjectSchema s = ObjectSchema::Builder("BrenmoorUser")
                                          .extends(KartovaUser::schema())
                                          .string("loyaltyCard")
                                          .build();
        return s;
    }
};

inline std::vector<const ObjectSchema*> catalogueTypes() {
    return recordTypes<Promotion, ProductVariant, Product, Categories, Store, IntObject>();
}

inline Configuration configurationAt(const std::string& name, std::vector<const ObjectSchema*> types = catalogueTypes(),
                                     std::uint64_t version = 1) {
    Configuration c;
    c.file = foundation::FileLocations::documents() / name;
    c.schemaVersion = version;
    c.objectTypes = std::move(types);
    return c;
}

/// The main queue bound to the test thread on a manual clock, and one open catalogue file.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& main = dispatch::DispatchQueue::main();
        main.bindToCurrentThread();
        main.setClock(std::make_shared<dispatch::ManualClock>());
        std::string error;
        auto config = configurationAt("catalogue.kdb");
        Database::deleteFiles(config.file);  // test cases may share a process when run by hand
        db = Database::open(config, &error);
        ASSERT_NE(db, nullptr) << error;
    }
    void TearDown() override {
        db.reset();
        dispatch::DispatchQueue::main().reset();
    }

    Product product(const std::string& id, const std::string& name, const std::string& brand, double price,
                    double rank = 0) {
        Product p;
        p.set("productId", id);
        p.set("productName", name);
        p.set("productBrand", brand);
        p.set("productSortPrice", price);
        p.set("productRank", rank);
        return p;
    }

    ProductVariant variant(const std::string& id, bool available, const std::string& barcode = "") {
        ProductVariant v;
        v.set("productVariantId", id);
        v.set("productVariantInventoryAvailable", available);
        v.set("productVariantBarcode", barcode);
        return v;
    }

    void mustWrite(const std::function<void()>& block) {
        auto error = db->write(block);
        ASSERT_FALSE(error.has_value()) << *error;
    }

    std::shared_ptr<Database> db;
};

}  // namespace kartova::db::test
