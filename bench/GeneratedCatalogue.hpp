#pragma once

// The generated catalogue the shelf benchmarks open: products with five variants, 200 stores, 300
// brands and 60 promotions over a given tree of categories, written to the run's scratch folder
// and made the app's catalogue.

#include "CatalogGenerator.hpp"

#include "kartova/storage/ManagerCatalogDatabase.hpp"

#include "AppFolders.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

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

/// The words of the products' names and brands (letters only, three or more, lower case) that
/// each are in 1 % to 30 % of the products, in alphabetical order: what a shopper finds
/// something for. A search benchmark asks a new one each time, so no side answers it from a
/// count or a result it kept.
inline std::vector<std::string> searchWordsOf(const catalog_generator::Catalog& generated) {
    std::map<std::string, std::size_t> productsWith;
    for (const auto& product : generated.products) {
        std::set<std::string> words;
        std::string word;
        for (const char c : product.name + " " + product.brand + " ") {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                word += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                continue;
            }
            if (word.size() >= 3) words.insert(word);
            word.clear();
        }
        for (const auto& w : words) ++productsWith[w];
    }
    const std::size_t products = generated.products.size();
    std::vector<std::string> words;
    for (const auto& [word, count] : productsWith) {
        if (count * 100 >= products && count * 100 <= products * 30) words.push_back(word);
    }
    return words;
}

}  // namespace kartova::bench
