#include "kartova/pricing/OfflineCartCalculator.hpp"

#include "dispatch/DispatchQueue.hpp"
#include "dispatch/MainQueue.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/common/ActiveSlots.hpp"
#include "kartova/common/Constants.hpp"
#include "kartova/pricing/DeliveryCart.hpp"
#include "kartova/pricing/DeliveryLevel.hpp"
#include "kartova/pricing/OfflinePricing.hpp"
#include "kartova/storage/DataCustomizationLayerProtocol.hpp"
#include "kartova/storage/ManagerCatalogDatabase.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/ProductVariant.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/BulkLists.hpp"
#include "objectdb/BulkValues.hpp"
#include "objectdb/Database.hpp"
#include "objectdb/FileChanges.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <string_view>
#include <unordered_set>

namespace kartova {

namespace {

// A number in C notation that is the whole text.
std::optional<double> number(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

double offlineNow() { return dispatch::DispatchQueue::main().clockPtr()->wallTime(); }

std::string productKey(const std::string& productId, std::int64_t retailerId) {
    return productId + "_" + std::to_string(retailerId);
}

// The calling thread's catalogue connection, kept between calculations: opening the file costs
// more than pricing a basket. It is let go when the default catalogue is another file, or when
// its file was renamed or deleted, perhaps made anew (commits alone do not matter: SQLite reads
// what was committed last).
std::shared_ptr<db::Database> catalogueConnection() {
    thread_local std::shared_ptr<db::Database> kept;
    const auto configuration = db::Configuration::defaultConfiguration();
    if (kept) {
        const auto& current = kept->configuration();
        if (current.file == configuration.file && current.schemaVersion == configuration.schemaVersion &&
            current.objectTypes == configuration.objectTypes && current.readOnly == configuration.readOnly &&
            !db::fileMoved(*kept)) {
            return kept;
        }
        kept.reset();
    }
    kept = db::Database::open(configuration);
    return kept;
}

}  // namespace

KovaCartCalculator::Producer OfflineCartCalculator::compute(const std::vector<BasicCartProduct>& cartProducts) {
    return Producer([self = shared_from_this(), cartProducts](const rx::Observer<Prices, KovaError>& out,
                                                              const rx::Lifetime&) {
        Constants::calculateQueue().async([self, cartProducts, out] {
            // A catalogue that fails mid-read prices nothing; the start still ends.
            Prices prices;
            try {
                prices = self->calculate(cartProducts).value_or(Prices{});
            } catch (const std::exception& error) {
                Utilities::print("offline calculation failed:", error.what());
            }
            dispatch::DispatchQueue::main().async([out, prices = std::move(prices)] {
                out.sendValue(prices);
                out.sendCompleted();
            });
        });
    });
}

std::optional<KovaCartCalculator::Prices> OfflineCartCalculator::calculate(
    const std::vector<BasicCartProduct>& cartProducts) {
    const auto catalogue = catalogueConnection();
    if (!catalogue) return std::nullopt;
    std::lock_guard lock(mutex_);
    dropStaleCachesLocked();

    Prices prices;
    if (sourcesIds.empty()) return prices;
    const auto rows = pricedRowsLocked(*catalogue, cartProducts);
    // Every retailer gets the same lines and promotions; only the delivery levels differ.
    const Cart cart = buildCart(cartProducts, rows, *catalogue, sourcesIds.front());
    for (const auto retailerId : sourcesIds) {
        prices[retailerId] = KovaCartPrice::fromConclusions(*calculatorFor(cart, retailerId)->greedyAccountant());
    }
    return prices;
}

std::shared_ptr<DiscountCalculator> OfflineCartCalculator::discountCalculator(
    const std::vector<BasicCartProduct>& cartProducts, const db::Results<Product>& catalogProducts,
    std::int64_t retailerId) {
    std::lock_guard lock(mutex_);
    dropStaleCachesLocked();
    db::Database* catalogue = catalogProducts.core().database();
    if (!catalogue) return calculatorFor(Cart{}, retailerId);
    return calculatorFor(buildCart(cartProducts, readPricedRows(*catalogue, catalogProducts), *catalogue, retailerId),
                         retailerId);
}

std::vector<OfflineCartCalculator::PricedRow> OfflineCartCalculator::readPricedRows(db::Database& catalogue,
                                                                                    const db::Results<Product>& products) {
    // A few reads for the whole result instead of loading every product, its variant list and
    // its first variant one by one.
    const auto rows = db::rowIds(products.core());
    const auto ids = db::columnValues(catalogue, "Product", rows, "productId");
    const auto steps = db::columnValues(catalogue, "Product", rows, "productSaleStep");
    const auto variants = db::firstListRowIds(catalogue, "Product", rows, "productVariants");
    std::vector<std::int64_t> firstVariants;
    firstVariants.reserve(rows.size());
    for (const auto& variant : variants) firstVariants.push_back(variant.value_or(0));
    const auto prices = db::columnValues(catalogue, "ProductVariant", firstVariants, "productVariantInventoryPrice");

    std::vector<PricedRow> priced;
    priced.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto price = prices[i].asDouble();
        if (!variants[i] || !price) continue;
        priced.push_back({rows[i], ids[i].asString(), *price, steps[i].asDouble().value_or(1.0)});
    }
    return priced;
}

std::vector<OfflineCartCalculator::PricedRow> OfflineCartCalculator::pricedRowsLocked(
    db::Database& catalogue, const std::vector<BasicCartProduct>& cartProducts) {
    // Taken before reading, so a commit during the reads leaves the rows stale, not wrong.
    RowsStamp stamp{catalogue.configuration().file.string(), db::fileChangeCount(catalogue)};
    if (rowsStamp_ != stamp) {
        pricedRows_.clear();
        rowsStamp_ = std::move(stamp);
    }
    std::vector<std::string> missing;
    std::unordered_set<std::string_view> asked;
    for (const auto& line : cartProducts) {
        if (!pricedRows_.count(line.productId) && asked.insert(line.productId).second) {
            missing.push_back(line.productId);
        }
    }
    if (!missing.empty()) {
        // A bound on memory: a long session prices many products between catalogue changes.
        constexpr std::size_t kMostRows = 20000;
        if (pricedRows_.size() + missing.size() > kMostRows) pricedRows_.clear();
        const auto products = catalogue.objects<Product>().filter(
            "productId IN %@ && ANY productVariants.productVariantInventoryAvailable == true", missing);
        for (const auto& id : missing) pricedRows_[id] = std::nullopt;
        for (const auto& row : readPricedRows(catalogue, products)) pricedRows_[row.productId] = row;
    }

    std::vector<PricedRow> rows;
    rows.reserve(cartProducts.size());
    for (const auto& line : cartProducts) {
        const auto found = pricedRows_.find(line.productId);
        if (found != pricedRows_.end() && found->second) rows.push_back(*found->second);
    }
    // Catalogue order, each product once, as a query of the catalogue would list them.
    std::sort(rows.begin(), rows.end(), [](const PricedRow& a, const PricedRow& b) { return a.rowId < b.rowId; });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const PricedRow& a, const PricedRow& b) { return a.rowId == b.rowId; }),
               rows.end());
    return rows;
}

