#pragma once

#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <array>
#include <memory>

namespace kartova {

/// The rows of a price summary card and their layout, shared by the checkout's card and the
/// order-history panel: title and items, price, discount with its promotions panel, up to three
/// gift-card rows, delivery with its note, points and links, total and VAT. Rows mirror in
/// right-to-left languages; the open panels and shown gift cards push the rows below them down.
class PurchaseSummaryCardView : public ui::View {
public:
    static constexpr ui::Float giftCardRowHeight = 28;
    static constexpr ui::Float deliveryNoteHeight = 38;
    /// The card's own height with both panels closed and no gift card.
    static constexpr ui::Float fixedHeight = 354;

    void layoutSubviews() override;
    /// 28 for each gift-card row shown.
    ui::Float getGiftCardsContainerHeight() const;
    /// Makes every outlet of `card`, nested as the card lays them out, under the owner `nibName`.
    static void buildOutlets(PurchaseSummaryCardView& card, const char* nibName);

    std::shared_ptr<ui::Label> headerLabel, itemsCountLabel;
    std::shared_ptr<ui::Label> priceLabel, priceValueLabel;
    std::shared_ptr<ui::ActivityIndicatorView> priceIndicator;
    std::shared_ptr<ui::Label> discountLabel, discountValueLabel;
    std::shared_ptr<ui::Button> discountInfoButton;
    std::shared_ptr<ui::ActivityIndicatorView> discountIndicator;
    std::shared_ptr<ui::View> discountInfoView;
    std::shared_ptr<ui::TableView> discountInfoTableView;
    std::shared_ptr<ui::Label> giftCard1Label, giftCard1ValueLabel;
    std::shared_ptr<ui::Button> giftCard1DeleteButton;
    std::shared_ptr<ui::StackView> giftCard1Container;
    std::shared_ptr<ui::Label> giftCard2Label, giftCard2ValueLabel;
    std::shared_ptr<ui::Button> giftCard2DeleteButton;
    std::shared_ptr<ui::StackView> giftCard2Container;
    std::shared_ptr<ui::Label> giftCard3Label, giftCard3ValueLabel;
    std::shared_ptr<ui::Button> giftCard3DeleteButton;
    std::shared_ptr<ui::StackView> giftCard3Container;
    std::shared_ptr<ui::Label> deliveryLabel, deliveryValueLabel;
    std::shared_ptr<ui::Button> deliveryInfoButton;
    std::shared_ptr<ui::ActivityIndicatorView> deliveryIndicator;
    std::shared_ptr<ui::Label> deliveryInfoView;
    std::shared_ptr<ui::Label> loyaltyPointsLabel, loyaltyPointsValueLabel;
    std::shared_ptr<ui::Button> giftCardButton, membershipButton;
    std::shared_ptr<ui::Label> totalLabel, totalValueLabel;
    std::shared_ptr<ui::ActivityIndicatorView> totalIndicator;
    std::shared_ptr<ui::Label> highVATLabel, highVATValueLabel;
    std::shared_ptr<ui::ActivityIndicatorView> highVATIndicator;
    std::shared_ptr<ui::Label> lowVATLabel, lowVATValueLabel;
    std::shared_ptr<ui::ActivityIndicatorView> lowVATIndicator;
    std::shared_ptr<ui::View> topBorderView;
    ui::Float topBorderHeight = 0;
    std::shared_ptr<ui::View> bottomBorderView;
    ui::Float bottomBorderHeight = 0;
    bool isPromoContainerHidden = true;
    bool isDeliveryContainderHidden = true;
    std::shared_ptr<ui::StackView> vatContainer;
    std::shared_ptr<ui::StackView> additionalInfoContainer;

protected:
    struct GiftCardRow {
        ui::Label* title;
        ui::Label* value;
        ui::StackView* container;
    };
    std::array<GiftCardRow, 3> giftCardRows() const;
    /// Draws the delivery and discount info buttons as a small ringed "i" in `colour`.
    void styleInfoButtons(const ui::Color& colour);
    /// The promotions panel's height while it is open.
    virtual ui::Float promotionsPanelHeight() const = 0;
};

}  // namespace kartova
