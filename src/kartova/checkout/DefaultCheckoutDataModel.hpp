#pragma once

#include "foundation/Json.hpp"
#include "kartova/backend/KovaError.hpp"
#include "kartova/carts/DeliveryMethods.hpp"
#include "kartova/checkout/CheckoutEnums.hpp"
#include "kartova/checkout/CheckoutRecords.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "kartova/checkout/DefaultCheckoutShippingData.hpp"
#include "kartova/user/UserCreditCard.hpp"
#include "objectdb/Database.hpp"
#include "reactive/Signal.hpp"
#include "reactive/SignalProducer.hpp"
#include "ui/core/AttributedString.hpp"
#include "ui/core/Font.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartova {

class Cart;
class Order;
class Product;

/// What the alternatives screen gets for an unavailable product's row.
struct CheckoutAlternatives {
    std::optional<DefaultCheckoutProduct> product;
    std::vector<Product> alternativeProducts;
    std::optional<std::int64_t> maxQty;
    /// No product, no alternatives list: the screen has nothing to show.
    bool empty() const { return !product; }
};

/// The state of one checkout: the basket being bought, delivery data, card, prices and the
/// products, which live in the checkout's own store and are read as live result sets. Main
/// queue only. Made shared (price and up-sale replies hold it weakly).
class DefaultCheckoutDataModel : public std::enable_shared_from_this<DefaultCheckoutDataModel> {
public:
    /// What changed in the model's own state (the products announce themselves through their
    /// result sets).
    enum class Change { prices, calculating, error, shipping, order };

    DefaultCheckoutDataModel() = default;
    DefaultCheckoutDataModel(const DefaultCheckoutDataModel&) = delete;
    DefaultCheckoutDataModel& operator=(const DefaultCheckoutDataModel&) = delete;

    std::vector<DefaultCheckoutGiftCard> giftCards;
    std::vector<std::string> giftCardsNumbers;
    std::int64_t basketID = -1;
    std::int64_t retailerID = -1;
    std::string name;
    std::string currencySymbol;
    std::optional<std::string> logoURL;
    bool needReloadProductsInCLPE = true;
    std::vector<DefaultCheckoutPromo> promos;
    std::optional<std::string> membershipCard;
    std::optional<UserCreditCard> creditCard;
    std::optional<DefaultCheckoutPriceObject> prices;
    std::optional<DefaultCheckoutShippingData> shippingDetails;
    DefaultCheckoutPopupState currentPopupState = DefaultCheckoutPopupState::none;
    bool isSupportDigitalProducts = true;
    bool isSupportCreditCards = true;
    bool isSupportPickupInStore = true;
    bool isSupportHomeDelivery = true;
    bool isSupportDeliveryMethodChange = false;
    bool isSupportTimeSlotPicking = true;
    std::optional<db::Results<DefaultCheckoutProduct>> allProducts;
    std::optional<db::Results<DefaultCheckoutProduct>> sliderProducts;
    std::string orderComment;
    std::string notAvailableProductAction;
    /// The started order's id and its number at the retailer, from the "orders/start" answer.
    std::string orderId;
    std::string externalOrderId;

    /// True from the start of the latest price calculation until its reply is applied.
    bool isCalculating() const { return isCalculating_; }
    /// `clpe` after a failed latest calculation, `minimalPrice` while the server's summary says
    /// the basket cannot be bought yet, `none` otherwise.
    DefaultPurchaseAPIErrors currentError() const { return currentError_; }
    /// Main queue; one value per change of the model's own state.
    rx::Signal<Change, rx::NoError> changes() const { return changes_.output; }

    db::Results<DefaultCheckoutProduct> availableProducts() const;
    db::Results<DefaultCheckoutProduct> unavailableProducts() const;

    // --- Filling and the checkout store -----------------------------------------------------
    /// Fills a new checkout from the active basket; the card is the purchase layer's default.
    void setData(std::int64_t retailerID);
    void setData(std::int64_t retailerID, std::optional<UserCreditCard> card);
    static db::Configuration realmCheckoutConfigurator();
    /// This model's handle on the checkout store; none (logged) when it does not open.
    std::shared_ptr<db::Database> getCheckoutRealm();
    /// Deletes every record of the checkout store.
    void clearRealm();
    void setProductsData();
    void setProducts();
    void updateProducts();
    std::optional<DefaultCheckoutProduct> changeProductQty(const std::string& productID, std::int64_t quantity);
    void deleteProduct(DefaultCheckoutProduct product);
    /// final = total - discount + delivery + final, two decimals.
    void setPrices();
    void setLogoURL();

