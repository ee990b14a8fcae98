#pragma once

#include "foundation/Json.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"
#include "kartova/checkout/views/PurchaseSummaryCardView.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace kartova {

class DefaultPurchaseHeaderSummuryViewCustomLayer;

/// The card that sums up an order's price: title and items, price, discount (with a list of
/// the promotions behind it), up to three gift cards, delivery (with a note), points, total and
/// VAT, and the links to add a gift card or a membership card. It shows the price texts as the
/// server sent them and computes nothing; its layer fills it. Made from its nib only.
class DefaultPurchaseHeaderSummuryView : public PurchaseSummaryCardView,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static constexpr const char* nibName = "DefaultPurchaseHeaderSummuryView";
    static constexpr double panelAnimationDuration = 0.25;

    DefaultPurchaseHeaderSummuryView();
    ~DefaultPurchaseHeaderSummuryView() override;
    const char* typeName() const override { return "DefaultPurchaseHeaderSummuryView"; }

    static std::shared_ptr<DefaultPurchaseHeaderSummuryView> initView();
    static void registerNib(ui::ScreenRegistry& registry);

    void awakeFromNib() override;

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

    std::shared_ptr<DefaultPurchaseHeaderSummuryViewCustomLayer> customLayer;

protected:
    ui::Float promotionsPanelHeight() const override;

private:
    void togglePanel(bool& hiddenFlag, ui::View& panel);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
