#include "kartova/orders/OrderHistorySummuryCell.hpp"

#include "kartova/carts/ItemsCount.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/OrderDetailCells.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/Button.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace kartova {

using SummaryKeys = OrderHistoryThemes::SummuryCell;
using SummaryTexts = OrderHistoryLocalization::SummaryCell;

namespace {

void bind(ui::Label& label, const char* font, const char* color) {
    ThemeBindings::set_font(label, std::string(font));
    ThemeBindings::set_textColor(label, std::string(color));
}

}  // namespace

OrderHistorySummuryCell::OrderHistorySummuryCell() {
    checkOutView = ui::View::make<ui::View>();
    checkOutView->setBackgroundColor(ui::Color::white());
    contentView()->addSubview(checkOutView);
    auto label = [this](const char* name) {
        auto made = ui::View::make<ui::Label>();
        made->setAccessibilityIdentifier(std::string("OrderHistorySummuryCell_") + name);
        checkOutView->addSubview(made);
        return made;
    };
    headerLabel = label("header");
    itemsLabel = label("items");
    textfieldsStackView = ui::View::make<ui::StackView>();
    checkOutView->addSubview(textfieldsStackView);
    priceTitle = label("priceTitle");
    priceValue = label("priceValue");
    discountTitle = label("discountTitle");
    discountValue = label("discountValue");
    deliveryTitle = label("deliveryTitle");
    deliveryValue = label("deliveryValue");
    totalTitle = label("totalTitle");
    totalValue = label("totalValue");
    pointsLabelTitle = label("pointsTitle");
    pointsLabelValue = label("pointsValue");
    lowVATTitleLabel = label("lowVATTitle");
    lowVATValueLabel = label("lowVATValue");
    highVATTitleLabel = label("highVATTitle");
    hightVATValueLabel = label("highVATValue");
    for (auto* border : {&topBorderView, &bottomBorderView}) {
        *border = ui::View::make<ui::View>();
        // The line is drawn in the layout's grey; the theme colour becomes its tint.
        (*border)->setBackgroundColor(ui::Color::rgba(0.85, 0.85, 0.85));
        checkOutView->addSubview(*border);
    }
    infoButton = ui::View::make<ui::Button>();
    infoDiscountButton = ui::View::make<ui::Button>();
    for (auto* button : {infoButton.get(), infoDiscountButton.get()}) button->setHidden(true);
}

std::shared_ptr<OrderHistorySummuryCell> OrderHistorySummuryCell::loadFromNib() {
    auto cell = ui::View::make<OrderHistorySummuryCell>();
    ui::awakeFromNib(*cell);
    return cell;
}

std::shared_ptr<OrderHistorySummuryCell> OrderHistorySummuryCell::loadFromNibWithoutAmounts(bool price, bool discount,
                                                                                          bool delivery) {
    auto cell = ui::View::make<OrderHistorySummuryCell>();
    for (auto [drop, value] : {std::pair{price, &cell->priceValue}, std::pair{discount, &cell->discountValue},
                               std::pair{delivery, &cell->deliveryValue}}) {
        if (!drop) continue;
        (*value)->removeFromSuperview();
        value->reset();
    }
    ui::awakeFromNib(*cell);
    return cell;
}

void OrderHistorySummuryCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    if (styled_) return;
    styled_ = true;
    setupUI();
}

void OrderHistorySummuryCell::setupUI() {
    makeOrderCard(*checkOutView);
    clearOrderCell(*this);
    setupHeaderLabel();
    setupItemsLabel();
    setupLeftSidePriceLabels();
    setupRightSidePriceLabels();
    setupBorders();
    setupTotalLabels();
    setupPointsLabels();
    setupLowVATLabels();
    setupHighVATLabels();
    applyTextToViews();
}

void OrderHistorySummuryCell::setupHeaderLabel() {
    bind(*headerLabel, SummaryKeys::summuryLabelTextFont, SummaryKeys::summuryLabelTextColor);
    ThemeBindings::set_text(*headerLabel, std::string(SummaryTexts::headerLabel));
}

void OrderHistorySummuryCell::setupItemsLabel() { bind(*itemsLabel, SummaryKeys::itemsTextFont, SummaryKeys::itemsTextColor); }

void OrderHistorySummuryCell::setupLeftSidePriceLabels() {
    for (auto* title : {priceTitle.get(), discountTitle.get(), deliveryTitle.get()}) {
        if (!title) continue;
        title->setTextAlignment(ui::TextAlignment::left);
        bind(*title, SummaryKeys::labelsTextFontLeftSide, SummaryKeys::labelsTextColorLeftSide);
    }
}

void OrderHistorySummuryCell::setupRightSidePriceLabels() {
    for (auto* value : {priceValue.get(), discountValue.get(), deliveryValue.get()}) {
        if (!value) continue;
        value->setTextAlignment(ui::TextAlignment::right);
        bind(*value, SummaryKeys::labelsTextFontRightSide, SummaryKeys::labelsTextColorRightSide);
        value->setText("0.0");
    }
}

void OrderHistorySummuryCell::setupBorders() {
    // Looked up once: a later theme change keeps the lines' tint.
    const auto color = ResourceManager::shared().UIColorBy(SummaryKeys::smallLabelsTextColor);
    topBorderView->setTintColor(color);
    bottomBorderView->setTintColor(color);
}

void OrderHistorySummuryCell::setupTotalLabels() {
    totalValue->setTextAlignment(ui::TextAlignment::right);
    bind(*totalValue, SummaryKeys::totalPriceTextFont, SummaryKeys::totalPriceTextColor);
    totalValue->setText("0.0");
    totalTitle->setTextAlignment(ui::TextAlignment::right);
    bind(*totalTitle, SummaryKeys::totalPriceTextFont, SummaryKeys::totalPriceTextColor);
}

