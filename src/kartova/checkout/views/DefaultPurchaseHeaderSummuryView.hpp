#pragma once

#include "foundation/Json.hpp"
#include "ui/views/TableView.hpp"
#include "ui/views/View.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace kartova::ui {
class ActivityIndicatorView;
class Button;
class Label;
class ScreenRegistry;
class StackView;
}  // namespace kartova::ui

namespace kartova {

class DefaultPurchaseHeaderSummuryViewCustomLayer;

/// The card that sums up an order's price: title and items, price, discount (with a list of
/// the promotions behind it), up to three gift cards, delivery (with a note), points, total and
/// VAT, and the links to add a gift card or a membership card. It shows the price texts as the
/// server sent them and computes nothing; its layer fills it. Made from its nib only.
class DefaultPurchaseHeaderSummuryView : public ui::View,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static constexpr const char* nibName = "DefaultPurchaseHeaderSummuryView";
    static constexpr ui::Float giftCardRowHeight = 28;
    static constexpr ui::Float deliveryNoteHeight = 38;
    /// The card's own height with both panels closed and no gift card.
    static constexpr ui::Float fixedHeight = 354;
    static constexpr double panelAnimationDuration = 0.25;

    DefaultPurchaseHeaderSummuryView();
    ~DefaultPurchaseHeaderSummuryView() override;
    const char* typeName() const override { return "DefaultPurchaseHeaderSummuryView"; }

    static std::shared_ptr<DefaultPurchaseHeaderSummuryView> initView();
    static void registerNib(ui::ScreenRegistry& registry);

    void awakeFromNib() override;
    void layoutSubviews() override;

    /// "<count> " and the items text.
    void setItemsCountLabel(std::int64_t count);
    /// The checkout's price texts unchanged; nothing changes while it has none.
    void reloadPriceData();
    /// The promotions button shows while the checkout has promotions.
    void reloadPromotions();
    /// The summary page's look: links, info buttons, VAT and extra rows fade out but keep their
    /// place. There is no way back.
    void summuryState();
    void clearGiftCardUI(long withNumber);
    void addGiftCard(long index, const Json& params);
    /// 28 for each gift-card row shown.
    ui::Float getGiftCardsContainerHeight() const;

    void tapInfoDiscountButton();
    void tapInfoDeliveryButton();
    void tapDiscountButton();
    void tapAttachCardButton();
    void removeGiftCard(ui::Button& sender);

    // Promotions table.
    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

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
    std::shared_ptr<DefaultPurchaseHeaderSummuryViewCustomLayer> customLayer;

private:
    struct GiftCardRow {
        ui::Label* title;
        ui::Label* value;
        ui::StackView* container;
    };
    std::array<GiftCardRow, 3> giftCardRows() const;
    void togglePanel(bool& hiddenFlag, ui::View& panel);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
