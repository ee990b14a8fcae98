#pragma once

#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "ui/core/UiForward.hpp"

#include <array>
#include <memory>

namespace kartova {

class DotsIndicatorView;

/// The SDK's own price block for the checkout header, so every retailer's checkout shows its
/// prices: a title with the units, then price, discount, delivery and total, each amount with a
/// loader that stands in for it while a calculation runs. A retailer library that has its own
/// block registers it under the same nib name in its place.
class DefaultCheckoutAmountsView : public CheckoutAmountsView {
public:
    DefaultCheckoutAmountsView();
    const char* typeName() const override { return "DefaultCheckoutAmountsView"; }

    /// Registers the block under `CheckoutAmountsView::nibName` unless a retailer's block is
    /// there already.
    static void registerNib(ui::ScreenRegistry& registry);

    void awakeFromNib() override;
    void layoutSubviews() override;
    void setData() override;
    void showActivityIndicators() override;
    void hideActivityIndicators() override;

    std::shared_ptr<ui::Label> titleLabel, itemsCountLabel;
    std::shared_ptr<ui::Label> priceTitleLabel, priceValueLabel;
    std::shared_ptr<ui::Label> discountTitleLabel, discountValueLabel;
    std::shared_ptr<ui::Label> deliveryTitleLabel, deliveryValueLabel;
    std::shared_ptr<ui::Label> totalTitleLabel, totalValueLabel;
    std::shared_ptr<ui::View> separatorView;
    std::array<std::shared_ptr<DotsIndicatorView>, 4> loaders;
};

}  // namespace kartova
