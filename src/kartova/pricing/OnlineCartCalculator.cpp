#include "kartova/pricing/OnlineCartCalculator.hpp"

#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/pricing/ManagerPriceCall.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerLocalDatabase.hpp"
#include "kartova/storage/ManagerStockUpdates.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/user/KartovaUser.hpp"
#include "kartova/user/UserAddress.hpp"
#include "objectdb/Database.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

namespace {

// The active address of the current user, when there is one.
std::optional<std::int64_t> activeAddressId() {
    const auto layer = ActiveSlots::dataCustomizationLayer();
    const auto database = Manager::getLocalDB(false);
    if (!layer || !database) return std::nullopt;
    const auto user = database->objects(layer->getUserType().className()).first();
    if (user.isNull()) return std::nullopt;
    const auto address = KartovaUser(user).activeAddress();
    if (!address) return std::nullopt;
    return address->addressId();
}

Json attributeEntry(const ProductAttribute& attribute) {
    Json definition = Json::object();
    if (const auto found = attribute.productAttribute()) {
        definition = {{"attributeAliasName", found->attributeAliasName()},
                      {"attributeId", found->attributeId()},
                      {"attributeType", found->attributeType()}};
    }
    return {{"productAttributeId", attribute.productAttributeId()},
            {"productAttributeValue", attribute.productAttributeValue()},
            {"productAttributeValueData", attribute.productAttributeValueData()},
            {"productAttribute", std::move(definition)}};
}

bool isConnectionLoss(std::int64_t code) { return code == -1001 || code == -1009; }

}  // namespace

void OnlineCartCalculator::set(const std::map<std::int64_t, DeliveryMethods>& deliveryMethods) {
    std::lock_guard lock(mutex_);
    for (const auto& [retailerId, method] : deliveryMethods) deliverySourcesMap_[retailerId] = method;
}

std::map<std::int64_t, DeliveryMethods> OnlineCartCalculator::deliverySourcesMap() const {
    std::lock_guard lock(mutex_);
    return deliverySourcesMap_;
}

void OnlineCartCalculator::setStockChangedHandler(StockChangedHandler handler) {
    std::lock_guard lock(mutex_);
    stockChanged_ = std::move(handler);
}

Json OnlineCartCalculator::convertProducts(const std::vector<BasicCartProduct>& cartProducts) {
    Json products = Json::array();
    const auto catalogue = db::Database::open();
    if (!catalogue) return products;
    for (const auto& line : cartProducts) {
        const auto product = catalogue->object<Product>(db::Value(line.productId));
        // A line without a catalogue product is skipped; the rest of the basket still goes.
        if (!product) continue;
        Json attributes = Json::array();
        for (const auto& attribute : product->productAttributes()) attributes.push_back(attributeEntry(attribute));
        products.push_back({{"productId", line.productId},
                            {"quantity", std::to_string(line.productQuantity)},
                            {"productAgeRestriction", product->productAgeRestriction()},
                            {"productMeasure", product->productMeasure()},
                            {"productSaleStep", product->productSaleStep()},
                            {"productAttributes", std::move(attributes)}});
    }
    return products;
}

Json OnlineCartCalculator::prepareData(const std::vector<BasicCartProduct>& cartProducts,
                                       std::int64_t retailerId) const {
    Json body = Json::object();
    std::optional<DeliveryMethods> method;
    {
        std::lock_guard lock(mutex_);
        if (const auto found = deliverySourcesMap_.find(retailerId); found != deliverySourcesMap_.end()) {
            method = found->second;
        }
    }
    if (method) {
        Json info = Json::object();
        switch (*method) {
            case DeliveryMethods::pickUpInStore: info["method"] = "store"; break;
            case DeliveryMethods::homeDelivery:
                info["method"] = "address";
                if (const auto addressId = activeAddressId()) info["objectId"] = *addressId;
                break;
            case DeliveryMethods::checkOutInStore:
            case DeliveryMethods::none: break;
        }
        body["deliveryInfo"] = std::move(info);
    }
    body["products"] = convertProducts(cartProducts);
    return body;
}

std::optional<KovaCartPrice> OnlineCartCalculator::parsePrices(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto data = reply.find("data");
    if (data == reply.end() || !data->is_object()) return std::nullopt;
    const auto summary = data->find("summaryPrice");
    if (summary == data->end() || !summary->is_object() || summary->empty()) return std::nullopt;
    return KovaCartPrice::fromDict(*summary);
}

void OnlineCartCalculator::updateProductsInStock(const Json& reply) const {
    const auto changed = Manager::updateProductsInStock(reply);
    if (changed.empty()) return;
    StockChangedHandler handler;
    {
        std::lock_guard lock(mutex_);
        handler = stockChanged_;
    }
    if (handler) handler(changed);
}

KovaCartCalculator::Producer OnlineCartCalculator::compute(const std::vector<BasicCartProduct>& cartProducts) {
    return Producer([self = shared_from_this(), cartProducts](const rx::Observer<Prices, KovaError>& out,
                                                              const rx::Lifetime&) {
        if (self->sourcesIds.empty()) {
            // Nothing to ask: end at once so the caller can price offline.
            out.sendValue(Prices{});
            out.sendCompleted();
            return;
        }
        // Shared by this start's reply handlers; replies arrive on the main queue.
        struct Run {
            Prices prices;
            std::size_t replies = 0;
            bool ended = false;
        };
        auto run = std::make_shared<Run>();
        const std::size_t expected = self->sourcesIds.size();
        for (const auto retailerId : self->sourcesIds) {
            Manager::serverCalculatePrice(
                self->prepareData(cartProducts, retailerId),
                [self, run, out, retailerId, expected](bool, std::optional<Json> reply, std::optional<KovaError> error) {
                    if (run->ended) return;
                    ++run->replies;
                    if (error) {
                        run->ended = true;
                        if (isConnectionLoss(error->code)) {
                            out.sendValue(Prices{});
                            out.sendCompleted();
                        } else {
                            out.sendFailed(*error);
                        }
                        return;
                    }
                    if (!reply) {
                        run->ended = true;
                        out.sendFailed(KovaError::badServerResponse());
                        return;
                    }
                    Manager::updateProductVariantsInventoryAvailable(Manager::productParams(*reply));
                    self->updateProductsInStock(*reply);
                    if (auto summary = parsePrices(*reply)) {
                        run->prices[retailerId] = *summary;
                    } else {
                        run->prices.erase(retailerId);
                    }
                    if (run->replies == expected) {
                        run->ended = true;
                        out.sendValue(run->prices);
                        out.sendCompleted();
                    }
                });
        }
    });
}

}  // namespace kartova
