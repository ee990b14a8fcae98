#include "kartova/orders/OrderDetailCells.hpp"

#include "kartova/config/ManagerPlatform.hpp"
#include "kartova/config/PlatformGetters.hpp"
#include "kartova/elements/extensions/DateExtensions.hpp"
#include "kartova/elements/extensions/ImageExtensions.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/elements/widgets/PromosLabel.hpp"
#include "kartova/keys/TextKeysOrderHistory.hpp"
#include "kartova/keys/ThemeKeysOrderHistory.hpp"
#include "kartova/orders/OrderStatusSteps.hpp"
#include "kartova/resources/ElementCustomization.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/resources/ThemeManager.hpp"
#include "kartova/shelfparts/tile/KovaPriceView.hpp"
#include "kartova/storage/ManagerProductQueries.hpp"
#include "kartova/storage/catalog/Product.hpp"
#include "kartova/storage/catalog/Promotion.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controls/ImageView.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace kartova {

namespace {

ui::TextAlignment leading() { return Utilities::isRTL() ? ui::TextAlignment::right : ui::TextAlignment::left; }
ui::TextAlignment trailing() { return Utilities::isRTL() ? ui::TextAlignment::left : ui::TextAlignment::right; }

std::optional<double> number(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    double value = 0;
    auto [ptr, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || ptr != text->data() + text->size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::shared_ptr<ui::Label> label(ui::View& parent, const char* identifier) {
    auto made = ui::View::make<ui::Label>();
    made->setAccessibilityIdentifier(identifier);
    parent.addSubview(made);
    return made;
}

}  // namespace

void makeOrderCard(ui::View& view) { ViewExtensions::setCardView(view, 5, 2, {0.5, 1.0}, 0.35f, ui::Color::black()); }

void clearOrderCell(ui::TableViewCell& cell) {
    cell.setBackgroundColor(ui::Color::clear());
    cell.contentView()->setBackgroundColor(ui::Color::clear());
    cell.setSelectionStyle(ui::TableViewCell::SelectionStyle::none);
}

void layoutOrderPriceLine(ui::Label* title, ui::Label* amount, const ui::Rect& row, bool rightToLeft) {
    const ui::Float width = row.size.width;
    ui::Float titleWidth = 0;
    if (title) {
        // A title never takes more than half the line when an amount shares it.
        const ui::Float most = amount ? width / 2 : width;
        titleWidth = std::min(most, std::ceil(title->intrinsicContentSize().width));
        const ui::Float x = rightToLeft ? row.maxX() - titleWidth : row.minX();
        title->setFrame({x, row.minY(), titleWidth, row.size.height});
    }
    if (amount) {
        const ui::Float amountWidth = std::min(width - titleWidth, std::ceil(amount->intrinsicContentSize().width));
        const ui::Float x = rightToLeft ? row.minX() : row.maxX() - amountWidth;
        amount->setFrame({x, row.minY(), amountWidth, row.size.height});
    }
}

// --- Summary ------------------------------------------------------------------------------------

DefaultOrderPopupSummaryCell::DefaultOrderPopupSummaryCell() {
    cardView = ui::View::make<ui::View>();
    contentView()->addSubview(cardView);
    // Four rows, each a title and its amount.
    const char* names[4][2] = {{"DefaultOrderPopupSummaryCell_priceTitle", "DefaultOrderPopupSummaryCell_priceValue"},
                               {"DefaultOrderPopupSummaryCell_discountTitle", "DefaultOrderPopupSummaryCell_discountValue"},
                               {"DefaultOrderPopupSummaryCell_deliveryTitle", "DefaultOrderPopupSummaryCell_deliveryValue"},
                               {"DefaultOrderPopupSummaryCell_totalTitle", "DefaultOrderPopupSummaryCell_totalValue"}};
    std::shared_ptr<ui::Label>* fields[4][2] = {{&priceTitle, &priceValue}, {&discountTitle, &discountValue},
                                                {&deliveryTitle, &deliveryValue}, {&totalLabelTitle, &totalLabelValue}};
    for (int row = 0; row < 4; ++row) {
        auto stack = ui::View::make<ui::StackView>();
        cardView->addSubview(stack);
        stackViews.push_back(stack);
        *fields[row][0] = label(*stack, names[row][0]);
        *fields[row][1] = label(*stack, names[row][1]);
    }
    setupUI();
}

void DefaultOrderPopupSummaryCell::setupUI() {
    setupStackViews();
    clearOrderCell(*this);
    cardView->setBackgroundColor(ui::Color::white());
    makeOrderCard(*cardView);
    setupLeftSidePriceLabels();
    setupRightSidePriceLabels();
    setupTotalLabels();
    applyTextToViews();
}

void DefaultOrderPopupSummaryCell::setupStackViews() {
    for (auto& stack : stackViews) {
        stack->setSemanticContentAttribute(Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                                              : ui::SemanticContentAttribute::forceLeftToRight);
    }
}

void DefaultOrderPopupSummaryCell::setupLeftSidePriceLabels() {
    for (auto* title : {priceTitle.get(), discountTitle.get(), deliveryTitle.get()}) {
        if (!title) continue;
        title->setTextAlignment(leading());
        ThemeBindings::set_font(*title, std::string(OrderHistoryThemes::SummuryCell::labelsTextFontLeftSide));
        ThemeBindings::set_textColor(*title, std::string(OrderHistoryThemes::SummuryCell::labelsTextColorLeftSide));
    }
}

void DefaultOrderPopupSummaryCell::setupRightSidePriceLabels() {
    for (auto* value : {priceValue.get(), discountValue.get(), deliveryValue.get()}) {
        if (!value) continue;
        value->setTextAlignment(trailing());
        ThemeBindings::set_font(*value, std::string(OrderHistoryThemes::SummuryCell::labelsTextFontRightSide));
        ThemeBindings::set_textColor(*value, std::string(OrderHistoryThemes::SummuryCell::labelsTextColorRightSide));
    }
}

void DefaultOrderPopupSummaryCell::setupTotalLabels() {
    // The total's title starts where the other titles start, whichever wording it shows.
    totalLabelTitle->setTextAlignment(leading());
    totalLabelValue->setTextAlignment(trailing());
    for (auto* total : {totalLabelValue.get(), totalLabelTitle.get()}) {
        ThemeBindings::set_font(*total, std::string(OrderHistoryThemes::SummuryCell::totalPriceTextFont));
        ThemeBindings::set_textColor(*total, std::string(OrderHistoryThemes::SummuryCell::totalPriceTextColor));
    }
    totalLabelValue->setText("0.0");
}

void DefaultOrderPopupSummaryCell::applyTextToViews() {
    using Texts = OrderHistoryLocalization::SummaryCell;
    ThemeBindings::set_text(*priceTitle, std::string(Texts::priceLabel));
    ThemeBindings::set_text(*discountTitle, std::string(Texts::discountLabel));
    ThemeBindings::set_text(*deliveryTitle, std::string(Texts::deliveryLabel));
    setTotalTitle(Texts::totalLabel);
}

void DefaultOrderPopupSummaryCell::setTotalTitle(const char* key, bool leadWordOnly) {
    const auto text = ResourceManager::shared().LocalizedStringBy(key);
    ui::TextAttributes regular;
    regular.font = ui::Font::named("OpenSansHebrew-Regular", 14);
    ui::TextAttributes bold;
    bold.font = ui::Font::named("OpenSansHebrew-Bold", 18);
    // The first word bold and larger, the rest regular. A phrase such as "Not charged" stays
    // regular throughout: split, its first word would stand alone as if it named the total.
    ui::AttributedString title(text, regular);
    const auto start = text.find_first_not_of(' ');
    if (leadWordOnly && start != std::string::npos) {
        const auto end = std::min(text.find(' ', start), text.size());
        const auto from = ui::utf16Length(std::string_view(text).substr(0, start));
        title.addAttributes(bold, {from, ui::utf16Length(std::string_view(text).substr(start, end - start))});
    }
    totalLabelTitle->setAttributedText(title);
    // A reused card changes wording ("paid", "not charged"): its line is laid out again.
    setNeedsLayout();
}

void DefaultOrderPopupSummaryCell::setData(const Order& order) {
    // A cancelled order was not charged: its total must not read as paid. A reused cell shows
    // the wording of the order it is given now.
    using Texts = OrderHistoryLocalization::SummaryCell;
    const bool cancelled = OrderStatusSteps::status(order.orderStatusName()) == ProgressOrderStatus::canceled;
    if (cancelled) {
        setTotalTitle(Texts::totalCancelledLabel, false);
    } else {
        setTotalTitle(Texts::totalLabel);
    }
    // Each line is as wide as its texts: new wordings and amounts take their own widths.
    setNeedsLayout();
    const auto summary = order.summaryPrice();
    if (!summary) return;
    // The amounts read as every other price of the app; the discount takes its minus.
    const auto amount = [](const std::string& value) { return KovaPriceView::priceText(std::string_view(value)); };
    priceValue->setText(amount(summary->totalPriceBeforeDiscount()));
    deliveryValue->setText(amount(summary->delivery()));
    discountValue->setText(DefaultOrderProductCell::discountText(summary->discount()));
    totalLabelValue->setText(amount(summary->finalPrice()));
}

void DefaultOrderPopupSummaryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const ui::Float side = bounds.size.width * 0.266 * 0.5;
    cardView->setFrame({side, 6, bounds.size.width - 2 * side, bounds.size.height - 12});
    const auto card = cardView->bounds();
    const ui::Float rowHeight = (card.size.height - 16) / 4;
    for (std::size_t row = 0; row < stackViews.size(); ++row) {
        auto& stack = stackViews[row];
        stack->setFrame({12, 8 + rowHeight * static_cast<ui::Float>(row), card.size.width - 24, rowHeight});
        const auto width = stack->bounds().size.width;
        const bool rtl = stack->semanticContentAttribute() == ui::SemanticContentAttribute::forceRightToLeft;
        auto& subviews = stack->subviews();
        if (subviews.size() < 2) continue;
        layoutOrderPriceLine(dynamic_cast<ui::Label*>(subviews[0].get()), dynamic_cast<ui::Label*>(subviews[1].get()),
                             {0, 0, width, rowHeight}, rtl);
    }
}

// --- Delivery -----------------------------------------------------------------------------------

DefaultOrderHistoryDeliveryStandardCell::DefaultOrderHistoryDeliveryStandardCell() {
    textLabel = label(*contentView(), "DefaultOrderHistoryDeliveryCell_textLabel");
}

void DefaultOrderHistoryDeliveryStandardCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    textLabel->setFrame({margins.left, margins.top, bounds.size.width - margins.left - margins.right,
                         bounds.size.height - margins.top - margins.bottom});
}

