#include "kartova/checkout/views/CheckoutProductCell.hpp"

#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/DefaultCheckoutProduct.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"


namespace kartova {


namespace {

std::string productCellUnits(std::int64_t count) { return "x " + std::to_string(count); }

}  // namespace

CheckoutProductCell::CheckoutProductCell()
    : productNameLabel(ui::View::make<ui::Label>()),
      numberItemsLabel(ui::View::make<ui::Label>()),
      priceForItemLabel(ui::View::make<ui::Label>()),
      totalPriceLabel(ui::View::make<ui::Label>()),
      separator(ui::View::make<ui::View>()) {
    using Keys = PurchaseTheme::ProductCell;
    for (const auto& label : {productNameLabel, numberItemsLabel, priceForItemLabel, totalPriceLabel}) {
        contentView()->addSubview(label);
    }
    contentView()->addSubview(separator);
    separator->setBackgroundColor(ui::Color::lightGray().withAlpha(0.4));
    ThemeBindings::set_textColor(*productNameLabel, Keys::productNameLabelTextColor);
    ThemeBindings::set_font(*productNameLabel, Keys::productNameLabelTextFont);
    productNameLabel->setNumberOfLines(2);
    ThemeBindings::set_textColor(*numberItemsLabel, Keys::numberItemsLabelTextColor);
    ThemeBindings::set_font(*numberItemsLabel, Keys::numberItemsLabelTextFont);
    ThemeBindings::set_textColor(*priceForItemLabel, Keys::priceForItemLabelTextColor);
    // The unit price sits under the total in the smaller type of the units line.
    ThemeBindings::set_font(*priceForItemLabel, Keys::numberItemsLabelTextFont);
    ThemeBindings::set_textColor(*totalPriceLabel, Keys::totalPriceTextColor);
    ThemeBindings::set_font(*totalPriceLabel, Keys::totalPriceTextFont);
    KARTOVA_OUTLET(productNameLabel);
    KARTOVA_OUTLET(numberItemsLabel);
    KARTOVA_OUTLET(priceForItemLabel);
    KARTOVA_OUTLET(totalPriceLabel);
    ui::setAccessibilityIdentifiers(*this);
}

void CheckoutProductCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    const ui::Float inset = 16;
    const ui::Float priceWidth = 90;
    const ui::Float textWidth = size.width - 2 * inset - priceWidth - 8;
    const bool rtl = Utilities::isRTL();
    // The name and units read from the leading edge, the total sits at the trailing one.
    const ui::Float textX = rtl ? inset + priceWidth + 8 : inset;
    const ui::Float priceX = rtl ? inset : size.width - inset - priceWidth;
    const auto leading = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    const auto trailing = rtl ? ui::TextAlignment::left : ui::TextAlignment::right;
    productNameLabel->setTextAlignment(leading);
    numberItemsLabel->setTextAlignment(leading);
    priceForItemLabel->setTextAlignment(trailing);
    totalPriceLabel->setTextAlignment(trailing);
    productNameLabel->setFrame({textX, 8, textWidth, 36});
    numberItemsLabel->setFrame({textX, 46, textWidth, 18});
    totalPriceLabel->setFrame({priceX, 12, priceWidth, 22});
    priceForItemLabel->setFrame({priceX, 40, priceWidth, 18});
    separator->setFrame({inset, size.height - 1, size.width - 2 * inset, 1});
}

void CheckoutProductCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    contentView()->setAlpha(1);
}

void CheckoutProductCell::configure(const DefaultCheckoutProduct& product) {
    productNameLabel->setText(product.name());
    numberItemsLabel->setText(productCellUnits(product.orderedCount()));
    priceForItemLabel->setText(DefaultCheckoutPriceObject::money(product.unitPrice()));
    const double total = product.finalPrice() > 0 ? product.finalPrice() : product.totalPrice();
    totalPriceLabel->setText(DefaultCheckoutPriceObject::money(total));
    contentView()->setAlpha(product.isProblematic() ? 0.5 : 1);
}

DefaultPurchaseSectionHeader::DefaultPurchaseSectionHeader() : titleLabel(ui::View::make<ui::Label>()) {
    addSubview(titleLabel);
    ThemeBindings::set_textColor(*titleLabel, PurchaseTheme::ProductCell::productNameLabelTextColor);
    ThemeBindings::set_font(*titleLabel, PurchaseTheme::ProductCell::totalPriceTextFont);
    KARTOVA_OUTLET(titleLabel);
    ui::setAccessibilityIdentifiers(*this);
}

void DefaultPurchaseSectionHeader::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    titleLabel->setTextAlignment(Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left);
    titleLabel->setFrame({16, 8, size.width - 32, size.height - 12});
}

void DefaultPurchaseSectionHeader::setText(bool withDots, const std::string& text, long count) {
    (void)count;
    titleLabel->setText(withDots ? text + " ..." : text);
}

}  // namespace kartova
