#pragma once

#include "kartova/analytics/AnalyticsEvent.hpp"
#include "kartova/carts/Order.hpp"
#include "kartova/checkout/Purchase.hpp"
#include "kartova/checkout/views/PurchaseSummaryCardView.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/TableView.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kartova {


/// Told of every tap of the order-history price panel.
class PurchaseHeaderSummuryViewDelegate {
public:
    virtual ~PurchaseHeaderSummuryViewDelegate() = default;
    virtual void didTapInfoDeliveryButton() = 0;
    virtual void didTapInfoDiscountButton() = 0;
    virtual void didTapAttachCardButton() = 0;
    virtual void didTapDiscountButton() = 0;
    /// The removed row's caption tag, in decimal.
    virtual void didRemoveGiftCard(const std::string& tag) = 0;
    /// The panel's height changed; the panel itself never says so.
    virtual void didChangeHeight() {}
};

/// The price panel of a purchase or of a placed order, for the order history: the same rows as
/// the checkout's card, filled from a `Purchase` or an `Order`. It opens and closes its two
/// panels and hides removed gift-card rows itself; everything else goes to its delegate.
/// Made from its nib only.
class PurchaseHeaderSummuryView : public PurchaseSummaryCardView,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr const char* nibName = "PurchaseHeaderSummuryView";
    static constexpr ui::Float promoRowHeight = 15;

    ~PurchaseHeaderSummuryView() override;
    const char* typeName() const override { return "PurchaseHeaderSummuryView"; }

    static std::shared_ptr<PurchaseHeaderSummuryView> initSummuryView(std::optional<AnalyticsContext> analyticsContext);
    static void registerNib(ui::ScreenRegistry& registry);

    void awakeFromNib() override;
    /// Amounts with the purchase's currency symbol and two decimals, its promotions and up to
    /// three gift cards (used amount), its item count.
    void setData(const Purchase& purchase);
    /// The order's price summary texts with the platform's currency symbol and its item count;
    /// no promotions or gift cards.
    void setData(const Order& order);
    /// -1 stands for `productsQty`.
    void setupItemsLabel(std::int64_t count);

    void tapInfoDeliveryButton();
    void tapInfoDiscountButton();
    void tapDiscountButton();
    void tapAttachCardButton();
    void removeGiftCard1() { removeGiftCard(0); }
    void removeGiftCard2() { removeGiftCard(1); }
    void removeGiftCard3() { removeGiftCard(2); }

    long numberOfSections(ui::TableView& tableView) override;
    long numberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    std::int64_t productsQty = 0;
    bool isMembershipViewHidden = true;
    bool isGiftCardViewHidden = true;
    bool isGiftCard1Hidden = true;
    bool isGiftCard2Hidden = true;
    bool isGiftCard3Hidden = true;
    std::optional<AnalyticsContext> analyticsContext;
    std::optional<Purchase> purchaseObject;
    std::optional<Order> orderObject;
    std::weak_ptr<PurchaseHeaderSummuryViewDelegate> delegate;

protected:
    ui::Float promotionsPanelHeight() const override;

private:
    void removeGiftCard(long row);
    bool& giftCardHiddenFlag(long row);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kartova
