#include "kartova/checkout/views/SummaryPromoCells.hpp"

#include "kartova/checkout/CheckoutRecords.hpp"
#include "kartova/checkout/PurchasePromo.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"



#include <charconv>
#include <cstdio>
#include <cmath>

namespace kartova {
namespace {

using PromoRowTheme = PurchaseTheme::OrderTopSummuryCell;

/// Both labels of a promotion row share one look.
void stylePromoRowLabel(ui::Label& label) {
    ThemeBindings::set_font(label, PromoRowTheme::smallLabelsTextFont);
    ThemeBindings::set_textColor(label, PromoRowTheme::smallLabelsTextColor);
    label.setTextAlignment(ui::TextAlignment::left);
}

}  // namespace

std::string shortestDecimalText(double value) {
    if (!std::isfinite(value)) return std::to_string(value);
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return text;
}

SummaryPromoCellBase::SummaryPromoCellBase()
    : promoNameLabel(ui::View::make<ui::Label>()), promoDiscountLabel(ui::View::make<ui::Label>()) {
    contentView()->addSubview(promoNameLabel);
    contentView()->addSubview(promoDiscountLabel);
    KARTOVA_OUTLET(promoNameLabel);
    KARTOVA_OUTLET(promoDiscountLabel);
}

void SummaryPromoCellBase::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setSelectionStyle(SelectionStyle::none);
    setupPromoNameLabelUI();
    setupPromoDiscountLabelUI();
}

void SummaryPromoCellBase::setupPromoNameLabelUI() { stylePromoRowLabel(*promoNameLabel); }
void SummaryPromoCellBase::setupPromoDiscountLabelUI() { stylePromoRowLabel(*promoDiscountLabel); }

void SummaryPromoCellBase::show(std::int64_t id, const std::string& name, const std::string& discount) {
    promoID = id;
    promoNameLabel->setText(name);
    promoDiscountLabel->setText(discount);
}

void SummaryPromoCellBase::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const ui::Float amount = 64;
    // The amount sits at the trailing edge, the name takes the rest.
    const bool rtl = Utilities::isRTL();
    promoNameLabel->setFrame({rtl ? amount : 0, 0, size.width - amount, size.height});
    promoDiscountLabel->setFrame({rtl ? 0 : size.width - amount, 0, amount, size.height});
}

void DefaultPurchaseSummuryPromoCell::setData(const DefaultCheckoutPromo& promo) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", promo.discount);
    show(promo.promoID, promo.description, text);
}

void PurchaseSummuryPromoCell::setData(const PurchasePromo& promo) {
    show(promo.promoID, promo.description, shortestDecimalText(promo.discount));
}

void registerSummaryPromoCellNibs() {
    auto& registry = ui::ScreenRegistry::shared();
    if (!registry.hasNib(DefaultPurchaseSummuryPromoCell::reuseIdentifier)) {
        registry.registerNib(DefaultPurchaseSummuryPromoCell::reuseIdentifier, [](std::any&) -> std::shared_ptr<ui::View> {
            return ui::View::make<DefaultPurchaseSummuryPromoCell>();
        });
    }
    if (!registry.hasNib(PurchaseSummuryPromoCell::reuseIdentifier)) {
        registry.registerNib(PurchaseSummuryPromoCell::reuseIdentifier, [](std::any&) -> std::shared_ptr<ui::View> {
            return ui::View::make<PurchaseSummuryPromoCell>();
        });
    }
}

}  // namespace kartova
