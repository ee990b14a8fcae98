#include "kartova/checkout/views/PurchaseSummuryPromoCell.hpp"

#include "kartova/checkout/Purchase.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"

#include <any>

namespace kartova {

void PurchaseSummuryPromoCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(reuseIdentifier)) return;
    registry.registerNib(reuseIdentifier,
                         [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<PurchaseSummuryPromoCell>(); });
}

void PurchaseSummuryPromoCell::setData(const PurchasePromo& promo) {
    promoID = promo.promoID;
    promoNameLabel->setText(promo.description);
    promoDiscountLabel->setText(decimalText(promo.discount));
}

}  // namespace kartova
