#pragma once

#include "demobackend/OrderHistoryFixtures.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/orders/tests/OrderTestCatalogue.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/user/ManagerCurrentUser.hpp"
#include "objectdb/Database.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "support/SharedDatabase.hpp"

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
        ASSERT_NO_FATAL_FAILURE(useGeneratedCatalogue(makeTempDir("catalogue") / "catalogue.kdb", 20, 8, false, ids));
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        // The shopper's database, first opened by the line below: its tables from the share's copy.
        if (const auto local = ActiveSlots::dataCustomizationLayer()->getRealmConfig(false)) {
            ASSERT_NE(kartova::test::openDatabase(*local), nullptr);
        }
        ASSERT_TRUE(Manager::DBGetCurrentUser(true));
        history = demo::sampleOrderHistory(ids, 1001, 1766000000);
    }

    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    std::vector<std::string> ids;
    Json history;
};

}  // namespace kartova::test
