#pragma once

// Theme element keys of the loyalty price texts: each role's whole price, the digits after its
// decimal point and its currency symbol, the cost-per-unit line and the club's badge.

namespace kartova::keys::theme {

struct LoyaltyPriceViews {
    static constexpr const char* priceLabelPrice = "Shelf.PriceViews.Loyalty.PriceLabel.Price";
    static constexpr const char* priceLabelFractionalPortion = "Shelf.PriceViews.Loyalty.PriceLabel.FractionalPortion";
    static constexpr const char* priceLabelCurrency = "Shelf.PriceViews.Loyalty.PriceLabel.Currency";
    static constexpr const char* oldPriceLabelPrice = "Shelf.PriceViews.Loyalty.OldPriceLabel.Price";
    static constexpr const char* oldPriceLabelFractionalPortion =
        "Shelf.PriceViews.Loyalty.OldPriceLabel.FractionalPortion";
    static constexpr const char* oldPriceLabelCurrency = "Shelf.PriceViews.Loyalty.OldPriceLabel.Currency";
    static constexpr const char* loyaltyPriceLabelPrice = "Shelf.PriceViews.Loyalty.LoyaltyPriceLabel.Price";
    static constexpr const char* loyaltyPriceLabelFractionalPortion =
        "Shelf.PriceViews.Loyalty.LoyaltyPriceLabel.FractionalPortion";
    static constexpr const char* loyaltyPriceLabelCurrency = "Shelf.PriceViews.Loyalty.LoyaltyPriceLabel.Currency";
    static constexpr const char* singlePriceLabelPrice = "Shelf.PriceViews.Loyalty.SinglePriceLabel.Price";
    static constexpr const char* singlePriceLabelFractionalPortion =
        "Shelf.PriceViews.Loyalty.SinglePriceLabel.FractionalPortion";
    static constexpr const char* singlePriceLabelCurrency = "Shelf.PriceViews.Loyalty.SinglePriceLabel.Currency";
    static constexpr const char* detailsLabel = "Shelf.PriceViews.Loyalty.DetailsLabel";
    static constexpr const char* imageView = "Shelf.PriceViews.Loyalty.ImageView";
};

}  // namespace kartova::keys::theme
