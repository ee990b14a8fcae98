#include "kartova/checkout/views/DefaultPurchaseHeaderSummuryView.hpp"

#include "kartova/checkout/DefaultCheckoutDataModel.hpp"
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

// The nib: every outlet of the card, nested as the card lays them out.
std::shared_ptr<ui::View> buildSummaryCardNib(std::any&) {
    auto card = ui::View::make<DefaultPurchaseHeaderSummuryView>();
    auto& c = *card;
    auto& outlets = ui::outletsOf(c);
    const char* owner = DefaultPurchaseHeaderSummuryView::nibName;
    const auto label = [&](std::shared_ptr<ui::Label>& field, const char* name, ui::View& parent) {
        field = ui::View::make<ui::Label>();
        parent.addSubview(field);
        outlets.add(owner, name, field);
    };
    const auto button = [&](std::shared_ptr<ui::Button>& field, const char* name, ui::View& parent) {
        field = ui::View::make<ui::Button>();
        parent.addSubview(field);
        outlets.add(owner, name, field);
    };
    const auto spinner = [&](std::shared_ptr<ui::ActivityIndicatorView>& field, const char* name, ui::View& parent) {
        field = ui::View::make<ui::ActivityIndicatorView>();
        parent.addSubview(field);
        outlets.add(owner, name, field);
    };
    const auto stack = [&](std::shared_ptr<ui::StackView>& field, const char* name, ui::View& parent) {
        field = ui::View::make<ui::StackView>();
        parent.addSubview(field);
        outlets.add(owner, name, field);
    };
    label(c.headerLabel, "headerLabel", c);
    label(c.itemsCountLabel, "itemsCountLabel", c);
    label(c.priceLabel, "priceLabel", c);
    label(c.priceValueLabel, "priceValueLabel", c);
    spinner(c.priceIndicator, "priceIndicator", c);
    label(c.discountLabel, "discountLabel", c);
    label(c.discountValueLabel, "discountValueLabel", c);
    button(c.discountInfoButton, "discountInfoButton", c);
    spinner(c.discountIndicator, "discountIndicator", c);
    c.discountInfoView = ui::View::make<ui::View>();
    c.addSubview(c.discountInfoView);
    outlets.add(owner, "discountInfoView", c.discountInfoView);
    c.discountInfoTableView = ui::View::make<ui::TableView>(ui::Rect{});
    c.discountInfoView->addSubview(c.discountInfoTableView);
    outlets.add(owner, "discountInfoTableView", c.discountInfoTableView);
    stack(c.giftCard1Container, "giftCard1Container", c);
    label(c.giftCard1Label, "giftCard1Label", *c.giftCard1Container);
    label(c.giftCard1ValueLabel, "giftCard1ValueLabel", *c.giftCard1Container);
    button(c.giftCard1DeleteButton, "giftCard1DeleteButton", *c.giftCard1Container);
    stack(c.giftCard2Container, "giftCard2Container", c);
    label(c.giftCard2Label, "giftCard2Label", *c.giftCard2Container);
    label(c.giftCard2ValueLabel, "giftCard2ValueLabel", *c.giftCard2Container);
    button(c.giftCard2DeleteButton, "giftCard2DeleteButton", *c.giftCard2Container);
    stack(c.giftCard3Container, "giftCard3Container", c);
    label(c.giftCard3Label, "giftCard3Label", *c.giftCard3Container);
    label(c.giftCard3ValueLabel, "giftCard3ValueLabel", *c.giftCard3Container);
    button(c.giftCard3DeleteButton, "giftCard3DeleteButton", *c.giftCard3Container);
    label(c.deliveryLabel, "deliveryLabel", c);
    label(c.deliveryValueLabel, "deliveryValueLabel", c);
    button(c.deliveryInfoButton, "deliveryInfoButton", c);
    spinner(c.deliveryIndicator, "deliveryIndicator", c);
    label(c.deliveryInfoView, "deliveryInfoView", c);
    stack(c.additionalInfoContainer, "additionalInfoContainer", c);
    label(c.loyaltyPointsLabel, "loyaltyPointsLabel", *c.additionalInfoContainer);
    label(c.loyaltyPointsValueLabel, "loyaltyPointsValueLabel", *c.additionalInfoContainer);
    button(c.giftCardButton, "giftCardButton", *c.additionalInfoContainer);
    button(c.membershipButton, "membershipButton", *c.additionalInfoContainer);
    label(c.totalLabel, "totalLabel", c);
    label(c.totalValueLabel, "totalValueLabel", c);
    spinner(c.totalIndicator, "totalIndicator", c);
    stack(c.vatContainer, "vatContainer", c);
    label(c.highVATLabel, "highVATLabel", *c.vatContainer);
    label(c.highVATValueLabel, "highVATValueLabel", *c.vatContainer);
    spinner(c.highVATIndicator, "highVATIndicator", *c.vatContainer);
    label(c.lowVATLabel, "lowVATLabel", *c.vatContainer);
    label(c.lowVATValueLabel, "lowVATValueLabel", *c.vatContainer);
    spinner(c.lowVATIndicator, "lowVATIndicator", *c.vatContainer);
    c.topBorderView = ui::View::make<ui::View>();
    c.bottomBorderView = ui::View::make<ui::View>();
    c.addSubview(c.topBorderView);
    c.addSubview(c.bottomBorderView);
    outlets.add(owner, "topBorderView", c.topBorderView);
    outlets.add(owner, "bottomBorderView", c.bottomBorderView);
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
    const auto infoColour = ResourceManager::shared().UIColorBy(K::discountButtonTextColor);
    for (const auto& info : {deliveryInfoButton, discountInfoButton}) {
        info->setTitle(std::string("i"));
        info->setTitleColor(infoColour);
        info->layer().setBorderWidth(1);
        info->layer().setBorderColor(infoColour);
        info->layer().setCornerRadius(9);
    }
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

std::array<DefaultPurchaseHeaderSummuryView::GiftCardRow, 3> DefaultPurchaseHeaderSummuryView::giftCardRows() const {
    return {GiftCardRow{giftCard1Label.get(), giftCard1ValueLabel.get(), giftCard1Container.get()},
            GiftCardRow{giftCard2Label.get(), giftCard2ValueLabel.get(), giftCard2Container.get()},
            GiftCardRow{giftCard3Label.get(), giftCard3ValueLabel.get(), giftCard3Container.get()}};
}

void DefaultPurchaseHeaderSummuryView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!headerLabel) return;
    const auto width = bounds().size.width;
    const bool rtl = Utilities::isRTL();
    const auto leading = rtl ? ui::TextAlignment::right : ui::TextAlignment::left;
    const auto trailing = rtl ? ui::TextAlignment::left : ui::TextAlignment::right;
    // Frames are worked out left to right and mirrored for right-to-left languages.
    const auto place = [&](ui::View& view, ui::Float x, ui::Float y, ui::Float w, ui::Float h, ui::Float within) {
        view.setFrame({rtl ? within - x - w : x, y, w, h});
    };
    const ui::Float inner = width - 32;
    const ui::Float half = inner / 2;
    const auto row = [&](ui::Label& title, ui::Label& value, ui::Float y, ui::Float h) {
        place(title, 16, y, half + 20, h, width);
        place(value, 16 + half, y, half, h, width);
        title.setTextAlignment(leading);
        value.setTextAlignment(trailing);
    };
    row(*headerLabel, *itemsCountLabel, 12, 28);
    topBorderView->setFrame({16, 48, inner, topBorderHeight});
    ui::Float y = 58;
    row(*priceLabel, *priceValueLabel, y, 28);
    y += 28;
    row(*discountLabel, *discountValueLabel, y, 28);
    place(*discountInfoButton, 16 + half - 4, y + 5, 18, 18, width);
    y += 28;
    if (!isPromoContainerHidden && customLayer) {
        const auto height = customLayer->getPromoTableViewContentHeight();
        discountInfoView->setFrame({16, y, inner, height});
        discountInfoTableView->setFrame({0, 4, inner, std::max<ui::Float>(0, height - 8)});
        y += height;
    }
    for (const auto& gift : giftCardRows()) {
        if (gift.container->isHidden()) continue;
        gift.container->setFrame({16, y, inner, giftCardRowHeight});
        // The title takes what the amount and the remove button leave.
        const ui::Float amount = 80;
        place(*gift.title, 0, 0, inner - amount - 28, giftCardRowHeight, inner);
        place(*gift.value, inner - amount - 28, 0, amount, giftCardRowHeight, inner);
        gift.title->setTextAlignment(leading);
        gift.value->setTextAlignment(trailing);
        for (const auto& view : gift.container->subviews()) {
            if (dynamic_cast<ui::Button*>(view.get())) place(*view, inner - 24, 3, 22, 22, inner);
        }
        y += giftCardRowHeight;
    }
    row(*deliveryLabel, *deliveryValueLabel, y, 28);
    place(*deliveryInfoButton, 16 + half - 4, y + 5, 18, 18, width);
    y += 28;
    if (!isDeliveryContainderHidden) {
        deliveryInfoView->setFrame({16, y, inner, deliveryNoteHeight});
        y += deliveryNoteHeight;
    }
    y += 6;
    additionalInfoContainer->setFrame({16, y, inner, 76});
    place(*loyaltyPointsLabel, 0, 0, half + 20, 22, inner);
    place(*loyaltyPointsValueLabel, half, 0, half, 22, inner);
    loyaltyPointsLabel->setTextAlignment(leading);
    loyaltyPointsValueLabel->setTextAlignment(trailing);
    place(*giftCardButton, 0, 22, inner, 27, inner);
    place(*membershipButton, 0, 49, inner, 27, inner);
    const auto linkAlignment = rtl ? ui::ContentHorizontalAlignment::right : ui::ContentHorizontalAlignment::left;
    giftCardButton->setContentHorizontalAlignment(linkAlignment);
    membershipButton->setContentHorizontalAlignment(linkAlignment);
    y += 76 + 10;
    bottomBorderView->setFrame({16, y, inner, bottomBorderHeight});
    y += bottomBorderHeight + 8;
    row(*totalLabel, *totalValueLabel, y, 40);
    y += 44;
    vatContainer->setFrame({16, y, inner, 44});
    place(*lowVATLabel, 0, 0, half, 22, inner);
    place(*lowVATValueLabel, half, 0, half, 22, inner);
    place(*highVATLabel, 0, 22, half, 22, inner);
    place(*highVATValueLabel, half, 22, half, 22, inner);
    for (auto* title : {lowVATLabel.get(), highVATLabel.get()}) title->setTextAlignment(leading);
    for (auto* value : {lowVATValueLabel.get(), highVATValueLabel.get()}) value->setTextAlignment(trailing);
}

void DefaultPurchaseHeaderSummuryView::setItemsCountLabel(std::int64_t count) {
    ThemeBindings::_setText(*itemsCountLabel, std::to_string(count) + " %@", {SummaryCardTexts::items});
}

void DefaultPurchaseHeaderSummuryView::reloadPriceData() {
    if (!customLayer) return;
    const auto purchase = customLayer->purchaseObject();
    if (!purchase->prices) return;
    const auto& prices = *purchase->prices;
    priceValueLabel->setText(prices.total);
    deliveryValueLabel->setText(prices.delivery);
    discountValueLabel->setText(prices.discount);
    loyaltyPointsValueLabel->setText(prices.points);
    totalValueLabel->setText(prices.final);
    lowVATValueLabel->setText(prices.lowVAT);
    highVATValueLabel->setText(prices.highVAT);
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

ui::Float DefaultPurchaseHeaderSummuryView::getGiftCardsContainerHeight() const {
    ui::Float height = 0;
    for (const auto& gift : giftCardRows()) {
        if (!gift.container->isHidden()) height += giftCardRowHeight;
    }
    return height;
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
