#pragma once

#include "objectdb/Database.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartova {

class CartProduct;
class Product;

/// A product's entry in the suggested-products slider: 0 only suggested, 1 added to the order.
class SliderObject : public db::Record<SliderObject> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    /// A new entry in state 0, stamped with the current (clock) time.
    static SliderObject make();

    std::int64_t stateRaw() const { return get<std::int64_t>("stateRaw"); }
    double timeStamp() const { return get<double>("timeStamp"); }

    /// To state 0 with a fresh time stamp, unless already there (write transaction when managed).
    void moveToSuggestions();
    /// To state 1, keeping the time stamp, unless already there.
    void moveToOrder();

    friend bool operator<(const SliderObject& a, const SliderObject& b) { return a.timeStamp() < b.timeStamp(); }
};

/// One product of a checkout, kept in the checkout's own store while the checkout is open.
class DefaultCheckoutProduct : public db::Record<DefaultCheckoutProduct> {
public:
    using Record::Record;
    static const db::ObjectSchema& schema();

    double unitPrice() const { return get<double>("unitPrice"); }
    double totalPrice() const { return get<double>("totalPrice"); }
    double finalPrice() const { return get<double>("finalPrice"); }
    std::int64_t orderedCount() const { return get<std::int64_t>("orderedCount"); }
    std::int64_t availableCount() const { return get<std::int64_t>("availableCount"); }
    std::string productID() const { return get<std::string>("productID"); }
    std::string imageURL() const { return get<std::string>("imageURL"); }
    std::string name() const { return get<std::string>("name"); }
    bool isHomeDeliveryOnly() const { return get<bool>("isHomeDeliveryOnly"); }
    bool isDigitalProduct() const { return get<bool>("isDigitalProduct"); }
    bool isProblematic() const { return get<bool>("isProblematic"); }
    bool isAvailable() const { return get<bool>("isAvailable"); }
    bool isPartial() const { return get<bool>("isPartial"); }
    bool isNeedUpdate() const { return get<bool>("isNeedUpdate"); }
    std::optional<DefaultCheckoutProduct> nextProduct() const { return link<DefaultCheckoutProduct>("nextProduct"); }
    std::optional<DefaultCheckoutProduct> prevProduct() const { return link<DefaultCheckoutProduct>("prevProduct"); }
    std::optional<SliderObject> sliderObject() const { return link<SliderObject>("sliderObject"); }
    std::int64_t order() const { return get<std::int64_t>("order"); }

    /// A replacement for `replaced` built from a catalogue product: its first variant's price,
    /// `count` units, `replaced`'s place in the list and a link back to it. Without a variant or
    /// a variant price the record keeps every default.
    static DefaultCheckoutProduct replacement(const Product& product, const DefaultCheckoutProduct& replaced,
                                              std::int64_t count);
    /// A record filled from a basket line.
    static DefaultCheckoutProduct fromCartProduct(const CartProduct& line);

    /// Copies the basket line's name, image, count and price, and checks availability; no
    /// promotion is applied.
    void updateData(const CartProduct& line);
    /// Takes name, image, current price, availability and the promotion-aware final price from
    /// the catalogue; a product missing there or without a current price is left unchanged.
    void updateDataFromCatalog();
    /// A record in no store with this one's image, name, id, unit price and delivery flags.
    DefaultCheckoutProduct createProblematicProduct() const;
    void addNextProduct(const std::optional<DefaultCheckoutProduct>& product);
    void addPrevProduct(const std::optional<DefaultCheckoutProduct>& product);
    /// Adds the record to the user database, in the open write transaction or its own; false
    /// (logged) when that database cannot be opened, does not hold checkout products, or the
    /// write fails.
    bool saveToDB();

    /// Whether a product can be bought: in the catalogue, available and active, a current user
    /// without an age limit for it, and in stock in the active basket when that basket holds it.
    static bool checkAvailability(std::string_view productId);
};

}  // namespace kartova
