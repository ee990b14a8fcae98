#pragma once

#include "demobackend/Routes.hpp"

#include "kartova/pricing/KovaPromotion.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartova::demo {

/// What the backend prices baskets from: shelf prices, stock and promotions of its own.
struct PriceCatalogue {
    /// Shelf price per product id, per kilogram for a weighed product; a posted product without
    /// a price is not priced.
    std::map<std::string, double> prices;
    /// Units in stock per product id; the reply reports stock only for products listed here.
    std::map<std::string, std::int64_t> stock;
    /// The amount one unit stands for per product id (a weighed product's 0.1 kg): an order
    /// names amounts, a basket units, and a unit costs its price times this. 1 for a product
    /// not listed.
    std::map<std::string, double> saleSteps;
    /// Each product's promotions, in force, in its priority order and each set of terms once, as
    /// the device takes a product's. A basket runs those of its products, gathered as the device
    /// gathers them (CartPromotions): product by product in catalogue order.
    std::map<std::string, std::vector<KovaPromotionPtr>> promotions;
    /// The products' places in the catalogue, the order the device lists a basket's products in;
    /// products without one come after, in the basket's order.
    std::map<std::string, std::int64_t> catalogueOrder;
    /// The smallest basket the shop sells, when it has one: a basket whose final price is below
    /// it is answered with "canPurchase" false and the minimum in "minimum".
    std::optional<double> minimumOrder;
};

/// An amount as the backend writes it in its answers: whole cents, two decimals ("90.60", "0.00").
std::string moneyText(double amount);

/// What a delivery window of a method costs ("address" home delivery 15.00, a store pick-up
/// nothing): the price the time-slot list shows on every window of that method.
double slotPriceOf(std::string_view method);
/// The price of the window a body's "deliveryInfo" names in its "timeSlot" (a slot id begins
/// with its method); 0 when the body names none.
double reservedSlotPrice(const Json& body);

/// The most units (sale steps) of one basket the price service prices, over all its lines.
inline constexpr std::int64_t kMostBasketUnits = 10000;

/// The answer to a "carts/price" body: {"summaryPrice": ..., "products": [...]} in the data
/// envelope, the summary computed by the offline engine's core from the posted lines (the first
/// line of each product, as on the device) and their products' promotions, its amounts
/// written with moneyText(). A body that names its reserved time slot pays that slot's price as
/// "delivery", on top of "finalPrice" (the minimum is the basket's own). 400 when
/// the body has no "products" array or a line without a "productId" text or with a "quantity"
/// that is not a whole number of sale steps written as text, or when its lines count more than
/// kMostBasketUnits units.
DemoResponse priceReply(const PriceCatalogue& catalogue, const Json& body);

/// The prices and promotions of a catalogue database file: each product with an available
/// variant at its first variant's price, with that variant's promotions that the offline engine
/// prices and that are in force at `now` (seconds since 1970), chosen as the device chooses
/// them. None when the file does not open as a catalogue.
std::optional<PriceCatalogue> loadPriceCatalogue(const std::filesystem::path& catalogueFile, double now);

/// The catalogue the price service answers from; tests may replace it while the backend runs.
class PriceCatalogueStore {
public:
    explicit PriceCatalogueStore(PriceCatalogue catalogue = {});
    void set(PriceCatalogue catalogue);
    std::shared_ptr<const PriceCatalogue> get() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const PriceCatalogue> catalogue_;
};

/// POST "carts/price" (a signed-in user is optional): priceReply() over the store's catalogue,
/// which the backend's orders are priced from as well.
std::unique_ptr<Service> makePriceService(std::shared_ptr<PriceCatalogueStore> store);

}  // namespace kartova::demo
