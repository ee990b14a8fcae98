#include "kartova/checkout/views/PurchaseSummaryCardView.hpp"

#include "kartova/util/Utilities.hpp"
#include "ui/controls/ActivityIndicatorView.hpp"
#include "ui/controls/Button.hpp"
#include "ui/layout/StackView.hpp"
#include "ui/text/Label.hpp"
#include "ui/views/Outlets.hpp"
#include "ui/views/TableView.hpp"

#include <algorithm>

namespace kartova {

void PurchaseSummaryCardView::buildOutlets(PurchaseSummaryCardView& card, const char* nibName) {
    auto& c = card;
    auto& outlets = ui::outletsOf(c);
    const char* owner = nibName;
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
}

std::array<PurchaseSummaryCardView::GiftCardRow, 3> PurchaseSummaryCardView::giftCardRows() const {
    return {GiftCardRow{giftCard1Label.get(), giftCard1ValueLabel.get(), giftCard1Container.get()},
            GiftCardRow{giftCard2Label.get(), giftCard2ValueLabel.get(), giftCard2Container.get()},
            GiftCardRow{giftCard3Label.get(), giftCard3ValueLabel.get(), giftCard3Container.get()}};
}

void PurchaseSummaryCardView::layoutSubviews() {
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
    if (!isPromoContainerHidden) {
        const auto height = promotionsPanelHeight();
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

ui::Float PurchaseSummaryCardView::getGiftCardsContainerHeight() const {
    ui::Float height = 0;
    for (const auto& gift : giftCardRows()) {
        if (!gift.container->isHidden()) height += giftCardRowHeight;
    }
    return height;
}

}  // namespace kartova
