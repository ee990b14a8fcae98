#pragma once

#include <memory>

namespace kartova {

class DefaultCheckoutDataModel;
class DefaultPurchaseHeaderTopView;
class BrenmoorPurchaseHeaderSummaryView;
class DefaultPurchaseTableViewHeader;

class PurchaseTableViewHeaderCustomizationLayerProtocol {
public:
    virtual ~PurchaseTableViewHeaderCustomizationLayerProtocol() = default;
    virtual std::shared_ptr<DefaultPurchaseHeaderTopView> getTopView() const = 0;
    virtual std::shared_ptr<BrenmoorPurchaseHeaderSummaryView> getSummuryView() const = 0;
    virtual void setData(const DefaultCheckoutDataModel& purchase, bool isSummury) = 0;
    virtual void reloadData() = 0;
};

/// Fills the checkout table's header: the retailer logo in its top strip and the retailer's
/// price summary under it. Shared by every header made while its purchase layer lives; it works
/// on the header that built its subviews last.
class DefaultPurchaseTableViewHeaderCustomizationLayer : public PurchaseTableViewHeaderCustomizationLayerProtocol {
public:
    std::weak_ptr<DefaultPurchaseTableViewHeader> controll;

    std::shared_ptr<DefaultPurchaseHeaderTopView> getTopView() const override;
    std::shared_ptr<BrenmoorPurchaseHeaderSummaryView> getSummuryView() const override;
    /// The logo of `purchase` in the top strip, then the summary refreshed.
    void setData(const DefaultCheckoutDataModel& purchase, bool isSummury) override;
    void reloadData() override {}
    virtual void returnToNormalState() {}
    virtual void startStopLoading(bool /*start*/) {}
};

}  // namespace kartova
