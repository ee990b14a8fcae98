#include "demobackend/PriceService.hpp"

#include "demobackend/BackendState.hpp"
#include "demobackend/UserData.hpp"

#include "kartova/pricing/OfflineCartCalculator.hpp"
#include "kartova/pricing/OfflinePricing.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/Database.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

namespace kartova::demo {

namespace {

// A whole number of sale steps written as decimal text ("3"); none for anything else.
std::optional<std::int64_t> units(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    std::int64_t count = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 0) return std::nullopt;
    return count;
}


class PriceService final : public Service {
public:
    explicit PriceService(std::shared_ptr<PriceCatalogueStore> store) : store_(std::move(store)) {}

    std::string name() const override { return "prices"; }

    void registerRoutes(Router& router, BackendState& state) override {
        state.setPrices(store_);
        router.api("POST", "carts/price", Access::optionalUser, [store = store_, &state](const DemoRequest& request) {
            auto reply = priceReply(*store->get(), request.json);
            // The card processor's page asks the shopper for the amount last priced.
            if (reply.status == 200 && request.userId) {
                const auto answer = Json::parse(reply.body, nullptr, false);
                const auto* final = answer.is_object() ? &answer : nullptr;
                for (const char* key : {"data", "summaryPrice", "finalPrice"}) {
                    final = final && final->is_object() && final->contains(key) ? &final->at(key) : nullptr;
                }
                if (final && final->is_string()) {
                    state.updateUser(*request.userId, [&](DemoUser& user) { user.data[userdata::kLastPrice] = *final; });
                }
            }
            return reply;
        });
    }

private:
    std::shared_ptr<PriceCatalogueStore> store_;
};

}  // namespace

std::string moneyText(double amount) {
    // Whole cents first: sums of prices carry binary noise (81.42999999999999), and a half cent
    // must round the same way on every machine.
    const double cents = std::round(amount * 100) / 100;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", cents == 0 ? 0.0 : cents);
    return buffer;
}

double slotPriceOf(std::string_view method) { return method == "address" ? 15.0 : 0.0; }

double reservedSlotPrice(const Json& body) {
    const auto delivery = body.is_object() ? body.find("deliveryInfo") : body.end();
    if (!body.is_object() || delivery == body.end() || !delivery->is_object()) return 0;
    const auto slot = delivery->find("timeSlot");
    if (slot == delivery->end() || !slot->is_object()) return 0;
    const auto id = slot->find("slotId");
    if (id == slot->end() || !id->is_string()) return 0;
    // "<method>-<target>-<start>", as the slot list names its windows.
    const std::string_view text = id->get_ref<const std::string&>();
    const auto dash = text.find('-');
    return dash == std::string_view::npos ? 0 : slotPriceOf(text.substr(0, dash));
}

DemoResponse priceReply(const PriceCatalogue& catalogue, const Json& body) {
    if (!body.is_object()) return DemoResponse::error(400, "The body is not a JSON object");
    const auto products = body.find("products");
    if (products == body.end() || !products->is_array()) return DemoResponse::error(400, "The basket needs its products");

    struct Line {
        KovaCartProductPtr product;
        std::optional<std::int64_t> place;
    };
    std::vector<Line> lines;
    std::set<std::string, std::less<>> listed;
    std::int64_t basketUnits = 0;
    Json stock = Json::array();
    for (const auto& entry : *products) {
        const auto id = entry.is_object() ? entry.find("productId") : entry.end();
        if (!entry.is_object() || id == entry.end() || !id->is_string()) {
            return DemoResponse::error(400, "A product line needs its productId");
        }
        const auto quantity = units(entry.value("quantity", Json()));
        if (!quantity) return DemoResponse::error(400, "A product line needs a quantity of whole sale steps as text");
        // The engine weighs every unit on its own: a posted count must not make it hold billions.
        if (*quantity > kMostBasketUnits - basketUnits) return DemoResponse::error(400, "The basket holds too many units");
        basketUnits += *quantity;
        const std::string& productId = id->get_ref<const std::string&>();
        const auto price = catalogue.prices.find(productId);
        if (price == catalogue.prices.end()) continue;
        // The quantity counts sale steps (three 100 g steps of a weighed product); the price is
        // per kilogram for those, so the shop's own step says how much a step weighs.
        const auto step = catalogue.saleSteps.find(productId);
        const auto place = catalogue.catalogueOrder.find(productId);
        if (listed.insert(productId).second) {
            lines.push_back({std::make_shared<SimpleCartProduct>(productId, *quantity, price->second,
                                                                 step != catalogue.saleSteps.end() ? step->second : 1.0),
                             place != catalogue.catalogueOrder.end() ? std::optional(place->second) : std::nullopt});
        }
        if (const auto inStock = catalogue.stock.find(productId); inStock != catalogue.stock.end()) {
            stock.push_back({{"productId", productId},
                             {"quantity", std::to_string(*quantity)},
                             {"availableQuantity", std::to_string(inStock->second)}});
        }
    }
    // As the device prices a basket: its products in catalogue order, their promotions gathered
    // in that order.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return a.place && (!b.place || *a.place < *b.place);
    });
    std::vector<KovaCartProductPtr> cartLines;
    CartPromotions promotions;
    for (auto& line : lines) {
        if (const auto own = catalogue.promotions.find(line.product->getProductId()); own != catalogue.promotions.end()) {
            promotions.add(own->second);
        }
        cartLines.push_back(std::move(line.product));
    }
    const auto summary = priceOffline(std::move(cartLines), promotions.take());
    Json summaryPrice = summary.toDict();
    // Written as a till writes them: the screens show these texts as they come.
    const std::pair<const char*, double> amounts[] = {
        {"discount", summary.discount},   {"giftcard", summary.giftcard},  {"delivery", summary.delivery},
        {"tax", summary.tax},             {"totalPrice", summary.total},   {"finalPrice", summary.final},
        {"low_vat", summary.lowVAT},      {"hight_vat", summary.highVAT},  {"minimum", summary.minimumPrice},
        // The till's price before its promotions, as the orders service writes it too.
        {"totalPriceBeforeDiscount", summary.total}};
    for (const auto& [key, amount] : amounts) summaryPrice[key] = moneyText(amount);
    // Only a reserved window is paid for: the basket panel prices the same body, and on the device,
    // without the backend, it prices no delivery, so a fee before the window would make its total
    // drop when the backend goes away and jump when it comes back.
    const double delivery = reservedSlotPrice(body);
    if (delivery > 0) {
        summaryPrice["delivery"] = moneyText(summary.delivery + delivery);
        summaryPrice["finalPrice"] = moneyText(summary.final + delivery);
    }
    // The prices include VAT at the full rate (17 %), as the orders show it; nothing is sold at
    // the low rate.
    summaryPrice["hight_vat"] = moneyText((summary.final + delivery) * 17 / 117);
    summaryPrice["low_vat"] = moneyText(0);
    if (catalogue.minimumOrder) {
        summaryPrice["minimum"] = moneyText(*catalogue.minimumOrder);
        if (summary.final < *catalogue.minimumOrder) summaryPrice["canPurchase"] = false;
    }
    return DemoResponse::data(Json{{"summaryPrice", std::move(summaryPrice)}, {"products", std::move(stock)}});
}