OfflineCartCalculator::Cart OfflineCartCalculator::buildCart(const std::vector<BasicCartProduct>& cartProducts,
                                                             const std::vector<PricedRow>& rows,
                                                             db::Database& catalogue, std::int64_t retailerId) {
    Cart cart;
    // The first basket line of each product counts.
    std::unordered_map<std::string, std::int64_t> quantities;
    quantities.reserve(cartProducts.size());
    for (const auto& line : cartProducts) quantities.emplace(line.productId, line.productQuantity);

    const double at = offlineNow();
    CartPromotions promotions;
    cart.lines.reserve(rows.size());
    for (const auto& row : rows) {
        const auto line = quantities.find(row.productId);
        if (line == quantities.end()) continue;
        const auto units = promotionsLocked(row.productId, retailerId, at, [&] {
            return Product(db::objectWithRowId(catalogue, "Product", row.rowId)).getPromotion(retailerId);
        });
        promotions.add(units);
        // The basket counts sale steps of a weighed product; its price is per kilogram.
        cart.lines.push_back(std::make_shared<SimpleCartProduct>(row.productId, line->second, row.price, row.saleStep));
    }
    cart.promotions = promotions.take();
    return cart;
}

std::shared_ptr<DiscountCalculator> OfflineCartCalculator::calculatorFor(Cart cart, std::int64_t retailerId) const {
    const auto levels = deliverySourcesMap_.find(retailerId);
    if (levels != deliverySourcesMap_.end()) {
        return std::make_shared<DiscountCalculator>(
            std::make_shared<DeliveryCart>(std::move(cart.lines), std::move(cart.promotions), levels->second));
    }
    return std::make_shared<DiscountCalculator>(
        std::make_shared<BasicCart>(std::move(cart.lines), std::move(cart.promotions)));
}

