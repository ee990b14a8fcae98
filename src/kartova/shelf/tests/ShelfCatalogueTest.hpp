#pragma once

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"
#include "kartova/storage/tests/StorageTest.hpp"

#include "objectdb/Database.hpp"

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// A small generated catalogue (200 products, ids "100000" up) installed as the default
/// catalogue, and a fresh shelf data manager.
class ShelfCatalogueTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 200;
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        db_ = db::Database::open();
        ASSERT_NE(db_, nullptr);
        ShelfViewControllerDataManager::resetShared();
    }
    void TearDown() override {
        db_.reset();
        StorageTest::TearDown();
    }

    db::Database& db() { return *db_; }

    /// The products of the ids as a live result, in catalogue order.
    db::Results<Product> resultOf(const std::vector<std::string>& ids) {
        return db().objects<Product>().filter("productId IN %@", ids);
    }
    std::vector<Product> arrayOf(const std::vector<std::string>& ids) {
        std::vector<Product> products;
        for (const auto& id : ids) products.push_back(*resultOf({id}).first());
        return products;
    }
    static std::vector<std::string> idsOf(const std::optional<ShelfProductList>& products) {
        std::vector<std::string> ids;
        if (products) {
            for (const auto& product : *products) ids.push_back(product.productId());
        }
        return ids;
    }
    static std::shared_ptr<ShelfProvider> provider(ShelfProducts products,
                                                   ShelfProviderType type = ShelfProviderType::Category,
                                                   std::optional<std::string> categoryId = std::nullopt,
                                                   std::string searchText = "") {
        return std::make_shared<ShelfProvider>(type, std::move(products), std::move(categoryId), nullptr, std::nullopt,
                                               "", std::move(searchText));
    }

private:
    std::shared_ptr<db::Database> db_;
};

}  // namespace kartova::test
