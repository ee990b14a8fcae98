#include "kartova/checkout/views/DefaultCheckoutAmountsView.hpp"

#include "kartova/carts/ItemsCount.hpp"
#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutManager.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/elements/base/DotsIndicatorView.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "objectdb/Database.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <algorithm>
#include <any>
#include <cstdint>
#include <string>
#include <utility>

namespace kartova {
namespace {

using AmountsTheme = PurchaseTheme::OrderTopSummuryCell;
using AmountsTexts = PurchaseLocalized::CheckOutCell;

constexpr const char* kAmountsPlaceholder = "0.00";

std::shared_ptr<ui::View> buildDefaultCheckoutAmountsNib(std::any&) {
    auto card = ui::View::make<DefaultCheckoutAmountsView>();
    for (auto* slot : {&card->titleLabel, &card->itemsCountLabel, &card->priceTitleLabel, &card->priceValueLabel,
                       &card->discountTitleLabel, &card->discountValueLabel, &card->deliveryTitleLabel,
                       &card->deliveryValueLabel, &card->totalTitleLabel, &card->totalValueLabel}) {
        *slot = ui::View::make<ui::Label>();
        card->addSubview(*slot);
    }
    card->separatorView = ui::View::make<ui::View>();
    card->addSubview(card->separatorView);
    for (auto& loader : card->loaders) {
        loader = ui::View::make<DotsIndicatorView>(ui::Rect{0, 0, 36, 12});
        card->addSubview(loader);
    }
    return card;
}

}  // namespace

DefaultCheckoutAmountsView::DefaultCheckoutAmountsView() = default;

void DefaultCheckoutAmountsView::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(nibName)) registry.registerNib(nibName, buildDefaultCheckoutAmountsNib);
}

void DefaultCheckoutAmountsView::awakeFromNib() {
    CheckoutAmountsView::awakeFromNib();
    setBackgroundColor(ui::Color::white());
    if (titleLabel) {
        ThemeBindings::set_textColor(*titleLabel, AmountsTheme::summuryLabelTextColor);
        ThemeBindings::set_font(*titleLabel, AmountsTheme::summuryLabelTextFont);
        ThemeBindings::set_text(*titleLabel, AmountsTexts::summuryLabelText);
    }
    if (itemsCountLabel) {
        ThemeBindings::set_textColor(*itemsCountLabel, AmountsTheme::itemsTextColor);
        ThemeBindings::set_font(*itemsCountLabel, AmountsTheme::itemsTextFont);
    }
    const std::pair<ui::Label*, const char*> titles[] = {{priceTitleLabel.get(), AmountsTexts::priceLabel},
                                                         {discountTitleLabel.get(), AmountsTexts::discountLabel},
                                                         {deliveryTitleLabel.get(), AmountsTexts::deliveryLabel}};
    for (const auto& [title, text] : titles) {
        if (!title) continue;
        ThemeBindings::set_font(*title, AmountsTheme::labelsTextFontLeftSide);
        ThemeBindings::set_textColor(*title, AmountsTheme::labelsTextColorLeftSide);
        ThemeBindings::set_text(*title, text);
    }
    if (totalTitleLabel) {
        ThemeBindings::set_font(*totalTitleLabel, AmountsTheme::totalPriceTextFont);
        ThemeBindings::set_textColor(*totalTitleLabel, AmountsTheme::totalPriceTextColor);
        ThemeBindings::set_text(*totalTitleLabel, AmountsTexts::totalLabel);
    }
    for (auto* value : {priceValueLabel.get(), discountValueLabel.get(), deliveryValueLabel.get()}) {
        if (!value) continue;
        ThemeBindings::set_font(*value, AmountsTheme::labelsTextFontRightSide);
        ThemeBindings::set_textColor(*value, AmountsTheme::labelsTextColorLeftSide);
    }
    if (totalValueLabel) {
        ThemeBindings::set_font(*totalValueLabel, AmountsTheme::totalPriceTextFont);
        ThemeBindings::set_textColor(*totalValueLabel, AmountsTheme::totalPriceTextColor);
        totalValueLabel->setAdjustsFontSizeToFitWidth(true);
    }
    for (auto* value : {priceValueLabel.get(), discountValueLabel.get(), deliveryValueLabel.get(), totalValueLabel.get()}) {
        if (!value) continue;
        value->setText(std::string(kAmountsPlaceholder));
        // An amount keeps its symbol before the digits in every language.
        value->setSemanticContentAttribute(ui::SemanticContentAttribute::forceLeftToRight);
    }
    if (separatorView) ThemeBindings::setT_backgroundColor(*separatorView, AmountsTheme::bordersColor);
    for (const auto& loader : loaders) {
        if (!loader) continue;
        loader->setTintColor(ui::Color::lightGray());
        loader->padding = 0;
    }
    KARTOVA_OUTLET(titleLabel);
    KARTOVA_OUTLET(itemsCountLabel);
    KARTOVA_OUTLET(priceTitleLabel);
    KARTOVA_OUTLET(priceValueLabel);
    KARTOVA_OUTLET(discountTitleLabel);
    KARTOVA_OUTLET(discountValueLabel);
    KARTOVA_OUTLET(deliveryTitleLabel);
    KARTOVA_OUTLET(deliveryValueLabel);
    KARTOVA_OUTLET(totalTitleLabel);
    KARTOVA_OUTLET(totalValueLabel);
    ui::setAccessibilityIdentifiers(*this);
    showActivityIndicators();
}