std::vector<KovaPromotionPtr> OfflineCartCalculator::promotions(const Product& product, std::int64_t retailerId) {
    std::lock_guard lock(mutex_);
    dropStaleCachesLocked();
    return promotionsLocked(product.productId(), retailerId, offlineNow(), [&] { return product.getPromotion(retailerId); });
}

std::vector<KovaPromotionPtr> OfflineCartCalculator::promotionsLocked(
    const std::string& productId, std::int64_t retailerId, double at, const CataloguePromotions& catalogPromotionsOf) {
    const std::string key = productKey(productId, retailerId);
    if (const auto found = productToPromotionMap_.find(key); found != productToPromotionMap_.end()) {
        return promotionsInForce(found->second, at);
    }
    const auto catalogPromotions = catalogPromotionsOf();
    if (!catalogPromotions) return {};

    std::vector<DatedPromotion> gathered;
    for (Promotion promotion : *catalogPromotions) {
        const std::string id = promotion.promotionId();
        auto converted = promoToUniversalMap_.find(id);
        if (converted == promoToUniversalMap_.end()) {
            if (auto unit = convertPromotion(promotion)) {
                converted = promoToUniversalMap_
                                .emplace(id, DatedPromotion{std::move(unit), promotion.promotionStartDate().secondsSince1970,
                                                            promotion.promotionEndDate().secondsSince1970})
                                .first;
            }
        }
        if (converted != promoToUniversalMap_.end()) gathered.push_back(converted->second);
    }
    auto& distinct = productToPromotionMap_[key] = distinctPromotions(gathered);
    return promotionsInForce(distinct, at);
}

KovaPromotionPtr OfflineCartCalculator::convertPromotion(Promotion& promotion) {
    std::vector<std::string> range = promotion.getBuyRangeProducts();
    promotion.parseAttributes();
    const auto type = promotion.getPromotionType();
    if (!type) return nullptr;
    const std::string id = promotion.promotionId();
    switch (*type) {
        case PromotionCatalogType::newPrice: {
            const auto price = number(promotion.newPrice());
            if (!price || !(*price > 0)) return nullptr;
            return std::make_shared<NewPricePromotion>(std::move(range), *price, id);
        }
        case PromotionCatalogType::buyXForY: {
            const auto price = number(promotion.newPrice());
            if (!price) return nullptr;
            return std::make_shared<BuyXForYPromotion>(std::move(range), promotion.units(), *price, id);
        }
        case PromotionCatalogType::buyXGetY:
            return std::make_shared<BuyXGetYPromotion>(std::move(range), promotion.buyUnits(), promotion.getUnits(), id);
        case PromotionCatalogType::buyXGetYWithZPercentOff: {
            const std::int64_t buy = promotion.buyUnits();
            // A difference past the integer range gives terms the engine skips.
            std::int64_t get = -1;
            if (__builtin_sub_overflow(promotion.getUnits(), buy, &get)) get = -1;
            return std::make_shared<BuyXGetYWithZPercentOffPromotion>(
                std::move(range), buy, get, static_cast<double>(promotion.discount()) / 100.0, id);
        }
        default: return nullptr;
    }
}

void OfflineCartCalculator::set(const std::map<std::int64_t, DeliveryMethods>& deliveryMethods) {
    if (!retailers) return;
    std::map<std::int64_t, std::vector<DeliveryLevel>> updates;
    for (const auto retailerId : *retailers) {
        std::vector<DeliveryLevel> levels;
        if (const auto method = deliveryMethods.find(retailerId); method != deliveryMethods.end()) {
            const auto layer = ActiveSlots::dataCustomizationLayer();
            if (layer) {
                const auto table = layer->getDeliveryMethods();
                if (const auto list = table.find(method->second); list != table.end()) levels = list->second;
            }
        }
        updates[retailerId] = std::move(levels);
    }
    std::lock_guard lock(mutex_);
    for (auto& [retailerId, levels] : updates) deliverySourcesMap_[retailerId] = std::move(levels);
}

std::map<std::int64_t, std::vector<DeliveryLevel>> OfflineCartCalculator::deliverySourcesMap() const {
    std::lock_guard lock(mutex_);
    return deliverySourcesMap_;
}

void OfflineCartCalculator::dropStaleCachesLocked() {
    const auto generation = Manager::catalogueGeneration();
    if (cachesStamped_ && generation == cachedGeneration_) return;
    promoToUniversalMap_.clear();
    productToPromotionMap_.clear();
    pricedRows_.clear();
    rowsStamp_.reset();
    cachedGeneration_ = generation;
    cachesStamped_ = true;
}

}  // namespace kartova
