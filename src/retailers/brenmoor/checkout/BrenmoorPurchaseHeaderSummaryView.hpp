#pragma once

#include "kartova/checkout/views/CheckoutAmountsView.hpp"
#include "ui/core/UiForward.hpp"

#include <array>
#include <cstdint>
#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;
class DotsIndicatorView;

/// Brenmoor's price card in the checkout table's header, for every variant: a title and the
/// number of units, then price, discount and delivery, and the total, each amount after the
/// platform's currency symbol. Four dot loaders run over the amounts while the checkout's
/// prices are worked out. Made from its nib only.
class BrenmoorPurchaseHeaderSummaryView : public CheckoutAmountsView {
public:
    BrenmoorPurchaseHeaderSummaryView();
    const char* typeName() const override { return "BrenmoorPurchaseHeaderSummaryView"; }

    /// The nib under `CheckoutAmountsView::nibName`, for the checkout header to load.
    static void registerNib(ui::ScreenRegistry& registry);
    static std::shared_ptr<BrenmoorPurchaseHeaderSummaryView> initializeView();

    /// Set up, then the loaders run until the first price result.
    void awakeFromNib() override;
    void layoutSubviews() override;

    /// The checkout in progress: the first of the manager's, or a fresh empty one.
    std::shared_ptr<DefaultCheckoutDataModel> purchaseObject() const;
    /// Units of the checkout, problematic products left out; 0 without a product set.
    std::int64_t productsQty() const;

    virtual void setupUI();
    virtual void setupTitleLabel();
    virtual void setupItemsCountLabel();
    virtual void setupTitleLabels();
    virtual void setupValueLabels();
    virtual void setupTotalRightLabel();
    virtual void setupTotalLeftLabel();
    virtual void setupSeparatorViews();
    virtual void setupDiscountInfoLabel();
    virtual void setupActivityIndicators();

    void showActivityIndicators() override;
    void hideActivityIndicators() override;
    /// The unit count (following language changes), then the four amounts when the checkout
    /// has prices; without them the amounts keep what they showed.
    void setData() override;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> itemsCountLabel;
    std::shared_ptr<ui::View> topSeparatorView;
    std::shared_ptr<ui::Label> priceTitleLabel;
    std::shared_ptr<ui::Label> priceValueLabel;
    std::shared_ptr<ui::Label> discountTitleLabel;
    std::shared_ptr<ui::Label> discountValueLabel;
    std::shared_ptr<ui::Label> deliveryTitleLabel;
    std::shared_ptr<ui::Label> deliveryValueLabel;
    std::shared_ptr<ui::Label> totalTitleLabel;
    std::shared_ptr<ui::Label> totalValueLabel;
    std::shared_ptr<ui::View> bottomSeparatorView;
    /// Kept hidden: nothing shows it.
    std::shared_ptr<ui::Label> discountTotalInfo;
    std::shared_ptr<DotsIndicatorView> dotsIndicatorView1;
    std::shared_ptr<DotsIndicatorView> dotsIndicatorView2;
    std::shared_ptr<DotsIndicatorView> dotsIndicatorView3;
    std::shared_ptr<DotsIndicatorView> dotsIndicatorView4;

private:
    std::array<DotsIndicatorView*, 4> indicators() const;
};

/// The checkout table's header with Brenmoor's price card, registered as
/// "Brenmoor/BrenmoorPurchaseHeaderSummaryView" for drawing.
void registerBrenmoorCheckoutHeaderScreens(ui::ScreenRegistry& registry);

}  // namespace kartova
