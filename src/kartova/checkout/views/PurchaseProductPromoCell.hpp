#pragma once

#include "kartova/storage/catalog/Promotion.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/CollectionView.hpp"

#include <memory>
#include <optional>

namespace kartova {

class MarqueeLabel;

/// One promotion of a product in the order-history views: its icon, its text scrolling when it
/// is too long, and an "or" under it when another promotion follows.
class PurchaseProductPromoCell : public ui::CollectionViewCell {
public:
    static constexpr const char* reuseIdentifier = "PurchaseProductPromoCell";

    PurchaseProductPromoCell();
    const char* typeName() const override { return "PurchaseProductPromoCell"; }
    void awakeFromNib() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::View> imageContainer;
    std::shared_ptr<ui::ImageView> promoImage;
    std::shared_ptr<ui::View> stackView;
    std::shared_ptr<MarqueeLabel> promoText;
    std::shared_ptr<ui::Label> orLabel;

    virtual void setupPromoLabel();
    virtual void setupOr();
    /// Shows `promo`'s description and icon; `hideOr` hides the separator (the last promotion).
    virtual void setupInnerPromotionCell(const Promotion& promo, bool hideOr);
    const std::optional<Promotion>& promotion() const { return promotion_; }

private:
    std::optional<Promotion> promotion_;
};

/// The retailer's holder for the delete button of swiped rows; only its swipe handler is
/// reachable, and it does nothing.
class VelmstadDeletionButtonSetup {
public:
    static void startSetuping(const std::vector<std::shared_ptr<ui::View>>& subviews, double cellHeight);
    void deleteButtonSwipeHandler(ui::GestureRecognizer& recognizer);
};

}  // namespace kartova
