#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
#include "kartova/checkout/DefaultCheckoutPriceObject.hpp"
#include "kartova/checkout/DefaultCheckoutViewCustomLayer.hpp"
#include "kartova/checkout/DefaultPurchaseCustomizationLayer.hpp"
#include "kartova/checkout/DefaultPurchaseHeaderSummuryViewCustomLayer.hpp"
#include "kartova/elements/extensions/ViewDecorations.hpp"
#include "kartova/keys/TextKeysCheckout.hpp"
#include "kartova/keys/ThemeKeysCheckout.hpp"
#include "kartova/resources/ResourceManager.hpp"
#include "kartova/resources/ThemeBindings.hpp"
#include "kartova/util/Utilities.hpp"
#include "ui/controllers/ScreenRegistry.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"

#include <any>

namespace kartova {
namespace {

using SummaryCardKeys = PurchaseTheme::OrderTopSummuryCell;
using SummaryCardTexts = PurchaseLocalized::CheckOutCell;

constexpr const char* summaryCardAmountPlaceholder = "0.00";
constexpr const char* summaryCardPointsPlaceholder = "0 points";

std::shared_ptr<ui::View> buildSummaryCardNib(std::any&) {
    auto card = ui::View::make<DefaultPurchaseHeaderSummuryView>();
    PurchaseSummaryCardView::buildOutlets(*card, DefaultPurchaseHeaderSummuryView::nibName);
    return card;
}

// A link: the text of `key`, underlined, in the link font and colour, looked up once.
ui::AttributedString summaryCardLink(const char* key) {
    auto& resources = ResourceManager::shared();
    ui::TextAttributes attributes;
    attributes.font = resources.UIFontBy(SummaryCardKeys::discountButtonTextFont);
    attributes.foregroundColor = resources.UIColorBy(SummaryCardKeys::discountButtonTextColor);
    attributes.underlineStyle = ui::UnderlineStyle::single;
    return ui::AttributedString(resources.LocalizedStringBy(key), attributes);
}

void summaryCardStyle(ui::Label& label, const char* font, const char* colour, ui::TextAlignment alignment) {
    ThemeBindings::set_font(label, font);
    ThemeBindings::set_textColor(label, colour);
    label.setTextAlignment(alignment);
}

}  // namespace

DefaultPurchaseHeaderSummuryView::DefaultPurchaseHeaderSummuryView() {
    if (const auto purchase = DefaultPurchaseCustomizationLayer::current()) customLayer = purchase->headerSummuryViewCustomLayer;
}

DefaultPurchaseHeaderSummuryView::~DefaultPurchaseHeaderSummuryView() {
    *alive_ = false;
    if (discountInfoTableView) {
        discountInfoTableView->setDataSource(nullptr);
        discountInfoTableView->setDelegate(nullptr);
    }
}

void DefaultPurchaseHeaderSummuryView::registerNib(ui::ScreenRegistry& registry) {
    if (!registry.hasNib(nibName)) registry.registerNib(nibName, buildSummaryCardNib);
}

std::shared_ptr<DefaultPurchaseHeaderSummuryView> DefaultPurchaseHeaderSummuryView::initView() {
    auto& registry = ui::ScreenRegistry::shared();
    registerNib(registry);
    return registry.loadNib<DefaultPurchaseHeaderSummuryView>(nibName);
}

void DefaultPurchaseHeaderSummuryView::awakeFromNib() {
    ui::View::awakeFromNib();
    if (customLayer) customLayer->controll = std::static_pointer_cast<DefaultPurchaseHeaderSummuryView>(shared_from_this());
    setBackgroundColor(ui::Color::white());
    ViewExtensions::setCardView(*this, 5, 2, {0.5, 1.0}, 0.35f, ui::Color::black());

    using K = SummaryCardKeys;
    using T = SummaryCardTexts;
    const auto left = ui::TextAlignment::left;
    const auto right = ui::TextAlignment::right;
    summaryCardStyle(*headerLabel, K::summuryLabelTextFont, K::summuryLabelTextColor, left);
    ThemeBindings::set_text(*headerLabel, T::summuryLabelText);
    summaryCardStyle(*itemsCountLabel, K::itemsTextFont, K::itemsTextColor, right);
    for (const auto* title : {&priceLabel, &discountLabel, &giftCard1Label, &giftCard2Label, &giftCard3Label, &deliveryLabel}) {
        summaryCardStyle(**title, K::labelsTextFontLeftSide, K::labelsTextColorLeftSide, left);
    }
    // There is no right-side colour: values take the titles' colour.
    for (const auto* value : {&priceValueLabel, &discountValueLabel, &giftCard1ValueLabel, &giftCard2ValueLabel,
                              &giftCard3ValueLabel, &deliveryValueLabel}) {
        summaryCardStyle(**value, K::labelsTextFontRightSide, K::labelsTextColorLeftSide, right);
        (*value)->setText(std::string(summaryCardAmountPlaceholder));
    }
    ThemeBindings::set_text(*priceLabel, T::priceLabel);
    ThemeBindings::set_text(*discountLabel, T::discountLabel);
    ThemeBindings::set_text(*deliveryLabel, T::deliveryLabel);
    for (const auto& spinner : {totalIndicator, priceIndicator, discountIndicator, highVATIndicator, lowVATIndicator,
                                deliveryIndicator}) {
        spinner->setHidden(true);
    }
    for (const auto& row : {giftCard1Container, giftCard2Container, giftCard3Container}) row->setHidden(true);
    discountInfoView->setHidden(true);
    deliveryInfoView->setHidden(true);

    ThemeBindings::setT_backgroundColor(*topBorderView, K::bordersColor);
    ThemeBindings::setT_backgroundColor(*bottomBorderView, K::bordersColor);
    topBorderHeight = 2;
    bottomBorderHeight = 2;

    std::weak_ptr<bool> alive = alive_;
    const auto action = [this, alive](void (DefaultPurchaseHeaderSummuryView::*method)()) {
        return [this, alive, method](ui::Control&) {
            if (alive.lock()) (this->*method)();
        };
    };
    // A small ringed "i" in the links' colour.
    styleInfoButtons(ResourceManager::shared().UIColorBy(K::discountButtonTextColor));
    deliveryInfoButton->addTarget(this, action(&DefaultPurchaseHeaderSummuryView::tapInfoDeliveryButton), ui::touchUpInside);
    discountInfoButton->addTarget(this, action(&DefaultPurchaseHeaderSummuryView::tapInfoDiscountButton), ui::touchUpInside);
    discountInfoButton->setHidden(true);

    giftCardButton->setAttributedTitle(summaryCardLink(T::discountButton), ui::controlStateNormal);
    giftCardButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    giftCardButton->addTarget(this, action(&DefaultPurchaseHeaderSummuryView::tapDiscountButton), ui::touchUpInside);
    membershipButton->setAttributedTitle(summaryCardLink(T::attachMembershipCard), ui::controlStateNormal);
    membershipButton->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
    membershipButton->setContentVerticalAlignment(ui::ContentVerticalAlignment::bottom);
    membershipButton->addTarget(this, action(&DefaultPurchaseHeaderSummuryView::tapAttachCardButton), ui::touchUpInside);

    summaryCardStyle(*totalValueLabel, K::totalPriceTextFont, K::totalPriceTextColor, right);
    totalValueLabel->setText(std::string(summaryCardAmountPlaceholder));
    totalValueLabel->setAdjustsFontSizeToFitWidth(true);
    summaryCardStyle(*totalLabel, K::totalPriceTextFont, K::totalPriceTextColor, left);
    ThemeBindings::set_text(*totalLabel, T::totalLabel);

    summaryCardStyle(*loyaltyPointsLabel, K::smallLabelsTextFont, K::smallLabelsTextColor, left);
    ThemeBindings::set_text(*loyaltyPointsLabel, T::couldEarnPoints);
    summaryCardStyle(*loyaltyPointsValueLabel, K::smallLabelsTextFont, K::smallLabelsTextColor, right);
    loyaltyPointsValueLabel->setText(std::string(summaryCardPointsPlaceholder));

    for (const auto& [title, value, key] : {std::tuple{lowVATLabel, lowVATValueLabel, T::lowVAT},
                                            std::tuple{highVATLabel, highVATValueLabel, T::highVAT}}) {
        ThemeBindings::set_text(*title, key);
        summaryCardStyle(*title, K::smallestLabelsTextFont, K::smallestLabelsTextColor, left);
        summaryCardStyle(*value, K::smallestLabelsTextFont, K::smallestLabelsTextColor, right);
        value->setText(std::string(summaryCardAmountPlaceholder));
    }

    long tag = 0;
    for (const auto& remove : {giftCard1DeleteButton, giftCard2DeleteButton, giftCard3DeleteButton}) {
        remove->setImage(Utilities::getImage("Velmstad_X"), ui::controlStateNormal);
        remove->setTag(tag++);
        remove->addTarget(this, [this, alive](ui::Control& sender) {
            if (!alive.lock()) return;
            if (auto* button = dynamic_cast<ui::Button*>(&sender)) removeGiftCard(*button);
        }, ui::touchUpInside);
    }

    summaryCardStyle(*deliveryInfoView, K::smallLabelsTextFont, K::smallLabelsTextColor, ui::TextAlignment::center);
    deliveryInfoView->setNumberOfLines(2);
    ThemeBindings::set_text(*deliveryInfoView, T::deliveryInfo);

    discountInfoTableView->setDataSource(this);
    discountInfoTableView->setDelegate(this);
    discountInfoTableView->setShowsVerticalScrollIndicator(false);
    if (customLayer) customLayer->registerPromoCell();
    ui::setAccessibilityIdentifiers(*this);
}

void DefaultPurchaseHeaderSummuryView::setItemsCountLabel(std::int64_t count) {
    ThemeBindings::_setText(*itemsCountLabel, std::to_string(count) + " %@", {SummaryCardTexts::items});
}

void DefaultPurchaseHeaderSummuryView::reloadPriceData() {
    if (!customLayer) return;
    const auto purchase = customLayer->purchaseObject();
    if (!purchase->prices) return;
    const auto& prices = *purchase->prices;
    // The server's bare amounts, written as the checkout page before this one writes them. A
    // line without letters reads right to left in Hebrew, which would carry the sign (and a
    // discount's minus) past the digits: a left-to-right mark keeps them in front, as there.
    const std::string lead = Utilities::isRTL() ? "\u200E" : "";
    const auto marked = [&](const std::string& written) { return written.empty() ? written : lead + written; };
    const auto amount = [&](const std::string& text) { return marked(DefaultCheckoutPriceObject::amountText(text)); };
    priceValueLabel->setText(amount(prices.total));
    deliveryValueLabel->setText(amount(prices.delivery));
    discountValueLabel->setText(marked(DefaultCheckoutPriceObject::discountText(prices.discount)));
    loyaltyPointsValueLabel->setText(prices.points);
    totalValueLabel->setText(amount(prices.final));
    lowVATValueLabel->setText(amount(prices.lowVAT));
    highVATValueLabel->setText(amount(prices.highVAT));
}

void DefaultPurchaseHeaderSummuryView::reloadPromotions() {
    const bool any = customLayer && !customLayer->purchaseObject()->promos.empty();
    discountInfoButton->setHidden(!any);
    if (any) discountInfoTableView->reloadData();
}

void DefaultPurchaseHeaderSummuryView::summuryState() {
    for (ui::View* view : {static_cast<ui::View*>(discountInfoButton.get()), static_cast<ui::View*>(deliveryInfoButton.get()),
                           static_cast<ui::View*>(giftCardButton.get()), static_cast<ui::View*>(membershipButton.get()),
                           static_cast<ui::View*>(vatContainer.get()), static_cast<ui::View*>(additionalInfoContainer.get())}) {
        view->setAlpha(0);
    }
}

void DefaultPurchaseHeaderSummuryView::clearGiftCardUI(long withNumber) {
    if (withNumber < 0 || withNumber > 2) return;
    const auto gift = giftCardRows()[static_cast<std::size_t>(withNumber)];
    gift.container->setHidden(true);
    gift.title->setText(std::string());
    gift.value->setText(std::string());
    setNeedsLayout();
}

void DefaultPurchaseHeaderSummuryView::addGiftCard(long index, const Json& params) {
    if (index < 0 || index > 2 || !customLayer) return;
    const auto gift = giftCardRows()[static_cast<std::size_t>(index)];
    gift.container->setHidden(false);
    gift.title->setText(customLayer->giftCardLabelText(params));
    gift.value->setText(customLayer->giftCardValueLabelText(params));
    setNeedsLayout();
}

ui::Float DefaultPurchaseHeaderSummuryView::promotionsPanelHeight() const {
    return customLayer ? customLayer->getPromoTableViewContentHeight() : 0;
}

void DefaultPurchaseHeaderSummuryView::togglePanel(bool& hiddenFlag, ui::View& panel) {
    const bool closing = !hiddenFlag;
    hiddenFlag = !hiddenFlag;
    std::weak_ptr<bool> alive = alive_;
    auto* target = &panel;
    const auto resizeHeader = [](std::function<void()> completion) {
        const auto purchase = DefaultPurchaseCustomizationLayer::current();
        if (purchase && purchase->checkoutLayer) {
            purchase->checkoutLayer->doHeaderSizeChanges(std::move(completion));
        } else if (completion) {
            completion();
        }
    };
    if (closing) {
        ui::View::animate(
            panelAnimationDuration, 0, 0,
            [target, alive] {
                if (!alive.lock()) return;
                target->setAlpha(0);
                target->setHidden(true);
            },
            [this, alive, resizeHeader](bool) {
                if (!alive.lock()) return;
                setNeedsLayout();
                resizeHeader(nullptr);
            });
        return;
    }
    setNeedsLayout();
    resizeHeader([target, alive] {
        if (!alive.lock()) return;
        ui::View::animate(panelAnimationDuration, 0, 0, [target, alive] {
            if (!alive.lock()) return;
            target->setHidden(false);
            target->setAlpha(1);
        });
    });
}

void DefaultPurchaseHeaderSummuryView::tapInfoDiscountButton() { togglePanel(isPromoContainerHidden, *discountInfoView); }

void DefaultPurchaseHeaderSummuryView::tapInfoDeliveryButton() { togglePanel(isDeliveryContainderHidden, *deliveryInfoView); }

void DefaultPurchaseHeaderSummuryView::tapDiscountButton() {
    if (customLayer) customLayer->tapGiftCardLink();
}

void DefaultPurchaseHeaderSummuryView::tapAttachCardButton() {
    if (customLayer) customLayer->tapMembershipLink();
}

void DefaultPurchaseHeaderSummuryView::removeGiftCard(ui::Button& sender) {
    const long tag = sender.tag();
    clearGiftCardUI(tag);
    if (customLayer) customLayer->removeGiftCard(tag);
}

long DefaultPurchaseHeaderSummuryView::numberOfSections(ui::TableView& tableView) {
    return customLayer ? customLayer->numberOfSections(tableView) : 0;
}

long DefaultPurchaseHeaderSummuryView::numberOfRowsInSection(ui::TableView& tableView, long section) {
    return customLayer ? customLayer->numberOfRowsInSection(section, tableView) : 0;
}

std::shared_ptr<ui::TableViewCell> DefaultPurchaseHeaderSummuryView::cellForRowAt(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
    if (!customLayer) return ui::View::make<ui::TableViewCell>();
    return customLayer->cellForRow(tableView, indexPath);
}

std::optional<ui::Float> DefaultPurchaseHeaderSummuryView::heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    return customLayer ? customLayer->heightForRow(indexPath) : DefaultPurchaseHeaderSummuryViewCustomLayer::promoRowHeight;
}

}  // namespace kartova
