#pragma once

// The generated catalogue the shelf benchmarks open: products with five variants, 200 stores, 300
// brands and 60 promotions over a given tree of categories, written to the run's scratch folder
// and made the app's catalogue.

#include "CatalogGenerator.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"

#include "AppFolders.hpp"

#include <string>

namespace kartova::bench {

inline catalog_generator::CatalogSpec generatedCatalogueSpec(int products, int topCategories, int subCategoriesPerTop) {
    catalog_generator::CatalogSpec spec;
    spec.products = products;
    spec.variantsPerProduct = 5;
    spec.stores = 200;
    spec.topCategories = topCategories;
    spec.subCategoriesPerTop = subCategoriesPerTop;
    spec.brands = 300;
    spec.promotions = 60;
    return spec;
}

inline void installGeneratedCatalogue(int products, int topCategories, int subCategoriesPerTop,
                                      const std::string& fileName) {
    const auto folder = installAppFolders();
    const auto spec = generatedCatalogueSpec(products, topCategories, subCategoriesPerTop);
    catalog_generator::writeDatabase(catalog_generator::generate(spec), folder / fileName);
    Manager::platformRealmConfigurator(folder / fileName);
}

}  // namespace kartova::bench
