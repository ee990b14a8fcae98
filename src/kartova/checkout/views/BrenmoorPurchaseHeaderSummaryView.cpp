#include "kartova/checkout/views/BrenmoorPurchaseHeaderSummaryView.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

namespace kartova {
namespace {

constexpr const char* brenmoorSummaryPlaceholder = "0.00";

std::shared_ptr<ui::Label> brenmoorSummaryLabel(const char* font, const char* colour, const char* text = nullptr) {
    auto label = ui::View::make<ui::Label>();
    ThemeBindings::set_font(*label, font);
    ThemeBindings::set_textColor(*label, colour);
    if (text) ThemeBindings::set_text(*label, text);
    return label;
}

}  // namespace

BrenmoorPurchaseHeaderSummaryView::BrenmoorPurchaseHeaderSummaryView() {
    using Keys = PurchaseTheme::OrderTopSummuryCell;
    using Texts = PurchaseLocalized::CheckOutCell;
    headerLabel = brenmoorSummaryLabel(Keys::summuryLabelTextFont, Keys::summuryLabelTextColor, Texts::summuryLabelText);
    itemsCountLabel = brenmoorSummaryLabel(Keys::itemsTextFont, Keys::itemsTextColor);
    priceLabel = brenmoorSummaryLabel(Keys::labelsTextFontLeftSide, Keys::labelsTextColorLeftSide, Texts::priceLabel);
    discountLabel = brenmoorSummaryLabel(Keys::labelsTextFontLeftSide, Keys::labelsTextColorLeftSide, Texts::discountLabel);
    deliveryLabel = brenmoorSummaryLabel(Keys::labelsTextFontLeftSide, Keys::labelsTextColorLeftSide, Texts::deliveryLabel);
    priceValueLabel = brenmoorSummaryLabel(Keys::labelsTextFontRightSide, Keys::labelsTextColorLeftSide);
    discountValueLabel = brenmoorSummaryLabel(Keys::labelsTextFontRightSide, Keys::labelsTextColorLeftSide);
    deliveryValueLabel = brenmoorSummaryLabel(Keys::labelsTextFontRightSide, Keys::labelsTextColorLeftSide);
    totalLabel = brenmoorSummaryLabel(Keys::totalPriceTextFont, Keys::totalPriceTextColor, Texts::totalLabel);
    totalValueLabel = brenmoorSummaryLabel(Keys::totalPriceTextFont, Keys::totalPriceTextColor);
    totalValueLabel->setAdjustsFontSizeToFitWidth(true);
    for (const auto& value : {priceValueLabel, discountValueLabel, deliveryValueLabel, totalValueLabel}) {
        value->setText(std::string(brenmoorSummaryPlaceholder));
        // An amount reads as written ("₪ 152.07") in every language: the symbol stays before the
        // digits, as every amount of the application writes it.
        value->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    }
    topBorderView = ui::View::make<ui::View>();
    bottomBorderView = ui::View::make<ui::View>();
    for (const auto& border : {topBorderView, bottomBorderView}) {
        ThemeBindings::setT_backgroundColor(*border, Keys::bordersColor);
        addSubview(border);
    }
    for (const auto& label : {headerLabel, itemsCountLabel, priceLabel, priceValueLabel, discountLabel, discountValueLabel,
                              deliveryLabel, deliveryValueLabel, totalLabel, totalValueLabel}) {
        addSubview(label);
    }
    setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*this, 5, 2, {0.5, 1.0}, 0.35f, ui::Color::black());
    KARTOVA_OUTLET(headerLabel);
    KARTOVA_OUTLET(itemsCountLabel);
    KARTOVA_OUTLET(priceLabel);
    KARTOVA_OUTLET(priceValueLabel);
    KARTOVA_OUTLET(discountLabel);
    KARTOVA_OUTLET(discountValueLabel);
    KARTOVA_OUTLET(deliveryLabel);
    KARTOVA_OUTLET(deliveryValueLabel);
    KARTOVA_OUTLET(totalLabel);
    KARTOVA_OUTLET(totalValueLabel);
    ui::setAccessibilityIdentifiers(*this);
}

std::shared_ptr<BrenmoorPurchaseHeaderSummaryView> BrenmoorPurchaseHeaderSummaryView::initializeView() {
    return ui::View::make<BrenmoorPurchaseHeaderSummaryView>();
}

void BrenmoorPurchaseHeaderSummaryView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    const bool rtl = Utilities::isRTL();
    const auto leading = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    const auto trailing = rtl ? ui::TextAlignment::left : ui::TextAlignment::right;
    const ui::Float inner = size.width - 32;
    const ui::Float half = inner / 2;
    // A title and a value side by side, mirrored in right-to-left languages.
    const auto row = [&](ui::Label& title, ui::Label& value, ui::Float y, ui::Float height) {
        title.setFrame({rtl ? 16 + half : 16, y, half, height});
        value.setFrame({rtl ? 16 : 16 + half, y, half, height});
        title.setTextAlignment(leading);
        value.setTextAlignment(trailing);
    };
    row(*headerLabel, *itemsCountLabel, 14, 30);
    topBorderView->setFrame({16, 52, inner, 2});
    const ui::Float rows = 62;
    row(*priceLabel, *priceValueLabel, rows, 30);
    row(*discountLabel, *discountValueLabel, rows + 32, 30);
    row(*deliveryLabel, *deliveryValueLabel, rows + 64, 30);
    bottomBorderView->setFrame({16, rows + 102, inner, 2});
    row(*totalLabel, *totalValueLabel, rows + 114, std::max<ui::Float>(30, size.height - rows - 124));
}

void BrenmoorPurchaseHeaderSummaryView::setData() {
    const auto purchase = DefaultCheckoutManager::manager().current();
    const auto items = DefaultPurchaseHeaderSummuryViewCustomLayer::itemsCount(*purchase);
    ThemeBindings::_setText(*itemsCountLabel, std::to_string(items) + " %@", {PurchaseLocalized::CheckOutCell::items});
    if (!purchase->prices) return;
    const auto symbol = PlatformCurrencySymbol();
    const auto amount = [&](const std::string& text) { return symbol.empty() ? text : symbol + " " + text; };
    priceValueLabel->setText(amount(purchase->prices->total));
    discountValueLabel->setText(amount(purchase->prices->discount));
    deliveryValueLabel->setText(amount(purchase->prices->delivery));
    totalValueLabel->setText(amount(purchase->prices->final));
}

}  // namespace kartova
