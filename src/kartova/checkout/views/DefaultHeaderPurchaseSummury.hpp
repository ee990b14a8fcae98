#pragma once

#include "kartova/checkout/views/PurchaseTableHeader.hpp"

#include <memory>
#include <optional>

namespace kartova {

class DefaultPurchaseHeaderSummuryView;

/// The summary page table's header: the top strip with logo and title, and the price summary
/// card under it (overlapping the strip with the floating bar). It works out its own height
/// from what the card shows, once, when it is sized.
class DefaultHeaderPurchaseSummury : public PurchaseTableHeader {
public:
    static constexpr ui::Float contentBaseHeight = 350;
    static constexpr ui::Float deliveryNoteHeight = 38;

    explicit DefaultHeaderPurchaseSummury(const ui::Rect& frame = {});
    const char* typeName() const override { return "DefaultHeaderPurchaseSummury"; }

    void setupUI();
    /// The logo of the checkout being bought, with the summary's title.
    void setRetailerImage();
    void setupHeaderSize(bool withFloatingNavBar);
    void setupTopViewPositionWithFloatingBar() override;
    void setupSummuryViewPositionWithFloatingBar() override;
    void setupSummuryViewPosition() override;

    ui::Float summuryViewTopPosition = -35;
    std::shared_ptr<DefaultPurchaseHeaderSummuryView> summuryView;
};

}  // namespace kartova
