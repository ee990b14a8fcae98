#pragma once

#include "kartova/checkout/views/PurchaseProductPromoCell.hpp"

namespace kartova::ui {
class ScreenRegistry;
}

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

    /// Makes the interface file known to `registry` (once; a later call keeps the first).
    static void registerNib(ui::ScreenRegistry& registry);
};

}  // namespace kartova
