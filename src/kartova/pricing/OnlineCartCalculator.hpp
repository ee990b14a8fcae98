#pragma once

#include "foundation/Json.hpp"
#include "kartova/pricing/KovaCartCalculator.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

/// Prices a basket by the backend's price call, one request per catalogue retailer.
class OnlineCartCalculator : public KovaCartCalculator, public std::enable_shared_from_this<OnlineCartCalculator> {
public:
    /// Reloads the basket tiles of products whose stock changed (the shelf's basket view
    /// installs it); nothing is reloaded while none is set.
    using StockChangedHandler = std::function<void(const std::vector<std::string>& productIds)>;

    OnlineCartCalculator() = default;

    /// Each start sends every request again. Ends with one value (the summaries of every
    /// retailer that answered with one) and completion; with an empty map after a time-out or
    /// without a connection (-1001, -1009) or without retailers; or with the first other error.
    Producer compute(const std::vector<BasicCartProduct>& cartProducts) override;
    /// Sets the delivery method of the given retailers; others keep theirs.
    void set(const std::map<std::int64_t, DeliveryMethods>& deliveryMethods) override;

    /// The request body of one retailer.
    Json prepareData(const std::vector<BasicCartProduct>& cartProducts, std::int64_t retailerId) const;
    /// The "products" member: one entry per line whose product is in the catalogue.
    static Json convertProducts(const std::vector<BasicCartProduct>& cartProducts);
    /// The summary of a reply: "data"/"summaryPrice" when it is an object with members.
    static std::optional<KovaCartPrice> parsePrices(const Json& reply);

    std::map<std::int64_t, DeliveryMethods> deliverySourcesMap() const;
    void setStockChangedHandler(StockChangedHandler handler);

private:
    void updateProductsInStock(const Json& reply) const;

    mutable std::mutex mutex_;
    std::map<std::int64_t, DeliveryMethods> deliverySourcesMap_;
    StockChangedHandler stockChanged_;
};

}  // namespace kartova
