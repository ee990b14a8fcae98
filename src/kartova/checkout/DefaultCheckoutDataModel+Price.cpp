#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

#include "kartova/pricing/KovaCart.hpp"
#include "kartova/pricing/ManagerPriceCall.hpp"
#include "kartova/pricing/OnlineCartCalculator.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/ManagerStockUpdates.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "objectdb/Database.hpp"

#include <nlohmann/json.hpp>

namespace kartova {

Json DefaultCheckoutDataModel::productsForCLPE(std::vector<std::string>* missing) const {
    std::vector<BasicCartProduct> lines;
    if (allProducts) {
        // One connection for every line: a lookup alone opened the catalogue anew each time.
        const auto catalogue = db::Database::open();
        for (const auto& product : *allProducts) {
            // A product the catalogue lost is left out alone; the rest of the list is still priced.
            if (!Manager::DBGetProductByID(product.productID(), catalogue.get())) {
                if (missing) missing->push_back(product.productID());
                continue;
            }
            lines.emplace_back(product.productID(), product.orderedCount());
        }
    }
    return OnlineCartCalculator::convertProducts(lines);
}

Json DefaultCheckoutDataModel::collectDataForCLPE(std::vector<std::string>* missing) const {
    Json body = Json::object();
    Json delivery = Json::object();
    if (shippingDetails) {
        const auto method = effectiveDeliveryMethod();
        if (method == DeliveryMethods::homeDelivery && shippingDetails->activeAddress) {
            delivery["method"] = "address";
            delivery["objectId"] = shippingDetails->activeAddress->addressId();
        } else if ((method == DeliveryMethods::pickUpInStore || method == DeliveryMethods::checkOutInStore) &&
                   shippingDetails->activeShop) {
            // A pick-up is priced for its store, as the basket's own price call does.
            delivery["method"] = std::string(toString(method));
            delivery["objectId"] = shippingDetails->activeShop->favoriteStoreID();
        }
        if (shippingDetails->activeTimeslot) {
            delivery["timeSlot"] = {{"slotId", shippingDetails->activeTimeslot->slotId()}};
        }
    }
    if (!delivery.empty()) body["deliveryInfo"] = std::move(delivery);
    body["products"] = productsForCLPE(missing);
    // The gift cards the shopper entered are priced in by the server.
    if (!giftCardsNumbers.empty()) body["giftCardsNumbers"] = giftCardsNumbers;
    return body;
}

void DefaultCheckoutDataModel::flagUnavailable(const std::vector<std::string>& productIds) {
    if (productIds.empty() || !allProducts) return;
    auto store = getCheckoutRealm();
    if (!store) return;
    store->write([&] {
        for (auto product : allProducts->filter("productID IN %@", productIds)) {
            product.set("isAvailable", false);
            product.set("isProblematic", true);
        }
    });
}

void DefaultCheckoutDataModel::parsePricesFromCLPE(const Json& reply) {
    static const Json empty = Json::object();
    const Json* summary = &empty;
    if (reply.is_object()) {
        if (const auto data = reply.find("data"); data != reply.end() && data->is_object()) {
            if (const auto found = data->find("summaryPrice"); found != data->end()) summary = &*found;
        }
    }
    prices = DefaultCheckoutPriceObject::fromJSON(*summary);
    announce(Change::prices);
}

rx::SignalProducer<bool, rx::NoError> DefaultCheckoutDataModel::performPriceCalculation() {
    std::weak_ptr<DefaultCheckoutDataModel> weak = weak_from_this();
    return rx::SignalProducer<bool, rx::NoError>([weak](const rx::Observer<bool, rx::NoError>& out,
                                                        const rx::Lifetime&) {
        const auto model = weak.lock();
        if (!model) return;
        std::vector<std::string> missing;
        Json body = model->collectDataForCLPE(&missing);
        model->flagUnavailable(missing);
        const auto sequence = ++model->priceSequence_;
        model->isCalculating_ = true;
        model->announce(Change::calculating);
        Manager::serverCalculatePrice(
            std::move(body), [weak, sequence, out](bool success, std::optional<Json> reply, std::optional<KovaError>) {
                const auto model = weak.lock();
                if (!model) {
                    out.sendValue(success);
                    out.sendCompleted();
                    return;
                }
                // A newer calculation started after this one: its reply is the one that counts.
                if (sequence != model->priceSequence_) {
                    out.sendValue(false);
                    out.sendCompleted();
                    return;
                }
                model->isCalculating_ = false;
                if (!success) {
                    model->currentError_ = DefaultPurchaseAPIErrors::clpe;
                } else if (reply) {
                    Manager::updateProductVariantsInventoryAvailable(Manager::productParams(*reply));
                    model->updateProducts();
                    model->parsePricesFromCLPE(*reply);
                    model->currentError_ = model->prices->canPurchase ? DefaultPurchaseAPIErrors::none
                                                                      : DefaultPurchaseAPIErrors::minimalPrice;
                } else {
                    model->currentError_ = DefaultPurchaseAPIErrors::none;
                }
                model->announce(Change::calculating);
                model->announce(Change::error);
                out.sendValue(success);
                out.sendCompleted();
            });
    });
}

}  // namespace kartova
