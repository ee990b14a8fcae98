#pragma once

#include "kartova/storage/CatalogServices.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "StorageTest.hpp"
#include "support/SharedDatabase.hpp"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// A fresh catalogue file per test, installed as the default configuration, with helpers that
/// write small fixture rows from JSON (nested dictionaries naming only a primary key link to
/// rows written before).
class CatalogTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        Manager::platformRealmConfigurator(root() / "catalog.kdb");
        db_ = openDatabase();
        ASSERT_NE(db_, nullptr);
    }
    void TearDown() override {
        db_.reset();
        StorageTest::TearDown();
    }

    db::Database& db() { return *db_; }

    db::Object create(std::string_view type, const Json& fields) {
        db::Object object;
        db_->write([&] { object = db_->create(type, fields, db::UpdatePolicy::modified); });
        return object;
    }

    /// A product with one variant per entry of `variants` (ids "<id>-v1", "<id>-v2", ...).
    Product product(const std::string& id, Json fields = Json::object(), std::vector<Json> variants = {Json::object()}) {
        fields["productId"] = id;
        fields["productVariants"] = Json::array();
        for (std::size_t i = 0; i < variants.size(); ++i) {
            Json variant = variants[i];
            if (!variant.contains("productVariantId")) variant["productVariantId"] = id + "-v" + std::to_string(i + 1);
            fields["productVariants"].push_back(std::move(variant));
        }
        return Product(create("Product", fields));
    }

    Categories category(const std::string& id, const std::vector<std::string>& products,
                        Json fields = Json::object()) {
        fields["categoryId"] = id;
        fields["categoryProducts"] = Json::array();
        for (const auto& p : products) fields["categoryProducts"].push_back({{"productId", p}});
        return Categories(create("Categories", fields));
    }

    void addChildren(const std::string& parent, const std::vector<std::string>& children) {
        Json list = Json::array();
        for (const auto& c : children) list.push_back({{"categoryId", c}});
        create("Categories", {{"categoryId", parent}, {"categoryChildren", list}});
    }

    /// Writes one property of a stored row.
    template <class T>
    void set(db::Object object, std::string_view property, const T& value) {
        db_->write([&] { object.set(property, value); });
    }

    static std::vector<std::string> idsOf(const db::Results<Product>& products) {
        std::vector<std::string> ids;
        for (const auto& p : products) ids.push_back(p.productId());
        return ids;
    }
    static std::vector<std::string> idsOf(const std::vector<Product>& products) {
        std::vector<std::string> ids;
        for (const auto& p : products) ids.push_back(p.productId());
        return ids;
    }

private:
    std::shared_ptr<db::Database> db_;
};

}  // namespace kartova::test
