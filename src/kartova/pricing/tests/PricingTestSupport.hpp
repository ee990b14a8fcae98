#pragma once

#include "demobackend/PriceService.hpp"
#include "kartova/api/DefaultSessionManagerAPILayer.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/pricing/OfflinePricing.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
#include "dispatch/DispatchQueue.hpp"
#include "net/Session.hpp"
#include "support/LoopbackServer.hpp"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova::pricingtest {

// A day after the test clock's start (2026-01-01).
inline constexpr double kFuture = dispatch::ManualClock::kDefaultWallStart + 86400;

/// The SDK's session with a short wait for answers, so time-outs come quickly.
class ShortTimeoutSessionLayer : public DefaultSessionManagerAPILayer {
public:
    std::shared_ptr<net::Session> createSessionManager() override {
        net::SessionConfiguration configuration;
        configuration.requestTimeout = 0.5;
        return std::make_shared<net::Session>(configuration);
    }
};

/// The demo backend's answer to a "carts/price" body, served by a test's loopback server.
inline test::Reply priceReply(const demo::PriceCatalogue& catalogue, const std::string& body) {
    const auto answer = demo::priceReply(catalogue, Json::parse(body, nullptr, /*allow_exceptions=*/false));
    return test::Reply::json(answer.body, answer.status);
}

/// A catalogue, a user database and a loopback backend at "<server>/api/".
class PricingBackendTest : public test::CatalogTest {
protected:
    void SetUp() override {
        CatalogTest::SetUp();
        layer = std::make_shared<apitest::TestCustomizationLayer>();
        CustomizationLayer::set(layer);
        Constants::setURL_API(server.url("/api/"));
    }

    void TearDown() override {
        // A price reply hands its stock rows to a background catalogue write; the case must not
        // end (and the process exit) while that write still runs.
        EXPECT_TRUE(dispatch::waitUntilBackgroundIdle(10));
        CatalogTest::TearDown();
    }

    void useShortTimeouts() {
        layer->apiCustomizationLayer()->setSessionManagerAPILayer(std::make_shared<ShortTimeoutSessionLayer>());
    }

    void retailer(std::int64_t id) { create("Retailer", {{"retailerId", id}}); }

    /// A product with one variant (whose id is the product id) at `price`.
    void item(const std::string& id, double price, std::vector<Json> promotions = {}, bool available = true,
              Json fields = Json::object()) {
        fields["productInventoryAvailable"] = available;
        fields["productIsActive"] = true;
        product(id, fields,
                {Json{{"productVariantId", id},
                      {"productVariantInventoryPrice", price},
                      {"productVariantInventoryAvailable", available},
                      {"productVariantInventoryPromotions", promotions}}});
    }

    /// Serves "carts/price" from `backend` (read under a lock, so tests may change it).
    void serveBackend() {
        server.on("POST", "/api/carts/price", [this](const test::RecordedRequest& request) {
            std::lock_guard lock(backendMutex_);
            return priceReply(backend, request.body);
        });
    }

    std::vector<Json> postedBodies() const {
        std::vector<Json> bodies;
        for (const auto& r : server.requests()) {
            if (r.path == "/api/carts/price") bodies.push_back(Json::parse(r.body, nullptr, false));
        }
        return bodies;
    }

    test::LoopbackServer server;
    std::shared_ptr<apitest::TestCustomizationLayer> layer;
    demo::PriceCatalogue backend;

private:
    std::mutex backendMutex_;
};

}  // namespace kartova::pricingtest
