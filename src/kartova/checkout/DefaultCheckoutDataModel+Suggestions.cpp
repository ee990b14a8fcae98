#include "kartova/checkout/DefaultCheckoutDataModel.hpp"

#include "kartova/backend/APICustomizationLayerProtocol.hpp"
#include "kartova/carts/OrderAPILayerProtocol.hpp"
#include "kartova/slots/CustomizationLayer.hpp"
#include "kartova/slots/CustomizationLayerProtocol.hpp"
#include "kartova/elements/extensions/StringExtensions.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Scheduler.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace kartova {

void DefaultCheckoutDataModel::setSliderProductsData() {
    if (sliderProducts) return;
    auto store = getCheckoutRealm();
    if (!store) return;
    sliderProducts = store->objects<DefaultCheckoutProduct>()
                         .filter("sliderObject != nil AND sliderObject.stateRaw == 0")
                         .sorted("sliderObject.timeStamp", true);
}

std::optional<DefaultCheckoutProduct> DefaultCheckoutDataModel::createCheckoutProduct(const Product& product,
                                                                                     db::Database& store) {
    const auto price = product.currentPrice();
    if (!price) return std::nullopt;
    DefaultCheckoutProduct suggestion;
    suggestion.set("imageURL", product.imageURLString());
    suggestion.set("name", product.productName());
    suggestion.set("orderedCount", std::int64_t{1});
    suggestion.set("productID", product.productId());
    suggestion.set("unitPrice", *price);
    suggestion.set("totalPrice", *price);
    suggestion.set("finalPrice", *price);
    const auto lowest = store.objects<DefaultCheckoutProduct>().min("order");
    const std::int64_t smallest = lowest ? lowest->asInt().value_or(0) : 0;
    suggestion.set("order", smallest - 1);
    suggestion.setLink("sliderObject", SliderObject::make());
    return suggestion;
}

void DefaultCheckoutDataModel::fetchSliderObjects(std::function<void()> completion) {
    const auto layer = CustomizationLayer::current();
    const auto api = layer ? layer->apiCustomizationLayer() : nullptr;
    const auto orders = api ? api->orderAPILayer() : nullptr;
    if (!orders) return;
    Json entries = Json::array();
    if (allProducts) {
        for (const auto& product : *allProducts) {
            entries.push_back({{"productId", product.productID()}, {"quantity", product.orderedCount()}});
        }
    }
    std::weak_ptr<DefaultCheckoutDataModel> weak = weak_from_this();
    orders->sliderProductsIds(std::move(entries))
        .observeOn(rx::QueueScheduler::main())
        .startWithValues([weak, completion = std::move(completion)](const std::vector<std::string>& ids) {
            const auto model = weak.lock();
            if (!model) return;
            auto store = model->getCheckoutRealm();
            if (!store) return;
            model->setSliderProductsData();
            std::vector<DefaultCheckoutProduct> added;
            std::set<std::string> seen;
            // One connection for every suggestion: a lookup alone opened the catalogue anew each time.
            const auto catalogue = db::Database::open();
            for (const auto& id : ids) {
                const auto product = Manager::DBGetProductByID(id, catalogue.get());
                if (!product || !product->productInventoryAvailable() || !product->productIsActive()) continue;
                // Listed, replaced or already suggested: never a second record of one product.
                if (!store->objects<DefaultCheckoutProduct>().filter("productID == %@", id).isEmpty()) continue;
                if (!seen.insert(id).second) continue;
                if (auto suggestion = createCheckoutProduct(*product, *store)) added.push_back(std::move(*suggestion));
            }
            store->write([&] {
                if (model->sliderProducts) model->sliderProducts->filter("NOT productID IN %@", ids).deleteAll();
                for (auto& product : added) store->add(product);
            });
            if (completion) completion();
        });
}

std::optional<std::vector<Product>> DefaultCheckoutDataModel::parseAlternativeProducts(
    const DefaultCheckoutProduct& product) const {
    const auto like = Manager::fetchProductsLikeProductID(product.productID(), false);
    if (!like.products) return std::nullopt;
    struct Candidate {
        Product product;
        long shared;
    };
    std::vector<Candidate> candidates;
    const auto name = product.name();
    for (const auto& candidate : *like.products) {
        candidates.push_back({candidate, StringExtensions::countSimilarPrefixChars(candidate.productName(), name)});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.shared > b.shared; });
    std::set<std::string> inCheckout;
    if (allProducts) {
        for (const auto& listed : *allProducts) inCheckout.insert(listed.productID());
    }
    std::vector<Product> result;
    for (auto& candidate : candidates) {
        if (!inCheckout.count(candidate.product.productId())) result.push_back(std::move(candidate.product));
    }
    return result;
}

CheckoutAlternatives DefaultCheckoutDataModel::getDataAlternativeVC(std::int64_t section, std::int64_t row) const {
    std::optional<DefaultCheckoutProduct> product;
    if (section == 4) product = getUnavailableProduct(row);
    if (section == 5) product = getProduct(row);
    if (!product) return {};
    auto alternatives = parseAlternativeProducts(*product);
    if (!alternatives) return {};
    CheckoutAlternatives parameters;
    parameters.product = product;
    parameters.alternativeProducts = std::move(*alternatives);
    if (const auto catalogue = Manager::DBGetProductByID(product->productID())) {
        parameters.maxQty = catalogue->productMaxQuantity();
    }
    return parameters;
}

std::optional<DefaultCheckoutProduct> DefaultCheckoutDataModel::replace(DefaultCheckoutProduct prev,
                                                                        const Product& alternative,
                                                                        std::int64_t count) {
    auto store = getCheckoutRealm();
    if (!store) return std::nullopt;
    auto existing = store->objects<DefaultCheckoutProduct>().filter("productID == %@", alternative.productId()).first();
    if (!existing) {
        auto replacement = DefaultCheckoutProduct::replacement(alternative, prev, count);
        store->write([&] {
            store->add(replacement);
            prev.addNextProduct(replacement);
            if (auto slider = prev.sliderObject()) slider->moveToSuggestions();
        });
        return replacement;
    }
    store->write([&] {
        auto before = existing->prevProduct();
        auto after = existing->nextProduct();
        if (before) before->addNextProduct(after);
        if (after) after->addPrevProduct(before);
        prev.addNextProduct(*existing);
        existing->addPrevProduct(prev);
        existing->addNextProduct(std::nullopt);
        if (auto slider = prev.sliderObject()) slider->moveToSuggestions();
        if (auto slider = existing->sliderObject()) slider->moveToOrder();
        existing->set("order", prev.order());
    });
    return existing;
}

}  // namespace kartova
