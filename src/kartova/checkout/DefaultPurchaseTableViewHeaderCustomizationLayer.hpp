#pragma once

#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultPurchaseHeaderTopView;
class CheckoutAmountsView;
class DefaultPurchaseTableViewHeader;

class PurchaseTableViewHeaderCustomizationLayerProtocol {
public:
    virtual ~PurchaseTableViewHeaderCustomizationLayerProtocol() = default;
    virtual std::shared_ptr<DefaultPurchaseHeaderTopView> getTopView() const = 0;
    virtual std::shared_ptr<CheckoutAmountsView> getSummuryView() const = 0;
    virtual void setData(const DefaultCheckoutDataModel& purchase, bool isSummury) = 0;
    virtual void reloadData() = 0;
};

/// Fills the checkout table's header: the retailer logo in its top strip and the retailer's
/// price block under it, which it also makes. Shared by every header made while its purchase layer lives; it works
/// on the header that built its subviews last.
class DefaultPurchaseTableViewHeaderCustomizationLayer : public PurchaseTableViewHeaderCustomizationLayerProtocol {
public:
    std::weak_ptr<DefaultPurchaseTableViewHeader> controll;

    std::shared_ptr<DefaultPurchaseHeaderTopView> getTopView() const override;
    std::shared_ptr<CheckoutAmountsView> getSummuryView() const override;
    /// The price block a new header shows under its top strip: the one the retailer library
    /// registered (empty while none is).
    virtual std::shared_ptr<CheckoutAmountsView> makeSummuryView() const;
    /// The logo of `purchase` in the top strip, then the summary refreshed.
    void setData(const DefaultCheckoutDataModel& purchase, bool isSummury) override;
    void reloadData() override {}
    virtual void returnToNormalState() {}
    virtual void startStopLoading(bool /*start*/) {}
};

}  // namespace kartova
