#pragma once

#include "CatalogGenerator.hpp"

#include "kartova/elements/base/BottomBar.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelf/tests/ShelfScreenTest.hpp"
#include "kartova/storage/ManagerSearch.hpp"

#include "ui/controls/Button.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// The shelf screen with its bottom bar over the generated catalogue of ShelfScreenTest, and
/// the generated catalogue itself to know what a search should find.
class ShelfSearchInputTest : public ShelfScreenTest {
protected:
    void SetUp() override {
        ShelfScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 200;
        catalog = catalog_generator::generate(spec);
        for (const auto& product : catalog.products) byId[product.id] = &product;
    }

    std::shared_ptr<ShelfViewController> showFirstShelf() {
        std::vector<std::string> ids;
        for (int i = 0; i < 12; ++i) ids.push_back(catalog.products[static_cast<std::size_t>(i)].id);
        return showShelf(ids);
    }

    /// The ids the shelf shows now.
    static std::vector<std::string> shownIds(ShelfViewController& shelf) {
        const auto provider = shelf.dataManager.shelfProvider();
        if (!provider) return {};
        return ShelfDataType::detectType(provider->products).productIds();
    }

    static std::string lower(std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    }

    /// Whether a search for `word` may have found the product (its words contain it).
    bool productMatches(const std::string& id, const std::string& word) const {
        const auto found = byId.find(id);
        if (found == byId.end()) return false;
        const auto& p = *found->second;
        const auto text = lower(p.name + " " + p.brand + " " + p.secondTitle + " " + p.keywords);
        return text.find(lower(word)) != std::string::npos;
    }

    /// The first word of a product name that the other word's products do not all share.
    std::string firstWordOf(std::size_t index) const {
        const auto& name = catalog.products.at(index).name;
        return name.substr(0, name.find(' '));
    }

    /// Waits for the latest catalogue search to end and its answer to be handled.
    void finishSearch() {
        runUntil([] { return !Manager::searchInProgress(); });
        drain();
        advance(0.1);
    }

    catalog_generator::Catalog catalog;
    std::map<std::string, const catalog_generator::Product*> byId;
};

}  // namespace kartova::test