DefaultOrderHistoryDeliveryCell::DefaultOrderHistoryDeliveryCell() {
    mainView = ui::View::make<ui::View>();
    contentView()->addSubview(mainView);
    addressTitleLabel = label(*mainView, "DefaultOrderHistoryDeliveryCell_addressTitle");
    addressValueLabel = label(*mainView, "DefaultOrderHistoryDeliveryCell_addressValue");
    timeslotTitleLabel = label(*mainView, "DefaultOrderHistoryDeliveryCell_timeslotTitle");
    timeslotValueLabel = label(*mainView, "DefaultOrderHistoryDeliveryCell_timeslotValue");
    makeOrderCard(*mainView);
    clearOrderCell(*this);
    setupUIElements();
}

void DefaultOrderHistoryDeliveryCell::setupUIElements() {
    using Keys = OrderHistoryThemes::DeliveryCell;
    for (auto* title : {addressTitleLabel.get(), timeslotTitleLabel.get()}) {
        ThemeBindings::set_font(*title, std::string(Keys::headerTextFont));
        ThemeBindings::set_textColor(*title, std::string(Keys::headerTextColor));
    }
    for (auto* value : {addressValueLabel.get(), timeslotValueLabel.get()}) {
        ThemeBindings::set_font(*value, std::string(Keys::smallLabelsTextFont));
        ThemeBindings::set_textColor(*value, std::string(Keys::smallLabelsTextColor));
    }
}

void DefaultOrderHistoryDeliveryCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    mainView->setFrame(bounds.insetBy(8, 4));
    const auto width = mainView->bounds().size.width - 16;
    ui::Float y = 6;
    for (auto* view : {addressTitleLabel.get(), addressValueLabel.get(), timeslotTitleLabel.get(), timeslotValueLabel.get()}) {
        view->setFrame({8, y, width, 18});
        y += 20;
    }
}

// --- Comment ------------------------------------------------------------------------------------

DefaultOrderHistoryCommentCell::DefaultOrderHistoryCommentCell() {
    commentLabel = label(*contentView(), "DefaultOrderHistoryCommentCell_commentLabel");
    clearOrderCell(*this);
    setupCommentLabel();
}

void DefaultOrderHistoryCommentCell::setupCommentLabel() {
    commentLabel->setTextAlignment(leading());
    ThemeBindings::set_textColor(*commentLabel, std::string(OrderHistoryThemes::CommentCell::commentLabelTextColor));
    ThemeBindings::set_font(*commentLabel, std::string(OrderHistoryThemes::CommentCell::commentLabelTextFont));
}

void DefaultOrderHistoryCommentCell::setComment(const Order& order) {
    const auto comment = order.orderComment();
    commentLabel->setText(comment.value_or(""));
    for (auto& line : border_) line->removeFromSuperview();
    border_.clear();
    if (!comment) return;
    const auto color = ThemeManager::UIColorBy(OrderHistoryThemes::CommentCell::commentLabelBorderColor,
                                               ThemeManager::listDict().get())
                           .value_or(ui::Color::black());
    border_ = ViewExtensions::addBorder(*commentLabel, edgeBottom, color, 1);
}

void DefaultOrderHistoryCommentCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const ui::Float side = bounds.size.width * 0.266 * 0.5;
    commentLabel->setFrame({side, 4, bounds.size.width - 2 * side, bounds.size.height - 8});
}

// --- Product ------------------------------------------------------------------------------------

DefaultOrderProductCell::DefaultOrderProductCell() {
    mainView = ui::View::make<ui::View>();
    contentView()->addSubview(mainView);
    productImageView = ui::View::make<ui::ImageView>();
    productImageView->setAccessibilityIdentifier("DefaultOrderProductCell_image");
    mainView->addSubview(productImageView);
    productNameLabel = label(*mainView, "DefaultOrderProductCell_name");
    productPriceLabel = label(*mainView, "DefaultOrderProductCell_price");
    productTotalPriceLabel = label(*mainView, "DefaultOrderProductCell_total");
    productQtyLabel = label(*mainView, "DefaultOrderProductCell_quantity");
    productQtyOnImageLabel = label(*mainView, "DefaultOrderProductCell_quantityOnImage");
    productSubLabelOnImage = label(*mainView, "DefaultOrderProductCell_kilogramMark");
    promosLabel = ui::View::make<PromosLabel>();
    promosLabel->setAccessibilityIdentifier("DefaultOrderProductCell_promotions");
    mainView->addSubview(promosLabel);
    digitalTicketImageView = ui::View::make<ui::ImageView>();
    digitalTicketImageView->setAccessibilityIdentifier("DefaultOrderProductCell_digitalTicket");
    mainView->addSubview(digitalTicketImageView);
    setupUI();
}

namespace {
void labelShadow(ui::Label& label) {
    label.layer().setShadowOpacity(1);
    label.layer().setShadowOffset({0.5, 0.5});
    label.layer().setShadowColor(ui::Color::black());
}
}  // namespace

