#pragma once

#include "kartova/checkout/views/PurchaseTableHeader.hpp"

#include <memory>
#include <optional>

namespace kartova {

class CheckoutAmountsView;
class DefaultPurchaseTableViewHeaderCustomizationLayer;

/// The checkout table's header: the top strip with the retailer's logo and title over the
/// retailer's price card. It sizes itself for a page with or without the floating bar.
class DefaultPurchaseTableViewHeader : public PurchaseTableHeader {
public:
    /// Height under the top strip with the floating bar, and the whole height without it.
    static constexpr ui::Float summaryAreaHeight = 260;
    static constexpr ui::Float heightWithoutFloatingBar = 268;

    DefaultPurchaseTableViewHeader();
    explicit DefaultPurchaseTableViewHeader(const ui::Rect& frame);
    const char* typeName() const override { return "DefaultPurchaseTableViewHeader"; }

    /// Makes itself its layer's header and builds the top strip and the price card (the one
    /// its layer makes).
    virtual void setupUI();
    /// Height and layout: with the bar the strip's height + 260 (the card 4 below the strip),
    /// without it 268 with the strip hidden and the card 4 below the top; always the screen's
    /// width, the card 16 narrower and centred. A later call replaces the earlier layout.
    virtual void setupHeaderSize(bool withFloatingNavBar);
    void setupTopViewPositionWithFloatingBar() override;
    void setupSummuryViewPositionWithFloatingBar() override;
    void setupSummuryViewPosition() override;

    std::shared_ptr<CheckoutAmountsView> summuryView;
    ui::Float summuryViewTopPosition = 4;
    std::shared_ptr<DefaultPurchaseTableViewHeaderCustomizationLayer> customLayer;
};

}  // namespace kartova
