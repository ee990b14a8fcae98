#pragma once

#include "kartova/checkout/views/CheckoutProductCell.hpp"

#include <memory>

namespace kartova {

/// One replacement on the alternatives screen: the product row's card at 90 % of the width,
/// at the quantity a replacement would order, with the digital-ticket look where it applies.
class AlternativeProductCell : public CheckoutProductCell {
public:
    static constexpr const char* reuseIdentifier = "AlternativeProductCell";
    static constexpr ui::Float alternativeWidthRatio = 0.9;

    const char* typeName() const override { return "AlternativeProductCell"; }
    void layoutSubviews() override;

    /// Fills the row; the layer reads the chosen product back from `viewModel`.
    void setupCell(std::shared_ptr<BaseProductCellViewModel> model);

    /// The line shown (hides the checkout row's own, which this row never has).
    std::shared_ptr<BaseProductCellViewModel> viewModel;

private:
    void showDigitalProductDesignIfNeeded();
};

}  // namespace kartova
