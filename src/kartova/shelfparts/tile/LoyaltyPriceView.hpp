#pragma once

#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "ui/core/UiForward.hpp"

#include <memory>

namespace kartova {

/// The price, the regular price, a loyalty-club price with the club's image and a cost-per-unit
/// line, all taken ready styled from the loyalty price model. Main thread.
class LoyaltyPriceView : public KovaPriceView {
public:
    explicit LoyaltyPriceView(const ui::Rect& frame = {});
    const char* typeName() const override { return "LoyaltyPriceView"; }

    /// The way the creators make the view (from its nib).
    static std::shared_ptr<LoyaltyPriceView> initFromNib();
    static constexpr const char* nibName = "LoyaltyPriceView";
    /// Registers the view's nib in the shared screen registry (once).
    static void registerNib();

    void priceDidSet() override;

    std::weak_ptr<ui::Label> discountPriceLabel;
    std::weak_ptr<ui::Label> basicPriceLabel;
    std::weak_ptr<ui::Label> loyaltyPriceLabel;
    std::weak_ptr<ui::ImageView> loyaltyPriceImageView;
    std::weak_ptr<ui::Label> loyaltyPriceDetailsLabel;
    std::shared_ptr<ui::LayoutConstraint> loyaltyDetailsToDiscountConstraint;
};

}  // namespace kartova
