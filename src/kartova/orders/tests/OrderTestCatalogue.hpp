#pragma once

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Database.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kartova::test {

/// Writes a generated catalogue of `products` products to `file`, makes it the app's catalogue
/// and adds the ids of its first `count` products to `ids` (only available, active ones when
/// `availableOnly`). Call it under ASSERT_NO_FATAL_FAILURE.
inline void useGeneratedCatalogue(const std::filesystem::path& file, int products, std::size_t count, bool availableOnly,
                                  std::vector<std::string>& ids) {
    catalog_generator::CatalogSpec spec;
    spec.products = products;
    test::writeSharedCatalogue(spec, file);
    Manager::platformRealmConfigurator(file);
    const auto catalogue = db::Database::open();
    ASSERT_NE(catalogue, nullptr);
    const auto take = [&](const auto& chosen) {
        for (std::size_t i = 0; i < chosen.count() && ids.size() < count; ++i) ids.push_back(chosen[i].productId());
    };
    if (availableOnly) {
        take(catalogue->objects<Product>().filter("productInventoryAvailable == true AND productIsActive == true"));
    } else {
        take(catalogue->objects<Product>());
    }
}

}  // namespace kartova::test