void DefaultCheckoutAmountsView::setData() {
    const auto checkout = DefaultCheckoutManager::manager().current();
    std::int64_t units = 0;
    if (checkout && checkout->allProducts) {
        // One connection for every line: a lookup alone opened the catalogue anew each time.
        const auto catalogue = db::Database::open();
        for (const auto& product : checkout->allProducts->filter("isProblematic == false")) {
            units += ItemsCount::ofLine(product.productID(), product.orderedCount(), catalogue.get());
        }
    }
    if (itemsCountLabel) ThemeBindings::_setText(*itemsCountLabel, std::to_string(units) + " %@", {AmountsTexts::items});
    if (!checkout || !checkout->prices) return;
    const auto& prices = *checkout->prices;
    const std::pair<ui::Label*, const std::string*> amounts[] = {{priceValueLabel.get(), &prices.totalPriceBeforeDiscount},
                                                                 {discountValueLabel.get(), &prices.discount},
                                                                 {deliveryValueLabel.get(), &prices.delivery},
                                                                 {totalValueLabel.get(), &prices.final}};
    for (const auto& [label, text] : amounts) {
        if (label) label->setText(DefaultCheckoutPriceObject::amountText(*text));
    }
}

void DefaultCheckoutAmountsView::showActivityIndicators() {
    for (const auto& loader : loaders) {
        if (loader) loader->startAnimating();
    }
}

void DefaultCheckoutAmountsView::hideActivityIndicators() {
    for (const auto& loader : loaders) {
        if (loader) loader->stopAnimating();
    }
}

void DefaultCheckoutAmountsView::layoutSubviews() {
    CheckoutAmountsView::layoutSubviews();
    const auto size = bounds().size;
    const bool rtl = Utilities::isRTL();
    const auto leading = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    const auto trailing = rtl ? ui::TextAlignment::left : ui::TextAlignment::right;
    const ui::Float half = std::max<ui::Float>(0, size.width - 32) / 2;
    // Title and value side by side, mirrored right to left; the loader sits in the gap.
    const auto row = [&](ui::Label* title, ui::Label* value, DotsIndicatorView* loader, ui::Float y) {
        constexpr ui::Float height = 30;
        if (title) {
            title->setFrame({rtl ? 16 + half : 16, y, half, height});
            title->setTextAlignment(leading);
        }
        if (value) {
            value->setFrame({rtl ? 16 : 16 + half, y, half, height});
            value->setTextAlignment(trailing);
        }
        if (loader) loader->setFrame({16 + half - 18, y + 9, 36, 12});
    };
    row(titleLabel.get(), itemsCountLabel.get(), nullptr, 12);
    constexpr ui::Float pitch = 32;
    row(priceTitleLabel.get(), priceValueLabel.get(), loaders[0].get(), 48);
    row(discountTitleLabel.get(), discountValueLabel.get(), loaders[1].get(), 48 + pitch);
    row(deliveryTitleLabel.get(), deliveryValueLabel.get(), loaders[2].get(), 48 + 2 * pitch);
    const ui::Float line = 48 + 3 * pitch + 2;
    if (separatorView) separatorView->setFrame({16, line, 2 * half, 1});
    row(totalTitleLabel.get(), totalValueLabel.get(), loaders[3].get(), line + 6);
}

}  // namespace kartova
