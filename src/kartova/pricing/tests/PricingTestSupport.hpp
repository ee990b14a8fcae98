#pragma once

#include "kartova/api/DefaultSessionManagerAPILayer.hpp"
#include "kartova/api/tests/ApiTestSupport.hpp"
#include "kartova/pricing/OfflinePricing.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/tests/CatalogTest.hpp"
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

/// What the backend knows to price a basket: shelf prices and promotions of its own.
struct BackendCatalogue {
    std::map<std::string, double> prices;
    std::vector<KovaPromotionPtr> promotions;
};

/// Answers "carts/price" as the backend does: the summary computed by the offline engine's
/// pure core from the posted lines ("quantity" a decimal text), plus stock rows.
inline test::Reply priceReply(const BackendCatalogue& catalogue, const std::string& body) {
    const Json request = Json::parse(body, nullptr, false);
    if (!request.is_object() || !request.contains("products")) return test::Reply::json(R"({"message":"bad"})", 400);
    std::vector<KovaCartProductPtr> lines;
    Json stock = Json::array();
    for (const auto& entry : request["products"]) {
        const std::string id = entry.value("productId", "");
        const std::int64_t quantity = std::stoll(entry.value("quantity", "0"));
        const auto price = catalogue.prices.find(id);
        if (price == catalogue.prices.end()) continue;
        lines.push_back(std::make_shared<SimpleCartProduct>(id, quantity, price->second));
        stock.push_back({{"productId", id}, {"quantity", std::to_string(quantity)}, {"availableQuantity", "100"}});
    }
    const auto summary = priceOffline(std::move(lines), catalogue.promotions);
    return test::Reply::json(Json{{"data", {{"summaryPrice", summary.toDict()}, {"products", stock}}}}.dump());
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
    BackendCatalogue backend;

private:
    std::mutex backendMutex_;
};

}  // namespace kartova::pricingtest
