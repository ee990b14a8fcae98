#pragma once

#include "CatalogGenerator.hpp"
#include "support/SharedCatalogue.hpp"

#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/shelf/ShelfViewController.hpp"
#include "kartova/shelfparts/ShelfViewControllerDataManager.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/CatalogRecords.hpp"

#include "objectdb/Database.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {

/// The shelf screen in the Brenmoor theme over a small generated catalogue (200 products, ids
/// "100000" up, leaf categories "c1-1" ...).
class ShelfScreenTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 200;
        test::writeSharedCatalogue(spec, root() / "catalogue.kdb");
        Manager::platformRealmConfigurator(root() / "catalogue.kdb");
        ShelfViewControllerDataManager::resetShared();
    }

    /// The product ids of a shelf's list or a query's results, in their order (none when unset).
    template <typename Products>
    static std::vector<std::string> idsOf(const std::optional<Products>& products) {
        std::vector<std::string> ids;
        if (products) {
            for (const auto& product : *products) ids.push_back(product.productId());
        }
        return ids;
    }

    /// A shelf screen showing the ids, as the first shelf.
    std::shared_ptr<ShelfViewController> showShelf(const std::vector<std::string>& ids) {
        auto shelf = std::make_shared<ShelfViewController>();
        shelf->alreadySet = true;
        shelf->dataManager.setProducts(shelf->createShelfProvider(ShelfProviderType::Category, ids), false);
        show(shelf);
        settle();
        return shelf;
    }
};

}  // namespace kartova::test
