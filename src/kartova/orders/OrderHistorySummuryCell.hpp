#pragma once

#include "kartova/carts/Order.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include <memory>

namespace kartova {

/// An order's price summary as a card: a title and the number of items, price, discount and
/// delivery between two separator lines, the total, the points line and the two VAT lines.
/// Titles sit on the left and amounts on the right in every language. Styled from the order
/// history's summary keys when it wakes; the amounts start at "0.0" until `setData`.
class OrderHistorySummuryCell : public ui::TableViewCell {
public:
    /// The bare cell: nothing is styled until it wakes.
    OrderHistorySummuryCell();
    const char* typeName() const override { return "OrderHistorySummuryCell"; }
    /// A cell as its layout file gives it: made, then woken.
    static std::shared_ptr<OrderHistorySummuryCell> loadFromNib();
    /// The same, without the amount labels of the price, discount and delivery lines the
    /// retailer's layout leaves out.
    static std::shared_ptr<OrderHistorySummuryCell> loadFromNibWithoutAmounts(bool price, bool discount, bool delivery);

    std::shared_ptr<ui::Button> infoDiscountButton, infoButton;
    std::shared_ptr<ui::View> checkOutView;
    std::shared_ptr<ui::Label> headerLabel, itemsLabel;
    std::shared_ptr<ui::Label> priceTitle, priceValue, discountTitle, discountValue, deliveryTitle, deliveryValue;
    std::shared_ptr<ui::Label> totalTitle, totalValue;
    std::shared_ptr<ui::StackView> textfieldsStackView;
    std::shared_ptr<ui::View> topBorderView, bottomBorderView;
    std::shared_ptr<ui::Label> pointsLabelTitle, pointsLabelValue;
    std::shared_ptr<ui::Label> lowVATTitleLabel, lowVATValueLabel, highVATTitleLabel, hightVATValueLabel;

    void awakeFromNib() override;

    /// The order's item count, its price summary (symbol, then two decimals) and VAT amounts.
    /// The order carries no points figure, so the points line is hidden; a missing summary or
    /// VAT leaves those amounts as they were.
    virtual void setData(const Order& order);
    virtual void setupUI();
    virtual void setupBorders();
    virtual void setupHeaderLabel();
    virtual void setupItemsLabel();
    virtual void setupLeftSidePriceLabels();
    virtual void setupRightSidePriceLabels();
    virtual void setupTotalLabels();
    virtual void setupPointsLabels();
    virtual void setupLowVATLabels();
    virtual void setupHighVATLabels();
    virtual void applyTextToViews();

    void layoutSubviews() override;

private:
    bool styled_ = false;
};

}  // namespace kartova
