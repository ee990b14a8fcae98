#pragma once

#include "ui/core/Color.hpp"
#include "ui/core/UiForward.hpp"
#include "ui/views/View.hpp"

#include <memory>

namespace kartova {

/// A membership card drawn on its own: a white rounded card with a shadow and a retailer
/// picture inset by four paddings. It restyles itself when made and at every layout pass.
/// Main thread only.
class MembershipCardView : public ui::View {
public:
    /// What a card laid out by a nib is made with: it gets no padding.
    struct FromArchive {};

    MembershipCardView();
    /// The padding follows the device: 4 points on the small phone, else 4 screen pixels' worth
    /// of points times the scale.
    explicit MembershipCardView(const ui::Rect& frame);
    MembershipCardView(FromArchive, const ui::Rect& frame);
    const char* typeName() const override { return "MembershipCardView"; }

    std::shared_ptr<ui::ImageView> cardRetailer;
    /// A check mark; nothing makes it yet.
    std::shared_ptr<ui::ImageView> vIcon;
    ui::Color cardColor = ui::Color::white();
    /// -1: no card.
    long cardID = -1;
    ui::Float padding = 0;

    void layoutSubviews() override;
    void initCardStyle();
    /// Made on the first call; later calls only frame it.
    void initRetailerImageView();
};

}  // namespace kartova
