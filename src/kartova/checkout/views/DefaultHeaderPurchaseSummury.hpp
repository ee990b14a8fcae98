#pragma once

#include "ui/views/View.hpp"

#include <memory>
#include <optional>

namespace kartova {

class DefaultPurchaseHeaderSummuryView;
class DefaultPurchaseHeaderTopView;

/// The summary page table's header: the top strip with logo and title, and the price summary
/// card under it (overlapping the strip with the floating bar). It works out its own height
/// from what the card shows, once, when it is sized.
class DefaultHeaderPurchaseSummury : public ui::View {
public:
    static constexpr ui::Float contentBaseHeight = 350;
    static constexpr ui::Float deliveryNoteHeight = 38;

    explicit DefaultHeaderPurchaseSummury(const ui::Rect& frame = {});
    const char* typeName() const override { return "DefaultHeaderPurchaseSummury"; }

    void setupUI();
    /// The logo of the checkout being bought, with the summary's title.
    void setRetailerImage();
    void setupHeaderSize(bool withFloatingNavBar);
    void setupTopViewPositionWithFloatingBar();
    void setupSummuryViewPositionWithFloatingBar();
    void setupSummuryViewPosition();
    void layoutSubviews() override;

    std::shared_ptr<DefaultPurchaseHeaderTopView> topView;
    ui::Float summuryViewTopPosition = -35;
    std::shared_ptr<DefaultPurchaseHeaderSummuryView> summuryView;

private:
    std::optional<bool> floatingLayout_;
};

}  // namespace kartova
