#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/TableViewCell.hpp"

#include <cstdint>
#include <memory>

namespace kartova {

class DefaultCheckoutPromo;

/// One promotion of the price summary's promotions list: its description and its discount.
class DefaultPurchaseSummuryPromoCell : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "DefaultPurchaseSummuryPromoCell";

    DefaultPurchaseSummuryPromoCell();
    const char* typeName() const override { return "DefaultPurchaseSummuryPromoCell"; }
    /// Registers the nib of the same name once.
    static void registerNib(ui::ScreenRegistry& registry);
    static void registerNib();

    void layoutSubviews() override;
    /// The description as it stands and the discount with two decimals.
    void setData(const DefaultCheckoutPromo& promo);

    std::shared_ptr<ui::Label> promoNameLabel;
    std::shared_ptr<ui::Label> promoDiscountLabel;
    std::int64_t promoID = 0;
};

}  // namespace kartova