void DefaultOrderProductCell::setupUI() {
    clearOrderCell(*this);
    setClipsToBounds(true);
    mainView->setBackgroundColor(ui::Color::white());
    makeOrderCard(*mainView);
    productImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    ThemeBindings::set_textColor(*productTotalPriceLabel, std::string("Purchase.ProductCell.PriceTextColor"));
    ThemeBindings::set_font(*productTotalPriceLabel, std::string("Purchase.ProductCell.PriceTextFont"));
    productTotalPriceLabel->setAdjustsFontSizeToFitWidth(true);
    const auto direction = Utilities::isRTL() ? ui::SemanticContentAttribute::forceRightToLeft
                                              : ui::SemanticContentAttribute::forceLeftToRight;
    productNameLabel->setTextAlignment(leading());
    productNameLabel->setSemanticContentAttribute(direction);
    ThemeBindings::set_font(*productNameLabel, std::string("Purchase.ProductCell.ProductNameLabelTextFont"));
    ThemeBindings::set_textColor(*productNameLabel, std::string("Purchase.ProductCell.ProductNameLabelTextColor"));
    productPriceLabel->setTextAlignment(leading());
    productPriceLabel->setSemanticContentAttribute(direction);
    ThemeBindings::set_font(*productPriceLabel, std::string("Purchase.ProductCell.PriceForItemLabelTextFont"));
    ThemeBindings::set_textColor(*productPriceLabel, std::string("Purchase.ProductCell.PriceForItemLabelTextColor"));
    ThemeBindings::set_font(*productQtyLabel, std::string("Purchase.ProductCell.NumberItemsLabelTextFont"));
    ThemeBindings::set_textColor(*productQtyLabel, std::string("Purchase.ProductCell.NumberItemsLabelTextColor"));
    productQtyLabel->setHidden(true);
    promosLabel->defaultSetup(ui::TextAlignment::left);
    // Amounts in a promotion are written with the currency, as the prices beside it.
    promosLabel->promotionWording = [](const std::string& description) { return KovaPriceView::pricedText(description); };
    ElementCustomization::setCustomization(*promosLabel, "Shelf.ProductInfoView.PromotionCellLabel");
    productQtyOnImageLabel->setTextAlignment(ui::TextAlignment::center);
    ThemeBindings::set_font(*productQtyOnImageLabel, std::string("Purchase.ProductCell.ProductCountLabelTextFont"));
    ThemeBindings::set_textColor(*productQtyOnImageLabel, std::string("Shelf.ShelfView.ProductCountLabelTextColor"));
    labelShadow(*productQtyOnImageLabel);
    productSubLabelOnImage->setHidden(true);
    productSubLabelOnImage->setTextAlignment(ui::TextAlignment::center);
    productSubLabelOnImage->setText("");
    ThemeBindings::set_textColor(*productSubLabelOnImage, std::string("Purchase.ProductCell.AverageWeightLabelTextColor"));
    ThemeBindings::set_font(*productSubLabelOnImage, std::string("Purchase.ProductCell.AverageWeightLabelTextFont"));
    productSubLabelOnImage->setAdjustsFontSizeToFitWidth(true);
    labelShadow(*productSubLabelOnImage);
    digitalTicketImageView->setBackgroundColor(ui::Color::clear());
    ThemeBindings::set_image(*digitalTicketImageView, std::string("Purchase.DigitalTicketImage"));
    digitalTicketImageView->setTintColor(ui::Color::black());
    digitalTicketImageView->setAlpha(0);
}

std::string DefaultOrderProductCell::priceText(const std::optional<std::string>& amount) {
    return KovaPriceView::priceText(number(amount.value_or("0.0")).value_or(0));
}

std::string DefaultOrderProductCell::discountText(const std::string& amount) {
    auto discount = KovaPriceView::discountText(std::string_view(amount));
    // A line without letters reads right to left in Hebrew, which puts the minus after the amount
    // ("5.00₪-"): a left-to-right mark keeps it in front.
    if (Utilities::isRTL() && discount.starts_with('-')) discount = "\u200E" + discount;
    return discount;
}

std::string DefaultOrderProductCell::unitKey(std::int64_t measure) {
    switch (measure) {
        case 0: return "General.Measurements.Unit";
        case 1: return "General.Measurements.KgShorty";
        case 2: return "General.Measurements.LiterShortly";
        case 3: return "General.Measurements.LbsShortly";
        default: return "";
    }
}

