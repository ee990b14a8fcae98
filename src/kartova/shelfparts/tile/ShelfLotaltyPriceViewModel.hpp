#pragma once

#include "ui/core/AttributedString.hpp"

#include <memory>
#include <optional>
#include <string>

namespace kartova {

class Product;

/// The attributed prices of one product, as a price view shows them.
class PriceViewModel {
public:
    virtual ~PriceViewModel() = default;
    virtual const ui::AttributedString& mainPrice() const = 0;
    virtual const std::optional<ui::AttributedString>& oldPrice() const = 0;
    virtual const std::optional<ui::AttributedString>& costPerUnit() const = 0;
};

/// The loyalty-club price with its badge image and details text.
struct LoyaltyPriceGroup {
    ui::AttributedString price;
    std::string imageKey;
    std::optional<std::string> details;
};

/// A price model that also carries a loyalty-club price.
class LoyaltyPriceViewModel : public PriceViewModel {
public:
    virtual const std::optional<LoyaltyPriceGroup>& loyaltyViewModel() const = 0;
};

/// The text roles of the loyalty price view; each has its own theme elements.
enum class PriceLabelKey { priceLabel = 0, oldPriceLabel = 1, loyaltyPriceLabel = 2, singlePriceLabel = 3 };
/// "PriceLabel", "OldPriceLabel", "LoyaltyPriceLabel" or "SinglePriceLabel".
std::string_view toString(PriceLabelKey key);

/// The loyalty price model of a product, styled from the "Shelf.PriceViews.Loyalty." theme
/// elements. Main thread (it reads the theme).
class ShelfLotaltyPriceViewModel : public LoyaltyPriceViewModel {
public:
    /// None when the product has no current price.
    static std::optional<ShelfLotaltyPriceViewModel> make(const Product& product);

    const ui::AttributedString& mainPrice() const override { return mainPrice_; }
    const std::optional<ui::AttributedString>& oldPrice() const override { return oldPrice_; }
    const std::optional<ui::AttributedString>& costPerUnit() const override { return costPerUnit_; }
    const std::optional<LoyaltyPriceGroup>& loyaltyViewModel() const override { return loyaltyViewModel_; }

    /// The symbol, one blank and the amount with two decimals.
    static std::string formattedPrice(double amount);
    /// `price` styled for `key`: the role's "Price" element over all of it, "FractionalPortion"
    /// over the digits after the first ".", "Currency" (and 1.2 pt kerning) over the symbol;
    /// struck through for the old price.
    static ui::AttributedString attributedPrice(const std::string& price, PriceLabelKey key);

    /// The theme element key of a part of a role ("Price", "FractionalPortion", "Currency").
    static std::string elementKey(PriceLabelKey key, std::string_view part);
    static constexpr const char* imageKey = "Shelf.PriceViews.Loyalty.ImageView";
    static constexpr const char* detailsLabelKey = "Shelf.PriceViews.Loyalty.DetailsLabel";

private:
    ShelfLotaltyPriceViewModel() = default;
    ui::AttributedString mainPrice_;
    std::optional<ui::AttributedString> oldPrice_;
    std::optional<LoyaltyPriceGroup> loyaltyViewModel_;
    std::optional<ui::AttributedString> costPerUnit_;
};

}  // namespace kartova
