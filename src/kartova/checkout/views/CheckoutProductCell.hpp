#pragma once

#include "ui/views/TableViewCell.hpp"

#include <memory>
#include <string>

namespace kartova {

namespace ui {
class Label;
}
class DefaultCheckoutProduct;

/// The row of one product line on the checkout: name, units ordered, price per unit and the
/// line's total; an unavailable line is shown faded.
class CheckoutProductCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "CheckoutProductCell";
    static constexpr ui::Float rowHeight = 72;

    CheckoutProductCell();
    const char* typeName() const override { return "CheckoutProductCell"; }
    void layoutSubviews() override;
    void prepareForReuse() override;

    void configure(const DefaultCheckoutProduct& product);

    std::shared_ptr<ui::Label> productNameLabel;
    std::shared_ptr<ui::Label> numberItemsLabel;
    std::shared_ptr<ui::Label> priceForItemLabel;
    std::shared_ptr<ui::Label> totalPriceLabel;
    std::shared_ptr<ui::View> separator;
};

/// The title over a section of the checkout table.
class DefaultPurchaseSectionHeader : public ui::View {
public:
    static constexpr ui::Float headerHeight = 40;

    DefaultPurchaseSectionHeader();
    const char* typeName() const override { return "DefaultPurchaseSectionHeader"; }
    void layoutSubviews() override;
    /// The title; `withDots` adds the dotted leader the summary page uses.
    void setText(bool withDots, const std::string& text, long count);

    std::shared_ptr<ui::Label> titleLabel;
};

}  // namespace kartova