    // --- Price call --------------------------------------------------------------------------
    /// Posts the checkout to "carts/price" and applies the reply; sends whether it was applied.
    /// Each calculation is numbered: a reply of an older one than the latest is dropped (false).
    /// A product missing from the catalogue is left out of the body and flagged unavailable.
    rx::SignalProducer<bool, rx::NoError> performPriceCalculation();
    /// The request body; `missing` (when given) gets the listed products the catalogue lacks.
    Json collectDataForCLPE(std::vector<std::string>* missing = nullptr) const;
    /// The listed products the catalogue knows, in list order.
    Json productsForCLPE(std::vector<std::string>* missing = nullptr) const;
    void parsePricesFromCLPE(const Json& reply);

    // --- Order record ------------------------------------------------------------------------
    /// The order of the listed available products (products missing from the catalogue are
    /// skipped); an unstored record.
    Order toOrder() const;
    /// The body of "orders/start" and "orders/continue": the order as a dictionary, each product
    /// with its age restriction and measure, and "cartId" = `basketID`.
    Json orderBody() const;
    static DefaultCheckoutPriceObject parseOrderToPrice(const Order& order);
    /// Takes the started order's ids and prices.
    void applyStartedOrder(const Order& order);
    static std::string applicationId();

    // --- Bottom bar texts ------------------------------------------------------------------
    std::string textBottomBarNormalState() const;
    ui::AttributedString getNormalPurchasePriceText() const;
    ui::AttributedString getMinimalPurchasePrice() const;
    static ui::AttributedString formatText(const std::string& topText, const std::string& bottomText,
                                           const ui::Font& font, double bottomFontScale,
                                           const std::optional<std::string>& textColorKey);

    // --- Suggestions, alternatives and replacements ------------------------------------------
    void setSliderProductsData();
    /// Asks "orders/upsale" and stores the suggestions; `completion` after the store changed
    /// (not called on failure).
    void fetchSliderObjects(std::function<void()> completion);
    static std::optional<DefaultCheckoutProduct> createCheckoutProduct(const Product& product, db::Database& store);
    std::optional<std::vector<Product>> parseAlternativeProducts(const DefaultCheckoutProduct& product) const;
    CheckoutAlternatives getDataAlternativeVC(std::int64_t section, std::int64_t row) const;
    std::optional<DefaultCheckoutProduct> replace(DefaultCheckoutProduct prevCheckoutProduct, const Product& alternative,
                                                  std::int64_t count);

    // --- Sections and delivery details -------------------------------------------------------
    std::int64_t numberOfRows(std::int64_t section) const;
    std::vector<DefaultPurchaseDataViews> getDataSectionCount() const;
    std::optional<DefaultCheckoutProduct> getProduct(std::int64_t productIndex) const;
    std::optional<DefaultCheckoutProduct> getUnavailableProduct(std::int64_t index) const;
    /// Whether every listed product is digital; false for an empty list. Changes nothing.
    bool checkIfOnlyDigitalProducts() const;
    /// The delivery method that applies: `none` for a digital-only checkout.
    DeliveryMethods effectiveDeliveryMethod() const;
    DefaultPurchaseDataViews notFilledDataView() const;
    /// Nothing missing (by the same rule as notFilledDataView()), prices present and the
    /// server's summary allowing the purchase.
    bool isPurchaseDetailsFilled() const;
    void setShippingDetails(DeliveryMethods method);
    rx::SignalProducer<rx::Unit, KovaError> setActiveTimeslot(std::int64_t index);
    void resetActiveTimeSlot();
    std::string shippingMethodObjectId() const;

private:
    std::optional<Cart> findBasket() const;
    void addToTotal(double amount);
    /// Marks listed products the catalogue no longer has as unavailable.
    void flagUnavailable(const std::vector<std::string>& productIds);
    void announce(Change change) { changes_.input.sendValue(change); }

    std::shared_ptr<db::Database> store_;
    bool isCalculating_ = false;
    DefaultPurchaseAPIErrors currentError_ = DefaultPurchaseAPIErrors::none;
    std::uint64_t priceSequence_ = 0;
    rx::Signal<Change, rx::NoError>::Pipe changes_ = rx::Signal<Change, rx::NoError>::pipe();
};

}  // namespace kartova
