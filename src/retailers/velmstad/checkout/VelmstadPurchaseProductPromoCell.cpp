#include "retailers/velmstad/checkout/VelmstadPurchaseProductPromoCell.hpp"

#include "kartova/elements/widgets/MarqueeLabel.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "ui/controllers/ScreenRegistry.hpp"

namespace kartova {

std::string VelmstadPurchaseProductPromoCell::pricedText(const std::string& description) {
    return KovaPriceView::pricedText(description);
}

void VelmstadPurchaseProductPromoCell::setupInnerPromotionCell(const Promotion& promo, bool hideOr) {
    PurchaseProductPromoCell::setupInnerPromotionCell(promo, hideOr);
    promoText->setText(pricedText(promo.promotionDescription()));
}

void VelmstadPurchaseProductPromoCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(nibName)) return;
    registry.registerNib(nibName, [](std::any&) -> std::shared_ptr<ui::View> {
        return ui::View::make<VelmstadPurchaseProductPromoCell>();
    });
}

}  // namespace kartova