void DefaultOrderProductCell::clear() {
    productNameLabel->setText("");
    productPriceLabel->setText("");
    productTotalPriceLabel->setText("");
    productQtyOnImageLabel->setText("");
    productSubLabelOnImage->setText("");
    productSubLabelOnImage->setHidden(true);
    productImageView->setImage(Manager::getProductPlaceHolder(false));
    promosLabel->setHidden(true);
}

void DefaultOrderProductCell::setData(const OrderProduct& orderProduct) {
    // A reused row starts empty, so nothing of another line stays on screen.
    clear();
    productTotalPriceLabel->setText(priceText(orderProduct.totalPrice()));
    if (const auto quantity = number(orderProduct.availableQuantity())) {
        productQtyOnImageLabel->setText(DateExtensions::removeZerosFromSuffix(*quantity));
    }
    const auto product = Manager::DBGetProductByID(orderProduct.productId());
    if (!product) {
        productPriceLabel->setText(priceText(orderProduct.unitPrice()));
        return;
    }
    productNameLabel->setText(product->productName());
    const auto unit = unitKey(product->productMeasure());
    const auto price = priceText(orderProduct.unitPrice());
    if (const auto average = product->averageWeightString()) {
        const auto measure = productMeasureTypeFromRaw(product->productMeasure() > 3 ? 0 : product->productMeasure());
        ThemeBindings::_setText(*productPriceLabel, price + " %@%@ | %@-" + *average + " " + (measure ? text(*measure) : "") + " %@%@",
                                {"General.Prepositions.To", unit, "General.Prepositions.As", "General.Prepositions.To",
                                 "General.Measurements.Unit"});
    } else {
        ThemeBindings::_setText(*productPriceLabel, price + " %@%@", {"General.Prepositions.To", unit});
    }
    if (product->productMeasure() == 1 && !product->averageWeightString()) {
        ThemeBindings::set_text(*productSubLabelOnImage, std::string("General.Measurements.KgShorty"));
        productSubLabelOnImage->setHidden(false);
    }
    const auto url = product->imageURLString();
    if (!url.empty()) {
        ImageViewExtensions::LoadOptions options;
        options.showPreloader = true;
        options.placeholderImage = Manager::getProductPlaceHolder(false);
        options.failureImage = Manager::getUnavailableProductImage(false);
        ImageViewExtensions::loadImage(productImageView, url, options);
    }
    const auto promotions = product->productInventoryPromotions();
    if (promotions.empty()) return;
    promosLabel->setHidden(false);
    promosLabel->initPromos(promotions);
    promosLabel->pauseLabel();
    std::weak_ptr<PromosLabel> weak = promosLabel;
    Utilities::delay(3.0, [weak] {
        if (auto label = weak.lock()) label->unpauseLabel();
    });
}

void DefaultOrderProductCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const ui::Float side = bounds.size.width * 0.266 * 0.5;
    mainView->setFrame({side * 0.5, 5, bounds.size.width - side, bounds.size.height - 10});
    const auto card = mainView->bounds();
    const bool rtl = Utilities::isRTL();
    const ui::Float image = card.size.height - 16;
    auto place = [&](ui::View& view, ui::Float x, ui::Float y, ui::Float width, ui::Float height) {
        view.setFrame({rtl ? card.size.width - x - width : x, y, width, height});
    };
    place(*productImageView, 8, 8, image, image);
    place(*productQtyOnImageLabel, 8, 8 + image - 22, image, 20);
    place(*productSubLabelOnImage, 8, 8, image, 18);
    const ui::Float textX = 16 + image;
    const ui::Float totalWidth = 72;
    const ui::Float textWidth = card.size.width - textX - totalWidth - 8;
    place(*productNameLabel, textX, 10, textWidth, 22);
    place(*productPriceLabel, textX, 36, textWidth, 20);
    place(*promosLabel, textX, 62, textWidth, 20);
    place(*productTotalPriceLabel, card.size.width - totalWidth - 8, 10, totalWidth, 22);
    place(*digitalTicketImageView, card.size.width - 28, card.size.height - 28, 20, 20);
    productTotalPriceLabel->setTextAlignment(rtl ? ui::TextAlignment::left : ui::TextAlignment::right);
}

}  // namespace kartova
