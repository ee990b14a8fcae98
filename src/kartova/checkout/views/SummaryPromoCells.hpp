#pragma once

#include "ui/views/TableViewCell.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace kartova {

namespace ui {
class Label;
}
class DefaultCheckoutPromo;
class Order;
struct PurchasePromo;

/// A promotion row of a price summary: its name and its discount, in the small summary look.
/// The two members of the family differ only in how the discount is written.
class SummaryPromoCellBase : public ui::TableViewCell {
public:
    SummaryPromoCellBase();
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> promoNameLabel;
    std::shared_ptr<ui::Label> promoDiscountLabel;
    std::int64_t promoID = 0;

    virtual void setupPromoNameLabelUI();
    virtual void setupPromoDiscountLabelUI();

protected:
    void show(std::int64_t id, const std::string& name, const std::string& discount);
};

/// The promotions row of the checkout's price summary header: the discount with two decimals.
class DefaultPurchaseSummuryPromoCell : public SummaryPromoCellBase {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseSummuryPromoCell";
    const char* typeName() const override { return "DefaultPurchaseSummuryPromoCell"; }
    virtual void setData(const DefaultCheckoutPromo& promo);
    /// Placed orders list no promotions in this row.
    virtual void setData(const Order& /*order*/) {}
};

/// The promotions row of the order-history price panel: the discount as its shortest decimal
/// text that reads back to the same number ("5.0", "2.25").
class PurchaseSummuryPromoCell : public SummaryPromoCellBase {
public:
    static constexpr const char* reuseIdentifier = "PurchaseSummuryPromoCell";
    const char* typeName() const override { return "PurchaseSummuryPromoCell"; }
    virtual void setData(const PurchasePromo& promo);
};

/// The shortest decimal text of `value` that reads back to it, with at least one decimal.
std::string shortestDecimalText(double value);

/// Registers both rows' nibs with the shared screen registry (once).
void registerSummaryPromoCellNibs();

}  // namespace kartova
