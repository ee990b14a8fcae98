#pragma once

#include "CatalogGenerator.hpp"
#include "demobackend/OrderHistoryFixtures.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/customization/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kartova::test {

/// A signed-in shopper over a generated catalogue of 20 products, with a sample order history of
/// its first eight products in `history` (stored by each case as it needs).
class OrderHistoryTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        catalog_generator::CatalogSpec spec;
        spec.products = 20;
        const auto file = makeTempDir("catalogue") / "catalogue.kdb";
        catalog_generator::writeDatabase(catalog_generator::generate(spec), file);
        Manager::platformRealmConfigurator(file);
        const auto catalogue = db::Database::open();
        ASSERT_NE(catalogue, nullptr);
        const auto products = catalogue->objects<Product>();
        for (std::size_t i = 0; i < products.count() && ids.size() < 8; ++i) ids.push_back(products[i].productId());
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        history = demo::sampleOrderHistory(ids, 1001, 1766000000);
    }

    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::vector<std::string> ids;
    Json history;
};

}  // namespace kartova::test
