#pragma once

#include "kartova/checkout/views/PurchaseProductPromoCell.hpp"
#include "ui/core/UiForward.hpp"

#include <string>

namespace kartova {

/// Velmstad's cell for one promotion of a product in the checkout and order product rows: the
/// generic promotion cell under Velmstad's own interface file, with the same outlets, looks and
/// keys (its promotion text scrolls, the image takes the filled-star tint, an "or" follows when
/// another promotion does). It comes into play only where a collection names its interface file.
class VelmstadPurchaseProductPromoCell : public PurchaseProductPromoCell {
public:
    /// The interface file, and the reuse identifier of the collections that show it.
    static constexpr const char* nibName = "VelmstadPurchaseProductPromoCell";

    const char* typeName() const override { return "VelmstadPurchaseProductPromoCell"; }

    /// As the generic cell, its amounts written as the application writes prices.
    void setupInnerPromotionCell(const Promotion& promo, bool hideOr) override;
    /// `description` with every amount of two decimals ("3.00") in the catalogue's currency, as
    /// the shelf writes a price; an amount already beside the currency sign stays as it is.
    static std::string pricedText(const std::string& description);

    /// Makes the interface file known to `registry` (once; a later call keeps the first).
    static void registerNib(ui::ScreenRegistry& registry);
};

}  // namespace kartova
