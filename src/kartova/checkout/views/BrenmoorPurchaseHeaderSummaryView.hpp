#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <vector>

namespace kartova::ui {
class Label;
}

namespace kartova {

/// Brenmoor's price card in the checkout table's header: the items count, then price,
/// discount and delivery, and the total, each amount after the platform's currency symbol.
class BrenmoorPurchaseHeaderSummaryView : public ui::View {
public:
    BrenmoorPurchaseHeaderSummaryView();
    const char* typeName() const override { return "BrenmoorPurchaseHeaderSummaryView"; }

    static std::shared_ptr<BrenmoorPurchaseHeaderSummaryView> initializeView();

    void layoutSubviews() override;
    /// Reads the current checkout again: its count of items and its price summary (the
    /// placeholders stay while it has none).
    void setData();

    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> itemsCountLabel;
    std::shared_ptr<ui::Label> priceLabel;
    std::shared_ptr<ui::Label> priceValueLabel;
    std::shared_ptr<ui::Label> discountLabel;
    std::shared_ptr<ui::Label> discountValueLabel;
    std::shared_ptr<ui::Label> deliveryLabel;
    std::shared_ptr<ui::Label> deliveryValueLabel;
    std::shared_ptr<ui::Label> totalLabel;
    std::shared_ptr<ui::Label> totalValueLabel;
    std::shared_ptr<ui::View> topBorderView;
    std::shared_ptr<ui::View> bottomBorderView;
};

}  // namespace kartova
