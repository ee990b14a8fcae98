#pragma once

#include "demobackend/OrderHistoryFixtures.hpp"
#include "kartova/carts/DefaultOrdersAPILayer.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/elements/tests/BrenmoorScreenTest.hpp"
#include "kartova/orders/tests/OrderTestCatalogue.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Database.hpp"
#include "retailers/brenmoor/customization/BrenmoorCustomizationLayer.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova::test {

/// The Brenmoor variant's root over a generated catalogue of 20 products, with the demo order
/// history of its first eight products in `history` (newest first; stored by each case as it
/// needs) and helpers that store orders shaped for a case.
class BrenmoorOrderTest : public BrenmoorScreenTest {
protected:
    void SetUp() override {
        BrenmoorScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(useGeneratedCatalogue(makeTempDir("catalogue") / "catalogue.kdb", 20, 12, false, ids));
        layer = std::make_shared<BrenmoorCustomizationLayer>();
        CustomizationLayer::set(layer);
        history = demo::sampleOrderHistory(std::vector<std::string>(ids.begin(), ids.begin() + 8), 1001, 1766000000);
    }

    /// The first `count` orders of the history, stored as the history answer stores them.
    void storeHistory(std::size_t count) {
        std::vector<Json> orders(history.begin(), history.begin() + static_cast<long>(count));
        DefaultOrdersAPILayer::saveOrders(orders).start();
        drain();
    }

    /// The first history order under the id `id`, with the status and delivery method given
    /// (none: the field left out) and dated `createdAt` (none: stored without a date).
    static Json orderWith(const std::string& id, std::optional<std::string> status, std::optional<std::string> method,
                          std::optional<std::string> createdAt, const Json& base) {
        Json order = base;
        order["orderId"] = id;
        order.erase("orderStatusName");
        if (status) order["orderStatusName"] = *status;
        order["deliveryInfo"].erase("method");
        if (method) order["deliveryInfo"]["method"] = *method;
        // The history keeps a date it cannot read as none (an order without the field is not
        // kept at all).
        order["createdAt"] = createdAt.value_or("");
        return order;
    }

    /// Stores the order and gives the stored record.
    Order store(const Json& order) {
        DefaultOrdersAPILayer::saveOrders({order}).start();
        drain();
        auto stored = userDatabase()->objects<Order>().filter("orderId == %@", order.at("orderId").get<std::string>());
        EXPECT_EQ(stored.count(), 1u);
        return stored[0];
    }

    std::shared_ptr<db::Database> userDatabase() {
        if (!database_) database_ = db::Database::open(*layer->data()->getRealmConfig(false));
        return database_;
    }

    std::shared_ptr<BrenmoorCustomizationLayer> layer;
    std::vector<std::string> ids;
    Json history;

private:
    std::shared_ptr<db::Database> database_;
};

}  // namespace kartova::test
