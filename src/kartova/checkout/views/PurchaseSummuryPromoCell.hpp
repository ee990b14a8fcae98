#pragma once

#include "kartova/checkout/views/DefaultPurchaseSummuryPromoCell.hpp"

namespace kartova {

class PurchasePromo;

/// A promotion row of the order-history price panel: the description and the discount as its
/// shortest decimal text.
class PurchaseSummuryPromoCell : public DefaultPurchaseSummuryPromoCell {
public:
    static constexpr const char* reuseIdentifier = "PurchaseSummuryPromoCell";

    const char* typeName() const override { return "PurchaseSummuryPromoCell"; }
    static void registerNib(ui::ScreenRegistry& registry);
    void setData(const PurchasePromo& promo);
};

}  // namespace kartova
