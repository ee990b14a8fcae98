#include "kartova/checkout/views/DefaultPurchaseSummuryPromoCell.hpp"

#include "kartova/checkout/CheckoutRecords.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <any>

namespace kartova {

DefaultPurchaseSummuryPromoCell::DefaultPurchaseSummuryPromoCell()
    : promoNameLabel(ui::View::make<ui::Label>()), promoDiscountLabel(ui::View::make<ui::Label>()) {
    using Keys = PurchaseTheme::OrderTopSummuryCell;
    for (const auto& label : {promoNameLabel, promoDiscountLabel}) {
        ThemeBindings::set_font(*label, Keys::smallLabelsTextFont);
        ThemeBindings::set_textColor(*label, Keys::smallLabelsTextColor);
        contentView()->addSubview(label);
    }
    setSelectionStyle(SelectionStyle::none);
    KARTOVA_OUTLET(promoNameLabel);
    KARTOVA_OUTLET(promoDiscountLabel);
    ui::setAccessibilityIdentifiers(*this);
}

void DefaultPurchaseSummuryPromoCell::registerNib(ui::ScreenRegistry& registry) {
    if (registry.hasNib(reuseIdentifier)) return;
    registry.registerNib(reuseIdentifier,
                         [](std::any&) -> std::shared_ptr<ui::View> { return ui::View::make<DefaultPurchaseSummuryPromoCell>(); });
}

void DefaultPurchaseSummuryPromoCell::registerNib() { registerNib(ui::ScreenRegistry::shared()); }

void DefaultPurchaseSummuryPromoCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const bool rtl = Utilities::isRTL();
    const ui::Float amount = 70;
    promoNameLabel->setFrame({rtl ? 16 + amount : 16, 0, size.width - 32 - amount, size.height});
    promoDiscountLabel->setFrame({rtl ? 16 : size.width - 16 - amount, 0, amount, size.height});
    promoNameLabel->setTextAlignment(rtl ? ui::TextAlignment::right : ui::TextAlignment::left);
    promoDiscountLabel->setTextAlignment(rtl ? ui::TextAlignment::left : ui::TextAlignment::right);
}

void DefaultPurchaseSummuryPromoCell::setData(const DefaultCheckoutPromo& promo) {
    promoNameLabel->setText(promo.description);
    promoDiscountLabel->setText(DefaultCheckoutPriceObject::money(promo.discount));
    promoID = promo.promoID;
}

}  // namespace kartova