std::optional<PriceCatalogue> loadPriceCatalogue(const std::filesystem::path& catalogueFile, double now) {
    if (!std::filesystem::is_regular_file(catalogueFile)) return std::nullopt;
    db::Configuration configuration;
    configuration.file = catalogueFile;
    configuration.schemaVersion = Manager::kCatalogSchemaVersion;
    configuration.objectTypes = Manager::platformRealmClasses();
    configuration.readOnly = true;
    const auto database = db::Database::open(configuration);
    if (!database) return std::nullopt;

    PriceCatalogue catalogue;
    // Each promotion converted once, shared by the products it runs on.
    std::map<std::string, std::optional<DatedPromotion>> converted;
    // As the shop sells them: products with an available variant, at their first variant's price,
    // with the promotions the device takes for them.
    for (const Product& product :
         database->objects<Product>().filter("ANY productVariants.productVariantInventoryAvailable == true")) {
        const auto variant = product.productVariants().first();
        if (!variant) continue;
        const std::string id = product.productId();
        catalogue.catalogueOrder[id] = db::rowIdOf(product);
        if (const auto price = variant->productVariantInventoryPrice()) catalogue.prices[id] = *price;
        if (product.productSaleStep() > 0) catalogue.saleSteps[id] = product.productSaleStep();
        const auto own = product.getProductPromotions();
        if (!own) continue;
        std::vector<DatedPromotion> byPriority;
        for (Promotion promotion : *own) {
            auto [unit, added] = converted.try_emplace(promotion.promotionId());
            if (added) {
                if (auto engine = OfflineCartCalculator::convertPromotion(promotion)) {
                    unit->second = DatedPromotion{std::move(engine), promotion.promotionStartDate().secondsSince1970,
                                                  promotion.promotionEndDate().secondsSince1970};
                }
            }
            if (unit->second) byPriority.push_back(*unit->second);
        }
        if (auto inForce = promotionsInForce(distinctPromotions(byPriority), now); !inForce.empty()) {
            catalogue.promotions[id] = std::move(inForce);
        }
    }
    return catalogue;
}

PriceCatalogueStore::PriceCatalogueStore(PriceCatalogue catalogue)
    : catalogue_(std::make_shared<const PriceCatalogue>(std::move(catalogue))) {}

void PriceCatalogueStore::set(PriceCatalogue catalogue) {
    auto fresh = std::make_shared<const PriceCatalogue>(std::move(catalogue));
    std::lock_guard lock(mutex_);
    catalogue_ = std::move(fresh);
}

std::shared_ptr<const PriceCatalogue> PriceCatalogueStore::get() const {
    std::lock_guard lock(mutex_);
    return catalogue_;
}

std::unique_ptr<Service> makePriceService(std::shared_ptr<PriceCatalogueStore> store) {
    return std::make_unique<PriceService>(std::move(store));
}

}  // namespace kartova::demo