void OrderHistorySummuryCell::setupPointsLabels() {
    bind(*pointsLabelTitle, SummaryKeys::smallLabelsTextFont, SummaryKeys::smallLabelsTextColor);
    pointsLabelTitle->setTextAlignment(ui::TextAlignment::left);
    ThemeBindings::set_text(*pointsLabelTitle, std::string(SummaryTexts::couldEarnPoints));
    bind(*pointsLabelValue, SummaryKeys::smallLabelsTextFont, SummaryKeys::smallLabelsTextColor);
    pointsLabelValue->setTextAlignment(ui::TextAlignment::right);
    // A key path the language files do not hold: the line starts empty.
    ThemeBindings::set_text(*pointsLabelValue, "15 " + std::string(SummaryTexts::points));
}

void OrderHistorySummuryCell::setupLowVATLabels() {
    ThemeBindings::set_text(*lowVATTitleLabel, std::string(SummaryTexts::lowVAT));
    lowVATTitleLabel->setTextAlignment(ui::TextAlignment::left);
    bind(*lowVATTitleLabel, SummaryKeys::smallestLabelsTextFont, SummaryKeys::smallestLabelsTextColor);
    lowVATValueLabel->setTextAlignment(ui::TextAlignment::right);
    bind(*lowVATValueLabel, SummaryKeys::smallestLabelsTextFont, SummaryKeys::smallestLabelsTextColor);
    lowVATValueLabel->setText("0.0");
}

void OrderHistorySummuryCell::setupHighVATLabels() {
    ThemeBindings::set_text(*highVATTitleLabel, std::string(SummaryTexts::highVAT));
    highVATTitleLabel->setTextAlignment(ui::TextAlignment::left);
    bind(*highVATTitleLabel, SummaryKeys::smallestLabelsTextFont, SummaryKeys::smallestLabelsTextColor);
    hightVATValueLabel->setTextAlignment(ui::TextAlignment::right);
    bind(*hightVATValueLabel, SummaryKeys::smallestLabelsTextFont, SummaryKeys::smallestLabelsTextColor);
    hightVATValueLabel->setText("0.0");
}

void OrderHistorySummuryCell::applyTextToViews() {
    ThemeBindings::set_text(*priceTitle, std::string(SummaryTexts::priceLabel));
    ThemeBindings::set_text(*discountTitle, std::string(SummaryTexts::discountLabel));
    ThemeBindings::set_text(*deliveryTitle, std::string(SummaryTexts::deliveryLabel));
    ThemeBindings::set_text(*totalTitle, std::string(SummaryTexts::totalLabel));
}

void OrderHistorySummuryCell::setData(const Order& order) {
    if (order.isInvalidated()) return;
    std::int64_t count = 0;
    for (const auto& line : order.products()) count += ItemsCount::ofOrderLine(line);
    // Bound, so the word follows a language change as the titles do.
    ThemeBindings::_setText(*itemsLabel, std::to_string(count) + " %@", {SummaryTexts::items});
    // A cancelled order was not charged: its total must not read as paid.
    const bool cancelled = OrderStatusSteps::status(order.orderStatusName()) == ProgressOrderStatus::canceled;
    ThemeBindings::set_text(*totalTitle, std::string(cancelled ? SummaryTexts::totalCancelledLabel : SummaryTexts::totalLabel));
    if (const auto summary = order.summaryPrice()) {
        auto show = [](const std::shared_ptr<ui::Label>& label, const std::string& amount) {
            if (label) label->setText(DefaultOrderProductCell::priceText(amount));
        };
        show(priceValue, summary->totalPriceBeforeDiscount());
        // Taken off the items: the discount reads with its minus.
        if (discountValue) discountValue->setText(DefaultOrderProductCell::discountText(summary->discount()));
        show(deliveryValue, summary->delivery());
        show(totalValue, summary->finalPrice());
    }
    if (const auto vat = order.vat()) {
        if (const auto low = vat->low()) lowVATValueLabel->setText(DefaultOrderProductCell::priceText(*low));
        if (const auto high = vat->high()) hightVATValueLabel->setText(DefaultOrderProductCell::priceText(*high));
    }
    pointsLabelTitle->setHidden(true);
    pointsLabelValue->setHidden(true);
    setNeedsLayout();
}

void OrderHistorySummuryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    checkOutView->setFrame(contentView()->bounds().insetBy(12, 6));
    const ui::Float width = checkOutView->bounds().size.width - 24;
    const bool rightToLeft = Utilities::isRTL();
    ui::Float y = 10;
    auto row = [&](ui::Label* title, ui::Label* value, ui::Float height) {
        if (title && title->isHidden()) return;
        if (title && !value) {
            title->setFrame({12, y, width, height});
        } else {
            layoutOrderPriceLine(title, value, {12, y, width, height}, rightToLeft);
        }
        y += height;
    };
    headerLabel->setFrame({12, y, width, 24});
    y += 24;
    row(itemsLabel.get(), nullptr, 20);
    y += 4;
    topBorderView->setFrame({12, y, width, 1});
    y += 6;
    row(priceTitle.get(), priceValue.get(), 22);
    row(discountTitle.get(), discountValue.get(), 22);
    row(deliveryTitle.get(), deliveryValue.get(), 22);
    y += 4;
    bottomBorderView->setFrame({12, y, width, 1});
    y += 6;
    row(totalTitle.get(), totalValue.get(), 28);
    row(pointsLabelTitle.get(), pointsLabelValue.get(), 20);
    row(lowVATTitleLabel.get(), lowVATValueLabel.get(), 18);
    row(highVATTitleLabel.get(), hightVATValueLabel.get(), 18);
}

}  // namespace kartova
